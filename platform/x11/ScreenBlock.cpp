/*
 * Reads a square of screen pixels around a point. ReadScreenBlock prefers an installed function;
 * without one, RealScreenBlock reads through X when ScreenDisplay gives a connection and through
 * Qt otherwise. Both readers clip the wanted square to the screen, yet store each pixel at its
 * place in the full square, so cells beyond the screen's edge keep the block's initial value. A
 * read that fails gives an empty optional.
 */
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/x11/ScreenConnection.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

namespace {

ScreenBlockFunction screenBlockFunction;

// The loupe reads a block at every move of the pointer; through xcb the
// round trip costs the program fewer system calls than XGetImage. A failed
// request comes back as the reply's error, not to Xlib's error handler.
std::optional<ScreenBlock> X11Block(Display *display, QPoint centre)
{
    const Window root = RootOfPointer(display);
    const int screen = ScreenOf(display, root);
    const QRect wanted = ScreenBlock::Around(centre);
    // The server refuses an image request that reaches outside the root window, so only the part
    // on the screen is asked for.
    const QRect part = wanted & QRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (part.isEmpty())
        return std::nullopt;

    xcb_connection_t *connection = XcbOf(display);
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(root),
                                                        int16_t(part.x()), int16_t(part.y()), uint16_t(part.width()),
                                                        uint16_t(part.height()), ~0u);
    xcb_generic_error_t *error = nullptr;
    // xcb allocates both the reply and the error with malloc, so each is released with free; on
    // failure the reply is null.
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, cookie, &error), &std::free);
    std::free(error);
    if (!reply)
        return std::nullopt;

    const auto *data = xcb_get_image_data(reply.get());
    const qsizetype length = xcb_get_image_data_length(reply.get());
    ScreenBlock block;
    // Here a pixel is four bytes, blue first, and lines have no padding. The length test keeps the
    // loop from reading past the end of a short reply.
    if (ImagesAreRgb32(display, screen, reply->depth) && length >= 4 * qsizetype(part.width()) * part.height()) {
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const uint8_t *pixel = data + 4 * (y * part.width() + x);
                // With wanted starting at x = -3 and part at 0, the first pixel read lands in
                // column 0 - (-3) + 0 = 3.
                const int column = part.x() - wanted.x() + x;
                const int row = part.y() - wanted.y() + y;
                block.pixels[row * ScreenBlock::Size + column] = RGBColour(pixel[2], pixel[1], pixel[0]);
            }
        return block;
    }
    // Xlib's image functions know every other pixel layout a server may send.
    XImage *image = XCreateImage(display, DefaultVisual(display, screen), reply->depth, ZPixmap, 0,
                                 const_cast<char *>(reinterpret_cast<const char *>(data)), unsigned(part.width()),
                                 unsigned(part.height()), ScanlinePad(display, reply->depth), 0);
    if (!image)
        return std::nullopt;
    // The line length follows from width, depth and padding; a reply too short for it is refused
    // before XGetPixel can read beyond it.
    if (qsizetype(image->bytes_per_line) * part.height() > length) {
        image->data = nullptr; // not Xlib's to free
        XDestroyImage(image);
        return std::nullopt;
    }
    const PixelDecoder decoder(display, screen);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const int column = part.x() - wanted.x() + x;
            const int row = part.y() - wanted.y() + y;
            block.pixels[row * ScreenBlock::Size + column] = decoder.Colour(XGetPixel(image, x, y));
        }
    // The pixels belong to the reply, which frees them itself; left in place, they would be freed
    // twice.
    image->data = nullptr;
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
    // grabWindow counts from the screen's own corner: on a screen starting at x = 1920, a part at
    // 1930 is asked for at 10.
    const QPoint local = part.topLeft() - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height()).toImage();
    if (image.isNull())
        return std::nullopt;
    ScreenBlock block;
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
    // An empty function brings back reading of the real screen.
    screenBlockFunction = std::move(function);
}

bool ScreenBlocksReadable()
{
    // The Qt fallback doesn't count here: without an installed function or an X connection the
    // answer is false.
    return screenBlockFunction || ScreenDisplay();
}
