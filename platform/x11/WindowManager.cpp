// The window manager, as X11 shows it.
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib comes last: its macros (None, Bool, Status...) would clash with Qt.
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display *X11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A window manager that speaks the extended hints names its check window on
// the root window.
bool ExtendedHintsOffered(Display *display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data)
                           == Success
                       && data && count == 1 && format == 32;
    if (data)
        XFree(data);
    return found;
}

} // namespace

// A window manager owns the WM_Sn selection of its screen, or names its
// check window; an older one that does neither still redirects the root
// window's children, which the server reports among the root's event masks.
bool WindowManagerRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    Display *display = X11Display();
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    const QByteArray selection = "WM_S" + QByteArray::number(screen);
    if (XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None)
        return true;
    if (ExtendedHintsOffered(display))
        return true;
    XWindowAttributes root{};
    return XGetWindowAttributes(display, RootWindow(display, screen), &root)
           && (root.all_event_masks & SubstructureRedirectMask);
}

bool IconicForWindowManager(WId window)
{
    Display *display = X11Display();
    if (!display)
        return false;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const bool iconic = XGetWindowProperty(display, Window(window), wmState, 0, 2, False, wmState, &type, &format,
                                           &count, &after, &data)
                            == Success
                        && data && format == 32 && count >= 1 && reinterpret_cast<long *>(data)[0] == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

void ShowIconified(QWidget *window)
{
    window->setWindowState(Qt::WindowMinimized);
    // Qt announces the state only by a message meant for windows already on
    // the screen, which window managers ignore for one that is still being
    // mapped; the initial state in the hints is what they read then.
    Display *display = X11Display();
    if (!display) {
        window->show();
        return;
    }
    const Window id = window->winId();
    XWMHints *hints = XGetWMHints(display, id);
    XWMHints fresh{};
    XWMHints *use = hints ? hints : &fresh;
    use->flags |= StateHint;
    use->initial_state = IconicState;
    XSetWMHints(display, id, use);
    if (hints)
        XFree(hints);
    XFlush(display);
    window->show();
    // A window manager without the extended hints is asked the ICCCM way as
    // well, in case it mapped the window as normal after all; one that has
    // already iconified it finds nothing to do.
    if (!ExtendedHintsOffered(display)) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = id;
        request.xclient.message_type = XInternAtom(display, "WM_CHANGE_STATE", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = IconicState;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
    }
    XFlush(display);
}
