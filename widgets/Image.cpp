/*
 * The press only arms m_click; the release decides, by button and position, whether Click is
 * emitted.
 */
#include "widgets/Image.h"

#include "base/Guard.h"

#include <QMouseEvent>

TImage::TImage(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    Guard([&] { m_click.Press(*event); });
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        if (m_click.Release(*event, rect()))
            emit Click();
    });
}
