#pragma once
// The common dialogs as the windows use them: Execute shows the dialog
// modally and returns false when the user cancels.

#include "editor/HexColour.h"

#include <QString>

class QWidget;

class TColorDialog {
public:
    explicit TColorDialog(QWidget *owner);
    // The initial colour before Execute, the chosen one after it.
    TColor Color = 0;
    bool Execute();

private:
    QWidget *m_owner;
};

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
