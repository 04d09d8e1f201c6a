#pragma once
// A one-line text field whose text is a model value: a program write that
// equals the current text exactly does nothing; any other write stores the
// text with its letters upper-cased and fires Change at once, even when only
// the case differed. Typed keys go through OnKeyPress first.

#include "editor/HexColour.h"

#include <QLineEdit>
#include <functional>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text);

    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    // Select the whole text whenever the field gets the focus other than by a click.
    bool AutoSelect = false;
    // Typing stops at this many characters; program writes are not limited.
    int MaxLength = 6;

    // The key filter: set key to 0 to drop the character before the field sees it.
    std::function<void(TEdit *, QChar &key)> OnKeyPress;

signals:
    void Change();
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void TypedTextEdited(const QString &text);

    TColor m_color = 0xFFFFFF;
    bool m_clicked = false;
};
