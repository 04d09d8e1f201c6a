/*
 * Shows a picture in a borderless window above the others, and moves or hides it on request. The
 * first Show picks the means for the object's whole life: a raw X window when ScreenDisplay gives
 * a connection, otherwise a Qt widget. On X the picture is drawn into a pixmap that serves as the
 * window's background, so the server repaints it without the program's help. Requests are flushed
 * at the end of Show and Hide, as nothing else here would send them promptly.
 */
#include "platform/OverlayWindow.h"

#include <QPainter>
#include <QWidget>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/ScreenConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>

namespace {

// The Qt stand-in where there is no X display of our own.
class PictureWidget : public QWidget {
public:
    PictureWidget()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                               | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, picture); }
};

// A colour as the pixel value of a true-colour visual of any channel layout.
class PixelEncoder {
public:
    explicit PixelEncoder(const Visual *visual)
        : m_red(visual->red_mask)
        , m_green(visual->green_mask)
        , m_blue(visual->blue_mask)
    {
    }
    unsigned long operator()(QRgb c) const
    {
        return Scale(qRed(c), m_red) | Scale(qGreen(c), m_green) | Scale(qBlue(c), m_blue);
    }

private:
    static unsigned long Scale(int value, unsigned long mask)
    {
        // A zero mask has no lowest set bit: countr_zero would return the full width of the type,
        // and shifting by that much is undefined.
        if (!mask)
            return 0;
        const int shift = std::countr_zero(mask);
        const unsigned long maximum = mask >> shift;
        // Scales 0..255 to the channel's own range and moves it into place. For mask 0x7e0 the
        // shift is 5 and the maximum 63, so 128 becomes 128 * 63 / 255 = 31, then 31 << 5 = 0x3e0.
        return ((unsigned long)(value) * maximum / 255) << shift;
    }
    unsigned long m_red, m_green, m_blue;
};

} // namespace

// Owns the window, pixmap and graphics context but only borrows the connection, which it never
// closes. The zero defaults let the destructor skip whatever was not created.
struct TOverlayWindow::X11Window {
    Display *display = nullptr;
    Window window = 0;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    QSize size;
    int screen = 0;

    ~X11Window()
    {
        if (window)
            XDestroyWindow(display, window);
        if (gc)
            XFreeGC(display, gc);
        if (pixmap)
            XFreePixmap(display, pixmap);
        XFlush(display);
    }

    void Create(const QRect &geometry, const QString &title)
    {
        const Window root = RootOfPointer(display);
        screen = ScreenOf(display, root);
        size = geometry.size();
        // Created before the window, which names it as its background. X requires both to have the
        // same depth.
        pixmap = XCreatePixmap(display, root, unsigned(size.width()), unsigned(size.height()),
                               unsigned(DefaultDepth(display, screen)));
        XSetWindowAttributes attributes{};
        // Keeps the window manager from framing, placing or focusing the window.
        attributes.override_redirect = True;
        attributes.background_pixmap = pixmap;
        attributes.save_under = True;
        window = XCreateWindow(display, root, geometry.x(), geometry.y(), unsigned(size.width()),
                               unsigned(size.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixmap | CWSaveUnder, &attributes);
        const QByteArray name = title.toUtf8();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(name.constData()), int(name.size()));
    }

    void Draw(const QImage &picture)
    {
        // Gives 32-bit pixels in a known layout, which both the direct path and the QRgb reads
        // below rely on.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        Visual *visual = DefaultVisual(display, screen);
        XImage *image = XCreateImage(display, visual, unsigned(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
                                     unsigned(rgb.width()), unsigned(rgb.height()), 32, int(rgb.bytesPerLine()));
        if (!image)
            return;
        // The picture's bytes can go out unchanged only if depth, byte order and channel masks all
        // agree. A 16-bit visual, for example, takes the converting path.
        const bool sameLayout = image->bits_per_pixel == 32 && image->byte_order == LSBFirst
            && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
        std::unique_ptr<char[]> converted;
        if (sameLayout) {
            // Sent straight from the picture's own pixels.
            image->data = const_cast<char *>(reinterpret_cast<const char *>(rgb.constBits()));
        } else {
            // Sized by the image's own line length, which is what XPutPixel uses to find a pixel.
            converted.reset(new char[size_t(image->bytes_per_line) * size_t(rgb.height())]);
            image->data = converted.get();
            const PixelEncoder encode(visual);
            for (int y = 0; y < rgb.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                for (int x = 0; x < rgb.width(); ++x)
                    XPutPixel(image, x, y, encode(line[x]));
            }
        }
        // Made at the first drawing and kept for later ones; the destructor frees it.
        if (!gc)
            gc = XCreateGC(display, pixmap, 0, nullptr);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, unsigned(rgb.width()), unsigned(rgb.height()));
        image->data = nullptr; // not Xlib's to free
        XDestroyImage(image);
        // Drawing into the pixmap alone shows nothing; clearing makes the server paint the window
        // from its background again.
        XClearWindow(display, window);
    }
};

TOverlayWindow::TOverlayWindow(const QString &title)
    : m_title(title)
{
}

// Defined here because the owning pointer needs the complete X11Window type to delete it.
TOverlayWindow::~TOverlayWindow() = default;

void TOverlayWindow::Show(const QRect &geometry, const QImage &picture)
{
    const bool wasVisible = m_visible;
    m_visible = true;
    m_geometry = geometry;
    // The X window keeps the size of this first geometry, as later calls only move it; the widget
    // follows the size too.
    if (!m_x11 && !m_widget) {
        if (Display *display = ScreenDisplay()) {
            m_x11 = std::make_unique<X11Window>();
            m_x11->display = display;
            m_x11->Create(geometry, m_title);
        } else {
            m_widget = std::make_unique<PictureWidget>();
            m_widget->setWindowTitle(m_title);
        }
    }
    if (m_widget) {
        auto *widget = static_cast<PictureWidget *>(m_widget.get());
        if (!picture.isNull()) {
            widget->picture = picture;
            widget->update();
        }
        widget->setGeometry(geometry);
        widget->show();
        return;
    }
    // A null picture keeps the last one, so the window can be moved without drawing again.
    if (!picture.isNull())
        m_x11->Draw(picture);
    XMoveWindow(m_x11->display, m_x11->window, geometry.x(), geometry.y());
    // Mapped last, so the window appears with its picture and in its new place. While it stays
    // visible it isn't raised again.
    if (!wasVisible)
        XMapRaised(m_x11->display, m_x11->window);
    XFlush(m_x11->display);
}

void TOverlayWindow::Hide()
{
    // Also covers a call before the first Show, when neither window exists.
    if (!m_visible)
        return;
    m_visible = false;
    if (m_widget)
        m_widget->hide();
    if (m_x11) {
        XUnmapWindow(m_x11->display, m_x11->window);
        XFlush(m_x11->display);
    }
}
