#pragma once
// The colour dialog shared by all eight slots. One dialog window serves every
// Execute, opened with its custom colours showing. Its sixteen custom colours
// start empty (white), stay from one Execute to the next for as long as this
// object lives, and are never saved.

#include "base/HexColour.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <array>

class QWidget;

class TColorDialog {
public:
    static constexpr int CustomColourCount = 16;

    explicit TColorDialog(QWidget *owner);
    ~TColorDialog();
    TColorDialog(const TColorDialog &) = delete;
    TColorDialog &operator=(const TColorDialog &) = delete;

    // The initial colour before Execute, the chosen one after it.
    TColor Color = 0;
    // Shows the dialog modally; false when the user cancels (Color is then unchanged).
    bool Execute();

    const std::array<QColor, CustomColourCount> &CustomColours() const { return m_custom; }
    // The dialog window itself, made on the first Execute (null before it).
    QColorDialog *Dialog() const { return m_dialog.data(); }

private:
    QWidget *m_owner;
    QPointer<QColorDialog> m_dialog; // a child of the owner, which may delete it first
    std::array<QColor, CustomColourCount> m_custom;
};
