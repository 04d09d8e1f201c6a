#pragma once
// The colour dialog shared by all eight slots: Execute shows it modally and
// returns false when the user cancels.

#include "editor/HexColour.h"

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
