#include "editor/SlotDesigns.h"

#include "editor/Unit1.h"
#include "platform/Platform.h"

TColor UnsetColour(Unset unset)
{
    switch (unset) {
    case Unset::Window: return GetSysColor(COLOR_WINDOW);
    case Unset::ButtonFace: return GetSysColor(COLOR_BTNFACE);
    case Unset::Black: return RGBColour(0x00, 0x00, 0x00);
    case Unset::Grey: return RGBColour(0x80, 0x80, 0x80);
    case Unset::Silver: return RGBColour(0xC0, 0xC0, 0xC0);
    }
    return 0;
}

namespace {

// Row k of the group box lies at y = 16 + 24 (k - 1).
constexpr int RowY(int slot) { return 16 + 24 * (slot - 1); }
constexpr QRect CaptionAt(int slot) { return {16, RowY(slot) + 4, 96, 12}; }
constexpr QRect FieldAt(int slot) { return {114, RowY(slot), 80, 20}; }
constexpr QRect ButtonAt(int slot) { return {208, RowY(slot), 23, 22}; }

using F = TForm1;

} // namespace

const std::array<SlotDesign, SlotCount> SlotDesigns{{
    {1, &F::Edit1, &F::SpeedButton1, &F::Label1, u"亮边颜色：", SlotBox::GroupBox1, CaptionAt(1), FieldAt(1),
     ButtonAt(1), true, true, {{{&F::Label13, Unset::Window}, {&F::Label20, Unset::Window}}}, 2, true, "ffffff",
     &F::Edit1Change, &F::SpeedButton1Click, &F::Edit1Click, &F::Label13MouseMove},
    {2, &F::Edit2, &F::SpeedButton2, &F::Label2, u"三角箭头颜色：", SlotBox::GroupBox1, CaptionAt(2), FieldAt(2),
     ButtonAt(2), false, true,
     {{{&F::Label15, Unset::Black}, {&F::Label16, Unset::Black}, {&F::Label17, Unset::Black}}}, 3, true, "000000",
     &F::Edit2Change, &F::SpeedButton2Click, &F::Edit2Click, &F::Label15MouseMove},
    {3, &F::Edit3, &F::SpeedButton3, &F::Label3, u"强阴影颜色 ：", SlotBox::GroupBox1, CaptionAt(3), FieldAt(3),
     ButtonAt(3), false, true, {{{&F::Label10, Unset::Black}}}, 1, true, "000000",
     &F::Edit3Change, &F::SpeedButton3Click, &F::Edit3Click, &F::Label10MouseMove},
    {4, &F::Edit4, &F::SpeedButton4, &F::Label4, u"凸出部分颜色： ", SlotBox::GroupBox1, CaptionAt(4), FieldAt(4),
     ButtonAt(4), false, true, {{{&F::Label14, Unset::ButtonFace}, {&F::Label21, Unset::ButtonFace}}}, 2, true,
     "D4D0C8", &F::Edit4Change, &F::SpeedButton4Click, &F::Edit4Click, &F::Label14MouseMove},
    {5, &F::Edit5, &F::SpeedButton5, &F::Label5, u"空白部分颜色：", SlotBox::GroupBox1, CaptionAt(5), FieldAt(5),
     ButtonAt(5), false, true, {{{&F::Label11, Unset::ButtonFace}, {&F::Label18, Unset::ButtonFace}}}, 2, true,
     "D4D0C8", &F::Edit5Change, &F::SpeedButton5Click, &F::Edit5Click, &F::Label11MouseMove},
    {6, &F::Edit6, &F::SpeedButton6, &F::Label6, u"暗边颜色：", SlotBox::GroupBox1, CaptionAt(6), FieldAt(6),
     ButtonAt(6), false, true, {{{&F::Label12, Unset::Grey}, {&F::Label19, Unset::Grey}}}, 2, true, "808080",
     &F::Edit6Change, &F::SpeedButton6Click, &F::Edit6Click, &F::Label12MouseMove},
    {7, &F::Edit7, &F::SpeedButton7, &F::Label7, u"背景颜色：", SlotBox::GroupBox1, CaptionAt(7), FieldAt(7),
     ButtonAt(7), false, true, {{{&F::Label22, Unset::Silver}}}, 1, true, "C0C0C0",
     &F::Edit7Change, &F::SpeedButton7Click, &F::Edit7Click, &F::Label22MouseMove},
    // The base colour stands in for the face and track parts of slots 4 and 7,
    // which keep the pointer for themselves.
    {8, &F::Edit8, &F::SpeedButton8, nullptr, nullptr, SlotBox::Panel1, {}, {100, 4, 80, 20}, {194, 4, 23, 22}, true,
     false,
     {{{&F::Label14, Unset::ButtonFace}, {&F::Label21, Unset::ButtonFace}, {&F::Label22, Unset::Silver}}}, 3, false,
     "D4D0C8", &F::Edit8Change, &F::SpeedButton8Click, nullptr, nullptr},
}};
