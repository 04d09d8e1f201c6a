#pragma once
// The colour slots by number, and the texts of their fields read at the
// moment a command runs. Slots are numbered 1 to 8 (1 highlight, 2 arrow,
// 3 dark shadow, 4 face, 5 3D light, 6 shadow, 7 track, 8 base), as the
// fields Edit1 ... Edit8.

#include <QString>
#include <array>

// Every slot, the base colour included.
inline constexpr int SlotCount = 8;
// The base colour's slot, which stands in for the others while it is used.
inline constexpr int BaseSlot = 8;
// Slots 1 to 7: the colours that schemes, scheme files and the settings keep.
inline constexpr int StoredSlotCount = 7;

// The texts of slots 1 to 7, colour[k - 1] that of slot k.
using StoredColours = std::array<QString, StoredSlotCount>;

struct SlotTexts {
    std::array<QString, SlotCount> edit;

    QString &operator[](int slot) { return edit.at(slot - 1); }
    const QString &operator[](int slot) const { return edit.at(slot - 1); }
};
