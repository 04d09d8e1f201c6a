#include "widgets/Shape.h"

#include "base/Guard.h"
#include "platform/Platform.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A right press must reach the handlers as a press, not as a context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TShape::SetBrushColor(TColor colour)
{
    if (colour == m_fill)
        return;
    m_fill = colour;
    update();
    const QColor fill = ToQColor(colour);
    QAccessibleValueChangeEvent event(this, fill.red() << 16 | fill.green() << 8 | fill.blue());
    QAccessible::updateAccessibility(&event);
}

void TShape::paintEvent(QPaintEvent *)
{
    Guard([&] {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(m_fill));
    });
}

void TShape::mousePressEvent(QMouseEvent *event)
{
    Guard([&] { emit MouseDown(event->button()); });
}

void TShape::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        // Qt (and the X server) grab the pointer for every pressed button, so the
        // release always comes here. Only the left button's capture is meant;
        // another button's release counts only where the shape is really under
        // the pointer, not covered by another window.
        if (event->button() != Qt::LeftButton) {
            const bool over = rect().contains(event->position().toPoint())
                              && QApplication::widgetAt(event->globalPosition().toPoint()) == this;
            if (!over)
                return;
        }
        emit MouseUp(event->button());
    });
}

void TShape::mouseMoveEvent(QMouseEvent *event)
{
    Guard([&] {
        // Moves while a button is held on the shape are the shape's own, as
        // under a capture; they go no further up to the group box and window.
        event->accept();
        emit MouseMove((event->globalPosition() * devicePixelRatioF()).toPoint());
    });
}

void TShape::CaptureKeyboard(bool capture)
{
    if (capture)
        grabKeyboard();
    else if (keyboardGrabber() == this)
        releaseKeyboard();
}

bool TShape::PassOn(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    if (keyboardGrabber() != this || !focus || focus == this)
        return false;
    QApplication::sendEvent(focus, event);
    return true;
}

void TShape::keyPressEvent(QKeyEvent *event)
{
    Guard([&] {
        event->ignore();
        emit KeyDown(event);
        if (!event->isAccepted() && !PassOn(event))
            QWidget::keyPressEvent(event);
    });
}

void TShape::keyReleaseEvent(QKeyEvent *event)
{
    Guard([&] {
        if (!PassOn(event))
            QWidget::keyReleaseEvent(event);
    });
}
