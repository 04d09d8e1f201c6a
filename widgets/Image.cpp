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
    Guard([&] {
        if (event->button() == Qt::LeftButton)
            m_pressed = true;
    });
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        const bool click = m_pressed && event->button() == Qt::LeftButton
                           && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (click)
            emit Click();
    });
}
