// The window manager, as X11 shows it.
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QWidget>

// Xlib comes last: its macros (None, Bool, Status...) would clash with Qt.
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A window manager owns the WM_Sn selection of its screen, or names its
// check window on the root window.
bool WindowManagerRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    const QByteArray selection = "WM_S" + QByteArray::number(screen);
    if (XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, RootWindow(display, screen), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data)
                           == Success
                       && data && count == 1 && format == 32;
    if (data)
        XFree(data);
    return found;
}

void ShowIconified(QWidget *window)
{
    window->setWindowState(Qt::WindowMinimized);
    // Qt announces the state only by a message meant for windows already on
    // the screen, which window managers ignore for one that is still being
    // mapped; the initial state in the hints is what they read then.
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (Display *display = x11 ? x11->display() : nullptr) {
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
    }
    window->show();
}
