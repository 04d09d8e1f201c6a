#pragma once
// A small always-on-top window that shows a picture and takes no part in
// input: the picker's loupe. On X11 it is a window of the screen connection
// whose background is the picture, so showing a new picture or a new place
// is a few requests with no reply to wait for, and the server repaints it
// on its own. Elsewhere (the tests' offscreen platform) it is a Qt window.

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

// Whether the X server keeps the pixels of our own top-level window `window`
// while it is covered, and repaints it itself when the cover goes, instead of
// asking the program to (the loupe passes over the main window at every
// move). A hint: a server without backing store ignores it. Off by default,
// and nothing at all where there is no X display of our own.
void KeepWindowContentsOnServer(QWidget *window, bool keep);

class TOverlayWindow {
public:
    explicit TOverlayWindow(const QString &title);
    ~TOverlayWindow();
    TOverlayWindow(const TOverlayWindow &) = delete;
    TOverlayWindow &operator=(const TOverlayWindow &) = delete;

    // What changed in a picture since the one shown, as the X server can
    // draw it from a few bytes: solid rectangles (which must not overlap one
    // another: they are drawn grouped by colour), then solid rectangles that
    // may cover them, in order, then small pictures put as they are. Sending
    // a whole picture for each move of the pointer costs the program more
    // than the rest of the loupe's update.
    struct Piece {
        QImage image;
        QPoint at;
    };
    struct Changes {
        std::vector<std::pair<QRect, QRgb>> fills;
        std::vector<std::pair<QRect, QRgb>> over;
        std::vector<Piece> pieces;
    };

    // Shows `picture` at `geometry` (screen pixels, the picture's size);
    // a null picture keeps the one shown. With `changes`, when the window
    // holds a picture, only they are drawn over it; otherwise `picture` is
    // drawn whole.
    void Show(const QRect &geometry, const QImage &picture = {}, const Changes *changes = nullptr);
    // Whether Show draws changes over a picture the window holds, rather
    // than the whole picture.
    bool HoldsPicture() const;
    void Hide();
    bool IsVisible() const { return m_visible; }
    QRect Geometry() const { return m_geometry; }

private:
    struct X11Window;
    QString m_title;
    bool m_visible = false;
    QRect m_geometry;
    std::unique_ptr<X11Window> m_x11;
    std::unique_ptr<QWidget> m_widget;
};
