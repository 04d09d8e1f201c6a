// The screen colour picker on the real main window, with a stand-in pointer
// and screen: when a sample is taken, where it goes, and which releases end
// the picking.
#include "ColourEditorFixture.h"

#include "editor/Loupe.h"
#include "platform/Platform.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>

#include <map>

namespace {

using namespace colourtest;

// Test fixture that replaces the real pointer and screen with two fields. A tick of the picker
// asks the pointer function for a position, then the pixel function for the colour there, which
// comes out of a map. A test therefore sets `pointer`, paints that place and either calls
// Timer1Timer itself or lets the running timer do it. `reads` tells a sample that was taken from
// one that was skipped.
class ColourPicker : public ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        SetCursorPosFunction([this] { return pointer; });
        // The count goes up before the lookup, so a read that fails is counted too. A place nobody
        // painted answers nullopt, as an unreadable pixel.
        SetScreenPixelFunction([this](QPoint position) -> std::optional<TColor> {
            ++reads;
            const auto it = screen.find({position.x(), position.y()});
            if (it == screen.end())
                return std::nullopt;
            return it->second;
        });
    }
    // The installed functions hold this fixture's address, so they are replaced before the fixture
    // goes away.
    void TearDown() override
    {
        SetCursorPosFunction({});
        SetScreenPixelFunction({});
    }

    // The key is a pair because std::map needs an ordering and QPoint has none. Painting a place
    // again replaces its colour.
    void Paint(QPoint position, TColor colour) { screen[{position.x(), position.y()}] = colour; }

    // Presses and releases as Qt delivers them: the release goes to the
    // pressed swatch wherever it happens, at a position relative to it.
    void Press(Qt::MouseButton button) { QTest::mousePress(window.Shape1, button, {}, QPoint(8, 8)); }
    // (8,8) is the middle of the 17 x 17 swatch.
    void ReleaseOverSwatch(Qt::MouseButton button) { QTest::mouseRelease(window.Shape1, button, {}, QPoint(8, 8)); }
    // The swatch's left edge is at x 224 in its group box, so -150 lands at x 74 there.
    void ReleaseAway(Qt::MouseButton button)
    {
        // Over the scheme combo box, left of the swatch in the same group box.
        QTest::mouseRelease(window.Shape1, button, {}, QPoint(-150, 8));
    }
    // Picking is judged by the running timer alone, so stopping the timer by hand also reads as
    // not picking.
    bool Picking() const { return window.Timer1->isActive(); }

    // Starts at the same place as the window's last sample position, so a tick before the pointer
    // is moved takes no sample.
    QPoint pointer{0, 0};
    std::map<std::pair<int, int>, TColor> screen;
    int reads = 0;
};

