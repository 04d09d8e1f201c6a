// The main window driven by the keyboard alone, with real key events: the
// pointer rests away from the program (it only serves as the picker's place
// and is moved by the picker's own keys), and every command is reached and
// carried out by keys. After each window or box closes, the keyboard is back
// in the main window, in the field it was in.
#include "E2eTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr const char *kColourDialogTitle = "选择颜色";
// Where the pointer rests: on the bare screen, clear of every window.
constexpr QPoint kRestingPointer{1200, 1000};
// Points on the drawn scroll bar (window coordinates).
constexpr QPoint kButtonFace{50, 120}; // the face part, painted by slots 4 and 8
constexpr QPoint kDarkShadowColumn{118, 150}; // slot 3

// A list file of six schemes, each all of one colour (the records begin
// with a line break, the last line has none). The first five are protected;
// the sixth can be deleted.
std::string SixSchemes()
{
    const char *colours[] = {"111111", "222222", "333333", "444444", "555555", "0000FF"};
    std::string list;
    for (int i = 0; i < 6; ++i) {
        list += "\r\nScheme" + std::to_string(i + 1);
        for (int k = 0; k < 7; ++k)
            list += std::string("\r\n") + colours[i];
    }
    return list;
}

double Luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class KeyboardTest : public E2eTest {
protected:
    // Starts the program and leaves the pointer away from it: from here on
    // the keyboard alone drives it. The main window takes the keyboard itself.
    void startProgram(const StartOptions &options = {})
    {
        m_program = &startToMainWindow(options);
        m_main = mainWindow();
        input().moveTo(kRestingPointer);
        ASSERT_TRUE(waitUntil([&] { return windows().focused() == m_main; }, 3s))
            << "the main window did not take the keyboard at start\n"
            << windows().describe();
    }

    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 3s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }
    bool keyboardBackInMain()
    {
        return waitUntil([&] { return windows().focused() == m_main; }, 3s);
    }

    // Replaces the focused field's text: six backspaces, then the digits.
    void retype(const std::string &digits)
    {
        for (int i = 0; i < 6; ++i)
            input().key("BackSpace");
        input().typeText(digits);
    }

    // The focused field is that of `slot`: what is typed colours it.
    void expectFocusInField(int slot, const std::string &digits, QRgb colour)
    {
        retype(digits);
        EXPECT_TRUE(waitForPixel(FieldBackground(slot), colour)) << "slot " << slot << " does not have the keyboard";
    }

    WindowId waitForWindow(const char *title)
    {
        const WindowId window = windows().waitForTitled(title, Visibility::Viewable, 5s);
        screen().waitUntilSteady(windows().geometry(window));
        return window;
    }

    // Opens a menu with Alt+letter and chooses an item by the arrow keys: a
    // menu opened by a key opens with its first item active, so no step
    // chooses the first item and Up goes round to the last.
    void chooseByKeys(const char *altLetter, const std::vector<const char *> &steps)
    {
        input().key(altLetter);
        const QPoint corner = windows().geometry(m_main).topLeft() + kFileMenuCorner;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const WindowInfo &w : windows().all())
                    if (w.viewable && w.geometry.top() == corner.y() && w.title != kMainWindowTitle)
                        return true;
                return false;
            },
            3s))
            << "no menu opened on " << altLetter << "\n"
            << windows().describe();
        for (const char *step : steps)
            input().key(step);
        input().key("Return");
    }

    std::string exitByKeys()
    {
        chooseByKeys("alt+f", {"Up"}); // 退出, the last item
        EXPECT_TRUE(m_program->waitForExit(5s).has_value()) << "the program did not end on 退出";
        return copy().exists("tavrel.INI") ? copy().readFile("tavrel.INI") : std::string();
    }

    Program *m_program = nullptr;
    WindowId m_main = 0;
};

// F4 and Alt+Down open each field's colour dialog; Return takes the colour
// it offers (the window colour of an unset field), and the keyboard is back
// in that field, so Tab reaches the next one.
TEST_F(KeyboardTest, EveryColourDialogOpensFromItsField)
{
    startProgram();
    for (int slot = 1; slot <= 7; ++slot) {
        input().key(slot % 2 ? "F4" : "alt+Down");
        const WindowId dialog = waitForWindow(kColourDialogTitle);
        input().key("Return");
        windows().waitUntilNotViewable(dialog);
        EXPECT_TRUE(keyboardBackInMain()) << "after the dialog of slot " << slot;
        input().key("Tab");
    }
    const std::string settings = exitByKeys();
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_NE(settings.find("Edit" + std::to_string(slot) + "=FFFFFF"), std::string::npos) << settings;
}

