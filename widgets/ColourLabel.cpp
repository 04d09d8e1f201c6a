/*
 * Fills a rectangle with one colour and turns mouse events into signals; m_click links each
 * release to its press.
 */
#include "widgets/ColourLabel.h"

#include "base/Guard.h"
#include "platform/Platform.h"

#include <QMouseEvent>
#include <QPainter>

TColourLabel::TColourLabel(QWidget *parent, TColor colour)
    : QWidget(parent)
    , m_color(colour)
{
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent must fill the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColourLabel::SetColor(TColor colour)
{
    if (colour == m_color)
        return;
    m_color = colour;
    // Only schedules a paint, so quick successive changes merge into one.
    update();
}

void TColourLabel::paintEvent(QPaintEvent *event)
{
    Guard([&] {
        QPainter painter(this);
        painter.fillRect(event->rect(), ToQColor(m_color));
    });
}

void TColourLabel::mousePressEvent(QMouseEvent *event)
{
    Guard([&] { m_click.Press(*event); });
}

void TColourLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        if (m_click.Release(*event, rect()))
            emit Click();
    });
}

// Mouse tracking brings moves here even with no button held.
void TColourLabel::mouseMoveEvent(QMouseEvent *)
{
    Guard([&] { emit MouseMove(); });
}
