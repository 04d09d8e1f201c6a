/*
 * Holds the table that ties each of the eight colour slots to its controls, its place, its painted
 * parts and its handlers, all as pointers to members of TForm1. Because they name members and not
 * objects, the table can be built at compile time, before a window exists; the form later applies
 * them to itself with this->*. A compile-time check keeps slot k in row k - 1, which DesignOf
 * relies on. UnsetColour turns a part's unset kind into a colour at the moment it is asked.
 */
#include "editor/SlotDesigns.h"

#include "editor/Unit1.h"
#include "platform/Platform.h"

TColor UnsetColour(Unset unset)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when Unset grows. The two system colours are asked for on each call; the other three are
    // fixed.
    switch (unset) {
    case Unset::Window: return GetSysColor(COLOR_WINDOW);
    case Unset::ButtonFace: return GetSysColor(COLOR_BTNFACE);
    case Unset::Black: return RGBColour(0x00, 0x00, 0x00);
    case Unset::Grey: return RGBColour(0x80, 0x80, 0x80);
    case Unset::Silver: return RGBColour(0xC0, 0xC0, 0xC0);
    }
    // Reached only by a value outside the enumeration, as each listed case has returned above.
    return 0;
}

namespace {

// Row k of the group box lies at y = 16 + 24 (k - 1).
constexpr int RowY(int slot)
{
    // The pitch of 24 leaves 2 pixels below a 22-pixel button: slot 1 lies at 16, slot 3 at 16 +
    // 48 = 64 and slot 7 at 160.
    return 16 + 24 * (slot - 1);
}
constexpr QRect CaptionAt(int slot)
{
    // Four pixels down centres the 12-pixel caption on the 20-pixel field (4 + 12 + 4). It ends at
    // x = 112, just before the field at 114.
    return {16, RowY(slot) + 4, 96, 12};
}
constexpr QRect FieldAt(int slot)
{
    return {114, RowY(slot), 80, 20};
}
constexpr QRect ButtonAt(int slot)
{
    // The field ends at 114 + 80 = 194, so the gap is 14 pixels; slot 8 keeps the same gap in its
    // panel (100 + 80 = 180, button at 194).
    return {208, RowY(slot), 23, 22};
}

using F = TForm1;

} // namespace

