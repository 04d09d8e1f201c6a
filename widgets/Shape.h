#pragma once
// A rectangle with a one-pixel outline and a fill colour, reporting presses
// and releases of any mouse button. The left button captures the mouse, so its
// release is reported wherever it happens; the release of another button is
// reported only when it happens over the shape.

#include "base/HexColour.h"

#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent);

    TColor BrushColor() const { return m_fill; }
    void SetBrushColor(TColor colour);

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TColor m_fill = 0xFFFFFF;
};
