#include "platform/ScreenPixel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/ScreenConnection.h"

#include <X11/Xutil.h>

namespace {

CursorPosFunction cursorPosFunction;
ScreenPixelFunction screenPixelFunction;

// Whether the server had the left button up when the pointer was last read.
bool leftButtonUp = false;

std::optional<TColor> X11Pixel(Display *display, QPoint position)
{
    const Window root = RootOfPointer(display);
    const int screen = ScreenOf(display, root);
    if (position.x() < 0 || position.y() < 0 || position.x() >= DisplayWidth(display, screen)
        || position.y() >= DisplayHeight(display, screen))
        return std::nullopt;

    // XGetImage waits for its reply, so any error of it is handled in here.
    IgnoredXErrors ignored;
    XImage *image = XGetImage(display, root, position.x(), position.y(), 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const TColor colour = PixelDecoder(display, screen).Colour(XGetPixel(image, 0, 0));
    XDestroyImage(image);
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
    if (Display *display = ScreenDisplay()) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int buttons = 0;
        if (QueryPointer(display, root, x, y, buttons)) {
            NotePointerRoot(root);
            leftButtonUp = !(buttons & Button1Mask);
            return QPoint(x, y);
        }
    }
    return QCursor::pos();
}

std::optional<TColor> RealScreenPixel(QPoint position)
{
    if (Display *display = ScreenDisplay())
        return X11Pixel(display, position);
    return QtPixel(position);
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
