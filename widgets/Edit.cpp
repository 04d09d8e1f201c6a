#include "widgets/Edit.h"

#include "base/Guard.h"
#include "platform/Platform.h"

#include <limits>

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

namespace {

constexpr char16_t Backspace = 8;

// The character a key sends to the field, as the character message of the
// platform carries it: Ctrl with a letter sends its control code (Ctrl+V is
// 22), Ctrl+Backspace sends 127. Keys that only move or delete (arrows, Home,
// Delete, Insert) send none and go to the field's own key handling.
QChar SentCharacter(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_Delete || key == Qt::Key_Insert)
        return {};
    if (event.modifiers() & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        if (key == Qt::Key_Backspace)
            return QChar(char16_t(127));
        if (key >= Qt::Key_BracketLeft && key <= Qt::Key_Underscore)
            return QChar(char16_t(key - Qt::Key_BracketLeft + 27));
        return {};
    }
    const QString text = event.text();
    return text.size() == 1 ? text.at(0) : QChar();
}

bool IsEditingKey(QKeyEvent &event)
{
    for (QKeySequence::StandardKey key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                          QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
        if (event.matches(key))
            return true;
    }
    return false;
}

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Typing is limited by MaxLength in the key filter; a text the program
    // writes (a long value from the settings file) is kept whole.
    setMaxLength(std::numeric_limits<int>::max());
    // Characters come one by one through the key filter; an input method
    // would hand over composed text behind its back.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textEdited, this, Guarded(this, &TEdit::UserEdited));
    // Keeps the model's view of the text right if anything writes the
    // field's text directly.
    connect(this, &QLineEdit::textChanged, this, Guarded([this] { m_lastText = text(); }));
    SetColor(GetSysColor(COLOR_WINDOW));
}

void TEdit::SetText(const QString &newText)
{
    if (newText == text())
        return;
    const QString cased = Cased(newText);
    {
        const QSignalBlocker blocker(this);
        setText(cased);
    }
    m_lastText = cased;
    // This write's own change also covers an edit not yet reported.
    m_pendingChange = false;
    emit Change();
    if (OnChange)
        OnChange();
}

QString TEdit::Cased(const QString &text) const
{
    return CharCase == TCharCase::UpperCase ? text.toUpper() : text;
}

int TEdit::TypingLimit() const
{
    return MaxLength > 0 ? MaxLength : std::numeric_limits<int>::max();
}

void TEdit::SetColor(TColor colour)
{
    if (colour == m_color && palette().color(QPalette::Base) == ToQColor(colour))
        return;
    m_color = colour;
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(colour));
    setPalette(p);
}

QString TEdit::FitEdit(const QString &before, const QString &after, int maxLength, int *cursor)
{
    // Where the edit happened: the text after the cursor is what followed the
    // insertion before; without a usable cursor, the longest common ends.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype suffix = -1;
    if (cursor && *cursor >= 0 && *cursor <= after.size()) {
        const qsizetype tail = after.size() - *cursor;
        if (tail <= before.size() && after.right(tail) == before.right(tail))
            suffix = tail;
    }
    qsizetype prefix = 0;
    if (suffix < 0) {
        while (prefix < shorter && before[prefix] == after[prefix])
            ++prefix;
        suffix = 0;
        while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
    } else {
        const qsizetype limit = std::min(before.size(), after.size()) - suffix;
        while (prefix < limit && before[prefix] == after[prefix])
            ++prefix;
    }

    QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const auto lineBreak = std::find_if(inserted.begin(), inserted.end(), IsLineBreak);
    bool cut = lineBreak != inserted.end();
    inserted.truncate(lineBreak - inserted.begin());
    const qsizetype room = maxLength - prefix - suffix;
    if (!inserted.isEmpty() && inserted.size() > room) {
        if (room <= 0)
            return before;
        inserted.truncate(room);
        cut = true;
    }
    if (!cut)
        return after;
    if (inserted.isEmpty() && prefix + suffix == before.size())
        return before;
    if (cursor)
        *cursor = int(prefix + inserted.size());
    return after.left(prefix) + inserted + after.right(suffix);
}

