/*
 * Paints a pixmap and turns mouse events into signals. The left press sets a pending flag, and the
 * left release uses it to decide whether a Click follows.
 */
#include "frame/FrameImage.h"

#include "base/Guard.h"

#include <QMouseEvent>
#include <QPainter>

TFrameImage::TFrameImage(QWidget *parent)
    : QWidget(parent)
{}

void TFrameImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A null picture keeps the old size, so a part can be emptied without collapsing.
    if (AutoSize && !picture.isNull())
        resize(picture.size());
    update();
}

void TFrameImage::paintEvent(QPaintEvent *)
{
    Guard([&] {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    });
}

void TFrameImage::mousePressEvent(QMouseEvent *event)
{
    Guard([&] {
        if (event->button() == Qt::LeftButton)
            m_clickPending = true;
        emit MouseDown(event->button(), event->position().toPoint());
    });
}

void TFrameImage::mouseMoveEvent(QMouseEvent *event)
{
    Guard([&] { emit MouseMove(event->position().toPoint(), event->globalPosition().toPoint()); });
}

void TFrameImage::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        // Decided before MouseUp is emitted, so a handler that moves or resizes the part cannot
        // change the outcome.
        const bool click = event->button() == Qt::LeftButton && m_clickPending
                           && rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton)
            m_clickPending = false;
        emit MouseUp(event->button(), event->position().toPoint());
        if (click)
            emit Click();
    });
}

void TFrameImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    Guard([&] {
        // The second press of a double click is a press too. Only the left
        // button double-clicks; a quick pair of other presses stays two presses.
        if (event->button() == Qt::LeftButton)
            emit DblClick();
        // Sets the pending flag again, so a left double click gives Click, DblClick, MouseDown,
        // MouseUp and a second Click.
        mousePressEvent(event);
    });
}
