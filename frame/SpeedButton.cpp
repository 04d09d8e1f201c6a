/*
 * Keeps a text-only button's state in three flags and paints the whole face from it, without
 * calling the base class's painting. The owner sets the down flag, pointer and enabled-state
 * events set the hot flag, and a change to either requests a repaint. A shortcut event raises the
 * key flag, which the click's handler collects through TakeKeyClick.
 */
#include "frame/SpeedButton.h"

#include "base/Guard.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QStyle>

namespace {
// Drawn over the title band's menu strip, which is dark in both title sets.
const QColor TextColour(255, 255, 255);
const QColor DisabledTextColour(190, 198, 214);
const QColor HotFill(255, 255, 255, 46);
const QColor HotEdge(255, 255, 255, 120);
const QColor DownFill(0, 16, 60, 90);
const QColor DownEdgeDark(0, 0, 0, 110);
const QColor DownEdgeLight(255, 255, 255, 90);
} // namespace

TSpeedButton::TSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::SetDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    update();
}

bool TSpeedButton::TakeKeyClick()
{
    // The flag is copied before it is cleared, so a second call for the same click returns false.
    const bool byKey = m_keyClick;
    m_keyClick = false;
    return byKey;
}

bool TSpeedButton::event(QEvent *event)
{
    return Guard(true, [&] {
        // The shortcut clicks the button a moment later, as a pushed key would.
        if (event->type() == QEvent::Shortcut)
            m_keyClick = true;
        return QToolButton::event(event);
    });
}

QSize TSpeedButton::sizeHint() const
{
    // The hint ignores text and font, so a longer caption does not widen the button.
    return QSize(52, 16);
}

void TSpeedButton::enterEvent(QEnterEvent *event)
{
    Guard([&] {
        QToolButton::enterEvent(event);
        if (isEnabled() && !m_hot) {
            m_hot = true;
            update();
        }
    });
}

void TSpeedButton::leaveEvent(QEvent *event)
{
    Guard([&] {
        QToolButton::leaveEvent(event);
        // No enabled test here, unlike on entering: a highlight must go even if the button was
        // disabled meanwhile.
        if (m_hot) {
            m_hot = false;
            update();
        }
    });
}

void TSpeedButton::changeEvent(QEvent *event)
{
    Guard([&] {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange) {
            // Enabling a button under a resting pointer brings no enter event, so the position is
            // looked up. The visibility test matters because a hidden button's rectangle can still
            // contain the pointer.
            const bool hot = isEnabled() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
            if (hot != m_hot) {
                m_hot = hot;
                update();
            }
        }
    });
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    Guard([&] {
        QPainter painter(this);
        // The half-pixel inset centres a one-pixel pen on the outer pixels: a 52 by 16 button
        // gives a box from 0.5, 0.5 to 51.5, 15.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Either the owner's flag or a press in progress sinks the face, and sunken wins over hot.
        const bool sunken = m_down || isDown();
        if (sunken) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(DownFill);
            painter.drawRoundedRect(box, 2, 2);
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QRect r = rect().adjusted(0, 0, -1, -1);
            painter.setPen(DownEdgeDark);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(DownEdgeLight);
            // The light lines start one pixel in, since both edge colours are translucent and
            // would blend with the dark line's ends.
            painter.drawLine(r.bottomLeft() + QPoint(1, 0), r.bottomRight());
            painter.drawLine(r.topRight() + QPoint(0, 1), r.bottomRight());
        } else if (m_hot && isEnabled()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(HotEdge);
            painter.setBrush(HotFill);
            painter.drawRoundedRect(box, 2, 2);
        }
        painter.setPen(isEnabled() ? TextColour : DisabledTextColour);
        painter.setFont(font());
        // A pressed face moves its text by one pixel, as a pushed key would.
        const QRect textBox = sunken ? rect().translated(1, 1) : rect();
        painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    });
}