void TEdit::UserEdited(const QString &edited)
{
    int cursor = cursorPosition();
    QString result = m_typing ? edited : FitEdit(m_lastText, edited, TypingLimit(), &cursor);
    result = Cased(result);
    if (result != edited) {
        const QSignalBlocker blocker(this);
        setText(result);
        setCursorPosition(cursor);
    }
    if (result == m_lastText)
        return;
    m_lastText = result;
    m_pendingChange = true;
    // A key press reports its change when the field has finished with the key
    // (see keyPressEvent); anything else (a menu command, a drop, the middle
    // button) reports it as soon as control is back in the event loop, so a
    // failing change handling never unwinds through the field's own code.
    if (!m_inKeyPress)
        QMetaObject::invokeMethod(this, Guarded(this, &TEdit::FlushChange), Qt::QueuedConnection);
}

void TEdit::FlushChange()
{
    if (!m_pendingChange)
        return;
    m_pendingChange = false;
    emit Change();
    if (OnChange)
        OnChange();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    Guard([&] {
        {
            const QScopedValueRollback inKeyPress(m_inKeyPress, true);
            const Qt::KeyboardModifiers modifiers = event->modifiers();
            if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event->text().isEmpty()) {
                // Alt with a character is a mnemonic for the window, not text.
                event->ignore();
                return;
            }
            const QChar sent = SentCharacter(*event);
            if (EditingKeys && IsEditingKey(*event)) {
                QLineEdit::keyPressEvent(event);
            } else if (sent.isNull()) {
                if (event->text().size() > 1) {
                    event->accept();
                    return;
                }
                QLineEdit::keyPressEvent(event);
            } else {
                QChar key = sent;
                if (OnKeyPress)
                    OnKeyPress(this, key);
                if (key == QChar(Backspace)) {
                    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(key),
                                        event->isAutoRepeat(), ushort(event->count()));
                    QLineEdit::keyPressEvent(&backspace);
                } else if (key.isNull() || key.unicode() < 32 || key.unicode() == 127) {
                    // Dropped; Return and Escape still reach the window, as from any field.
                    const int k = event->key();
                    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
                        event->ignore();
                    else
                        event->accept();
                } else if (text().size() - selectedText().size() >= TypingLimit()) {
                    event->accept();
                } else {
                    QKeyEvent typed(QEvent::KeyPress, event->key(), Qt::NoModifier, Cased(QString(key)),
                                    event->isAutoRepeat(), ushort(event->count()));
                    const QScopedValueRollback typing(m_typing, true);
                    QLineEdit::keyPressEvent(&typed);
                }
            }
        }
        // After the field's own key handling, so the change handling sees the
        // finished text. Qt's widget code is built without exception support: a
        // failure must not unwind through the key event's delivery. The error box
        // comes once the key's delivery is over, as for any failed handler.
        try {
            FlushChange();
        } catch (...) {
            QMetaObject::invokeMethod(
                this, Guarded([failure = std::current_exception()] { std::rethrow_exception(failure); }),
                Qt::QueuedConnection);
        }
    });
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    Guard([&] {
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit Click();
    });
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    Guard([&] {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        // A click places the caret itself; a closing popup menu or the window
        // coming back to the front returns a focus the field never really lost.
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return;
        if (AutoSelect)
            selectAll();
        else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            deselect(); // the line edit selects on these by itself; only AutoSelect fields do
    });
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    Guard([&] {
        QMenu *menu = createStandardContextMenu();
        if (!menu)
            return;
        // The shortcuts the menu would name (Ctrl+V ...) do nothing in these
        // fields, so the menu does not offer them.
        for (QAction *action : menu->actions()) {
            const qsizetype tab = action->text().indexOf(u'\t');
            if (tab >= 0)
                action->setText(action->text().left(tab));
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}
