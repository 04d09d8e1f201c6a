#include "platform/ScreenBlock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/ScreenConnection.h"

#include <X11/Xutil.h>

namespace {

ScreenBlockFunction screenBlockFunction;

std::optional<ScreenBlock> X11Block(Display *display, QPoint centre)
{
    const Window root = RootOfPointer(display);
    const int screen = ScreenOf(display, root);
    const QRect wanted = ScreenBlock::Around(centre);
    // XGetImage fails for a rectangle that leaves the root window, hence the clipping: centre (2,
    // 3) wants x -3..7 and y -2..8, and 8 x 9 pixels from (0, 0) remain.
    const QRect part = wanted & QRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (part.isEmpty())
        return std::nullopt;

    IgnoredXErrors ignored;
    XImage *image = XGetImage(display, root, part.x(), part.y(), unsigned(part.width()), unsigned(part.height()),
                              AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const PixelDecoder decoder(display, screen);
    ScreenBlock block;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            // Shifts from the clipped part to the full square: with part.x() 0 and wanted.x() -3,
            // the first pixel read lands in column 3.
            const int column = part.x() - wanted.x() + x;
            const int row = part.y() - wanted.y() + y;
            block.pixels[row * ScreenBlock::Size + column] = decoder.Colour(XGetPixel(image, x, y));
        }
    XDestroyImage(image);
    return block;
}

std::optional<ScreenBlock> QtBlock(QPoint centre)
{
    QScreen *screen = QGuiApplication::screenAt(centre);
    if (!screen)
        return std::nullopt;
    const QRect wanted = ScreenBlock::Around(centre);
    const QRect part = wanted & screen->geometry();
    const QPoint local = part.topLeft() - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height()).toImage();
    if (image.isNull())
        return std::nullopt;
    ScreenBlock block;
    // Bounded by the smaller size, so a grab smaller than asked for leaves cells empty instead of
    // being read past its edge.
    for (int y = 0; y < std::min(part.height(), image.height()); ++y)
        for (int x = 0; x < std::min(part.width(), image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int column = part.x() - wanted.x() + x;
            const int row = part.y() - wanted.y() + y;
            block.pixels[row * ScreenBlock::Size + column] = RGBColour(c.red(), c.green(), c.blue());
        }
    return block;
}

} // namespace

std::optional<ScreenBlock> RealScreenBlock(QPoint centre)
{
    if (Display *display = ScreenDisplay())
        return X11Block(display, centre);
    return QtBlock(centre);
}

std::optional<ScreenBlock> ReadScreenBlock(QPoint centre)
{
    return screenBlockFunction ? screenBlockFunction(centre) : RealScreenBlock(centre);
}

void SetScreenBlockFunction(ScreenBlockFunction function)
{
    screenBlockFunction = std::move(function);
}

bool ScreenBlocksReadable()
{
    return screenBlockFunction || ScreenDisplay();
}
