// The harness's own tests, against the probe program: they show that typed
// text, key combinations, clicks, drags, pixels, cursors, the clipboard and
// window lookups mean what the end-to-end tests take them to mean.
#include "E2eTest.h"

#include <filesystem>

using namespace e2e;

namespace {

// Both rectangles repeat what the probe passes to setGeometry. The helpers below find its windows
// by these values alone, so the two places must change together.
constexpr QRect kFieldRect{100, 100, 300, 40};
constexpr QRect kMouseRect{500, 100, 300, 200};

class HarnessTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        // The probe stands in as `tavrel`, so the copy and start paths are the real ones.
        const auto source = scratch() / "probe-folder";
        std::filesystem::create_directories(source);
        // Called without options, copy_file fails when the target already exists, so the scratch
        // folder must not hold an earlier probe.
        std::filesystem::copy_file(E2E_PROBE, source / "tavrel");
        m_probeCopy = std::make_unique<ProgramCopy>(source);
    }
    void TearDown() override
    {
        // The base tear-down runs first, so the copied folder is still owned while the base class
        // finishes.
        E2eTest::TearDown();
        m_probeCopy.reset();
    }

    Program &startProbe()
    {
        Program &probe = start(*m_probeCopy);
        // Waiting for both windows lets fieldText and mouseEvents dereference the result of
        // findAt, which is empty when no window matches.
        windows().waitForAt(kFieldRect);
        windows().waitForAt(kMouseRect);
        return probe;
    }
    // Both title prefixes, "probe field:" and "probe mouse:", are 12 characters long, so "probe
    // field:Az" gives "Az".
    std::string fieldText() { return windows().title(*windows().findAt(kFieldRect)).substr(12); }
    std::string mouseEvents() { return windows().title(*windows().findAt(kMouseRect)).substr(12); }
    // Titles change a moment after the event, when the probe has handled it.
    void expectFieldText(const std::string &text)
    {
        // The result of the wait is ignored on purpose: after a timeout the comparison below fails
        // and prints both texts.
        waitUntil([&] { return fieldText() == text; }, 2s);
        EXPECT_EQ(fieldText(), text);
    }
    void focusField() { input().click(kFieldRect.center()); }

    std::unique_ptr<ProgramCopy> m_probeCopy;
};

TEST_F(HarnessTest, ProgramRunsInItsCopyWithItsOwnHomeAndIsKilledAtTheEnd)
{
    Program &probe = startProbe();
    // The probe closes this file before it creates its windows, so its contents are complete by
    // the time startProbe returns.
    ASSERT_TRUE(waitUntil([&] { return m_probeCopy->exists("probe.env"); }, 2s));
    const std::string env = m_probeCopy->readFile("probe.env");
    // The newline in the search text pins the end of the value, so a longer path that merely
    // begins with this one does not match.
    EXPECT_NE(env.find("HOME=" + probe.home().string() + "\n"), std::string::npos) << env;
    EXPECT_NE(env.find("XDG_CONFIG_HOME=" + (probe.home() / ".config").string() + "\n"), std::string::npos) << env;
    EXPECT_NE(env.find("QT_QPA_PLATFORM=xcb\n"), std::string::npos) << env;
    EXPECT_NE(env.find("PWD=" + m_probeCopy->folder().string() + "\n"), std::string::npos) << env;
    EXPECT_EQ(windows().pid(*windows().findAt(kFieldRect)), probe.pid());

    probe.kill();
    EXPECT_FALSE(probe.running());
    EXPECT_FALSE(windows().findAt(kFieldRect));
}

TEST_F(HarnessTest, TypedTextArrivesCharacterForCharacterIncludingShiftedOnes)
{
    Program &probe = startProbe();
    focusField();
    const std::string text = "Az09 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    input().typeText(text);
    expectFieldText(text);
    input().key("alt+f");
    expectFieldText(text + "[alt+f]");

    // BackSpace takes off the closing bracket, then Home and shift+End select the rest, so typing
    // replaces it all. The field reads exactly "quit", and the probe exits with 7, only if each of
    // these keys worked.
    input().key("BackSpace");
    input().key("Home");
    input().key("shift+End");
    input().typeText("quit");
    EXPECT_EQ(probe.waitForExit(3s), 7);
}

TEST_F(HarnessTest, ClipboardIsReadAndSetAcrossProcesses)
{
    startProbe();
    focusField();
    clipboard().setText("pasted 剪贴板");
    input().key("ctrl+v");
    expectFieldText("pasted 剪贴板");

    input().typeText(" more");
    // The copy makes the probe the clipboard's owner. The added " more" tells its text from the
    // one this test set earlier.
    input().key("ctrl+a");
    input().key("ctrl+c");
    EXPECT_TRUE(waitUntil([&] { return clipboard().text() == "pasted 剪贴板 more"; }, 2s));
    EXPECT_EQ(clipboard().text(), "pasted 剪贴板 more");
}

