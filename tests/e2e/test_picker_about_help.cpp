// The screen colour picker, the about box, help, the website and exit,
// driven with real pointer events on the real program.
#include "E2eTest.h"
#include "ProgramTurn.h"

#include <filesystem>
#include <fstream>
#include <thread>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

// The swatch: GroupBox2 at (144,320), the swatch at (224,18) in it, 17 x 17.
// Points on the drawn scroll bar's parts (window coordinates).
constexpr QPoint kButtonFace{50, 120}; // Label14, slot 4
constexpr QPoint kHighlightBand{35, 150}; // Label13's visible band, slot 1
constexpr QPoint kDarkShadowColumn{118, 150}; // Label10, slot 3
constexpr QPoint kWhiteFrame{16, 200}; // Label23, no slot
// Bare group-box surface beside the swatch: no part, no field.
constexpr QPoint kGroupBoxSurface{144 + 200, 320 + 40};
constexpr QPoint kHelpButton = ToolButtonCentre(8, 3);
constexpr QPoint kWebsiteButton = ToolButtonCentre(9, 3);
// The menu bar's buttons: 52 x 16 from left 81, top 25 of the title band.
constexpr QRect kFileMenuButton{81, 25, 52, 16};
constexpr QRect kHelpMenuButton{81 + 2 * 52, 25, 52, 16};
// Item centres in a popup menu: items 18 high, separators 5, a 1-pixel frame.
constexpr int kFirstItem = 1 + 9;
constexpr int kSecondItemAfterSeparator = 1 + 18 + 5 + 9;
constexpr int kLastItem = -(1 + 9);

constexpr QPoint kHotSpot{4 + 50, 8 + 8}; // in the splash picture
constexpr QPoint kOnThePicture{250, 110};

constexpr const char *kHelpTitle = "Tavrel 1.5 帮助";
constexpr QRgb kWhite = 0xffFFFFFF;
constexpr QRgb kStartFace = 0xffD3D0C8;

// Three ticks of the picker's 100 ms timer: after proof that the program has
// handled the input, the time in which a picking that went on would sample.
constexpr std::chrono::milliseconds kTicks = 300ms;

void Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

class PickerAboutHelpTest : public E2eTest {
protected:
    // Starts the program with a stand-in for the desktop's opener on PATH,
    // which notes every address it is asked to open.
    void startProgram(const StartOptions &extra = {})
    {
        const auto bin = scratch() / "bin";
        std::filesystem::create_directories(bin);
        m_opened = scratch() / "opened.txt";
        {
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << m_opened.string() << "'\n";
        }
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        StartOptions options = extra;
        const char *path = std::getenv("PATH");
        options.environment["PATH"] = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
        m_program = &startToMainWindow(options);
        input().moveTo(OnMainWindow({138, 200}));
        windows().focus(mainWindow());
    }

    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 3s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }
    std::string opened()
    {
        std::ifstream in(m_opened);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void typeInto(int slot, const std::string &text)
    {
        input().click(OnMainWindow(FieldPoint(slot)));
        input().typeText(text);
    }

    // Clicks a menu button of the main window's menu bar, then the item whose
    // centre lies `itemY` below the menu's top (from its bottom when negative).
    void chooseFromMenu(QRect button, int itemY)
    {
        const QPoint menuAt = OnMainWindow(button.bottomLeft() + QPoint(0, 1 + 2));
        input().click(OnMainWindow(button.center()));
        std::optional<QRect> menu;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const WindowInfo &w : windows().all())
                    if (w.viewable && w.geometry.topLeft() == menuAt)
                        menu = w.geometry;
                return menu.has_value();
            },
            3s))
            << "no menu below the menu button\n"
            << windows().describe();
        const int y = itemY >= 0 ? menu->top() + itemY : menu->bottom() + 1 + itemY;
        input().click(QPoint(menu->left() + 30, y));
    }

    // Exit from the File menu; returns the settings file the program left.
    std::string exitAndReadSettings()
    {
        chooseFromMenu(kFileMenuButton, kLastItem);
        EXPECT_TRUE(m_program->waitForExit(5s).has_value()) << "the program did not end on 退出";
        return copy().exists("tavrel.INI") ? copy().readFile("tavrel.INI") : std::string();
    }

    // Press on the swatch, rest there `rest`, move to each point and rest,
    // release at the last one.
    void pick(Button button, std::initializer_list<QPoint> path, std::chrono::milliseconds rest = 300ms)
    {
        input().moveTo(OnMainWindow(kSwatch));
        input().press(button);
        for (QPoint point : path) {
            input().moveTo(OnMainWindow(point));
            Pause(rest);
        }
        input().release(button);
    }

    std::vector<WindowId> viewableWindows()
    {
        std::vector<WindowId> ids;
        for (const WindowInfo &w : windows().all())
            if (w.viewable)
                ids.push_back(w.id);
        return ids;
    }

    Program *m_program = nullptr;
    std::filesystem::path m_opened;
};

