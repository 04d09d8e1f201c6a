#pragma once
// A one-line text field whose text is a model value: a program write that
// equals the current text exactly does nothing; any other write stores the
// text (in the field's CharCase) and runs OnChange at once, before the write
// returns, even when only the case differed. Typed characters go through
// OnKeyPress first; text that arrives otherwise (context menu, Shift+Insert,
// middle button, undo) is not filtered but is cased and cut to the typing
// limit like typed text.
//
// OnChange is called directly, so a failure it throws from a program write
// reaches the writer through our own code only. Where Qt calls the field (a
// key, an edit from a menu) the failure goes to the application's error box.

#include "base/HexColour.h"

#include <QLineEdit>
#include <functional>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text);

    // The background. The text colour is never changed.
    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    // Select the whole text whenever the field gets the focus other than by a click.
    bool AutoSelect = false;
    // Typing and pasting stop at this many characters (0: no limit); program
    // writes are not limited.
    int MaxLength = 0;
    // The case letters are held in, typed or written.
    enum class TCharCase { Normal, UpperCase };
    TCharCase CharCase = TCharCase::Normal;

    // The owner's change handling; it may throw.
    std::function<void()> OnChange;

    // The key filter: set key to 0 to drop the character before the field sees it.
    // key is the character the key sends, control codes included (Ctrl+V sends 22).
    std::function<void(TEdit *, QChar &key)> OnKeyPress;
    // The usual editing keys (Ctrl+A selects all; copy, cut, paste, undo
    // and redo) go to the field's own handling instead of the key filter;
    // pasted text is cased and cut as any text that is not typed.
    bool EditingKeys = false;

    // The text after a user edit turned `before` into `after` other than by a
    // typed character: only the first line of what was put in counts, and of it
    // only as much as fits in maxLength. Returns `before` when nothing fits.
    // `cursor`, when given, is where the field put the cursor (the end of the
    // insertion) and becomes the end of what was kept.
    static QString FitEdit(const QString &before, const QString &after, int maxLength, int *cursor = nullptr);

signals:
    // After every change, before OnChange runs: for observers that do not fail.
    void Change();
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void UserEdited(const QString &text);
    void FlushChange();
    QString Cased(const QString &text) const;
    int TypingLimit() const;

    TColor m_color = 0xFFFFFF;
    QString m_lastText; // the text as the model last saw it
    bool m_inKeyPress = false;
    bool m_typing = false; // a filtered character is being inserted
    bool m_pendingChange = false;
};