TEST_F(ColourPicker, SwatchAndTimerStartAsDesigned)
{
    EXPECT_EQ(window.Shape1->parentWidget(), window.GroupBox2);
    EXPECT_EQ(window.Shape1->geometry(), QRect(224, 18, 17, 17));
    EXPECT_EQ(window.Shape1->BrushColor(), White);
    EXPECT_EQ(window.Shape1->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(window.Label8->text(), QStringLiteral("颜色："));
    EXPECT_EQ(window.Timer1->interval(), 100);
    EXPECT_FALSE(Picking());
    EXPECT_EQ(window.LastSamplePos(), QPoint(0, 0));
}

TEST_F(ColourPicker, OneSampleFillsTheSwatchAndWritesTheColourText)
{
    pointer = QPoint(30, 40);
    // The text is the red, green and blue bytes in hex, in that order: 0x33, 0x66, 0xCC gives
    // 3366CC.
    Paint(pointer, RGBColour(0x33, 0x66, 0xCC));
    // The tick is called directly, with no press before it: sampling does not depend on the timer
    // running.
    window.Timer1Timer();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(window.Shape1->BrushColor(), RGBColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("3366CC"));
    // The write is an ordinary one: the slot's parts follow it.
    EXPECT_EQ(window.Label13->Color(), RGBColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(window.LastSamplePos(), pointer);
}

TEST_F(ColourPicker, RestingPointerReadsNothingAndWritesNothing)
{
    pointer = QPoint(30, 40);
    Paint(pointer, Black);
    window.Timer1Timer();
    // Created after the first sample, so that sample's own write is not in the count.
    QSignalSpy changes(window.Edit1, &TEdit::Change);
    // Even when what lies under the pointer changes, a resting pointer takes no sample.
    Paint(pointer, White);
    for (int i = 0; i < 5; ++i)
        window.Timer1Timer();
    // The single read is the first tick's; the five later ones stop at the unchanged position.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("000000"));
    EXPECT_EQ(window.Shape1->BrushColor(), Black);
}

TEST_F(ColourPicker, PointerWhereTheLastPickingEndedTakesNoSample)
{
    // The last position outlives the picking, and starts at (0,0).
    Paint(QPoint(0, 0), Black);
    // The pointer is at (0,0) and so is the last sample position. The tick stops before the read,
    // although black is painted there.
    window.Timer1Timer();
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(window.Edit1->Text().isEmpty());
}

TEST_F(ColourPicker, SameColourAtANewPlaceRereadsButDoesNotRewrite)
{
    pointer = QPoint(10, 10);
    Paint(QPoint(10, 10), White);
    Paint(QPoint(11, 10), White);
    window.Timer1Timer();
    QSignalSpy changes(window.Edit1, &TEdit::Change);
    pointer = QPoint(11, 10);
    window.Timer1Timer();
    // A new position is enough for a second read, but the colour equals the one already taken, so
    // the field gets no second write.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("FFFFFF"));
}

TEST_F(ColourPicker, UnreadablePixelLeavesSwatchAndFieldAlone)
{
    pointer = QPoint(5000, 5000); // nothing painted there: the read fails
    window.Timer1Timer();
    // The read was tried and failed. Without this count, the untouched field could also mean that
    // the position was skipped.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(window.Shape1->BrushColor(), White);
    EXPECT_TRUE(window.Edit1->Text().isEmpty());
}

// `choose` brings the window to the state in which the sample is taken; `field` is the one of
// fields 1 to 8 that must receive it.
struct TargetCase {
    const char *name;
    std::function<void(TForm1 &)> choose;
    int field;
};

class PickerTarget : public ColourPicker, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PickerTarget, SampleGoesIntoTheFieldOfTheCurrentSlot)
{
    GetParam().choose(window);
    pointer = QPoint(100, 100);
    Paint(pointer, RGBColour(0x12, 0x34, 0x56));
    window.Timer1Timer();
    // The other seven fields are checked as well, so a sample written to two places fails here.
    for (int k = 1; k <= 8; ++k) {
        if (k == GetParam().field)
            EXPECT_EQ(window.Field(k)->Text(), QStringLiteral("123456")) << k;
        else
            EXPECT_TRUE(window.Field(k)->Text().isEmpty()) << k;
    }
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Slots, PickerTarget,
    ::testing::Values(TargetCase{"NoSlotChosenGoesToSlot1", [](TForm1 &) {}, 1},
                      TargetCase{"ClickedFieldSix", [](TForm1 &w) { QTest::mouseClick(w.Edit6, Qt::LeftButton); }, 6},
                      TargetCase{"BaseColourMode", [](TForm1 &w) { QTest::mouseClick(w.CheckBox1, Qt::LeftButton); },
                                 8},
                      TargetCase{"AfterLeavingBaseColourMode",
                                 [](TForm1 &w) {
                                     // The first click moves the target to field 8, the second
                                     // leaves the mode again. The sample then goes to field 1, not
                                     // to the field the mode used.
                                     QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
                                     QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
                                 },
                                 1}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

TEST_F(ColourPicker, HoldingStillOnTheSwatchTakesItsOwnFillOnce)
{
    // The ticks are the test's own: the timer's are put out of reach, so
    // that a slow machine adds none and the count is exact.
    window.Timer1->setInterval(std::chrono::hours(1));
    // The pointer is kept in screen coordinates, so the swatch's centre has to be mapped.
    const QPoint centre = window.Shape1->mapToGlobal(QPoint(8, 8));
    pointer = centre;
    Paint(centre, window.Shape1->BrushColor());
    Press(Qt::LeftButton);
    EXPECT_TRUE(Picking());
    // The first tick reads; the other three find the pointer where it was, which leaves the count
    // at one.
    for (int tick = 0; tick < 4; ++tick)
        window.Timer1Timer();
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("FFFFFF"));
    EXPECT_EQ(reads, 1);
    ReleaseOverSwatch(Qt::LeftButton);
    EXPECT_FALSE(Picking());
}

TEST_F(ColourPicker, QuickClickTakesNoSample)
{
    // Keeps the timer from firing between press and release on a slow machine, which would take a
    // sample.
    window.Timer1->setInterval(std::chrono::hours(1));
    pointer = QPoint(20, 20);
    Paint(pointer, Black);
    Press(Qt::LeftButton);
    ReleaseOverSwatch(Qt::LeftButton);
    // Stopped: no tick can come after the release.
    EXPECT_FALSE(Picking());
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(window.Edit1->Text().isEmpty());
}

TEST_F(ColourPicker, LeftReleaseEndsThePickingWherever)
{
    Press(Qt::LeftButton);
    ASSERT_TRUE(Picking());
    ReleaseAway(Qt::LeftButton);
    EXPECT_FALSE(Picking());
}

TEST_F(ColourPicker, RightReleaseAwayKeepsPickingUntilAReleaseOverTheSwatch)
{
    Press(Qt::RightButton);
    ASSERT_TRUE(Picking());
    ReleaseAway(Qt::RightButton);
    // Unlike the left button, the right one may be let go elsewhere without ending the picking.
    EXPECT_TRUE(Picking());

    // Still sampling after the release.
    pointer = QPoint(60, 70);
    Paint(pointer, RGBColour(0xAB, 0xCD, 0xEF));
    // Here the window's own timer does the sampling. At 100 ms a tick, the limit leaves room for
    // about ten.
    QTRY_COMPARE_WITH_TIMEOUT(window.Edit1->Text(), QStringLiteral("ABCDEF"), 1000);

    // A second press while picking is already on, so that the release over the swatch has a press
    // to belong to.
    Press(Qt::RightButton);
    ReleaseOverSwatch(Qt::RightButton);
    EXPECT_FALSE(Picking());
}

TEST_F(ColourPicker, MiddleButtonFollowsTheRightButtonsRule)
{
    Press(Qt::MiddleButton);
    ReleaseAway(Qt::MiddleButton);
    EXPECT_TRUE(Picking());
    Press(Qt::MiddleButton);
    ReleaseOverSwatch(Qt::MiddleButton);
    EXPECT_FALSE(Picking());
}

TEST_F(ColourPicker, RightReleaseOverTheSwatchCoveredByAnotherWindowDoesNotCount)
{
    Press(Qt::RightButton);
    // Frameless, so the geometry set below is the whole window and no title bar shifts it.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    const QPoint centre = window.Shape1->mapToGlobal(QPoint(8, 8));
    // Reaches 20 pixels to each side of the centre, while the swatch reaches only 8, so the swatch
    // is covered completely.
    cover.setGeometry(QRect(centre - QPoint(20, 20), QSize(40, 40)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    // A precondition: unless the cover is really on top at that point, the release below would
    // prove nothing.
    ASSERT_EQ(QApplication::widgetAt(centre), &cover);
    ReleaseOverSwatch(Qt::RightButton);
    EXPECT_TRUE(Picking());
    cover.hide();
    // The picking is still on at this point, so the timer is stopped by hand.
    window.Timer1->stop();
}

// The loupe, with a stand-in screen whose blocks are read from the same map.
class PickerLoupe : public ColourPicker {
protected:
    // The base's pixel function stays installed, which lets the tests show through `reads` that it
    // is not used once blocks can be read.
    void SetUp() override
    {
        ColourPicker::SetUp();
        // Always returns a block, even with nothing painted in it; unpainted cells just stay
        // unset. Pixels are stored row by row, and the cell at column Radius, row Radius is the
        // centre itself.
        SetScreenBlockFunction([this](QPoint centre) -> std::optional<ScreenBlock> {
            ++blockReads;
            readAt.push_back(centre);
            ScreenBlock block;
            for (int row = 0; row < ScreenBlock::Size; ++row)
                for (int column = 0; column < ScreenBlock::Size; ++column) {
                    const auto it = screen.find(
                        {centre.x() - ScreenBlock::Radius + column, centre.y() - ScreenBlock::Radius + row});
                    if (it != screen.end())
                        block.pixels[row * ScreenBlock::Size + column] = it->second;
                }
            return block;
        });
        // A warp only changes `pointer`, so the next tick sees it as it would a mouse move.
        SetCursorWarpFunction([this](QPoint to) { pointer = to; });
    }
    void TearDown() override
    {
        window.Timer1->stop();
        window.Shape1MouseUp(Qt::LeftButton);
        SetScreenBlockFunction({});
        SetCursorWarpFunction({});
        ColourPicker::TearDown();
    }

    // Keys go to the swatch because it holds the keyboard grab during picking.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window.Shape1, Qt::Key(key), modifiers); }

    int blockReads = 0;
    // The centre of each block read, oldest first, so back() is the latest.
    std::vector<QPoint> readAt;
};

TEST_F(PickerLoupe, OneBlockReadPerSampleGivesTheFieldItsCentreAndTheLoupeItsPixels)
{
    pointer = QPoint(300, 300);
    Paint(pointer, RGBColour(0x33, 0x66, 0xCC));
    Paint(pointer + QPoint(1, 0), RGBColour(0x11, 0x22, 0x33));
    Press(Qt::LeftButton);
    window.Timer1Timer();
    EXPECT_EQ(blockReads, 1);
    EXPECT_EQ(reads, 0) << "the sample is the block's centre, not a read of its own";
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("3366CC"));
    EXPECT_EQ(window.Shape1->BrushColor(), RGBColour(0x33, 0x66, 0xCC));
    ASSERT_TRUE(window.Loupe->IsVisible());
    EXPECT_EQ(window.Loupe->Block().Centre(), RGBColour(0x33, 0x66, 0xCC));
    // At takes the column first, then the row: this is the pixel just right of the centre, painted
    // above.
    EXPECT_EQ(window.Loupe->Block().At(ScreenBlock::Radius + 1, ScreenBlock::Radius), RGBColour(0x11, 0x22, 0x33));
    EXPECT_FALSE(window.Loupe->Block().At(ScreenBlock::Radius, 0)) << "unpainted pixels stand for the screen's end";

    // The loupe's picture: the centre cell in the centre's colour, framed.
    const QImage picture = window.Loupe->Picture();
    const QRect cell = TLoupe::CentreCell();
    EXPECT_EQ(picture.pixelColor(cell.center()), QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(picture.pixelColor(cell.topLeft()), QColor(0x33, 0x66, 0xCC)) << "the frame covers the pixel";
    // One pixel outside the cell's corner lies the frame, so the frame surrounds the cell and
    // hides none of it.
    EXPECT_EQ(picture.pixelColor(cell.topLeft() - QPoint(1, 1)), QColor(Qt::white)) << "dark centre, light frame";

    ReleaseOverSwatch(Qt::LeftButton);
    EXPECT_FALSE(window.Loupe->IsVisible());
}

TEST_F(PickerLoupe, RestingPointerNeitherReadsNorRepaints)
{
    pointer = QPoint(300, 300);
    Press(Qt::LeftButton);
    window.Timer1Timer();
    ASSERT_EQ(blockReads, 1);
    // Tries the three ways an update can start: a tick, a mouse move and the loupe's own follow
    // step.
    for (int i = 0; i < 5; ++i) {
        window.Timer1Timer();
        emit window.Shape1->MouseMove(pointer);
        window.LoupeFollow();
    }
    QTest::qWait(100); // any update waiting for the frame's end
    EXPECT_EQ(blockReads, 1);
    EXPECT_EQ(reads, 0);
}

TEST_F(PickerLoupe, MovesBetweenSamplesUpdateTheLoupeAtMostOnceAFrame)
{
    Press(Qt::LeftButton);
    // The moves are emitted without returning to the event loop, ending at x 319.
    for (int i = 0; i < 20; ++i) {
        pointer = QPoint(300 + i, 300);
        emit window.Shape1->MouseMove(pointer);
    }
    // The last position of the burst must still be shown, though it came too soon after the
    // earlier ones to be shown at once.
    QTRY_COMPARE_WITH_TIMEOUT(window.Loupe->ShownAt(), std::optional<QPoint>(QPoint(319, 300)), 1000);
    // The exact number depends on timing, so the bound is loose: well under the 20 moves.
    EXPECT_LT(blockReads, 10) << "a burst of moves is read once a frame, not once a move";
    EXPECT_TRUE(window.Edit1->Text().isEmpty()) << "only the ticks write the field";
    EXPECT_EQ(window.Loupe->Geometry(),
              TLoupe::PlaceFor(QPoint(319, 300), QGuiApplication::screenAt(QPoint(319, 300))->geometry()));
}

TEST_F(PickerLoupe, ATickThatFindsTheLoupeUpToDateDoesNotHoldBackTheNextMove)
{
    Press(Qt::LeftButton);
    pointer = QPoint(300, 300);
    emit window.Shape1->MouseMove(pointer);
    ASSERT_EQ(window.Loupe->ShownAt(), std::optional<QPoint>(pointer));
    // Long enough for the frame to end, yet shorter than the timer's 100 ms, so the timer should
    // not tick by itself here.
    QTest::qWait(50); // past the frame of that update
    // The sample at the place the loupe shows changes nothing on the screen.
    window.Timer1Timer();
    // One read for the move, one for the tick. The tick reads even though the loupe already shows
    // this place.
    EXPECT_EQ(blockReads, 2);
    pointer = QPoint(301, 300);
    emit window.Shape1->MouseMove(pointer);
    // Checked without running the event loop: had the tick started a new frame's wait, the loupe
    // would still show x 300.
    EXPECT_EQ(window.Loupe->ShownAt(), std::optional<QPoint>(pointer)) << "shown at once";
    EXPECT_EQ(blockReads, 3);
}

TEST_F(PickerLoupe, PointerOnTheLoupeIsSampledOnlyOnceTheLoupeHasLeft)
{
    pointer = QPoint(300, 300);
    Press(Qt::LeftButton);
    window.Timer1Timer();
    // Kept before the next tick, which moves the loupe.
    const QRect loupe = window.Loupe->Geometry();
    // Straight onto the middle of the loupe.
    pointer = loupe.center();
    Paint(pointer, RGBColour(0x12, 0x34, 0x56));
    window.Timer1Timer();
    // A read now would pick up the loupe's own picture instead of the screen below it. The tick
    // moves the loupe and leaves the sample for later.
    EXPECT_EQ(blockReads, 1) << "read where the loupe still was";
    EXPECT_FALSE(window.Loupe->Geometry().intersects(ScreenBlock::Around(pointer))) << "the loupe moves away";
    // The wait runs the event loop, so the window's timer may take the sample before the call
    // below does. The count still ends at two, since a resting pointer is not read again.
    QTest::qWait(TLoupe::VacatedMilliseconds + 40);
    window.Timer1Timer();
    EXPECT_EQ(blockReads, 2);
    EXPECT_EQ(readAt.back(), pointer);
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("123456"));
}

// A pointer position and where the loupe's top left corner must then be.
struct PlaceCase {
    const char *name;
    QPoint pointer;
    QPoint expectedTopLeft;
};

class LoupePlace : public ::testing::TestWithParam<PlaceCase> {};

// A screen of 1000 x 800; the loupe is 123 x 142, 24 pixels off the pointer.
TEST_P(LoupePlace, BesideThePointerAndOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QRect place = TLoupe::PlaceFor(GetParam().pointer, screen);
    EXPECT_EQ(place.topLeft(), GetParam().expectedTopLeft);
    EXPECT_EQ(place.size(), TLoupe::WindowSize);
    EXPECT_TRUE(screen.contains(place));
    // The loupe must stay clear of the whole block around the pointer, or it would be read into
    // its own picture.
    EXPECT_FALSE(place.intersects(ScreenBlock::Around(GetParam().pointer)));
}

// At x 853 the loupe starts at 877 and ends exactly at the screen's width, 877 + 123 = 1000. One
// pixel further it would need 1001, so it flips to 854 - 24 - 123 = 707. At y 790 the lower place
// would end at 956, past 800, so it goes up to 790 - 24 - 142 = 624. In the bottom right corner
// both directions flip.
INSTANTIATE_TEST_SUITE_P(
    Screen, LoupePlace,
    ::testing::Values(PlaceCase{"Middle", {500, 400}, {524, 424}},
                      PlaceCase{"LastColumnThatFitsRight", {1000 - 24 - 123, 400}, {1000 - 123, 424}},
                      PlaceCase{"RightEdgeFlipsLeft", {1000 - 24 - 122, 400}, {1000 - 24 - 122 - 24 - 123, 424}},
                      PlaceCase{"BottomEdgeFlipsUp", {500, 790}, {524, 790 - 24 - 142}},
                      PlaceCase{"BottomRightCorner", {999, 799}, {999 - 24 - 123, 799 - 24 - 142}},
                      PlaceCase{"TopLeftCorner", {0, 0}, {24, 24}}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(PickerLoupe, ArrowKeysMoveThePointerOneOrTenPixelsOnlyWhilePicking)
{
    pointer = QPoint(300, 300);
    Key(Qt::Key_Right);
    EXPECT_EQ(pointer, QPoint(300, 300)) << "not picking";
    Press(Qt::LeftButton);
    // The steps add up, each starting where the one before ended: Shift+Left takes x from 301 to
    // 291, the plain Left at the end from 291 to 290.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
    } steps[] = {{Qt::Key_Right, {}, {301, 300}},
                 {Qt::Key_Down, {}, {301, 301}},
                 {Qt::Key_Left, Qt::ShiftModifier, {291, 301}},
                 {Qt::Key_Up, Qt::ShiftModifier, {291, 291}},
                 {Qt::Key_Left, {}, {290, 291}}};
    for (const Step &step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(pointer, step.to);
    }
    // The move is sampled at the next tick, as a mouse move would be.
    Paint(pointer, RGBColour(0xAB, 0xCD, 0xEF));
    // The keys move only the pointer; the field waits for the tick.
    EXPECT_TRUE(window.Edit1->Text().isEmpty());
    window.Timer1Timer();
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("ABCDEF"));
}

TEST_F(PickerLoupe, EscapePutsBackTheTextAndTheSwatchInOneWriteAndEndsThePicking)
{
    // Makes field 4 the current slot, so the sample and the restored text both go there.
    QTest::mouseClick(window.Edit4, Qt::LeftButton);
    window.Edit4->SetText(QStringLiteral("3366CC"));
    // A colour that differs from the field's 3366CC, so that a swatch restored from the text
    // instead of from its own earlier fill would be noticed.
    window.Shape1->SetBrushColor(RGBColour(1, 2, 3));
    Press(Qt::LeftButton);
    pointer = QPoint(300, 300);
    Paint(pointer, White);
    window.Timer1Timer();
    ASSERT_EQ(window.Edit4->Text(), QStringLiteral("FFFFFF"));
    // Set up after the sample, so it counts only what Escape writes.
    QSignalSpy changes(window.Edit4, &TEdit::Change);
    Key(Qt::Key_Escape);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(window.Edit4->Text(), QStringLiteral("3366CC"));
    EXPECT_EQ(window.Shape1->BrushColor(), RGBColour(1, 2, 3));
    EXPECT_FALSE(Picking());
    EXPECT_FALSE(window.Loupe->IsVisible());
    // A grab left behind would keep sending the keyboard to the swatch after the picking.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    // The left button's release still comes, and changes nothing.
    ReleaseOverSwatch(Qt::LeftButton);
    EXPECT_EQ(window.Edit4->Text(), QStringLiteral("3366CC"));
}

TEST_F(PickerLoupe, OtherKeysWhilePickingStillReachTheFocusedField)
{
    QTest::mouseClick(window.Edit3, Qt::LeftButton);
    Press(Qt::LeftButton);
    // With the grab on the swatch, typed keys arrive there first and get to the field only if they
    // are passed on.
    ASSERT_EQ(QWidget::keyboardGrabber(), window.Shape1);
    QTest::keyClicks(window.Shape1, QStringLiteral("1a"));
    // The passed-on keys are treated as ordinary typing in the field, which turns the letter into
    // a capital.
    EXPECT_EQ(window.Edit3->Text(), QStringLiteral("1A"));
    ReleaseOverSwatch(Qt::LeftButton);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

} // namespace
