#pragma once
// A rectangle with a one-pixel outline and a fill colour, reporting presses
// and releases of any mouse button. The left button captures the mouse, so its
// release is reported wherever it happens; the release of another button is
// reported only when it happens over the shape. While it holds the keyboard
// it reports every key press; those its handler leaves go to the focused
// control, as they would without the hold.

#include "editor/HexColour.h"

#include <QWidget>

class QKeyEvent;

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent);

    TColor BrushColor() const { return m_fill; }
    void SetBrushColor(TColor colour);
    // Takes (or gives back) every key of the display, wherever the pointer is.
    void CaptureKeyboard(bool capture);

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    // While a button is held on the shape; the pointer in screen pixels.
    void MouseMove(QPoint screenPosition);
    // The handler accepts the keys it uses.
    void KeyDown(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool PassOn(QKeyEvent *event);
    TColor m_fill = 0xFFFFFF;
};
