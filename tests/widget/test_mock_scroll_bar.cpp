// The drawn scroll bar: what it shows at start, and how pointing at and
// clicking its parts reach the slots. The pointer goes through the window, so
// the part on top receives it and the controls' own routing is exercised.
#include "ColourEditorFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QWindow>

#include <map>
#include <string>

using namespace colourtest;

namespace {

// A screen colour as a field shows it.
QString FieldHex(TColor colour)
{
    return HexColourText(RgbOf(colour), QLatin1String());
}

// A point of the main window where each part shows (others lie over the rest of it).
struct PartPoint {
    const char *name;
    // In the main window's coordinates, used both to read pixels from its picture and to send
    // mouse events.
    QPoint at;
    int slot; // 0 for the white frame
};
// Several parts share a slot, such as the three arrow points for slot 2, so a test that walks the
// table meets the same field more than once. The names are also the keys of the start colours
// below.
const PartPoint partPoints[] = {
    {"Frame", {15, 200}, 0},           {"DarkShadowColumn", {118, 150}, 3}, {"DarkShadowBelowButton", {60, 188}, 3},
    {"ButtonLightEdge", {26, 100}, 5}, {"ButtonShadowEdge", {108, 150}, 6}, {"ButtonHighlight", {35, 150}, 1},
    {"ButtonFace", {50, 120}, 4},      {"ArrowTop", {72, 137}, 2},          {"ArrowMiddle", {66, 143}, 2},
    {"ArrowBottom", {62, 152}, 2},     {"ThumbLightEdge", {26, 250}, 5},    {"ThumbShadowEdge", {108, 250}, 6},
    {"ThumbHighlight", {35, 250}, 1},  {"ThumbFace", {60, 250}, 4},         {"Track", {50, 380}, 7},
};

class MockScrollBar : public ShownMainWindow {
protected:
    // The pointer stays where it was put, so what a move does can depend on the part it comes
    // from.
    void MoveTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }

    // The slot whose caption is blue, 0 for none; -1 if the marks are inconsistent.
    int MarkedSlot()
    {
        int marked = 0;
        for (int k = 1; k <= 7; ++k) {
            const QColor colour = window.Caption(k)->palette().color(QPalette::WindowText);
            // A second blue caption turns the result to -1, and it stays there because -1 counts
            // as true: with captions 2 and 5 blue, marked goes 0, 2, -1. A caption that is neither
            // blue nor the system text colour gives -1 at once.
            if (colour == QColor(0, 0, 0xFF))
                marked = marked ? -1 : k;
            else if (colour != ToQColor(GetSysColor(COLOR_WINDOWTEXT)))
                return -1;
        }
        return marked;
    }
};

TEST_F(MockScrollBar, StartColoursAsDrawn)
{
    // Slots 2 and 3 both start black, and slots 4 and 5 both start as StartFace, so the picture
    // alone can't tell such a pair apart; the pointing and clicking tests do that.
    const std::map<std::string, TColor> startColour = {
        {"Frame", White},
        {"DarkShadowColumn", Black},
        {"DarkShadowBelowButton", Black},
        {"ButtonLightEdge", StartFace},
        {"ButtonShadowEdge", Grey},
        {"ButtonHighlight", White},
        {"ButtonFace", StartFace},
        {"ArrowTop", Black},
        {"ArrowMiddle", Black},
        {"ArrowBottom", Black},
        {"ThumbLightEdge", StartFace},
        {"ThumbShadowEdge", Grey},
        {"ThumbHighlight", White},
        {"ThumbFace", StartFace},
        {"Track", Silver},
    };
    // The points index the image directly, which holds while one window unit is one image pixel.
    const QImage shown = window.grab().toImage();
    for (const PartPoint &p : partPoints)
        EXPECT_EQ(shown.pixelColor(p.at), ToQColor(startColour.at(p.name))) << p.name;
}

