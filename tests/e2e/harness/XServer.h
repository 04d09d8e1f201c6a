#pragma once

#include <QSize>

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

class ChildProcess;

// A private virtual X server (Xvfb). It takes the first free display number
// itself (-displayfd), so test executables can run in parallel.
class XServer {
public:
    // Returns once the server accepts connections; throws if it does not start.
    explicit XServer(QSize screenSize = QSize(1280, 1024), const std::filesystem::path &logFile = {});
    ~XServer(); // kills the server
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const std::string &display() const { return m_display; } // e.g. ":7"
    QSize screenSize() const { return m_screenSize; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
    QSize m_screenSize;
};

} // namespace e2e
