/*
 * Passes a label's mouse events on as signals, with moves carrying the screen position too.
 */
#include "frame/Label.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button(), event->position().toPoint());
}

void TLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event->button(), event->position().toPoint());
}

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the left button double-clicks.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    // MouseDown follows DblClick, so a receiver handles the double click before the second press
    // can begin a drag.
    mousePressEvent(event);
}
