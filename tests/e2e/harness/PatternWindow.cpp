/*
 * Copies a picture into a server-side pixmap and maps a borderless window with that pixmap as its
 * background. The constructor goes from QImage through a client-side XImage to the pixmap, then
 * creates the window and syncs. Window and pixmap live as long as the object, and the destructor
 * releases both through the same connection, which must therefore outlive it.
 */
#include "PatternWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace e2e {

PatternWindow::PatternWindow(XConnection &connection, QPoint position, const QImage &picture)
    : m_x(connection)
    , m_geometry(position, picture.size())
{
    ::Display *d = m_x.display();
    const int screen = DefaultScreen(d);
    // Pixmap, image and window are all created with depth 24 on the default visual; X rejects a
    // mix of depths.
    if (DefaultDepth(d, screen) != 24)
        throw std::runtime_error("pattern windows need a 24-bit screen");
    const unsigned width = static_cast<unsigned>(picture.width());
    const unsigned height = static_cast<unsigned>(picture.height());
    m_pixmap = XCreatePixmap(d, m_x.root(), width, height, 24);
    XImage *image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0, nullptr, width, height, 32, 0);
    // Xlib works out bytes_per_line when given 0, so the buffer can be sized only after
    // XCreateImage. It comes from malloc because XDestroyImage frees it along with the image.
    image->data = static_cast<char *>(malloc(static_cast<size_t>(image->bytes_per_line) * height));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            XPutPixel(image, x, y, rgb.pixel(x, y) & 0xffffff);
    GC gc = XCreateGC(d, m_pixmap, 0, nullptr);
    XPutImage(d, m_pixmap, gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(d, gc);
    XDestroyImage(image);

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = m_pixmap;
    m_window = XCreateWindow(d, m_x.root(), position.x(), position.y(), width, height, 0, 24, InputOutput,
                             DefaultVisual(d, screen), CWBackPixmap, &attributes);
    XMapWindow(d, m_window);
    m_x.sync();
}

PatternWindow::~PatternWindow()
{
    XDestroyWindow(m_x.display(), m_window);
    XFreePixmap(m_x.display(), m_pixmap);
    m_x.sync();
}

} // namespace e2e
