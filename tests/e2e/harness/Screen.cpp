/*
 * Reads pixels and the cursor image from the X server and converts them to QImage. grab does the
 * work for the screen: pixel, saveScreenshot and waitUntilSteady go through it and share its
 * clipping and its exceptions. cursor takes a separate path through XFixes.
 */
#include "Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

int shiftOf(unsigned long mask)
{
    int shift = 0;
    // The test for a zero mask ends the loop when there is no set bit to find; 0xff00 gives 8.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a color channel of any width to 0..255. With the mask 0xf800, shift is 11 and max is 31,
// so a value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255. An empty mask gives 0 rather
// than a division by zero.
int channel(unsigned long pixel, unsigned long mask)
{
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const unsigned long max = mask >> shiftOf(mask);
    return max ? static_cast<int>(value * 255 / max) : 0;
}

} // namespace

Screen::Screen(XConnection &connection)
    : m_x(connection)
{}

QRect Screen::rect()
{
    ::Display *d = m_x.display();
    return QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

QImage Screen::grab(const QRect &wanted)
{
    // A null rectangle means the whole screen. Otherwise the part outside is cut off, since
    // XGetImage fails for an area beyond the root window; the result can be smaller than asked
    // for, and its pixel (0, 0) is the corner of the clipped area.
    const QRect area = wanted.isNull() ? rect() : wanted.intersected(rect());
    if (area.isEmpty())
        throw std::invalid_argument("grab: area outside the screen");
    XImage *image = XGetImage(m_x.display(), m_x.root(), area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("XGetImage failed");
    QImage result(area.size(), QImage::Format_RGB32);
    // In this layout a pixel already has the bit order of QRgb, so a row is copied with just the
    // alpha byte set. Other layouts take the slower path through XGetPixel and the masks.
    const bool plain32 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
                         && image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        if (plain32) {
            const auto *source = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < area.width(); ++x)
                line[x] = 0xff000000u | source[x];
        } else {
            for (int x = 0; x < area.width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                line[x] =
                    qRgb(channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask));
            }
        }
    }
    XDestroyImage(image);
    return result;
}

QRgb Screen::pixel(QPoint position)
{
    return grab(QRect(position, QSize(1, 1))).pixel(0, 0);
}

void Screen::saveScreenshot(const std::filesystem::path &file, const QRect &area)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    // The format is given, so the file is a PNG whatever its suffix.
    if (!grab(area).save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write " + file.string());
}

// Compares each grab with the one before it, not with the first, so an area that changed and then
// came to rest counts as steady. It takes at least one `quiet` interval, even if `timeout` is
// shorter.
bool Screen::waitUntilSteady(const QRect &area, std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QImage last = grab(area);
    for (;;) {
        std::this_thread::sleep_for(quiet);
        QImage now = grab(area);
        // Tested before the deadline, so an area that is steady at the last grab still returns
        // true.
        if (now == last)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        last = std::move(now);
    }
}

CursorImage Screen::cursor()
{
    int event = 0, error = 0;
    if (!XFixesQueryExtension(m_x.display(), &event, &error))
        throw std::runtime_error("the X server has no XFixes extension");
    int major = 4, minor = 0;
    // XFixes expects a client to announce its version before it makes other requests.
    XFixesQueryVersion(m_x.display(), &major, &minor);
    XFixesCursorImage *cursor = XFixesGetCursorImage(m_x.display());
    if (!cursor)
        throw std::runtime_error("XFixesGetCursorImage failed");
    CursorImage result;
    result.image = QImage(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    // The pixels come as unsigned long, which is 8 bytes on 64-bit Linux, so they are narrowed one
    // at a time instead of copied as a block.
    for (int y = 0; y < cursor->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.image.scanLine(y));
        for (int x = 0; x < cursor->width; ++x)
            line[x] = static_cast<QRgb>(cursor->pixels[y * cursor->width + x]); // unsigned long holding ARGB
    }
    result.hotSpot = QPoint(cursor->xhot, cursor->yhot);
    if (cursor->name)
        result.name = cursor->name;
    // Frees the pixels and the name together with the structure, so this must come after both have
    // been read.
    XFree(cursor);
    return result;
}

} // namespace e2e
