#pragma once
// A drop-down list box drawn the classic way: a flat field in its own
// background colour inside a sunken two-pixel frame, and a raised button
// with the arrow. Qt's own style shades the field, so a set background
// colour would not show as given.

#include <QColor>
#include <QComboBox>

class TComboBox : public QComboBox {
public:
    explicit TComboBox(QWidget *parent = nullptr);

    // The field's and the drop-down list's background.
    void SetColor(const QColor &colour);
};
