// Start-up seen from outside, on copies of the real program: the
// single-instance rule, the splash and the first showing of the main window.
#include "E2eTest.h"

#include <iostream>

using namespace e2e;
using namespace e2e::tavrel;
using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

class StartupTest : public E2eTest {
protected:
    // The already-running box of `program`, once it is on the screen.
    WindowId warningOf(Program &program)
    {
        const WindowId box = windows().waitForTitled(kAlreadyRunningCaption, Visibility::Viewable, kFirstWindowTimeout);
        EXPECT_EQ(windows().pid(box), program.pid()) << "the box belongs to another process";
        return box;
    }

    // Without a window manager the keyboard follows the pointer; the focus
    // is set as well, as a click would.
    void pressReturnIn(WindowId box)
    {
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().key("Return");
    }

    // The box's only button, OK, sits in its bottom right corner.
    void clickOkIn(WindowId box) { input().click(windows().geometry(box).bottomRight() - QPoint(50, 22)); }

    // A refused copy stops before it makes any window of its own.
    void expectNothingCreatedBy(Program &program)
    {
        for (const WindowInfo &window : windows().all()) {
            if (windows().pid(window.id) == program.pid())
                EXPECT_EQ(window.title, kAlreadyRunningCaption) << "the refused copy made a window";
        }
        EXPECT_FALSE(windows().findAt(kSplashRect));
    }
};

TEST_F(StartupTest, SecondStartWhileOneRunsIsRefusedAndTheFirstCarriesOn)
{
    Program &first = startToMainWindow();
    const WindowId main = mainWindow();
    const auto filesBefore = copy().contents();

    Program &second = start();
    const WindowId box = warningOf(second);
    expectNothingCreatedBy(second);
    EXPECT_EQ(windows().titled(kMainWindowTitle).size(), 1u);
    EXPECT_TRUE(second.running()) << "the box must wait for OK";

    pressReturnIn(box);
    EXPECT_EQ(second.waitForExit(3s), 0);
    EXPECT_FALSE(windows().findTitled(kAlreadyRunningCaption));
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(windows().isViewable(main));
    EXPECT_EQ(windows().geometry(main), kMainWindowRect);
    EXPECT_EQ(copy().contents(), filesBefore) << "the refused copy changed the program folder";
}

// A window of another process, made before the program starts.
struct Stranger {
    const char *name;
    const char *title;
    TitleProperties properties;
    bool mapped;
    bool blocks;
    friend void PrintTo(const Stranger &stranger, std::ostream *out) { *out << stranger.name; }
};

class StrangerWindowTest : public StartupTest, public ::testing::WithParamInterface<Stranger> {};

TEST_P(StrangerWindowTest, BlocksStartUpOnlyWhenTitledExactlyTavrel)
{
    const Stranger &stranger = GetParam();
    TestWindow window(x(), stranger.title, {QRect(900, 800, 200, 100), stranger.mapped, stranger.properties});
    Program &program = start();
    if (stranger.blocks) {
        const WindowId box = warningOf(program);
        expectNothingCreatedBy(program);
        pressReturnIn(box);
        EXPECT_EQ(program.waitForExit(3s), 0);
    } else {
        // The test comes before the splash: once it shows, no box can follow.
        windows().waitForAt(kSplashRect, kFirstWindowTimeout);
        EXPECT_FALSE(windows().findTitled(kAlreadyRunningCaption));
        EXPECT_TRUE(program.running());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, StrangerWindowTest,
    ::testing::Values(Stranger{"ExactTitle", "Tavrel", TitleProperties::Both, true, true},
                      Stranger{"ExactTitleInWmNameOnly", "Tavrel", TitleProperties::WmNameOnly, true, true},
                      Stranger{"ExactTitleInNetWmNameOnly", "Tavrel", TitleProperties::NetWmNameOnly, true, true},
                      Stranger{"ExactTitleUnmapped", "Tavrel", TitleProperties::Both, false, true},
                      Stranger{"MainWindowCaption", "              Tavrel 1.5", TitleProperties::Both, true, false},
                      Stranger{"LowerCase", "tavrel", TitleProperties::Both, true, false},
                      Stranger{"TrailingBlank", "Tavrel ", TitleProperties::Both, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupTest, SplashStaysThreeSecondsThenTheMainWindowShows)
{
    const QImage rootBefore = screen().grab(kSplashRect);
    Program &program = start();
    const WindowId splash = windows().waitForAt(kSplashRect, kFirstWindowTimeout);
    const auto splashSeen = steady_clock::now();

    // The title is there from the start, on a window nobody sees.
    const auto applicationWindows = windows().titled(kApplicationTitle);
    ASSERT_EQ(applicationWindows.size(), 1u) << windows().describe();
    EXPECT_FALSE(windows().isViewable(applicationWindows.front()));
    EXPECT_EQ(windows().pid(applicationWindows.front()), program.pid());

    // Painted before the wait, in which the program handles nothing (a
    // splash left unpainted then stays so to its end): within two of its
    // three seconds the root's pattern must be gone from most of the splash.
    int changed = 0;
    const bool painted = waitUntil(
        [&] {
            const QImage splashImage = screen().grab(kSplashRect);
            changed = 0;
            for (int y = 0; y < splashImage.height(); ++y) {
                for (int x = 0; x < splashImage.width(); ++x)
                    changed += splashImage.pixel(x, y) != rootBefore.pixel(x, y);
            }
            return changed > kSplashRect.width() * kSplashRect.height() / 2;
        },
        duration_cast<milliseconds>(splashSeen + 2s - steady_clock::now()));
    EXPECT_TRUE(painted) << "the splash is not painted: " << changed << " pixels changed";
    EXPECT_FALSE(windows().findTitled(kMainWindowTitle, Visibility::Viewable));

    const WindowId main = windows().waitForTitled(kMainWindowTitle, Visibility::Viewable, kMainWindowTimeout);
    const auto mainSeen = steady_clock::now();
    EXPECT_FALSE(windows().isViewable(splash)) << "the splash is still up beside the main window";
    EXPECT_EQ(windows().geometry(main), kMainWindowRect);

    const auto onScreen = duration_cast<milliseconds>(mainSeen - splashSeen);
    // Three seconds of splash; the upper bound leaves room for a loaded
    // machine to build and map the main window after the wait.
    EXPECT_GE(onScreen, 2900ms);
    EXPECT_LE(onScreen, 5000ms);
    std::cout << "splash seen " << duration_cast<milliseconds>(splashSeen - program.started()).count()
              << " ms after start, main window " << onScreen.count() << " ms after the splash\n";
}

TEST_F(StartupTest, CopyStillOnItsSplashAlreadyRefusesASecondStart)
{
    Program &first = start();
    windows().waitForAt(kSplashRect, kFirstWindowTimeout);
    Program &second = start();
    const WindowId box = warningOf(second);
    ASSERT_FALSE(windows().findTitled(kMainWindowTitle, Visibility::Viewable))
        << "the first copy was already past its splash, so this proves nothing";

    clickOkIn(box);
    EXPECT_EQ(second.waitForExit(3s), 0);
    windows().waitForTitled(kMainWindowTitle, Visibility::Viewable, kMainWindowTimeout);
    EXPECT_TRUE(first.running());
}

} // namespace
