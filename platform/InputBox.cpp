/*
 * Builds a small modal box around one text line and returns what was typed. InputBox calls
 * InputQuery, which runs TInputBoxDialog and reads its edit only after the box was accepted.
 */
#include "platform/InputBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The classic input box: a fixed width, the prompt over the text line, and
// two equal buttons in the bottom right corner.
constexpr int BoxWidth = 320;
constexpr int Margin = 10;
constexpr QSize ButtonSize{75, 23};
} // namespace

// Without an owner the active window becomes the parent, so the box still belongs to the window in
// use. With neither it is a top-level window of its own.
TInputBoxDialog::TInputBoxDialog(const QString &caption, const QString &prompt, const QString &text, QWidget *owner)
    : QDialog(owner ? owner : QApplication::activeWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);

    m_prompt = new QLabel(prompt, this);
    m_edit = new QLineEdit(text, this);
    m_edit->selectAll();
    m_prompt->setBuddy(m_edit);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton *button : {m_ok, m_cancel})
        button->setFixedSize(ButtonSize);
    // Makes Enter press this button from the text line.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(6);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(6);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(BoxWidth);
    // The layout fixes the window to its size hint, so this is what sets the width: 320 - 2 * 10 =
    // 300 for the text line, and the margins bring it back to 320. A longer prompt widens the box.
    m_edit->setMinimumWidth(BoxWidth - 2 * Margin);
    m_edit->setFocus();
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *owner)
{
    TInputBoxDialog box(caption, prompt, value, owner);
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.Edit()->text();
    return true;
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText, QWidget *owner)
{
    QString value = defaultText;
    // The result can be ignored: on cancel InputQuery leaves the value untouched, so it is still
    // the default text.
    InputQuery(caption, prompt, value, owner);
    return value;
}
