#pragma once

#include <map>
#include <string>

// Xlib's own type, declared here so that no test sees Xlib's macros
// (None, Bool, Status, KeyPress...), which clash with Qt and GoogleTest.
struct _XDisplay;

namespace e2e {

using WindowId = unsigned long; // an X window id

// The test process's own connection to an X server.
class XConnection {
public:
    explicit XConnection(const std::string &displayName); // throws if the server cannot be reached
    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    _XDisplay *display() const { return m_display; }
    const std::string &displayName() const { return m_displayName; }
    WindowId root() const { return m_root; }
    unsigned long atom(const std::string &name); // interned once, then cached
    void sync(); // round trip: every request so far is done

private:
    _XDisplay *m_display = nullptr;
    std::string m_displayName;
    WindowId m_root = 0;
    std::map<std::string, unsigned long> m_atoms;
};

} // namespace e2e
