// The preview from outside: colours typed into the real program's fields,
// the preview button, and the scroll bar of the page as the screen shows it,
// pixel by pixel; a second preview, the base colour, a path that cannot be
// written and the page's link to the website.
#include "E2eTest.h"
#include "ProgramTurn.h"

#include <array>
#include <cstring>
#include <fstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QPoint kPreviewButton = ToolButtonCentre(6, 2);
// The base-colour check box and field on Panel1 (156, 272).
constexpr QPoint kBaseCheckBox{156 + 8 + 6, 272 + 6 + 8};
constexpr QPoint kBaseField{156 + 100 + 40, 272 + 4 + 10};

constexpr const char *kPreviewTitle = "预览效果";
constexpr QRect kPreviewRect{237, 243, 435, 272};
// The frame's close control, 17 x 19, 22 pixels from the right edge.
constexpr QPoint kPreviewClose{435 - 22 + 8, 5 + 9};
constexpr QPoint kMainClose{409 - 22 + 8, 5 + 9};
// The browser fills the client area inside the frame: 412 x 211 at (10, 49).
constexpr QRect kBrowser{kPreviewRect.left() + 10, kPreviewRect.top() + 49, 412, 211};
// The page's vertical scroll bar: 16 wide at the right, an arrow button at each end.
constexpr QPoint kUpButton{kBrowser.right() - 15, kBrowser.top()};
constexpr QPoint kDownButton{kBrowser.right() - 15, kBrowser.bottom() - 15};
// A point of the track just above the down button, below the thumb of a page at its top.
constexpr QPoint kTrack{kDownButton.x() + 8, kDownButton.y() - 6};

struct BarColours {
    QRgb light3d, highlight, shadow, darkShadow, face, arrow, track;
};

std::string Hex(QRgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", c & 0xFFFFFF);
    return text;
}

class PreviewTest : public E2eTest {
protected:
    void startProgram(const StartOptions &options = {})
    {
        m_program = &startToMainWindow(options);
        m_main = mainWindow();
        pointAt(m_main, kBareSurface);
    }

    // Replaces the field's text as a user would: select it all, type anew.
    void typeInto(QPoint field, const std::string &text)
    {
        clickIn(m_main, field);
        input().key("End");
        input().key("shift+Home");
        input().typeText(text);
    }
    // Highlight, arrow, dark shadow, face, 3D light, shadow, track.
    void typeColours(const std::array<const char *, 7> &colours)
    {
        for (int slot = 1; slot <= 7; ++slot)
            typeInto(FieldPoint(slot), colours[slot - 1]);
    }

    WindowId preview()
    {
        clickIn(m_main, kPreviewButton);
        const WindowId window = windows().waitForTitled(kPreviewTitle, Visibility::Viewable, 10s);
        EXPECT_EQ(windows().geometry(window), kPreviewRect);
        return window;
    }
    void closePreview(WindowId window)
    {
        clickIn(window, kPreviewClose);
        windows().waitUntilNotViewable(window);
    }

    BarColours bar()
    {
        const QImage shot = screen().grab(kBrowser);
        auto at = [&](QPoint p) { return shot.pixel(p - kBrowser.topLeft()) & 0xFFFFFF; };
        return {at(kUpButton),
                at(kUpButton + QPoint(1, 1)),
                at(kUpButton + QPoint(14, 14)),
                at(kUpButton + QPoint(15, 15)),
                at(kUpButton + QPoint(3, 3)),
                at(kUpButton + QPoint(7, 7)),
                at(kTrack)};
    }
    static std::string describe(const BarColours &c)
    {
        return "3D light " + Hex(c.light3d) + ", highlight " + Hex(c.highlight) + ", shadow " + Hex(c.shadow)
               + ", dark shadow " + Hex(c.darkShadow) + ", face " + Hex(c.face) + ", arrow " + Hex(c.arrow) + ", track "
               + Hex(c.track);
    }
    // Waits for the page to paint its bar in `expected` (its track too, unless
    // the track is checkered).
    void expectBar(BarColours expected, const std::string &shotName, bool solidTrack = true)
    {
        BarColours seen{};
        const bool painted = waitUntil(
            [&] {
                seen = bar();
                if (!solidTrack)
                    expected.track = seen.track;
                return std::memcmp(&seen, &expected, sizeof seen) == 0;
            },
            20s);
        saveScreenshot(shotName);
        EXPECT_TRUE(painted) << "expected " << describe(expected) << "\n    seen " << describe(seen);
    }
    QRgb pixel(QPoint p) { return screen().pixel(p) & 0xFFFFFF; }

    Program *m_program = nullptr;
    WindowId m_main = 0;
};

