/*
 * Chooses the window a dialog should stand over and moves the dialog there. CentreOverOwner does
 * the choosing and passes frame rectangles to CentredOver, which is plain arithmetic and touches
 * no window.
 */
#include "platform/DialogPlace.h"

#include "platform/Application.h"
#include "platform/Form.h"

#include <QScreen>
#include <QWidget>

QPoint CentredOver(const QRect &owner, const QSize &size, const QRect &screen)
{
    QPoint topLeft(owner.x() + (owner.width() - size.width()) / 2, owner.y() + (owner.height() - size.height()) / 2);
    if (screen.isValid()) {
        // The left bound is applied last and wins, so a dialog wider than the screen starts at its
        // left edge. On a screen from 0 to 999, a width of 300 stops x at 700.
        topLeft.setX(std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - size.width())));
        topLeft.setY(std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - size.height())));
    }
    return topLeft;
}

void CentreOverOwner(QWidget *dialog)
{
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        owner = QApplication::activeWindow();
    if ((!owner || owner == dialog || !owner->isVisible()) && Application)
        owner = Application->MainForm();
    if (!owner || owner == dialog || !owner->isVisible())
        return;
    const QScreen *screen = owner->screen();
    dialog->move(CentredOver(owner->frameGeometry(), dialog->frameGeometry().size(),
                             screen ? screen->availableGeometry() : QRect()));
}
