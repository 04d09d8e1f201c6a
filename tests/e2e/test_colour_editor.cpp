// The colour editor driven from outside with real keys and pointer moves:
// typing into the fields, what the key filter drops, the error box, the
// marks of the drawn scroll bar, the colour dialog and the base colour.
#include "E2eTest.h"
#include "ProgramTurn.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <optional>
#include <vector>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

// Window coordinates of what the tests point at, as the main window lays them out.
constexpr QRect kScrollBarRect{13, 88, 121, 321};

QRect CaptionRect(int slot)
{
    return {144 + 16, 80 + 16 + 24 * (slot - 1) + 4, 96, 12};
}
// The visible pieces of the parts each slot paints, and a point inside each.
struct SlotParts {
    QRegion visible;
    std::vector<QPoint> samples;
};
SlotParts PartsOf(int slot)
{
    switch (slot) {
    case 2: // the three steps of the arrow
        return {QRegion(70, 135, 6, 10) + QRegion(65, 142, 16, 8) + QRegion(61, 148, 24, 7),
                {{72, 137}, {66, 143}, {62, 152}}};
    case 4: // the button face and the thumb face
        return {QRegion(40, 112, 65, 65) + QRegion(40, 208, 65, 129), {{50, 120}, {60, 250}}};
    case 8: // both faces and the track
        return {QRegion(40, 112, 65, 65) + QRegion(40, 208, 65, 129) + QRegion(24, 360, 99, 41),
                {{50, 120}, {60, 250}, {50, 380}}};
    default: return {};
    }
}

constexpr QRgb kStartFace = 0xffD3D0C8;
constexpr QRgb kBlue = 0xff0000FF;

class ColourEditorTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        m_program = &startToMainWindow();
        m_main = mainWindow();
        // Without a window manager the keyboard goes where the pointer is; the
        // focus is set as well, as a click on the window would.
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(m_main);
    }

    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    QImage window() { return screen().grab(kMainWindowRect); }

    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 3s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }

    // Counts the caption's ink: pixels clearly blue, and dark grey to black
    // ones (the text is smoothed, so few are pure).
    std::pair<int, int> captionInk(int slot)
    {
        const QImage caption = screen().grab(CaptionRect(slot).translated(kMainWindowOrigin));
        int blue = 0;
        int black = 0;
        for (int y = 0; y < caption.height(); ++y) {
            for (int x = 0; x < caption.width(); ++x) {
                const QColor c(caption.pixel(x, y));
                blue += c.blue() - std::max(c.red(), c.green()) > 80;
                black += std::max({c.red(), c.green(), c.blue()}) < 140;
            }
        }
        return {blue, black};
    }

    std::optional<WindowId> errorBox() { return windows().findTitled(kApplicationTitle, Visibility::Viewable); }

    void pressReturnIn(WindowId box)
    {
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().key("Return");
    }

    // Lets the program take in what was sent and paint, so a "nothing
    // happened" check is not merely early: the pointer's answer over the bare
    // surface and the swatch comes only after everything sent before it.
    void settle()
    {
        EXPECT_TRUE(mainWindowTakesThePointer(input(), screen())) << windows().describe();
        screen().waitUntilSteady(kMainWindowRect);
    }

    Program *m_program = nullptr;
    WindowId m_main = 0;
};

TEST_F(ColourEditorTest, TypingSixDigitsRepaintsExactlyTheSlotsPartsAndField)
{
    input().click(OnMainWindow(FieldPoint(4)));
    settle();
    const QImage before = window();

    input().typeText("3366c");
    settle();
    EXPECT_NE(pixel({50, 120}), 0xff3366CCu) << "five digits are no colour yet";
    input().typeText("c");
    ASSERT_TRUE(waitForPixel({50, 120}, 0xff3366CC));
    settle();
    const QImage after = window();
    saveScreenshot("colour-editor-face-3366CC");

    const SlotParts face = PartsOf(4);
    for (QPoint sample : face.samples)
        EXPECT_EQ(pixel(sample), 0xff3366CCu) << sample.x() << "," << sample.y();
    EXPECT_EQ(pixel(FieldBackground(4)), 0xff3366CCu) << "the field's background follows the face";

    // Nothing outside the face parts and the field itself was repainted.
    const QRegion allowed = face.visible + QRegion(FieldRect(4));
    int strayPixels = 0;
    QPoint firstStray;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y) && !allowed.contains(QPoint(x, y))) {
                if (!strayPixels++)
                    firstStray = {x, y};
            }
        }
    }
    EXPECT_EQ(strayPixels, 0) << "first at " << firstStray.x() << "," << firstStray.y();
    // The light edges keep their start colour: slot 5 was not touched.
    EXPECT_EQ(pixel({26, 100}), kStartFace);
}

