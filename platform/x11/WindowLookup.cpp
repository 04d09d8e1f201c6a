#include "platform/Platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <QByteArray>

namespace {

QByteArray TextProperty(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QByteArray text;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data)
            == Success
        && data) {
        // Formats 16 and 32 come back as arrays of short and long, with the count in items, so
        // only format 8 can be taken as that many bytes.
        if (format == 8)
            text = QByteArray(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    return text;
}

bool HasTitle(Display *display, Window window, Atom netWmName, Atom utf8, const QByteArray &utf8Title,
              const QByteArray &latin1Title)
{
    const QByteArray netName = TextProperty(display, window, netWmName);
    if (!netName.isEmpty() && netName == utf8Title)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool match = false;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data)
            == Success
        && data) {
        const QByteArray name(reinterpret_cast<const char *>(data), int(count));
        // The property's type tells its encoding: é is the two bytes C3 A9 in UTF-8 but the single
        // byte E9 in Latin-1.
        match = (type == utf8) ? name == utf8Title : name == latin1Title;
        if (!match && type != XA_STRING && type != utf8)
            match = name == utf8Title; // compound text of plain ASCII
        XFree(data);
    }
    return match;
}

// Top-level windows are the root's children; a window manager may put its
// own frame between, so one level below counts as well.
bool Search(Display *display, Window window, int depth, Atom netWmName, Atom utf8, const QByteArray &utf8Title,
            const QByteArray &latin1Title)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // A root is searched at depth 1, so its children are compared, then their children at
        // depth 2, where the recursion ends.
        found = HasTitle(display, children[i], netWmName, utf8, utf8Title, latin1Title)
                || (depth < 2 && Search(display, children[i], depth + 1, netWmName, utf8, utf8Title, latin1Title));
    }
    // The list stays null for a window without children.
    if (children)
        XFree(children);
    return found;
}

int IgnoreErrors(Display *, XErrorEvent *) noexcept
{
    return 0;
}

} // namespace

bool FindWindowByTitle(const QString &title)
{
    // A connection of its own, so that the lookup never disturbs Qt's.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Windows may vanish while the tree is walked.
    auto *previous = XSetErrorHandler(IgnoreErrors);
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const QByteArray latin1 = title.toLatin1();
    bool found = false;
    for (int screen = 0; screen < ScreenCount(display) && !found; ++screen)
        found = Search(display, RootWindow(display, screen), 1, netWmName, utf8, title.toUtf8(), latin1);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}