TEST_F(KeyboardTest, BaseColourByTheCheckBoxAndItsFieldsDialog)
{
    startProgram();
    for (int i = 0; i < 7; ++i)
        input().key("Tab"); // from field 1 past the other six to the check box
    input().key("space");
    input().key("Tab"); // the base colour's field, now enabled
    input().key("F4");
    const WindowId dialog = waitForWindow(kColourDialogTitle);
    input().key("Return");
    windows().waitUntilNotViewable(dialog);
    EXPECT_TRUE(waitForPixel(kButtonFace, 0xffFFFFFF)) << "the base colour paints the face";
    EXPECT_TRUE(keyboardBackInMain());
    expectFocusInField(8, "3366CC", 0xff3366CC);
}

// F6 goes from the fields to the scheme box, the delete button (once a
// scheme is chosen) and the swatch, and back to the field it came from.
TEST_F(KeyboardTest, SchemeBoxAndDeleteByThePaneKeys)
{
    copy().writeFile("type.lis", SixSchemes());
    startProgram();
    input().key("Tab"); // field 2
    input().key("F6"); // the scheme box
    for (int i = 0; i < 7; ++i)
        input().key("Down"); // the placeholder, then each scheme down to the sixth
    EXPECT_TRUE(waitForPixel(FieldBackground(1), 0xff0000FF)) << "the sixth scheme was not chosen";

    input().key("F6"); // the delete button, enabled by the choice
    input().key("space");
    const WindowId question = waitForWindow("删除");
    input().key("Return"); // Yes
    windows().waitUntilNotViewable(question);
    EXPECT_TRUE(keyboardBackInMain()) << "after the question box";
    EXPECT_TRUE(waitUntil([&] { return copy().readFile("type.lis").find("Scheme6") == std::string::npos; }, 3s))
        << copy().readFile("type.lis");

    // The delete button is disabled now; the focus stays on the scheme box,
    // and Shift+F6 from it goes back to the field it came from, field 2.
    input().key("shift+F6");
    expectFocusInField(2, "00FF00", 0xff00FF00);
    // F6 twice from there, past the disabled delete button, is the swatch
    // (Shift+F6 from the field the same); once more, field 2 again.
    input().key("shift+F6");
    input().key("F6");
    expectFocusInField(2, "FF00FF", 0xffFF00FF);
    input().key("F6");
    input().key("F6");
    input().key("F6");
    expectFocusInField(2, "00FFFF", 0xff00FFFF);
}

// Enter on the swatch starts the picker where the pointer is, for the field
// F6 came from; the arrows move the pointer one pixel, Enter takes the
// colour, Escape goes back.
TEST_F(KeyboardTest, PickerFromTheSwatchByKeys)
{
    // Red left of x = 920, blue from it.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0xFF, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0xFF));
    PatternWindow pattern(x(), QPoint(900, 600), picture);
    startProgram();
    const QPoint start(919, 610);
    input().moveTo(start); // where the user left the pointer

    input().key("Tab");
    input().key("Tab"); // field 3
    input().key("F6"); // the scheme box
    input().key("F6"); // the swatch (the delete button is disabled)
    input().key("Return");
    EXPECT_TRUE(waitForPixel(kDarkShadowColumn, 0xffFF0000)) << "picking did not start at the pointer";
    input().key("Right");
    EXPECT_TRUE(waitUntil([&] { return input().pointer() == start + QPoint(1, 0); }, 2s));
    EXPECT_TRUE(waitForPixel(kDarkShadowColumn, 0xff0000FF));
    input().key("Return"); // takes blue

    input().key("space"); // again, and back with Escape
    input().key("Left");
    EXPECT_TRUE(waitForPixel(kDarkShadowColumn, 0xffFF0000));
    input().key("Escape");
    EXPECT_TRUE(waitForPixel(kDarkShadowColumn, 0xff0000FF)) << "Escape did not go back";

    const std::string settings = exitByKeys();
    EXPECT_NE(settings.find("Edit3=0000FF"), std::string::npos) << settings;
}

