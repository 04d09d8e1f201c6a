// The keyboard's own paths through the windows: F6 between the main
// window's panes, Ctrl+Tab out of a text box that types tabs, and the ring
// on the focused control that shows only once the keyboard is in use.
#include "ColourEditorFixture.h"

#include "output/Unit3.h"
#include "widgets/FocusRing.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace colourtest;

namespace {

// Keyboard tests on the shown main window. Each key goes to whichever widget holds the focus at
// that moment, so a run of presses follows the focus round the panes: Edit3, ComboBox1, Shape1 and
// back to Edit3.
class PaneKeys : public ShownMainWindow {
protected:
    // Looks the focus widget up anew on each call, so a test must give some widget the focus
    // before its first press.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
};

TEST_F(PaneKeys, F6GoesThroughTheSelectionBoxPastWhatIsDisabledAndBack)
{
    window.Edit3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window.Edit3->hasFocus());
    // The skip checked below depends on this: the second F6 has to pass over a button that is
    // really disabled.
    ASSERT_FALSE(window.SpeedButton9->isEnabled()); // no scheme chosen

    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.ComboBox1);
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.Shape1) << "the disabled delete button is skipped";
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.Edit3);
    // The same three stops backwards; the first press wraps from Edit3 to Shape1.
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.Shape1) << "Shift+F6 goes the other way";
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.ComboBox1);
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.Edit3);
}

TEST_F(PaneKeys, InBaseColourModeF6GoesFromTheBaseFieldToTheSwatchAlone)
{
    window.CheckBox1->click();
    ASSERT_TRUE(window.BaseColourMode());
    window.Edit8->setFocus(Qt::TabFocusReason);
    // With the scheme box out, two stops are left, so the second press is already back at Edit8.
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.Shape1) << "the scheme box is disabled in this mode";
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window.Edit8);
}

TEST_F(PaneKeys, EnterOnTheSwatchPicksForTheFieldF6CameFrom)
{
    window.SetUseLoupe(false);
    window.Edit5->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_F6);
    // Two presses, because ComboBox1 lies between the field and the swatch.
    Press(Qt::Key_F6); // the swatch
    ASSERT_EQ(QApplication::focusWidget(), window.Shape1);
    Press(Qt::Key_Return);
    EXPECT_TRUE(window.Timer1->isActive()) << "Enter starts the picking";
    // The focus is on Shape1 by now, so the slot has to come from the field that was left, not
    // from the focused widget.
    EXPECT_EQ(window.CurrentSlot(), 5) << "as a click into field 5 would";
    Press(Qt::Key_Escape);
    EXPECT_FALSE(window.Timer1->isActive());
    Press(Qt::Key_Space);
    EXPECT_TRUE(window.Timer1->isActive()) << "Space starts it too";
    // Return has two meanings: it starts the picking while Timer1 is idle and ends it while Timer1
    // runs.
    Press(Qt::Key_Return);
    EXPECT_FALSE(window.Timer1->isActive()) << "Enter takes the colour and ends the picking";
}

TEST(CtrlTab, LeavesTheCodeBoxWhereTabTypesATab)
{
    TForm3 code;
    code.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&code));
    // Qt gives the keyboard focus only within the active window, so the hasFocus checks need this.
    QApplication::setActiveWindow(&code);
    code.RichEdit1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(code.RichEdit1, Qt::Key_Tab);
    EXPECT_EQ(code.RichEdit1->toPlainText(), QStringLiteral("\t")) << "Tab types a tab";
    EXPECT_TRUE(code.RichEdit1->hasFocus());

    QTest::keyClick(code.RichEdit1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(code.Button1->hasFocus()) << "Ctrl+Tab goes on to 拷贝";
    code.RichEdit1->setFocus(Qt::OtherFocusReason);
    // Qt reports Shift+Tab as Key_Backtab, so the backward step is sent as that key with both
    // modifiers.
    QTest::keyClick(code.RichEdit1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(code.Button2->hasFocus()) << "Ctrl+Shift+Tab goes back round to 关闭";
    EXPECT_EQ(code.RichEdit1->toPlainText(), QStringLiteral("\t")) << "no more tabs typed";

    QTest::keyClick(code.Button2, Qt::Key_Escape);
    EXPECT_FALSE(code.isVisible()) << "Escape closes the window";
}

class Ring : public ShownMainWindow {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it must be called here for the window to
        // exist.
        ShownMainWindow::SetUp();
        TFocusRing::Install();
    }
};

TEST_F(Ring, ShowsAroundTheFocusOnceAKeyIsPressedAndGoesAtAMousePress)
{
    window.Edit2->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(window.Edit2, Qt::LeftButton);
    EXPECT_EQ(TFocusRing::Shown(), nullptr) << "a mouse user sees no ring";

    // One key does both things: it brings the keyboard into use and moves the focus to Edit3,
    // where the ring must appear.
    QTest::keyClick(window.Edit2, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window.Edit3);
    TFocusRing *ring = TFocusRing::Shown();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parentWidget(), window.Edit3);
    // A child's geometry is in its parent's coordinates, so equality with rect() means the ring
    // covers the whole field from (0, 0).
    EXPECT_EQ(ring->geometry(), window.Edit3->rect());

    // Drawn over the field whatever its colour: the outer line dark, the one
    // inside it light.
    window.Edit3->SetText(QStringLiteral("000000"));
    // grab() draws child widgets too, which is how the ring gets into the picture.
    const QImage shown = window.Edit3->grab().toImage();
    const int middle = shown.height() / 2;
    // Half way down the side, clear of the corners: column 0 is the outer line and column 1 the
    // inner one.
    EXPECT_EQ(shown.pixel(0, middle), TFocusRing::Dark);
    EXPECT_EQ(shown.pixel(1, middle), TFocusRing::Light);
    EXPECT_EQ(shown.pixel(shown.width() - 1, middle), TFocusRing::Dark);
    EXPECT_EQ(shown.pixel(shown.width() / 2, 1), TFocusRing::Light);

    // The click moves the focus to Edit4, and the ring goes altogether instead of following it.
    QTest::mouseClick(window.Edit4, Qt::LeftButton);
    EXPECT_EQ(TFocusRing::Shown(), nullptr);
}

} // namespace