namespace {

// Designated initialisers must follow the order in which SlotDesign declares its members. The
// check below compares a row's slot with its position but does not look at bounds or handlers, so
// keep those in step when a row is copied.
constexpr std::array<SlotDesign, SlotCount> Designs{{
    {.slot = 1,
     .field = &F::Edit1,
     .dialogButton = &F::SpeedButton1,
     .caption = &F::Label1,
     .captionText = u"亮边颜色：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(1),
     .fieldBounds = FieldAt(1),
     .buttonBounds = ButtonAt(1),
     .autoSelect = true,
     .startsEnabled = true,
     .parts = {{{&F::Label13, Unset::Window}, {&F::Label20, Unset::Window}}},
     .routesPointer = true,
     .change = &F::Edit1Change,
     .chooseColour = &F::SpeedButton1Click,
     .click = &F::Edit1Click,
     .pointedAt = &F::Label13MouseMove},
    {.slot = 2,
     .field = &F::Edit2,
     .dialogButton = &F::SpeedButton2,
     .caption = &F::Label2,
     .captionText = u"三角箭头颜色：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(2),
     .fieldBounds = FieldAt(2),
     .buttonBounds = ButtonAt(2),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label15, Unset::Black}, {&F::Label16, Unset::Black}, {&F::Label17, Unset::Black}}},
     .routesPointer = true,
     .change = &F::Edit2Change,
     .chooseColour = &F::SpeedButton2Click,
     .click = &F::Edit2Click,
     .pointedAt = &F::Label15MouseMove},
    {.slot = 3,
     .field = &F::Edit3,
     .dialogButton = &F::SpeedButton3,
     .caption = &F::Label3,
     .captionText = u"强阴影颜色 ：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(3),
     .fieldBounds = FieldAt(3),
     .buttonBounds = ButtonAt(3),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label10, Unset::Black}}},
     .routesPointer = true,
     .change = &F::Edit3Change,
     .chooseColour = &F::SpeedButton3Click,
     .click = &F::Edit3Click,
     .pointedAt = &F::Label10MouseMove},
    {.slot = 4,
     .field = &F::Edit4,
     .dialogButton = &F::SpeedButton4,
     .caption = &F::Label4,
     .captionText = u"凸出部分颜色： ",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(4),
     .fieldBounds = FieldAt(4),
     .buttonBounds = ButtonAt(4),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label14, Unset::ButtonFace}, {&F::Label21, Unset::ButtonFace}}},
     .routesPointer = true,
     .change = &F::Edit4Change,
     .chooseColour = &F::SpeedButton4Click,
     .click = &F::Edit4Click,
     .pointedAt = &F::Label14MouseMove},
    {.slot = 5,
     .field = &F::Edit5,
     .dialogButton = &F::SpeedButton5,
     .caption = &F::Label5,
     .captionText = u"空白部分颜色：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(5),
     .fieldBounds = FieldAt(5),
     .buttonBounds = ButtonAt(5),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label11, Unset::ButtonFace}, {&F::Label18, Unset::ButtonFace}}},
     .routesPointer = true,
     .change = &F::Edit5Change,
     .chooseColour = &F::SpeedButton5Click,
     .click = &F::Edit5Click,
     .pointedAt = &F::Label11MouseMove},
    {.slot = 6,
     .field = &F::Edit6,
     .dialogButton = &F::SpeedButton6,
     .caption = &F::Label6,
     .captionText = u"暗边颜色：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(6),
     .fieldBounds = FieldAt(6),
     .buttonBounds = ButtonAt(6),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label12, Unset::Grey}, {&F::Label19, Unset::Grey}}},
     .routesPointer = true,
     .change = &F::Edit6Change,
     .chooseColour = &F::SpeedButton6Click,
     .click = &F::Edit6Click,
     .pointedAt = &F::Label12MouseMove},
    {.slot = 7,
     .field = &F::Edit7,
     .dialogButton = &F::SpeedButton7,
     .caption = &F::Label7,
     .captionText = u"背景颜色：",
     .box = SlotBox::GroupBox1,
     .captionBounds = CaptionAt(7),
     .fieldBounds = FieldAt(7),
     .buttonBounds = ButtonAt(7),
     .autoSelect = false,
     .startsEnabled = true,
     .parts = {{{&F::Label22, Unset::Silver}}},
     .routesPointer = true,
     .change = &F::Edit7Change,
     .chooseColour = &F::SpeedButton7Click,
     .click = &F::Edit7Click,
     .pointedAt = &F::Label22MouseMove},
    // The base colour stands in for the face and track parts of slots 4 and 7,
    // which keep the pointer for themselves.
    {.slot = 8,
     .field = &F::Edit8,
     .dialogButton = &F::SpeedButton8,
     .caption = nullptr,
     .captionText = nullptr,
     .box = SlotBox::Panel1,
     .captionBounds = {},
     .fieldBounds = {100, 4, 80, 20},
     .buttonBounds = {194, 4, 23, 22},
     .autoSelect = true,
     .startsEnabled = false,
     .parts = {{{&F::Label14, Unset::ButtonFace}, {&F::Label21, Unset::ButtonFace}, {&F::Label22, Unset::Silver}}},
     .routesPointer = false,
     .change = &F::Edit8Change,
     .chooseColour = &F::SpeedButton8Click,
     .click = nullptr,
     .pointedAt = nullptr},
}};

// Every colour part is a slot of this window: a part added to the table
// without its row here would leave a row of null controls.
consteval bool EveryRowFilled()
{
    // Rows left out at the end of the initialiser are zeroed, so their slot is 0 and fails the
    // first test. Swapped rows fail too: with 3 and 4 exchanged, k = 3 meets slot 4. The caption,
    // click and pointedAt pointers are not tested because the base colour rightly leaves them
    // null.
    for (int k = 1; k <= SlotCount; ++k) {
        const SlotDesign &design = Designs[std::size_t(k - 1)];
        if (design.slot != k || !design.field || !design.dialogButton)
            return false;
    }
    return true;
}
// GCC's undefined-behaviour sanitizer makes a test of a member-function
// pointer no constant expression; the ordinary build keeps the check.
#ifndef __SANITIZE_ADDRESS__
static_assert(EveryRowFilled(), "each colour part needs its row, in part order");
#endif

} // namespace

// External linkage comes from the extern declaration in the header; a const object would otherwise
// stay private to its source file. Its initialiser is a constant, so the table is ready before
// other static objects are constructed at run time.
const std::array<SlotDesign, SlotCount> SlotDesigns = Designs;