// The code window, the about box and the manual insertion window open from
// the menus and close on Escape; the insertion window's text box is left by
// Ctrl+Tab, and its 确定 and the success box give the keyboard back too.
TEST_F(KeyboardTest, WindowsCloseOnEscapeAndGiveTheKeyboardBack)
{
    const std::filesystem::path page = scratch() / "page.htm";
    // "SCROLLBAR" and no markers: the manual case.
    const std::string original = "<html>\r\n<HEAD>\r\n<!-- SCROLLBAR -->\r\n</HEAD>\r\n</html>\r\n";
    std::ofstream(page, std::ios::binary) << original;
    startProgram();
    input().key("Tab"); // field 2

    chooseByKeys("alt+v", {}); // 查看代码
    WindowId window = waitForWindow("查看代码");
    input().key("ctrl+Tab"); // out of the code box, to 拷贝
    input().key("space"); // pressed, not typed into the box
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<std::string> text = clipboard().text(500ms);
            return text && text->find("<STYLE") != std::string::npos;
        },
        3s))
        << "拷贝 was not reached by Ctrl+Tab";
    input().key("Escape");
    windows().waitUntilNotViewable(window);
    EXPECT_TRUE(keyboardBackInMain()) << "after the code window";
    expectFocusInField(2, "112233", 0xff112233);

    chooseByKeys("alt+h", {"Up"}); // 关于...
    window = windows().waitForAt(kSplashRect);
    input().key("Escape");
    windows().waitUntilNotViewable(window);
    EXPECT_TRUE(keyboardBackInMain()) << "after the about box";
    expectFocusInField(2, "223344", 0xff223344);

    auto openInsertion = [&] {
        // 插入文件: the sixth item.
        chooseByKeys("alt+f", {"Down", "Down", "Down", "Down", "Down"});
        chooseInFileDialog(windows(), input(), screen(), "打开", page);
        return waitForWindow("插入代码");
    };
    window = openInsertion();
    input().key("Escape");
    windows().waitUntilNotViewable(window);
    EXPECT_TRUE(keyboardBackInMain()) << "after the insertion window";
    expectFocusInField(2, "334455", 0xff334455);

    window = openInsertion();
    input().key("ctrl+Tab"); // 插入
    input().key("Tab"); // 确定
    input().key("space");
    const WindowId done = waitForWindow("插入成功");
    input().key("Return");
    windows().waitUntilNotViewable(done);
    windows().waitUntilNotViewable(window);
    EXPECT_TRUE(keyboardBackInMain()) << "after the success box";
    expectFocusInField(2, "445566", 0xff445566);

    const std::string settings = exitByKeys();
    EXPECT_NE(settings.find("Edit2=445566"), std::string::npos) << settings;
}

// The focused field shows a ring of a dark and a light line over its edge:
// whatever its slot colour and the window's grey around it, one of the two
// lines stands out from each by 3:1 or more. A click puts it away.
TEST_F(KeyboardTest, FocusedFieldShowsATwoToneRing)
{
    startProgram();
    input().key("Tab"); // field 2
    for (const char *colour : {"0000FF", "FFFFFF", "000000", "808080"}) {
        retype(colour);
        const QRgb slot = 0xff000000 | std::stoul(colour, nullptr, 16);
        ASSERT_TRUE(waitForPixel(FieldBackground(2), slot));
        const QRect field = FieldRect(2);
        const QImage shown = screen().grab(QRect(OnMainWindow(field.topLeft()) - QPoint(1, 1), field.size() + QSize(2, 2)));
        // Down the middle of the left side: outside, the two lines, inside.
        const int y = 1 + field.height() / 2;
        const QRgb outside = shown.pixel(0, y), dark = shown.pixel(1, y), light = shown.pixel(2, y);
        const QRgb inside = shown.pixel(3 + 2, y); // past the field's own frame
        EXPECT_GE(std::max(Contrast(outside, dark), Contrast(outside, light)), 3.0) << colour;
        EXPECT_GE(std::max(Contrast(inside, dark), Contrast(inside, light)), 3.0) << colour;
        EXPECT_GE(Contrast(dark, light), 3.0) << colour << ": the ring has two tones";
        // The same lines all round.
        EXPECT_EQ(shown.pixel(1 + field.width() / 2, 1), dark) << colour;
        EXPECT_EQ(shown.pixel(field.width(), y), dark) << colour;
        EXPECT_EQ(shown.pixel(1 + field.width() / 2, field.height() - 1), light) << colour;
    }
    std::filesystem::create_directories(screenshotFolder());
    screen().saveScreenshot(screenshotFolder() / "focus-ring.png", QRect(OnMainWindow({144, 80}), QSize(249, 100)));

    // A mouse user sees the fields as they were.
    const QRgb ringTop = screen().pixel(OnMainWindow(FieldRect(2).topLeft() + QPoint(40, 0)));
    input().click(OnMainWindow(FieldPoint(3)));
    EXPECT_TRUE(waitUntil([&] { return screen().pixel(OnMainWindow(FieldRect(2).topLeft() + QPoint(40, 0))) != ringTop; }, 3s));
    EXPECT_NE(screen().pixel(OnMainWindow(FieldRect(3).topLeft() + QPoint(40, 0))), 0xff000000)
        << "no ring after a click";
}

} // namespace
