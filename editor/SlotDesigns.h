#pragma once
// What the main window makes of every colour slot, in one table: its
// controls and their places, the parts of the drawn scroll bar it paints with
// their unset colours, and its handlers. Layout, event binding, change
// handling, the hover routing and the slot accessors all read it; nothing
// else knows which control belongs to which slot. What a colour part is
// outside this window (its names, its files, its defaults) is in
// base/ColourParts.

#include "base/ColourParts.h"
#include "base/HexColour.h"

#include <QRect>
#include <array>
#include <span>

class QLabel;
class QToolButton;
class TColourLabel;
class TEdit;
class TForm1;

// What a part shows while its slot is unset. The system colours are looked up
// when the part is painted, not remembered.
enum class Unset { Window, ButtonFace, Black, Grey, Silver };
TColor UnsetColour(Unset unset);

struct PaintedPart {
    TColourLabel *TForm1::*label;
    Unset unset;
};

// Which box a slot's row sits in.
enum class SlotBox { GroupBox1, Panel1 };

struct SlotDesign {
    int slot;
    TEdit *TForm1::*field;
    QToolButton *TForm1::*dialogButton;
    QLabel *TForm1::*caption; // null for the base colour, whose caption is CheckBox1
    const char16_t *captionText; // exactly as shown, blanks included
    SlotBox box;
    QRect captionBounds, fieldBounds, buttonBounds; // within the box
    bool autoSelect;
    bool startsEnabled;
    // The parts it paints, in painting order; the field's background follows
    // the first one. Pointing at or clicking one of them serves the slot
    // (hover routing) unless `routesPointer` is false.
    std::array<PaintedPart, 3> parts; // the unused ones left null
    bool routesPointer;
    void (TForm1::*change)();
    void (TForm1::*chooseColour)(); // the dialog button's handler
    void (TForm1::*click)(); // a click into the field; null for the base colour
    void (TForm1::*pointedAt)(); // the parts' mouse-move handler; null when it does not route

    std::span<const PaintedPart> Parts() const
    {
        std::size_t count = 0;
        while (count < parts.size() && parts[count].label)
            ++count;
        return {parts.data(), count};
    }
};

// Slots 1 to 8, SlotDesigns[k - 1] that of slot k.
extern const std::array<SlotDesign, SlotCount> SlotDesigns;

inline const SlotDesign &DesignOf(int slot)
{
    return SlotDesigns.at(slot - 1);
}
