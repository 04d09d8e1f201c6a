#pragma once
// The text-input box: a caption, a prompt, one line of text and the buttons
// 确定 and 取消. Enter answers 确定, Escape and the close control 取消.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TInputBoxDialog : public QDialog {
    Q_OBJECT
public:
    TInputBoxDialog(const QString &caption, const QString &prompt, const QString &text, QWidget *owner = nullptr);

    QLabel *Prompt() const { return m_prompt; }
    QLineEdit *Edit() const { return m_edit; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

private:
    QLabel *m_prompt;
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Shows the box modally with `value` as the starting text, selected. On
// 确定 stores the typed text in `value` and returns true; on 取消 leaves
// `value` as it was and returns false.
bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *owner = nullptr);

// The typed text on 确定, `defaultText` on 取消.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText, QWidget *owner = nullptr);
