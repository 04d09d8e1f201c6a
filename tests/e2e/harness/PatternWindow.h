#pragma once

#include "XConnection.h"

#include <QImage>
#include <QRect>

namespace e2e {

// A top-level window of the test process that shows a picture, pixel for
// pixel. The picture is the window's background, so the server itself
// repaints it wherever it is uncovered: it never shows stale pixels.
class PatternWindow {
public:
    PatternWindow(XConnection &connection, QPoint position, const QImage &picture);
    ~PatternWindow();
    PatternWindow(const PatternWindow &) = delete;
    PatternWindow &operator=(const PatternWindow &) = delete;

    WindowId id() const { return m_window; }
    QRect geometry() const { return m_geometry; }

private:
    XConnection &m_x;
    WindowId m_window = 0;
    unsigned long m_pixmap = 0;
    QRect m_geometry;
};

} // namespace e2e
