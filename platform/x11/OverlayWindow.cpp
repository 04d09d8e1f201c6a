#include "platform/OverlayWindow.h"

#include "base/Guard.h"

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
    void paintEvent(QPaintEvent *) override
    {
        Guard([&] { QPainter(this).drawImage(0, 0, picture); });
    }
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

// The window, its picture and their drawing speak xcb on the screen
// connection: the loupe redraws and moves it up to once a frame, and a flush
// there only writes, where XFlush also reads the socket for events.
struct TOverlayWindow::X11Window {
    Display *display = nullptr;
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = 0;
    xcb_pixmap_t pixmap = 0;
    xcb_gcontext_t gc = 0;
    QSize size;
    int screen = 0;
    uint8_t depth = 0;
    // The server takes the picture's own pixels as they are.
    bool sameLayout = false;
    bool drawn = false;
    // Kept from one update to the next, not allocated each time.
    std::vector<std::pair<QRect, QRgb>> grouped;
    std::vector<xcb_rectangle_t> run;
    std::vector<char> buffer;

    ~X11Window()
    {
        if (window)
            xcb_destroy_window(connection, window);
        if (gc)
            xcb_free_gc(connection, gc);
        if (pixmap)
            xcb_free_pixmap(connection, pixmap);
        xcb_flush(connection);
    }

    void Create(const QRect &geometry, const QString &title)
    {
        connection = XcbOf(display);
        const Window root = RootOfPointer(display);
        screen = ScreenOf(display, root);
        depth = uint8_t(DefaultDepth(display, screen));
        sameLayout = ImagesAreRgb32(display, screen, depth);
        size = geometry.size();
        pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, depth, pixmap, xcb_window_t(root), uint16_t(size.width()),
                          uint16_t(size.height()));
        window = xcb_generate_id(connection);
        // In the order of their mask bits.
        const uint32_t values[] = {pixmap, 1, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, xcb_window_t(root), int16_t(geometry.x()),
                          int16_t(geometry.y()), uint16_t(size.width()), uint16_t(size.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER, values);
        const QByteArray name = title.toUtf8();
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                            uint32_t(name.size()), name.constData());
    }

    xcb_atom_t Atom(const char *name) const { return xcb_atom_t(XInternAtom(display, name, False)); }

    void Move(QPoint to)
    {
        const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    }

    void MapRaised()
    {
        const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
        xcb_map_window(connection, window);
    }

    // The window shows its background, the picture, again.
    void Repaint() { xcb_clear_area(connection, 0, window, 0, 0, 0, 0); }

    // Only the changes, when the server holds the picture they apply to.
    bool DrawChanges(const Changes &changes)
    {
        if (!drawn)
            return false;
        // One request for all rectangles of a colour.
        grouped.assign(changes.fills.begin(), changes.fills.end());
        std::sort(grouped.begin(), grouped.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        Fill(grouped);
        // In their order: runs of one colour only.
        Fill(changes.over);
        for (const Piece &piece : changes.pieces)
            Put(piece.image, piece.at);
        Repaint();
        return true;
    }

    // Each run of rectangles of one colour as one request.
    void Fill(const std::vector<std::pair<QRect, QRgb>> &fills)
    {
        const PixelEncoder encode(DefaultVisual(display, screen));
        for (size_t i = 0; i < fills.size();) {
            const QRgb colour = fills[i].second;
            run.clear();
            for (; i < fills.size() && fills[i].second == colour; ++i) {
                const QRect &r = fills[i].first;
                run.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
            }
            const uint32_t foreground[] = {uint32_t(encode(colour))};
            xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, foreground);
            xcb_poly_fill_rectangle(connection, pixmap, gc, uint32_t(run.size()), run.data());
        }
    }

    void Draw(const QImage &picture)
    {
        if (!gc) {
            gc = xcb_generate_id(connection);
            xcb_create_gc(connection, gc, pixmap, 0, nullptr);
        }
        Put(picture, QPoint(0, 0));
        drawn = true;
        Repaint();
    }

    // A picture, to `at` in the window's.
    void Put(const QImage &picture, QPoint at)
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        // Sent straight from the picture's own pixels where the layouts agree:
        // lines of 32-bit pixels need no padding.
        const size_t length = sameLayout ? size_t(rgb.sizeInBytes()) : Encode(rgb);
        const char *data = sameLayout ? reinterpret_cast<const char *>(rgb.constBits()) : buffer.data();
        if (!length)
            return;
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(rgb.width()), uint16_t(rgb.height()),
                      int16_t(at.x()), int16_t(at.y()), 0, depth, uint32_t(length),
                      reinterpret_cast<const uint8_t *>(data));
    }

    // The picture in the server's own pixel layout, into `buffer`; its length.
    size_t Encode(const QImage &rgb)
    {
        Visual *visual = DefaultVisual(display, screen);
        XImage *image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, unsigned(rgb.width()),
                                     unsigned(rgb.height()), ScanlinePad(display, depth), 0);
        if (!image)
            return 0;
        buffer.resize(size_t(image->bytes_per_line) * size_t(rgb.height()));
        image->data = buffer.data();
        const PixelEncoder encode(visual);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                XPutPixel(image, x, y, encode(line[x]));
        }
        image->data = nullptr; // not Xlib's to free
        XDestroyImage(image);
        return buffer.size();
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
    if (changes && m_x11->DrawChanges(*changes)) {
        // drawn over the picture the server holds
    } else if (!picture.isNull()) {
        m_x11->Draw(picture);
    }
    m_x11->Move(geometry.topLeft());
    if (!wasVisible)
        m_x11->MapRaised();
    xcb_flush(m_x11->connection);
}

bool TOverlayWindow::HoldsPicture() const
{
    return m_x11 && m_x11->drawn;
}

void TOverlayWindow::Hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_widget)
        m_widget->hide();
    if (m_x11) {
        xcb_unmap_window(m_x11->connection, m_x11->window);
        xcb_flush(m_x11->connection);
    }
}
