#include <QGuiApplication>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/x11/ScreenConnection.h"

#include <X11/Xutil.h>

#include <bit>

namespace {

class Connection {
public:
    static Display *Get()
    {
        static Connection connection;
        return connection.m_display;
    }

private:
    Connection()
    {
        QByteArray name;
        if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            name = DisplayString(x11->display());
        m_display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    }
    ~Connection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display *m_display = nullptr;
};

Window pointerRoot = 0;

int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// One channel of a true-colour pixel, scaled to 0..255 whatever its width.
int Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    const int width = std::popcount(maximum);
    const unsigned long value = (pixel & mask) >> shift;
    if (width >= 8)
        return int(value >> (width - 8));
    return int(value * 255 / maximum);
}

} // namespace

Display *ScreenDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return Connection::Get();
}

bool QueryPointer(Display *display, Window &root, int &x, int &y, unsigned int &buttons)
{
    Window child = 0;
    int windowX = 0, windowY = 0;
    root = DefaultRootWindow(display);
    return XQueryPointer(display, root, &root, &child, &x, &y, &windowX, &windowY, &buttons);
}

void NotePointerRoot(Window root)
{
    pointerRoot = root;
}

Window RootOfPointer(Display *display)
{
    if (!pointerRoot) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int buttons = 0;
        if (QueryPointer(display, root, x, y, buttons))
            return root;
    }
    return pointerRoot ? pointerRoot : DefaultRootWindow(display);
}

int ScreenOf(Display *display, Window root)
{
    for (int i = 0; i < ScreenCount(display); ++i)
        if (RootWindow(display, i) == root)
            return i;
    return DefaultScreen(display);
}

PixelDecoder::PixelDecoder(Display *display, int screen)
    : m_display(display)
    , m_screen(screen)
    , m_visual(DefaultVisual(display, screen))
    , m_trueColour(m_visual->c_class == TrueColor || m_visual->c_class == DirectColor)
{}

TColor PixelDecoder::Colour(unsigned long pixel) const
{
    if (m_trueColour)
        return RGBColour(Channel(pixel, m_visual->red_mask), Channel(pixel, m_visual->green_mask),
                         Channel(pixel, m_visual->blue_mask));
    XColor entry{};
    entry.pixel = pixel;
    XQueryColor(m_display, DefaultColormap(m_display, m_screen), &entry);
    return RGBColour(entry.red >> 8, entry.green >> 8, entry.blue >> 8);
}

IgnoredXErrors::IgnoredXErrors()
    : m_previous(XSetErrorHandler(IgnoreErrors))
{}

IgnoredXErrors::~IgnoredXErrors()
{
    XSetErrorHandler(m_previous);
}
