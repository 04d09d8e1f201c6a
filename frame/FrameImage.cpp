/*
 * Shows one picture and turns Qt mouse events into signals. A left press arms m_clickPending; the
 * left release disarms it and gives Click if it lands inside the part. The second press of a
 * double click arms it again, so a double click gives Click, DblClick and Click.
 */
#include "frame/FrameImage.h"

#include <QMouseEvent>
#include <QPainter>

TFrameImage::TFrameImage(QWidget *parent)
    : QWidget(parent)
{}

void TFrameImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A null picture leaves the size alone, so the part does not shrink to nothing.
    if (AutoSize && !picture.isNull())
        resize(picture.size());
    update();
}

void TFrameImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void TFrameImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
    emit MouseDown(event->button(), event->position().toPoint());
}

void TFrameImage::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void TFrameImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the flag is cleared below.
    const bool click = event->button() == Qt::LeftButton && m_clickPending
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_clickPending = false;
    emit MouseUp(event->button(), event->position().toPoint());
    if (click)
        emit Click();
}

void TFrameImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press too. Only the left
    // button double-clicks; a quick pair of other presses stays two presses.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    mousePressEvent(event);
}
