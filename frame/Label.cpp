/*
 * Passes a label's mouse events on as signals, emitted inside Guard, with positions counted from
 * the label's corner and moves also giving the screen position.
 */
#include "frame/Label.h"

#include "base/Guard.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    Guard([&] { emit MouseDown(event->button(), event->position().toPoint()); });
}

void TLabel::mouseMoveEvent(QMouseEvent *event)
{
    Guard([&] { emit MouseMove(event->position().toPoint(), event->globalPosition().toPoint()); });
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] { emit MouseUp(event->button(), event->position().toPoint()); });
}

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    Guard([&] {
        // Only the left button double-clicks.
        if (event->button() == Qt::LeftButton)
            emit DblClick();
        // Qt sends this event in place of the second press.
        mousePressEvent(event);
    });
}
