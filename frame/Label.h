#pragma once
// A label that reports the mouse, for the frame's caption, which moves the
// window when dragged.

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent);

signals:
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseMove(QPoint position, QPoint screen);
    void MouseUp(Qt::MouseButton button, QPoint position);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
