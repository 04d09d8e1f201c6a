// The window manager, as X11 shows it.
#include "platform/Platform.h"

#include "base/Guard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

// Xlib comes last: its macros (None, Bool, Status...) would clash with Qt.
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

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

namespace {

// The window's WM_STATE; withdrawn when it has none.
long WindowManagerState(WId window)
{
    Display *display = X11Display();
    if (!display)
        return WithdrawnState;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const long state = XGetWindowProperty(display, Window(window), wmState, 0, 2, False, wmState, &type, &format,
                                          &count, &after, &data)
                                   == Success
                               && data && format == 32 && count >= 1
                           ? reinterpret_cast<long *>(data)[0]
                           : WithdrawnState;
    if (data)
        XFree(data);
    return state;
}

} // namespace

bool IconicForWindowManager(WId window)
{
    return WindowManagerState(window) == IconicState;
}

void ShowIconified(QWidget *window)
{
    // A window manager reads the initial state in the hints when it maps the
    // window; one that maps it as normal all the same, or speaks only ICCCM,
    // is asked by the message that Qt sends for a change to the minimised
    // state. That message must follow the map: sent before it, it reaches a
    // window not yet managed, and the manager maps the window as normal after
    // it.
    Display *display = X11Display();
    if (!display) {
        window->setWindowState(Qt::WindowMinimized);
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
    window->setWindowState(Qt::WindowMinimized);
    XFlush(display);
}

namespace {

// Reads each change of the window's WM_STATE from Qt's event stream, in its
// order: a change is seen before the exposure or state notice that follows it.
// The property is read when the notice is handled, and a quick restore may have
// made it normal again by then; a change made while the window was unmapped is
// an iconic one all the same.
class IconicWatch : public QObject, public QAbstractNativeEventFilter {
public:
    IconicWatch(QWidget *window, std::function<void()> marked)
        : QObject(window)
        , m_window(window)
        , m_marked(std::move(marked))
        , m_wmState(XInternAtom(X11Display(), "WM_STATE", False))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~IconicWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        return Guard(false, [&] {
            const WId id = m_window->internalWinId();
            if (eventType != "xcb_generic_event_t" || !id)
                return false;
            const auto *event = static_cast<const xcb_generic_event_t *>(message);
            switch (event->response_type & ~0x80) {
            case XCB_MAP_NOTIFY:
                if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == id)
                    m_mapped = true;
                break;
            case XCB_UNMAP_NOTIFY:
                if (reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == id)
                    m_mapped = false;
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                if (change->window != id || change->atom != m_wmState || change->state != XCB_PROPERTY_NEW_VALUE)
                    break;
                const long state = WindowManagerState(id);
                if (state == IconicState || (!m_mapped && state != WithdrawnState))
                    m_marked();
                break;
            }
            default: break;
            }
            return false;
        });
    }

private:
    QWidget *m_window;
    std::function<void()> m_marked;
    Atom m_wmState;
    bool m_mapped = false;
};

} // namespace

void WatchIconic(QWidget *window, std::function<void()> marked)
{
    if (X11Display())
        new IconicWatch(window, std::move(marked));
}