TEST_F(PreviewTest, TheBarShowsEachColourInItsPlaceAndASecondPreviewShowsTheSecondSet)
{
    startProgram();
    typeColours({"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
    WindowId window = preview();
    expectBar({0x00FFFF, 0xFFFF00, 0x008000, 0x000080, 0x3366CC, 0xFF0000, 0xFF00FF}, "preview-first");
    EXPECT_EQ(pixel(kDownButton + QPoint(7, 7)), 0xFF0000u) << "down arrow";
    EXPECT_EQ(pixel(kDownButton + QPoint(15, 15)), 0x000080u) << "down button's dark shadow";

    // Held down, the button goes flat in the shadow colour, face inside.
    input().moveTo(kUpButton + QPoint(8, 3));
    input().press();
    EXPECT_TRUE(
        waitUntil([&] { return pixel(kUpButton) == 0x008000 && pixel(kUpButton + QPoint(1, 1)) == 0x3366CC; }, 3s))
        << "pressed: " << Hex(pixel(kUpButton)) << " " << Hex(pixel(kUpButton + QPoint(1, 1)));
    input().release();
    EXPECT_TRUE(waitUntil([&] { return pixel(kUpButton) == 0x00FFFF; }, 3s));
    closePreview(window);

    typeColours({"FFFFFF", "00FF00", "404040", "993300", "C0C0C0", "808080", "000000"});
    window = preview();
    expectBar({0xC0C0C0, 0xFFFFFF, 0x808080, 0x404040, 0x993300, 0x00FF00, 0x000000}, "preview-second");
    const std::string page = copy().readFile("preview/preview.htm");
    EXPECT_NE(page.find("SCROLLBAR-FACE-COLOR:#993300;\r\n"), std::string::npos);
    EXPECT_EQ(page.find("3366CC"), std::string::npos) << "the former page is gone";
    closePreview(window);

    // The engine's processes end with the program.
    clickIn(m_main, kMainClose);
    EXPECT_EQ(m_program->waitForExit(10s), 0) << m_program->output();
}

TEST_F(PreviewTest, BaseColourAloneGivesTheDerivedSetOnACheckeredTrack)
{
    startProgram();
    clickIn(m_main, kBaseCheckBox);
    typeInto(kBaseField, "808080");
    const WindowId window = preview();
    // Face the base, 3D light and highlight lighter (C0C0C0), shadow darker
    // (555555), dark shadow darker still (404040), a white arrow on a base
    // of value 128; the track alternates highlight and face.
    expectBar({0xC0C0C0, 0xC0C0C0, 0x555555, 0x404040, 0x808080, 0xFFFFFF, 0}, "preview-base", false);
    const QRgb here = pixel(kTrack), right = pixel(kTrack + QPoint(1, 0)), below = pixel(kTrack + QPoint(0, 1)),
               diagonal = pixel(kTrack + QPoint(1, 1));
    EXPECT_TRUE((here == 0xC0C0C0 && right == 0x808080) || (here == 0x808080 && right == 0xC0C0C0))
        << Hex(here) << " " << Hex(right);
    EXPECT_EQ(below, right);
    EXPECT_EQ(diagonal, here);
    closePreview(window);
}

TEST_F(PreviewTest, APathThatCannotBeWrittenGivesTheErrorAndNoWindow)
{
    const std::filesystem::path page = scratch() / "no such folder" / "preview.htm";
    copy().writeFile("tavrel.INI", "[path]\r\npath=" + page.string() + "\r\n");
    startProgram();
    typeInto(FieldPoint(4), "3366CC");
    clickIn(m_main, kPreviewButton);
    const auto box = windows().waitForTitled(kApplicationTitle, Visibility::Viewable, 5s);
    EXPECT_EQ(windows().pid(box), m_program->pid());
    EXPECT_FALSE(windows().findTitled(kPreviewTitle, Visibility::Viewable));
    EXPECT_FALSE(std::filesystem::exists(page));
    input().moveTo(windows().geometry(box).center());
    windows().focus(box);
    input().key("Return");
    windows().waitUntilNotViewable(box);
    ASSERT_TRUE(mainWindowTakesThePointer(input(), screen())) << windows().describe();
    EXPECT_FALSE(windows().findTitled(kPreviewTitle, Visibility::Viewable)) << "the window showed after the error";

    // The program carries on: with the page writable again, the preview shows.
    std::filesystem::create_directories(page.parent_path());
    const WindowId window = preview();
    EXPECT_TRUE(waitUntil([&] { return pixel(kUpButton + QPoint(3, 3)) == 0x3366CC; }, 20s));
    closePreview(window);
}

TEST_F(PreviewTest, TheWebsiteLinkOpensInTheUsersBrowserNotInThePreview)
{
    // A stand-in for the desktop's opener on PATH notes what it is asked to open.
    const auto bin = scratch() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = scratch() / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    StartOptions options;
    const char *path = std::getenv("PATH");
    options.environment["PATH"] = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    options.environment["BROWSER"] = std::nullopt;
    startProgram(options);
    typeInto(FieldPoint(4), "3366CC");
    const WindowId window = preview();
    ASSERT_TRUE(waitUntil([&] { return pixel(kUpButton + QPoint(3, 3)) == 0x3366CC; }, 20s));

    // Into the page, then to its one link with the keyboard, and open it.
    input().click(kBrowser.topLeft() + QPoint(200, 8));
    input().key("Tab");
    input().key("Return");
    auto read = [&] {
        std::ifstream in(opened);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The website address the build gives the page's link.
    EXPECT_TRUE(waitUntil([&] { return read() == "http://www.tavrel.example/\n"; }, 5s)) << read();
    // The page answers a key sent after the link's: End scrolls it, and the
    // thumb on the screen goes down. The program shows the page's frames, so
    // then it has had its turn with the link, and so has the page.
    const QRect barColumn(kUpButton.x() + 8, kUpButton.y() + 16, 1, kDownButton.y() - kUpButton.y() - 16);
    const QImage top = screen().grab(barColumn);
    input().key("End");
    EXPECT_TRUE(waitUntil([&] { return screen().grab(barColumn) != top; }, 10s)) << "the page did not scroll";
    EXPECT_EQ(pixel(kUpButton + QPoint(3, 3)), 0x3366CCu) << "the preview left its page";
    EXPECT_EQ(windows().titled(kPreviewTitle, Visibility::Viewable).size(), 1u) << "a second window opened";
    closePreview(window);
}

} // namespace