TEST_F(HarnessTest, ClicksAndDragsReportButtonAndRootPosition)
{
    startProbe();
    input().click({510, 120});
    input().click({520, 130}, Button::Right);
    // Moves are not logged, so a drag shows as one press and one release. It starts far from the
    // first left click, which keeps Qt from reporting a double click as "d1".
    input().drag({600, 150}, {700, 250});
    const std::string expected = " p1@510,120 r1@510,120 p3@520,130 r3@520,130 p1@600,150 r1@700,250";
    waitUntil([&] { return mouseEvents() == expected; }, 2s);
    EXPECT_EQ(mouseEvents(), expected);
    EXPECT_EQ(input().pointer(), QPoint(700, 250));
}

TEST_F(HarnessTest, PixelsAndScreenshotsShowWhatIsPainted)
{
    startProbe();
    // A window can be mapped before its first paint, hence the wait. The colours meet at x = 500 +
    // 300 / 2 = 650, so 510 lies in the left half.
    ASSERT_TRUE(waitUntil([&] { return screen().pixel({510, 110}) == qRgb(0x33, 0x66, 0xCC); }, 2s));
    EXPECT_EQ(screen().color({799, 299}), QColor(0xCC, 0x66, 0x33));

    const QImage area = screen().grab(kMouseRect);
    EXPECT_EQ(area.size(), kMouseRect.size());
    EXPECT_EQ(area.pixel(0, 0), qRgb(0x33, 0x66, 0xCC));
    EXPECT_EQ(area.pixel(299, 0), qRgb(0xCC, 0x66, 0x33));

    const auto file = scratch() / "shot.png";
    screen().saveScreenshot(file, kMouseRect);
    // QImage's comparison includes the pixel format, and a loaded PNG may come in another one, so
    // it is converted first.
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32), area);
}

TEST_F(HarnessTest, CursorImageTellsASizingCursorFromTheArrow)
{
    startProbe();
    input().moveTo({520, 200});
    // The condition never holds, so this is a plain pause: there is no known arrow image to wait
    // for yet.
    waitUntil([] { return false; }, 200ms); // the probe sets the cursor on its move event
    const CursorImage arrow = screen().cursor();
    input().moveTo({780, 200});
    ASSERT_TRUE(waitUntil([&] { return !(screen().cursor() == arrow); }, 2s));
    const CursorImage sizing = screen().cursor();
    input().moveTo({530, 200});
    EXPECT_TRUE(waitUntil([&] { return screen().cursor() == arrow; }, 2s));
    // An empty image would also differ from the arrow, so this rules out a failed capture as the
    // reason for the difference.
    EXPECT_FALSE(sizing.image.isNull());
}

struct TitleCase {
    const char *name;
    const char *windowTitle;
    TitleProperties properties;
    bool mapped;
    const char *lookedFor;
    bool found;
    // GoogleTest calls this to print the parameter; without it a failure would show the struct's
    // raw bytes.
    friend void PrintTo(const TitleCase &c, std::ostream *out) { *out << c.name; }
};

class TitleLookupTest : public E2eTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleLookupTest, MatchesExactTitlesOfAnyWindow)
{
    const TitleCase &c = GetParam();
    TestWindow window(x(), c.windowTitle, {QRect(50, 60, 70, 80), c.mapped, c.properties});
    EXPECT_EQ(windows().findTitled(c.lookedFor).has_value(), c.found);
    // An unmapped window is found by title but is not viewable: the "Unmapped" case expects true
    // above and false here.
    EXPECT_EQ(windows().findTitled(c.lookedFor, Visibility::Viewable).has_value(), c.found && c.mapped);
    if (c.found)
        EXPECT_EQ(windows().findTitled(c.lookedFor), window.id());
    if (c.mapped)
        EXPECT_EQ(windows().findAt(QRect(50, 60, 70, 80)), window.id());
}

// The last three cases each differ from the wanted title in one way and must not match. The lambda
// turns each name into a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleLookupTest,
    ::testing::Values(TitleCase{"Both", "Tavrel", TitleProperties::Both, true, "Tavrel", true},
                      TitleCase{"WmNameOnly", "Tavrel", TitleProperties::WmNameOnly, true, "Tavrel", true},
                      TitleCase{"NetWmNameOnly", "Tavrel", TitleProperties::NetWmNameOnly, true, "Tavrel", true},
                      TitleCase{"Unmapped", "Tavrel", TitleProperties::Both, false, "Tavrel", true},
                      TitleCase{"Utf8", " 警告", TitleProperties::Both, true, " 警告", true},
                      TitleCase{"Utf8WmNameOnly", " 警告", TitleProperties::WmNameOnly, true, " 警告", true},
                      TitleCase{"NoSubstring", "              Tavrel 1.5", TitleProperties::Both, true, "Tavrel",
                                false},
                      TitleCase{"NoCaseFolding", "tavrel", TitleProperties::Both, true, "Tavrel", false},
                      TitleCase{"NoTrimming", "Tavrel ", TitleProperties::Both, true, "Tavrel", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
