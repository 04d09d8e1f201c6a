#include "platform/OverlayWindow.h"

#include <QPainter>
#include <QWidget>

// Xlib after Qt: its macros clash with Qt's names.
#include "platform/x11/ScreenConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

namespace {

// The Qt stand-in where there is no X display of our own.
class PictureWidget : public QWidget {
public:
    PictureWidget()
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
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
    {}
    unsigned long operator()(QRgb c) const
    {
        return Scale(qRed(c), m_red) | Scale(qGreen(c), m_green) | Scale(qBlue(c), m_blue);
    }

private:
    static unsigned long Scale(int value, unsigned long mask)
    {
        if (!mask)
            return 0;
        const int shift = std::countr_zero(mask);
        const unsigned long maximum = mask >> shift;
        return ((unsigned long)(value)*maximum / 255) << shift;
    }
    unsigned long m_red, m_green, m_blue;
};

} // namespace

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
        pixmap = XCreatePixmap(display, root, unsigned(size.width()), unsigned(size.height()),
                               unsigned(DefaultDepth(display, screen)));
        XSetWindowAttributes attributes{};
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

    bool drawn = false;

    // Only the changes, when the server holds the picture they apply to.
    bool DrawChanges(const QImage &picture, const Changes &changes)
    {
        if (!drawn || !gc)
            return false;
        Visual *visual = DefaultVisual(display, screen);
        const PixelEncoder encode(visual);
        std::vector<std::pair<QRgb, XRectangle>> fills;
        for (const auto &[rect, colour] : changes.fills)
            fills.push_back({colour, XRectangle{short(rect.x()), short(rect.y()), (unsigned short)(rect.width()),
                                                (unsigned short)(rect.height())}});
        // One request for all rectangles of a colour.
        std::stable_sort(fills.begin(), fills.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<XRectangle> run;
        for (size_t i = 0; i < fills.size();) {
            const QRgb colour = fills[i].first;
            run.clear();
            for (; i < fills.size() && fills[i].first == colour; ++i)
                run.push_back(fills[i].second);
            XSetForeground(display, gc, encode(colour));
            XFillRectangles(display, pixmap, gc, run.data(), int(run.size()));
        }
        for (const QRect &part : changes.copies)
            Put(picture.copy(part), part.topLeft());
        XClearWindow(display, window);
        return true;
    }

    void Draw(const QImage &picture)
    {
        if (!gc)
            gc = XCreateGC(display, pixmap, 0, nullptr);
        Put(picture, QPoint(0, 0));
        drawn = true;
        XClearWindow(display, window);
    }

    void Put(const QImage &picture, QPoint at)
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        Visual *visual = DefaultVisual(display, screen);
        XImage *image = XCreateImage(display, visual, unsigned(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
                                     unsigned(rgb.width()), unsigned(rgb.height()), 32, int(rgb.bytesPerLine()));
        if (!image)
            return;
        const bool sameLayout = image->bits_per_pixel == 32 && image->byte_order == LSBFirst
                                && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
                                && visual->blue_mask == 0xff;
        std::unique_ptr<char[]> converted;
        if (sameLayout) {
            // Sent straight from the picture's own pixels.
            image->data = const_cast<char *>(reinterpret_cast<const char *>(rgb.constBits()));
        } else {
            converted.reset(new char[size_t(image->bytes_per_line) * size_t(rgb.height())]);
            image->data = converted.get();
            const PixelEncoder encode(visual);
            for (int y = 0; y < rgb.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                for (int x = 0; x < rgb.width(); ++x)
                    XPutPixel(image, x, y, encode(line[x]));
            }
        }
        XPutImage(display, pixmap, gc, image, 0, 0, at.x(), at.y(), unsigned(rgb.width()), unsigned(rgb.height()));
        image->data = nullptr; // not Xlib's to free
        XDestroyImage(image);
    }
};

void KeepWindowContentsOnServer(QWidget *window, bool keep)
{
    Display *display = ScreenDisplay();
    if (!display || !window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    XSetWindowAttributes attributes{};
    attributes.backing_store = keep ? WhenMapped : NotUseful;
    XChangeWindowAttributes(display, Window(window->winId()), CWBackingStore, &attributes);
    XFlush(display);
}

TOverlayWindow::TOverlayWindow(const QString &title)
    : m_title(title)
{}

TOverlayWindow::~TOverlayWindow() = default;

void TOverlayWindow::Show(const QRect &geometry, const QImage &picture, const Changes *changes)
{
    const bool wasVisible = m_visible;
    m_visible = true;
    m_geometry = geometry;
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
    if (!picture.isNull() && !(changes && m_x11->DrawChanges(picture, *changes)))
        m_x11->Draw(picture);
    XMoveWindow(m_x11->display, m_x11->window, geometry.x(), geometry.y());
    if (!wasVisible)
        XMapRaised(m_x11->display, m_x11->window);
    XFlush(m_x11->display);
}

void TOverlayWindow::Hide()
{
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
