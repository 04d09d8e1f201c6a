/*
 * Upper-cases text from program writes, typed keys and pastes, and reports each accepted change
 * through Change. A program write goes through SetText; a typed character passes the OnKeyPress
 * filter and the length limit in keyPressEvent before the base class inserts it. User edits then
 * reach TypedTextEdited by way of textEdited.
 */
#include "platform/Edit.h"

#include "platform/SysColours.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QTimer>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QLineEdit::textEdited, this, &TEdit::TypedTextEdited);
    SetColor(GetSysColor(COLOR_WINDOW));
}

void TEdit::SetText(const QString &newText)
{
    if (newText == text())
        return;
    {
        // Silences only the write itself: the blocker ends with this scope, or Change below would
        // be swallowed too.
        const QSignalBlocker blocker(this);
        setText(newText.toUpper());
    }
    emit Change();
}

void TEdit::SetColor(TColor colour)
{
    m_color = colour;
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(colour));
    setPalette(p);
}

void TEdit::TypedTextEdited(const QString &edited)
{
    // Text that arrives other than by a typed key (the context menu, Shift+Insert)
    // is still upper-cased by the field.
    const QString upper = edited.toUpper();
    if (upper != edited) {
        // setText puts the cursor at the end, so an edit in the middle would lose its place
        // without this.
        const int cursor = cursorPosition();
        const QSignalBlocker blocker(this);
        setText(upper);
        setCursorPosition(cursor);
    }
    emit Change();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && OnKeyPress) {
        QChar key = typed.at(0);
        OnKeyPress(this, key);
        if (key.isNull())
            return;
        if (key != u'\b' && key.unicode() >= 32) {
            // Selected characters don't count, as the key replaces them: a full field of 6 with 2
            // selected counts as 4 and takes the key.
            if (text().size() - selectedText().size() >= MaxLength)
                return;
            QKeyEvent upper(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                            QString(key.toUpper()), event->isAutoRepeat(), ushort(event->count()));
            QLineEdit::keyPressEvent(&upper);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    // Holds only while the base class handles the press, so focus gained during it leaves the
    // clicked cursor position alone.
    m_clicked = true;
    QLineEdit::mousePressEvent(event);
    m_clicked = false;
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (AutoSelect && !m_clicked && event->reason() != Qt::MouseFocusReason)
        selectAll();
}