TEST_F(PickerAboutHelpTest, DragOverTheScrollBarTakesItsColourIntoTheChosenSlot)
{
    startProgram();
    typeInto(4, "3366CC");
    ASSERT_TRUE(waitForPixel(kButtonFace, 0xff3366CC));
    input().click(OnMainWindow(FieldPoint(1))); // the picker's target: slot 1

    pick(Button::Left, {{300, 300}, kButtonFace});
    EXPECT_TRUE(waitForPixel(kHighlightBand, 0xff3366CC)) << "the slot's parts follow the sample";
    EXPECT_TRUE(waitForPixel(FieldBackground(1), 0xff3366CC));
    EXPECT_TRUE(waitForPixel(kSwatch, 0xff3366CC)) << "the swatch shows the sample";

    const std::string settings = exitAndReadSettings();
    EXPECT_NE(settings.find("Edit1=3366CC"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Edit4=3366CC"), std::string::npos) << settings;
}

TEST_F(PickerAboutHelpTest, QuickClickOnTheSwatchTakesNoSample)
{
    startProgram();
    input().click(OnMainWindow(kSwatch));
    Pause(400ms);
    const std::string settings = exitAndReadSettings();
    EXPECT_NE(settings.find("Edit1=\r\n"), std::string::npos) << settings;
}

TEST_F(PickerAboutHelpTest, LeftDragFollowsOverOtherWindowsAndItsReleaseThereEndsThePicking)
{
    TestWindow stranger(x(), "stranger", {QRect(900, 300, 200, 150)});
    startProgram();
    input().click(OnMainWindow(FieldPoint(3))); // slot 3: the dark-shadow column, black at start
    ASSERT_EQ(pixel(kDarkShadowColumn), 0xff000000);

    input().moveTo(OnMainWindow(kSwatch));
    input().press(Button::Left);
    input().moveTo(OnMainWindow(kButtonFace));
    ASSERT_TRUE(waitForPixel(kDarkShadowColumn, kStartFace));
    // Out of the program, over another program's white window.
    input().moveTo(QPoint(1000, 375));
    EXPECT_TRUE(waitForPixel(kDarkShadowColumn, kWhite)) << "white from the other program's window";
    input().release(Button::Left);
    EXPECT_TRUE(waitForPixel(kSwatch, kWhite));
    Pause(300ms); // the release is handled before the pointer moves on

    // Released over the stranger: the picking is over, the column stays white
    // however the pointer moves, once the program has handled the release and
    // its timer has had the time for ticks that must take nothing.
    input().moveTo(OnMainWindow(kGroupBoxSurface));
    ASSERT_TRUE(mainWindowTakesThePointer(input(), screen())) << windows().describe();
    Pause(kTicks);
    EXPECT_EQ(pixel(kDarkShadowColumn), kWhite);

    const std::string settings = exitAndReadSettings();
    EXPECT_NE(settings.find("Edit3=FFFFFF"), std::string::npos) << settings;
}

TEST_F(PickerAboutHelpTest, RightReleaseAwayKeepsPickingUntilAReleaseOverTheSwatch)
{
    startProgram();
    const std::vector<WindowId> before = viewableWindows();
    pick(Button::Right, {kButtonFace});
    ASSERT_TRUE(waitForPixel(kHighlightBand, kStartFace)) << "slot 1 took the face colour";

    // Released over the face, not over the swatch: still picking.
    input().moveTo(OnMainWindow(kWhiteFrame));
    EXPECT_TRUE(waitForPixel(kHighlightBand, kWhite)) << "the picking went on after the release";

    // A right click on the swatch ends it.
    input().moveTo(OnMainWindow(kSwatch));
    Pause(300ms);
    input().click(Button::Right);
    input().moveTo(OnMainWindow(kGroupBoxSurface));
    // The arrow over the bare surface and the cross over the swatch come only
    // once the program has handled all of that (a menu that came up would
    // hold the pointer); then its timer has the time for ticks that must take
    // nothing.
    ASSERT_TRUE(mainWindowTakesThePointer(input(), screen())) << windows().describe();
    Pause(kTicks);
    EXPECT_EQ(pixel(kHighlightBand), kWhite) << "no sample after the release over the swatch";
    EXPECT_EQ(viewableWindows(), before) << "a window (a context menu?) came up\n" << windows().describe();
}

TEST_F(PickerAboutHelpTest, AboutBoxFromTheHelpMenuBlocksTheOtherWindowsAndClosesOnThePicture)
{
    startProgram();
    chooseFromMenu(kHelpMenuButton, kLastItem); // 关于...
    const WindowId about = windows().waitForAt(kSplashRect);
    Pause(300ms);
    saveScreenshot("about-box");

    // The main window takes no input meanwhile: its help button does nothing
    // (checked once the box has closed: the program's windows change in the
    // order it handles the clicks, so a help window would be up by then).
    input().click(OnMainWindow(kHelpButton));

    // The address opens the website and leaves the box open.
    input().click(kSplashRect.topLeft() + kHotSpot);
    ASSERT_TRUE(waitUntil([&] { return !opened().empty(); }, 3s)) << "no address was opened";
    EXPECT_EQ(opened(), "http://www.tavrel.example/\n");
    EXPECT_TRUE(windows().isViewable(about));

    input().click(kSplashRect.topLeft() + kOnThePicture);
    windows().waitUntilNotViewable(about);
    EXPECT_FALSE(windows().findTitled(kHelpTitle, Visibility::Viewable)) << "help opened under the modal about box";
    // The main window has the keyboard again, without a click.
    const WindowId main = mainWindow();
    EXPECT_TRUE(waitUntil([&] { return windows().focused() == main; }, 3s))
        << "focus on " << windows().focused() << ", not the main window " << main;

    // The box was modal only while shown: help opens now.
    input().click(OnMainWindow(kHelpButton));
    const WindowId help = windows().waitForTitled(kHelpTitle, Visibility::Viewable);
    Pause(300ms);
    saveScreenshot("help-window");
    EXPECT_TRUE(windows().isViewable(help));

    // The same window every time.
    chooseFromMenu(kHelpMenuButton, kLastItem);
    EXPECT_EQ(windows().waitForAt(kSplashRect), about);
    // Clicked once it is painted, as a user would, and as the first time.
    screen().waitUntilSteady(kSplashRect);
    input().click(kSplashRect.topLeft() + kOnThePicture);
    windows().waitUntilNotViewable(about);
}

TEST_F(PickerAboutHelpTest, WebsiteFromTheToolBarAndTheHelpMenu)
{
    startProgram();
    input().click(OnMainWindow(kWebsiteButton));
    ASSERT_TRUE(waitUntil([&] { return opened() == "http://www.tavrel.example/\n"; }, 3s)) << opened();
    chooseFromMenu(kHelpMenuButton, kSecondItemAfterSeparator); // 我的网站
    EXPECT_TRUE(waitUntil([&] { return opened() == "http://www.tavrel.example/\nhttp://www.tavrel.example/\n"; }, 3s))
        << opened();
}

// A help file planted in the folder the program is started from (a shared
// one, say) is not shown while the program has its own.
TEST_F(PickerAboutHelpTest, HelpIsLookedForInTheProgramFolderFirst)
{
    const auto elsewhere = scratch() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "tavrel.hlp") << "<html><head><meta charset=\"utf-8\"><title>别处的帮助</title></head>"
                                               "<body>这里</body></html>";
    StartOptions options;
    options.workingDirectory = elsewhere;
    startProgram(options);
    chooseFromMenu(kHelpMenuButton, kFirstItem); // 帮助文件
    EXPECT_TRUE(windows().waitForTitled(kHelpTitle, Visibility::Viewable));
    EXPECT_FALSE(windows().findTitled("别处的帮助", Visibility::Viewable));
}

TEST_F(PickerAboutHelpTest, HelpFromTheCurrentFolderWhenTheProgramHasNone)
{
    copy().removeFile("tavrel.hlp");
    const auto elsewhere = scratch() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "tavrel.hlp") << "<html><head><meta charset=\"utf-8\"><title>别处的帮助</title></head>"
                                               "<body>这里</body></html>";
    StartOptions options;
    options.workingDirectory = elsewhere;
    startProgram(options);
    chooseFromMenu(kHelpMenuButton, kFirstItem); // 帮助文件
    EXPECT_TRUE(windows().waitForTitled("别处的帮助", Visibility::Viewable));
}

TEST_F(PickerAboutHelpTest, HelpFromTheProgramFolderWhenStartedElsewhere)
{
    const auto elsewhere = scratch() / "empty";
    std::filesystem::create_directories(elsewhere);
    StartOptions options;
    options.workingDirectory = elsewhere;
    startProgram(options);
    input().click(OnMainWindow(kHelpButton));
    EXPECT_TRUE(windows().waitForTitled(kHelpTitle, Visibility::Viewable));
}

TEST_F(PickerAboutHelpTest, NoHelpFileAnywhereIsReportedByTheViewer)
{
    copy().removeFile("tavrel.hlp");
    StartOptions options;
    options.workingDirectory = scratch();
    startProgram(options);
    input().click(OnMainWindow(kHelpButton));
    EXPECT_TRUE(windows().waitForTitled("帮助", Visibility::Viewable));
    EXPECT_FALSE(windows().findTitled(kHelpTitle, Visibility::Viewable));
}

} // namespace
