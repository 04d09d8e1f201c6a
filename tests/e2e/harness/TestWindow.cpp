/*
 * Creates a bare X window directly through Xlib, writes the chosen title properties and then maps
 * it if asked. Construction and destruction both end with a sync, so the server has handled the
 * requests before the caller looks at its windows.
 */
#include "TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace e2e {

namespace {

bool isAscii(const std::string &text)
{
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without
        // the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

TestWindow::TestWindow(XConnection &connection, const std::string &title)
    : TestWindow(connection, title, Options{})
{}

TestWindow::TestWindow(XConnection &connection, const std::string &title, const Options &options)
    : m_x(connection)
{
    ::Display *d = m_x.display();
    const int screen = DefaultScreen(d);
    m_window = XCreateSimpleWindow(
        d, m_x.root(), options.geometry.x(), options.geometry.y(), static_cast<unsigned>(options.geometry.width()),
        static_cast<unsigned>(options.geometry.height()), 0, BlackPixel(d, screen), WhitePixel(d, screen));
    if (!m_window)
        throw std::runtime_error("cannot create a test window");
    const auto *bytes = reinterpret_cast<const unsigned char *>(title.data());
    const int length = static_cast<int>(title.size());
    const Atom utf8 = m_x.atom("UTF8_STRING");
    // XA_STRING means Latin-1, so a title with other than ASCII bytes is marked as UTF8_STRING to
    // be read correctly.
    if (options.properties != TitleProperties::NetWmNameOnly) {
        // Like XStoreName: a Latin-1 STRING where it can be.
        XChangeProperty(d, m_window, XA_WM_NAME, isAscii(title) ? XA_STRING : utf8, 8, PropModeReplace, bytes, length);
    }
    if (options.properties != TitleProperties::WmNameOnly)
        XChangeProperty(d, m_window, m_x.atom("_NET_WM_NAME"), utf8, 8, PropModeReplace, bytes, length);
    // Mapped last, so the window is never viewable without its title.
    if (options.mapped)
        XMapWindow(d, m_window);
    m_x.sync();
}

TestWindow::~TestWindow()
{
    XDestroyWindow(m_x.display(), m_window);
    m_x.sync();
}

} // namespace e2e
