#pragma once
// A picture part of the frame: draws its picture at natural size from its
// top-left corner, clipped to the part and never stretched or tiled. A part
// without a picture draws nothing and only takes the mouse.

#include <QPixmap>
#include <QWidget>

class TFrameImage : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImage(QWidget *parent);

    const QPixmap &Picture() const { return m_picture; }
    // With AutoSize the part takes its picture's size.
    void SetPicture(const QPixmap &picture);
    bool AutoSize = false;

signals:
    // Positions are inside the part; `screen` is the pointer on the screen.
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseMove(QPoint position, QPoint screen);
    void MouseUp(Qt::MouseButton button, QPoint position);
    // A left-button press and release inside the part.
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_clickPending = false;
};
