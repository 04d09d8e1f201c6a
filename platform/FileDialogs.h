#pragma once
// The open and save dialogs. Execute shows the dialog modally and returns
// false when the user cancels. The save dialog returns the path as the user
// typed or picked it: it adds no extension and never asks about replacing a
// file (the commands ask themselves). The open dialog accepts a name that
// does not exist; the command that reads it reports that. Each dialog starts
// from the path last chosen in it.

#include <QString>
#include <QStringList>

class QWidget;

class TFileDialog {
public:
    explicit TFileDialog(QWidget *owner)
        : m_owner(owner)
    {}
    // "description|pattern|description|pattern...", patterns of one entry
    // separated by ";"; patterns are taken as given ("*php" stays "*php").
    QString Filter;
    // The chosen entry of Filter, counted from 1; the user's choice is kept.
    int FilterIndex = 1;
    // The path last chosen; the next showing starts from it.
    QString FileName;

    // The entries of Filter in the dialog's own form, "description (patterns)".
    static QStringList NameFilters(const QString &filter);

protected:
    bool Run(bool save, const QString &title);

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