TEST_F(MockScrollBar, PointingAtAPartMarksItsSlotAndFocusesItsField)
{
    for (const PartPoint &p : partPoints) {
        if (p.slot == 0)
            continue;
        // Neighbouring entries can share a slot. Without taking the focus away first,
        // DarkShadowBelowButton would pass on the focus that DarkShadowColumn had left on field 3.
        window.CheckBox1->setFocus();
        MoveTo(p.at);
        EXPECT_EQ(MarkedSlot(), p.slot) << p.name;
        EXPECT_TRUE(window.Field(p.slot)->hasFocus()) << p.name;
        EXPECT_EQ(window.CurrentSlot(), p.slot) << p.name;
    }
}

TEST_F(MockScrollBar, TextIsSelectedOnlyFromSixCharacters)
{
    window.Edit2->SetText(QStringLiteral("12345"));
    MoveTo({72, 137});
    EXPECT_TRUE(window.Edit2->hasFocus());
    EXPECT_FALSE(window.Edit2->hasSelectedText());

    // Off to the bare surface first, so that the next move enters a slot 2 part afresh with the
    // longer text in place.
    MoveTo({138, 200});
    window.Edit2->SetText(QStringLiteral("123456"));
    MoveTo({66, 143});
    EXPECT_EQ(window.Edit2->selectedText(), QStringLiteral("123456"));
}

TEST_F(MockScrollBar, OnlyTheBareWindowSurfaceClearsTheMark)
{
    MoveTo({72, 137});
    ASSERT_EQ(MarkedSlot(), 2);
    // The sums are window positions. Field 5 comes to (263, 197), four rows of 24 below dialog
    // button 1 at y 101.
    const struct {
        const char *name;
        QPoint at;
    } elsewhere[] = {
        {"white frame", {15, 200}},
        {"colour group box", {149, 180}},
        {"field 5", {144 + 114 + 5, 80 + 16 + 24 * 4 + 5}},
        {"dialog button 1", {144 + 208 + 5, 80 + 16 + 5}},
        {"base colour panel", {156 + 3, 272 + 3}},
        {"scheme group box", {144 + 5, 320 + 40}},
        {"logo", {192 + 10, 381 + 10}},
        {"tool bar", {8 + 375, 48 + 14}},
    };
    for (const auto &place : elsewhere) {
        // The mark is not set again between places, so the one from the arrow has to last through
        // the whole list.
        MoveTo(place.at);
        EXPECT_EQ(MarkedSlot(), 2) << place.name;
    }
    MoveTo({138, 200});
    EXPECT_EQ(MarkedSlot(), 0);
}

TEST_F(MockScrollBar, BaseColourModeMarksButLeavesFocusAndSlotAlone)
{
    window.CheckBox1->click();
    window.Edit8->setFocus();
    // ButtonFace, a slot 4 part: the caption mark moves there while the focus and the current slot
    // stay with field 8.
    MoveTo({50, 120});
    EXPECT_EQ(MarkedSlot(), 4);
    EXPECT_TRUE(window.Edit8->hasFocus());
    EXPECT_EQ(window.CurrentSlot(), 8);
}

TEST_F(MockScrollBar, ClickingAPartOpensItsSlotsDialog)
{
    // Each part that opens a dialog gets its own red value, so a field can't pass on the colour an
    // earlier part of the same slot gave it: DarkShadowColumn puts 0x10 into field 3,
    // DarkShadowBelowButton 0x18. The last part, Track, gets 0x78, well within a byte.
    int chosen = 0x10;
    for (const PartPoint &p : partPoints) {
        const QColor colour(chosen, 0x20, 0x30);
        // Made anew for each part, so opened counts the dialogs of this one click.
        auto answer = ColourDialogAnswer::Choose(colour);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, p.at);
        if (p.slot == 0) {
            EXPECT_EQ(answer.opened, 0) << "the white frame does nothing";
            continue;
        }
        EXPECT_EQ(answer.opened, 1) << p.name;
        EXPECT_EQ(window.Field(p.slot)->Text(), FieldHex(FromQColor(colour))) << p.name;
        chosen += 0x08;
    }
}

TEST_F(MockScrollBar, ClicksOnPartsDoNothingInBaseColourMode)
{
    window.CheckBox1->click();
    // A single answer spans all the clicks, so one dialog from any part would show in the count.
    auto answer = ColourDialogAnswer::Choose(Qt::red);
    for (const PartPoint &p : partPoints)
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, p.at);
    EXPECT_EQ(answer.opened, 0);
}

} // namespace
