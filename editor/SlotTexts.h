#pragma once
// The texts of the eight colour fields, read at the moment a command runs.
// Slots are numbered 1 to 8 (1 highlight, 2 arrow, 3 dark shadow, 4 face,
// 5 3D light, 6 shadow, 7 track, 8 base), as the fields Edit1 ... Edit8.

#include <QString>
#include <array>

struct SlotTexts {
    std::array<QString, 8> edit;

    QString &operator[](int slot) { return edit.at(slot - 1); }
    const QString &operator[](int slot) const { return edit.at(slot - 1); }
};
