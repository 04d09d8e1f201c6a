#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <QRect>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

enum class Visibility {
    Any, // mapped or not: a hidden window with a title counts
    Viewable, // mapped, and all its ancestors mapped
};

struct WindowInfo {
    WindowId id = 0;
    WindowId parent = 0;
    std::string title; // UTF-8; _NET_WM_NAME when set, else WM_NAME
    QRect geometry; // root coordinates, border excluded
    bool viewable = false;
};

// Looks at the windows of the server: the whole tree, not only the root's
// children, and unmapped windows too.
class Windows {
public:
    explicit Windows(XConnection &connection);

    std::vector<WindowInfo> all();
    // Titles are compared exactly (no substring, no pattern).
    std::vector<WindowId> titled(const std::string &title, Visibility visibility = Visibility::Any);
    std::optional<WindowId> findTitled(const std::string &title, Visibility visibility = Visibility::Any);
    // A viewable window whose root geometry is exactly `geometry`.
    std::optional<WindowId> findAt(const QRect &geometry);

    // Waits throw Timeout, with the list of windows in the message.
    WindowId waitForTitled(const std::string &title, Visibility visibility = Visibility::Any,
                           std::chrono::milliseconds timeout = 5s);
    WindowId waitForAt(const QRect &geometry, std::chrono::milliseconds timeout = 5s);
    void waitUntilNoneTitled(const std::string &title, Visibility visibility = Visibility::Any,
                             std::chrono::milliseconds timeout = 5s);
    void waitUntilViewable(WindowId window, std::chrono::milliseconds timeout = 5s);
    void waitUntilNotViewable(WindowId window, std::chrono::milliseconds timeout = 5s); // hidden or gone

    bool exists(WindowId window);
    bool isViewable(WindowId window);
    QRect geometry(WindowId window); // root coordinates; a null QRect when the window is gone
    std::string title(WindowId window);
    std::string wmName(WindowId window); // WM_NAME alone, as UTF-8
    std::string netWmName(WindowId window); // _NET_WM_NAME alone
    std::optional<int> pid(WindowId window); // _NET_WM_PID, which Qt sets on its top-level windows
    // Gives the window the keyboard focus. Without a window manager focus
    // otherwise follows the pointer (PointerRoot).
    void focus(WindowId window);
    WindowId focused();

    // One line per titled or viewable window, for failure messages.
    std::string describe();

private:
    std::vector<WindowId> tree();
    std::optional<std::string> textProperty(WindowId window, const char *property);

    XConnection &m_x;
};

} // namespace e2e