TEST_F(ColourEditorTest, SmallGIsDroppedCapitalGBringsTheErrorBox)
{
    input().click(OnMainWindow(FieldPoint(3)));
    input().typeText("12345g");
    settle();
    EXPECT_FALSE(errorBox()) << "the small g must have been dropped, leaving five characters";

    input().typeText("G");
    ASSERT_TRUE(waitUntil([&] { return bool(errorBox()); }, 3s)) << windows().describe();
    EXPECT_EQ(windows().titled(kApplicationTitle, Visibility::Viewable).size(), 1u) << "one box per change";
    // Nothing repainted: the dark shadow stays in its unset black, the field
    // white (points that the box does not cover).
    EXPECT_EQ(pixel({118, 300}), 0xff000000u);
    EXPECT_EQ(pixel(FieldBackground(3)), 0xffFFFFFFu);
    saveScreenshot("colour-editor-error-box");

    pressReturnIn(*errorBox());
    ASSERT_TRUE(waitUntil([&] { return !errorBox(); }, 3s));

    // The program carries on: the text is still there and can be mended.
    input().moveTo(OnMainWindow(FieldPoint(3)));
    windows().focus(m_main);
    input().key("End");
    input().key("BackSpace");
    input().typeText("A");
    EXPECT_TRUE(waitForPixel({118, 300}, 0xff12345A));
}

TEST_F(ColourEditorTest, CtrlVDoesNothingWhileShiftInsertPastes)
{
    clipboard().setText("3366cc");
    input().click(OnMainWindow(FieldPoint(4)));
    input().key("ctrl+v");
    settle();
    EXPECT_EQ(pixel({50, 120}), kStartFace) << "Ctrl+V pasted";
    EXPECT_EQ(pixel(FieldBackground(4)), 0xffFFFFFFu);

    input().key("shift+Insert");
    EXPECT_TRUE(waitForPixel({50, 120}, 0xff3366CC)) << "the clipboard was there to paste";
}

TEST_F(ColourEditorTest, PointingAtTheArrowMarksItsCaptionAndMovesTheFocusToFieldTwo)
{
    ASSERT_EQ(captionInk(2).first, 0);
    ASSERT_GT(captionInk(2).second, 20) << "the caption shows in the window-text colour";
    input().click(OnMainWindow(FieldPoint(5))); // the focus starts elsewhere

    input().moveTo(OnMainWindow({66, 143}));
    ASSERT_TRUE(waitUntil([&] { return captionInk(2).first > 20; }, 3s)) << "三角箭头颜色： did not turn blue";
    EXPECT_EQ(captionInk(2).second, 0);
    EXPECT_EQ(captionInk(5).first, 0) << "only one caption is marked";
    saveScreenshot("colour-editor-arrow-marked");

    // The keys now go to field 2: the arrow takes the typed colour.
    input().typeText("ff0000");
    EXPECT_TRUE(waitForPixel({72, 137}, 0xffFF0000));
    EXPECT_EQ(pixel(FieldBackground(5)), 0xffFFFFFFu);

    // The white frame keeps the mark; the bare window surface clears it. The
    // pointer stays on the frame: the keys, still going to field 2, prove
    // that the move was handled once the arrow takes their colour.
    input().moveTo(OnMainWindow({15, 200}));
    input().key("End");
    input().key("shift+Home");
    input().typeText("00ff00");
    EXPECT_TRUE(waitForPixel({72, 137}, 0xff00FF00));
    screen().waitUntilSteady(kMainWindowRect);
    EXPECT_GT(captionInk(2).first, 20);
    input().moveTo(OnMainWindow(kBareSurface));
    EXPECT_TRUE(waitUntil([&] { return captionInk(2).first == 0; }, 3s));
}

TEST_F(ColourEditorTest, ClickingAPartOpensItsSlotsDialogAndConfirmingPaintsIt)
{
    // The thumb's shadow edge belongs to slot 6 (grey at start); its dialog
    // offers the window colour of the unset slot, which Return confirms.
    input().click(OnMainWindow({108, 250}));
    std::optional<WindowId> dialog;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const WindowInfo &info : windows().all()) {
                if (info.viewable && info.id != m_main && windows().pid(info.id) == m_program->pid())
                    dialog = info.id;
            }
            return bool(dialog);
        },
        5s))
        << windows().describe();
    screen().waitUntilSteady(windows().geometry(*dialog));
    saveScreenshot("colour-editor-dialog");
    pressReturnIn(*dialog);
    EXPECT_TRUE(waitForPixel({108, 250}, 0xffFFFFFF));
    EXPECT_TRUE(waitForPixel({108, 150}, 0xffFFFFFF)) << "the button's shadow edge too";
    EXPECT_EQ(pixel(FieldBackground(6)), 0xffFFFFFFu);
}

