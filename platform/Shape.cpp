/*
 * Paints the shape and passes mouse presses and releases on as signals.
 */
#include "platform/Shape.h"

#include "platform/SysColours.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent covers every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetBrushColor(TColor colour)
{
    if (colour == m_fill)
        return;
    m_fill = colour;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Inset by one pixel, so black remains as the outline.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(m_fill));
}

void TShape::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
}

void TShape::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event->button());
}
