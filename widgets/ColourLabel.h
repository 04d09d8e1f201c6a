#pragma once
// A plain filled rectangle without text or border, used for the parts of the
// drawn scroll bar. It reports clicks and mouse moves.

#include "base/HexColour.h"

#include "widgets/LeftClick.h"

#include <QWidget>

class TColourLabel : public QWidget {
    Q_OBJECT
public:
    explicit TColourLabel(QWidget *parent, TColor colour);

    TColor Color() const { return m_color; }
    // Repaints only this rectangle, and only when the colour really changes.
    void SetColor(TColor colour);

signals:
    void Click();
    void MouseMove();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TColor m_color;
    LeftClick m_click;
};
