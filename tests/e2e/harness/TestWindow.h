#pragma once

#include "XConnection.h"

#include <QRect>

#include <string>

namespace e2e {

// Which title properties a window carries. Qt programs set both; older
// toolkits set only WM_NAME.
enum class TitleProperties { Both, WmNameOnly, NetWmNameOnly };

// A plain top-level window that belongs to the test process, not to the
// program: for example a stranger titled like the program.
class TestWindow {
public:
    struct Options {
        QRect geometry{900, 800, 200, 100};
        bool mapped = true;
        TitleProperties properties = TitleProperties::Both;
    };

    TestWindow(XConnection &connection, const std::string &title);
    TestWindow(XConnection &connection, const std::string &title, const Options &options);
    ~TestWindow(); // destroys the window
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    WindowId id() const { return m_window; }

private:
    XConnection &m_x;
    WindowId m_window = 0;
};

} // namespace e2e
