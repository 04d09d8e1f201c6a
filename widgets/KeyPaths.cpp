/*
 * Ctrl+Tab is caught by an event filter on the text box, which walks Qt's focus chain to the
 * nearest control that accepts Tab and focuses it before the box sees the key. Escape is a
 * window-wide shortcut instead. Both helper objects are children of the widget passed in and go
 * with it.
 */
#include "widgets/KeyPaths.h"

#include "base/Guard.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

bool TakesTab(const QWidget *w, const QWidget *window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
           && !w->focusProxy();
}

// The next (or previous) control that Tab reaches from `from`.
QWidget *NeighbourInTabOrder(QWidget *from, bool forward)
{
    const QWidget *window = from->window();
    QWidget *w = from;
    // The focus chain is a ring, so the walk comes back to `from` when no other control qualifies.
    // The key is then still swallowed and the focus stays.
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (TakesTab(w, window))
            return w;
    }
}

class CtrlTabLeaver : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return Guard(false, [&] {
            if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!ctrl || !tab)
                return false;
            // Qt sends this event ahead of the key press; accepting it makes the key arrive as an
            // ordinary press, which moves the focus below.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // ours, not a shortcut's
                return true;
            }
            // Key_Backtab, and Key_Tab with Shift held, both go back.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QWidget *to = NeighbourInTabOrder(static_cast<QWidget *>(watched), forward))
                to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        });
    }
};

} // namespace

void LeaveByCtrlTab(QWidget *textBox)
{
    textBox->installEventFilter(new CtrlTabLeaver(textBox));
}

void CloseOnEscape(QWidget *window, std::function<void()> close)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, Guarded(std::move(close)));
}
