#include "platform/Platform.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace {

CursorPosFunction cursorPosFunction;
ScreenPixelFunction screenPixelFunction;

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A connection of our own to the display that Qt uses: the reads are round
// trips of their own and never mix with Qt's event stream.
class ScreenConnection {
public:
    static Display *Get()
    {
        static ScreenConnection connection;
        return connection.m_display;
    }

private:
    ScreenConnection()
    {
        QByteArray name;
        if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            name = DisplayString(x11->display());
        m_display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    }
    ~ScreenConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display *m_display = nullptr;
};

// Xlib's default error handler ends the program; a failed read is only a
// missing sample.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

// The pointer and the root window of the screen it is on.
bool QueryPointer(Display *display, Window &root, int &x, int &y, unsigned int &buttons)
{
    Window child = 0;
    int windowX = 0, windowY = 0;
    root = DefaultRootWindow(display);
    return XQueryPointer(display, root, &root, &child, &x, &y, &windowX, &windowY, &buttons);
}

int ScreenOf(Display *display, Window root)
{
    for (int i = 0; i < ScreenCount(display); ++i)
        if (RootWindow(display, i) == root)
            return i;
    return DefaultScreen(display);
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

// The root that the pointer was last seen on; a sample follows the reading
// of the pointer, so this spares a second round trip per sample.
Window pointerRoot = 0;
// Whether the server had the left button up when the pointer was last read.
bool leftButtonUp = false;

std::optional<TColor> X11Pixel(QPoint position)
{
    Display *display = ScreenConnection::Get();
    if (!display)
        return std::nullopt;
    Window root = pointerRoot;
    if (!root) {
        int x = 0, y = 0;
        unsigned int buttons = 0;
        if (!QueryPointer(display, root, x, y, buttons))
            return std::nullopt;
    }
    const int screen = ScreenOf(display, root);
    if (position.x() < 0 || position.y() < 0 || position.x() >= DisplayWidth(display, screen)
        || position.y() >= DisplayHeight(display, screen))
        return std::nullopt;

    auto *previous = XSetErrorHandler(IgnoreErrors);
    XImage *image = XGetImage(display, root, position.x(), position.y(), 1, 1, AllPlanes, ZPixmap);
    std::optional<TColor> colour;
    if (image) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        Visual *visual = DefaultVisual(display, screen);
        if (visual->c_class == TrueColor || visual->c_class == DirectColor) {
            colour = RGBColour(Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                               Channel(pixel, visual->blue_mask));
        } else {
            XColor entry{};
            entry.pixel = pixel;
            XQueryColor(display, DefaultColormap(display, screen), &entry);
            colour = RGBColour(entry.red >> 8, entry.green >> 8, entry.blue >> 8);
        }
        XDestroyImage(image);
    }
    // XGetImage waits for its reply, so any error of it has been handled by now.
    XSetErrorHandler(previous);
    return colour;
}

// Other platforms (the offscreen one of the tests): what Qt can grab of the
// screen under the point.
std::optional<TColor> QtPixel(QPoint position)
{
    QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        return std::nullopt;
    const QPoint local = position - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (image.isNull())
        return std::nullopt;
    const QColor c = image.pixelColor(0, 0);
    return RGBColour(c.red(), c.green(), c.blue());
}

} // namespace

QPoint RealCursorPos()
{
    if (OnX11()) {
        if (Display *display = ScreenConnection::Get()) {
            Window root = 0;
            int x = 0, y = 0;
            unsigned int buttons = 0;
            if (QueryPointer(display, root, x, y, buttons)) {
                pointerRoot = root;
                leftButtonUp = !(buttons & Button1Mask);
                return QPoint(x, y);
            }
        }
    }
    return QCursor::pos();
}

std::optional<TColor> RealScreenPixel(QPoint position)
{
    return OnX11() ? X11Pixel(position) : QtPixel(position);
}

QPoint GetCursorPos()
{
    leftButtonUp = false;
    return cursorPosFunction ? cursorPosFunction() : RealCursorPos();
}

bool LeftButtonUpAtLastQuery()
{
    return leftButtonUp;
}

std::optional<TColor> ReadScreenPixel(QPoint position)
{
    return screenPixelFunction ? screenPixelFunction(position) : RealScreenPixel(position);
}

void SetCursorPosFunction(CursorPosFunction function)
{
    cursorPosFunction = std::move(function);
}

void SetScreenPixelFunction(ScreenPixelFunction function)
{
    screenPixelFunction = std::move(function);
}
