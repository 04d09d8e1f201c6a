// The screen colour picker on the real main window, with a stand-in pointer
// and screen: when a sample is taken, where it goes, and which releases end
// the picking.
#include "ColourEditorFixture.h"

#include "platform/Platform.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <map>

namespace {

using namespace colourtest;

class ColourPicker : public ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        SetCursorPosFunction([this] { return pointer; });
        SetScreenPixelFunction([this](QPoint position) -> std::optional<TColor> {
            ++reads;
            const auto it = screen.find({position.x(), position.y()});
            if (it == screen.end())
                return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override
    {
        SetCursorPosFunction({});
        SetScreenPixelFunction({});
    }

    void Paint(QPoint position, TColor colour) { screen[{position.x(), position.y()}] = colour; }

    // Presses and releases as Qt delivers them: the release goes to the
    // pressed swatch wherever it happens, at a position relative to it.
    void Press(Qt::MouseButton button) { QTest::mousePress(window.Shape1, button, {}, QPoint(8, 8)); }
    void ReleaseOverSwatch(Qt::MouseButton button)
    {
        QTest::mouseRelease(window.Shape1, button, {}, QPoint(8, 8));
    }
    void ReleaseAway(Qt::MouseButton button)
    {
        // Over the scheme combo box, left of the swatch in the same group box.
        QTest::mouseRelease(window.Shape1, button, {}, QPoint(-150, 8));
    }
    bool Picking() const { return window.Timer1->isActive(); }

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
    Paint(pointer, RGBColour(0x33, 0x66, 0xCC));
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
    QSignalSpy changes(window.Edit1, &TEdit::Change);
    // Even when what lies under the pointer changes, a resting pointer takes no sample.
    Paint(pointer, White);
    for (int i = 0; i < 5; ++i)
        window.Timer1Timer();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("000000"));
    EXPECT_EQ(window.Shape1->BrushColor(), Black);
}

TEST_F(ColourPicker, PointerWhereTheLastPickingEndedTakesNoSample)
{
    // The last position outlives the picking, and starts at (0,0).
    Paint(QPoint(0, 0), Black);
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
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("FFFFFF"));
}

TEST_F(ColourPicker, UnreadablePixelLeavesSwatchAndFieldAlone)
{
    pointer = QPoint(5000, 5000); // nothing painted there: the read fails
    window.Timer1Timer();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(window.Shape1->BrushColor(), White);
    EXPECT_TRUE(window.Edit1->Text().isEmpty());
}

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
    for (int k = 1; k <= 8; ++k) {
        if (k == GetParam().field)
            EXPECT_EQ(window.Field(k)->Text(), QStringLiteral("123456")) << k;
        else
            EXPECT_TRUE(window.Field(k)->Text().isEmpty()) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, PickerTarget,
    ::testing::Values(TargetCase{"NoSlotChosenGoesToSlot1", [](TForm1 &) {}, 1},
                      TargetCase{"ClickedFieldSix", [](TForm1 &w) { QTest::mouseClick(w.Edit6, Qt::LeftButton); }, 6},
                      TargetCase{"BaseColourMode", [](TForm1 &w) { QTest::mouseClick(w.CheckBox1, Qt::LeftButton); }, 8},
                      TargetCase{"AfterLeavingBaseColourMode",
                                 [](TForm1 &w) {
                                     QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
                                     QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
                                 },
                                 1}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

TEST_F(ColourPicker, HoldingStillOnTheSwatchTakesItsOwnFillOnce)
{
    const QPoint centre = window.Shape1->mapToGlobal(QPoint(8, 8));
    pointer = centre;
    Paint(centre, window.Shape1->BrushColor());
    Press(Qt::LeftButton);
    EXPECT_TRUE(Picking());
    QTRY_COMPARE_WITH_TIMEOUT(window.Edit1->Text(), QStringLiteral("FFFFFF"), 1000);
    QTest::qWait(350);
    EXPECT_EQ(reads, 1);
    ReleaseOverSwatch(Qt::LeftButton);
    EXPECT_FALSE(Picking());
}

TEST_F(ColourPicker, QuickClickTakesNoSample)
{
    pointer = QPoint(20, 20);
    Paint(pointer, Black);
    Press(Qt::LeftButton);
    ReleaseOverSwatch(Qt::LeftButton);
    QTest::qWait(250);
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
    EXPECT_TRUE(Picking());

    // Still sampling after the release.
    pointer = QPoint(60, 70);
    Paint(pointer, RGBColour(0xAB, 0xCD, 0xEF));
    QTRY_COMPARE_WITH_TIMEOUT(window.Edit1->Text(), QStringLiteral("ABCDEF"), 1000);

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
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    const QPoint centre = window.Shape1->mapToGlobal(QPoint(8, 8));
    cover.setGeometry(QRect(centre - QPoint(20, 20), QSize(40, 40)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    ASSERT_EQ(QApplication::widgetAt(centre), &cover);
    ReleaseOverSwatch(Qt::RightButton);
    EXPECT_TRUE(Picking());
    cover.hide();
    window.Timer1->stop();
}

} // namespace
