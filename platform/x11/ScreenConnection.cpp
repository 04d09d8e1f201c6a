/*
 * Opens one X connection on first use and answers from it where the pointer is, which screen a
 * root window belongs to and how pixels are laid out there. ScreenDisplay is the way in: it gives
 * null off X11, and the other functions need the non-null display it returns. A root noted through
 * NotePointerRoot is kept for the whole process; RootOfPointer hands it back, ScreenOf turns it
 * into a screen number, and PixelDecoder takes its visual and colour map from such a number.
 */
#include <QGuiApplication>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/x11/ScreenConnection.h"

#include <X11/Xutil.h>

#include <bit>
#include <optional>

namespace {

class Connection {
public:
    static Display *Get()
    {
        // Built once, at the first call: a display that failed to open stays null and is not tried
        // again.
        static Connection connection;
        return connection.m_display;
    }

private:
    Connection()
    {
        // The name comes from Qt's own connection, so both reach the same server. With no name,
        // XOpenDisplay gets null and falls back on the DISPLAY variable.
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

// 0 until a root is noted.
Window pointerRoot = 0;

int IgnoreErrors(Display *, XErrorEvent *) noexcept
{
    return 0;
}

// How the server lays out images of `depth`; nothing for a depth it lacks.
std::optional<XPixmapFormatValues> PixmapFormat(Display *display, int depth)
{
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(display, &count);
    std::optional<XPixmapFormatValues> found;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            found = formats[i];
    XFree(formats);
    return found;
}

} // namespace

Display *ScreenDisplay()
{
    // Asked at every move while picking; the platform is the application's
    // for its whole life.
    static std::optional<bool> x11;
    // Stays undecided until the application object exists, so an early call returns null without
    // fixing that answer.
    if (!x11 && qGuiApp)
        x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11.value_or(false))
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
        // The root found here is not stored: until one is noted, each call costs a round trip.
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

int ScanlinePad(Display *display, int depth)
{
    const std::optional<XPixmapFormatValues> format = PixmapFormat(display, depth);
    return format ? format->scanline_pad : BitmapPad(display);
}

bool ImagesAreRgb32(Display *display, int screen, int depth)
{
    // Asked at every read of the loupe; the answer never changes.
    struct Answer {
        Display *display;
        int screen, depth;
        bool rgb32;
    };
    // One entry, keyed by all three arguments; a different display, screen or depth replaces it.
    static std::optional<Answer> last;
    if (last && last->display == display && last->screen == screen && last->depth == depth)
        return last->rgb32;
    const std::optional<XPixmapFormatValues> format = PixmapFormat(display, depth);
    const Visual *visual = DefaultVisual(display, screen);
    const bool rgb32 = format && format->bits_per_pixel == 32 && format->scanline_pad == 32
                       && ImageByteOrder(display) == LSBFirst && visual->red_mask == 0xff0000
                       && visual->green_mask == 0xff00 && visual->blue_mask == 0xff
                       && (visual->c_class == TrueColor || visual->c_class == DirectColor);
    last = Answer{display, screen, depth, rgb32};
    return rgb32;
}

PixelDecoder::PixelDecoder(Display *display, int screen)
    : m_display(display)
    , m_screen(screen)
    , m_visual(DefaultVisual(display, screen))
    , m_trueColour(m_visual->c_class == TrueColor || m_visual->c_class == DirectColor)
    , m_red(m_visual->red_mask)
    , m_green(m_visual->green_mask)
    , m_blue(m_visual->blue_mask)
{}

// The members are set in the order of their declaration, as maximum needs shift. A mask of 0xf800
// gives shift 11, width 5 and maximum 31.
PixelDecoder::Channel::Channel(unsigned long mask)
    : mask(mask)
    , shift(mask ? std::countr_zero(mask) : 0)
    , width(std::popcount(mask))
    , maximum(mask >> shift)
{}

// Scaled to 0..255 whatever the channel's width.
int PixelDecoder::Channel::operator()(unsigned long pixel) const
{
    // An empty mask has maximum 0, which the division below must not meet.
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> shift;
    // Wide channels keep their top eight bits: 1023 of a 10-bit channel becomes 255. Narrow ones
    // are stretched: 16 of a 5-bit channel becomes 16 * 255 / 31 = 131, and 31 becomes 255.
    if (width >= 8)
        return int(value >> (width - 8));
    return int(value * 255 / maximum);
}

TColor PixelDecoder::Colour(unsigned long pixel) const
{
    if (m_trueColour)
        return RGBColour(m_red(pixel), m_green(pixel), m_blue(pixel));
    // Here the pixel is an index into the colour map, which only the server can look up, a round
    // trip per call. Its 16-bit channels keep their high byte.
    XColor entry{};
    entry.pixel = pixel;
    XQueryColor(m_display, DefaultColormap(m_display, m_screen), &entry);
    return RGBColour(entry.red >> 8, entry.green >> 8, entry.blue >> 8);
}

// The handler is global to the process, so it also covers errors on Qt's connection meanwhile.
// Nested objects must end in reverse order to restore the right one.
IgnoredXErrors::IgnoredXErrors()
    : m_previous(XSetErrorHandler(IgnoreErrors))
{}

IgnoredXErrors::~IgnoredXErrors()
{
    XSetErrorHandler(m_previous);
}
