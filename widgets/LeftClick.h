#pragma once
// A click of the left button as the classic controls count it: pressed on
// the control and released on it again. The controls that report clicks
// keep one and feed it their press and release events.

#include <QMouseEvent>
#include <QRect>

class LeftClick {
public:
    void Press(const QMouseEvent &event)
    {
        if (event.button() == Qt::LeftButton)
            m_pressed = true;
    }
    // Whether this release ends a click inside `area` (the control's rect()).
    bool Release(const QMouseEvent &event, const QRect &area)
    {
        const bool click =
            m_pressed && event.button() == Qt::LeftButton && area.contains(event.position().toPoint());
        m_pressed = false;
        return click;
    }

private:
    bool m_pressed = false;
};
