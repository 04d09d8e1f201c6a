#include "XConnection.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace e2e {

namespace {

// Windows come and go while the harness looks at them; a request about a
// window that has just gone fails with BadWindow and must not end the test
// process (Xlib's default handler calls exit). Callers check the replies.
int ignoreErrors(::Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

XConnection::XConnection(const std::string &displayName)
    : m_displayName(displayName)
{
    XSetErrorHandler(ignoreErrors);
    m_display = XOpenDisplay(displayName.c_str());
    if (!m_display)
        throw std::runtime_error("cannot connect to X display " + displayName);
    m_root = DefaultRootWindow(m_display);
}

XConnection::~XConnection()
{
    XCloseDisplay(m_display);
}

unsigned long XConnection::atom(const std::string &name)
{
    auto it = m_atoms.find(name);
    if (it == m_atoms.end())
        it = m_atoms.emplace(name, XInternAtom(m_display, name.c_str(), False)).first;
    return it->second;
}

void XConnection::sync()
{
    XSync(m_display, False);
}

} // namespace e2e
