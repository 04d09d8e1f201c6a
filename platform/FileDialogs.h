#pragma once
// The open and save dialogs: Execute shows the dialog modally and returns
// false when the user cancels.

#include <QString>

class QWidget;

// Filter in the form "description|pattern|description|pattern...".
class TFileDialog {
public:
    explicit TFileDialog(QWidget *owner) : m_owner(owner) {}
    QString Filter;
    int FilterIndex = 1;
    // The path last chosen; the next showing starts from it.
    QString FileName;

protected:
    QWidget *m_owner;
};

class TOpenDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
    bool Execute();
};

class TSaveDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
    bool Execute();
};
