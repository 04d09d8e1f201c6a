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

class QWidget;

class TOverlayWindow {
public:
    explicit TOverlayWindow(const QString &title);
    ~TOverlayWindow();
    TOverlayWindow(const TOverlayWindow &) = delete;
    TOverlayWindow &operator=(const TOverlayWindow &) = delete;

    // Shows `picture` at `geometry` (screen pixels, the picture's size);
    // a null picture keeps the one shown.
    void Show(const QRect &geometry, const QImage &picture = {});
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
