#pragma once

#include "Wait.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess;
class ProgramCopy;

struct StartOptions {
    std::filesystem::path workingDirectory; // empty: the copy's program folder
    std::vector<std::string> arguments;
    // Changes to the environment below; nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> environment;
    // What to start instead of the copy's `tavrel` (a launcher, say).
    std::filesystem::path executable;
    // The user (uid, gid) to run as; the run folder (HOME and the rest) is
    // given to that user. nullopt: the test's own.
    std::optional<std::pair<unsigned, unsigned>> user;
};

// One run of a copy's `tavrel` on an X display. It gets DISPLAY,
// QT_QPA_PLATFORM=xcb, LANG=C.UTF-8 and a HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME and XDG_RUNTIME_DIR of its own (so Qt's own settings never
// leak between runs); variables that would change Qt's scaling, style or
// platform theme are removed. The destructor kills it if it still runs.
class Program {
public:
    Program(ProgramCopy &copy, const std::string &display, const StartOptions &options = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    int pid() const;
    bool running();
    // The exit code (128 + signal when a signal ended it); nullopt on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s);
    std::optional<int> exitCode() const;
    void kill();
    std::string output() const; // stdout and stderr so far
    std::chrono::steady_clock::time_point started() const { return m_started; }
    const std::filesystem::path &runFolder() const { return m_run; }
    std::filesystem::path home() const { return m_run / "home"; }

private:
    std::filesystem::path m_run;
    std::unique_ptr<ChildProcess> m_process;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace e2e