TEST_F(ColourEditorTest, BaseColourPaintsTheFacesAndTheTrack)
{
    input().click(OnMainWindow({156 + 8 + 6, 272 + 6 + 8})); // the check box
    settle();
    input().click(OnMainWindow(FieldPoint(8)));
    // Pointing at the face marks its caption but leaves the keyboard in field 8.
    input().moveTo(OnMainWindow({50, 120}));
    ASSERT_TRUE(waitUntil([&] { return captionInk(4).first > 20; }, 3s));
    input().typeText("336699");
    const SlotParts base = PartsOf(8);
    for (QPoint sample : base.samples)
        EXPECT_TRUE(waitForPixel(sample, 0xff336699)) << sample.x() << "," << sample.y();
    EXPECT_EQ(pixel(FieldBackground(8)), 0xff336699u);
    saveScreenshot("colour-editor-base-colour");
}

// Dark text ink and grey (disabled) text ink in a picture.
struct Ink {
    int black = 0;
    int grey = 0;
};
Ink InkOf(const QImage &picture)
{
    Ink ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c(picture.pixel(x, y));
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            ink.black += high < 0x50;
            // Grey text on the light surfaces, smoothed.
            ink.grey += high - low < 16 && low >= 0x60 && high <= 0xC0;
        }
    }
    return ink;
}

// The text rows of a menu picture, top to bottom: bands of rows with ink.
std::vector<QRect> TextRows(const QImage &menu)
{
    std::vector<QRect> rows;
    int start = -1;
    for (int y = 0; y <= menu.height(); ++y) {
        bool ink = false;
        for (int x = 4; y < menu.height() && x < menu.width() - 4 && !ink; ++x) {
            const QColor c(menu.pixel(x, y));
            ink = std::max({c.red(), c.green(), c.blue()}) < 0xE0; // grey text too
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            if (y - start >= 5) // separators are thinner
                rows.push_back(QRect(0, start, menu.width(), y - start));
            start = -1;
        }
    }
    return rows;
}

TEST_F(ColourEditorTest, DisabledMenuItemAndComboBoxAreDrawnGreyInBaseColourMode)
{
    const QPoint checkBox{156 + 8 + 6, 272 + 6 + 8};
    const QRect comboText = QRect(144 + 48 + 3, 320 + 16 + 3, 80, 14).translated(kMainWindowOrigin);
    // The File menu's fifth item is the save-as command.
    auto saveAsInk = [&] {
        const QPoint menuAt = OnMainWindow({81, 25 + 16 + 2});
        std::optional<WindowInfo> menu;
        auto opened = [&] {
            for (const WindowInfo &info : windows().all())
                if (info.viewable && info.geometry.topLeft() == menuAt && info.geometry.height() > 100)
                    menu = info;
            return menu.has_value();
        };
        // A button left down by the last menu takes one click to come up.
        for (int click = 0; click < 2 && !menu; ++click) {
            input().click(OnMainWindow({81 + 26, 25 + 8}));
            waitUntil(opened, 2s);
        }
        if (!menu) {
            ADD_FAILURE() << "the File menu did not open\n" << windows().describe();
            return Ink{};
        }
        screen().waitUntilSteady(menu->geometry);
        const QImage picture = screen().grab(menu->geometry);
        input().key("Escape");
        windows().waitUntilNotViewable(menu->id);
        input().moveTo(OnMainWindow(kBareSurface));
        const std::vector<QRect> rows = TextRows(picture);
        EXPECT_EQ(rows.size(), 8u) << "eight items with text";
        return rows.size() == 8 ? InkOf(picture.copy(rows[4])) : Ink{};
    };

    const Ink enabled = saveAsInk();
    EXPECT_GT(enabled.black, 10) << "the command is available: black text";

    input().click(OnMainWindow(checkBox));
    settle();
    const Ink inert = saveAsInk();
    EXPECT_EQ(inert.black, 0) << "an unavailable command is not drawn as an available one";
    EXPECT_GT(inert.grey, 10);
    screen().waitUntilSteady(kMainWindowRect);
    const Ink comboInert = InkOf(screen().grab(comboText));
    EXPECT_EQ(comboInert.black, 0) << "the disabled combo box keeps black text";
    EXPECT_GT(comboInert.grey, 10) << "it shows its placeholder in grey";
    saveScreenshot("colour-editor-base-colour-disabled-combo");

    input().click(OnMainWindow(checkBox));
    settle();
    EXPECT_GT(InkOf(screen().grab(comboText)).black, 10) << "enabled again, the placeholder is black";
    EXPECT_GT(saveAsInk().black, 10);
}

} // namespace
