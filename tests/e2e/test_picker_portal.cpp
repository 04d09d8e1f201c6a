// The screen picker in a Wayland session: the real program, told by its
// environment that it runs in one, asks a stand-in for the desktop's portal
// on a private session bus for the colour.
#include "ChildProcess.h"
#include "E2eTest.h"
#include "PrivateBus.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QRect kFileMenuButton{81, 25, 52, 16};
// Pixels are compared with their alpha byte, so expected colours begin with ff.
constexpr QRgb kWhite = 0xffFFFFFF;
constexpr const char *kNoPickingCaption = "屏幕取色";

void Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// A file that cannot be opened reads as empty text, so callers may poll before it exists.
std::string ReadAll(const std::filesystem::path &file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountOf(const std::string &text, const std::string &part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PickerPortalTest : public E2eTest {
protected:
    // A bus of this test's own. Its configuration names no service folders,
    // so nothing the machine has installed is started on it.
    void SetUp() override
    {
        E2eTest::SetUp();
        PrivateBus bus = StartPrivateBus(scratch());
        m_bus = std::move(bus.daemon);
        m_address = bus.address;
    }
    // The portal goes before the bus whose address it was given.
    void TearDown() override
    {
        E2eTest::TearDown();
        m_portal.reset();
        m_bus.reset();
    }

    // The stand-in portal, answering as the stand-in's ANSWER argument says.
    void startPortal(const std::string &answer, int delayMs = 0)
    {
        m_portalOutput = scratch() / ("portal-" + answer + ".out");
        m_portal = std::make_unique<ChildProcess>(ProcessRequest{{E2E_STAND_IN_PORTAL, answer, std::to_string(delayMs)},
                                                              {{"DBUS_SESSION_BUS_ADDRESS", m_address}},
                                                              {},
                                                              {},
                                                              m_portalOutput});
        // Until the portal has reported itself ready, a program started now could find no portal
        // on the bus and fail for the wrong reason.
        ASSERT_TRUE(waitUntil([&] { return ReadAll(m_portalOutput).find("ready\n") != std::string::npos; }, 10s))
            << ReadAll(m_portalOutput);
    }
    // The path stays empty when a test starts no portal; the record is then empty text.
    std::string portalCalls() { return m_portalOutput.empty() ? std::string() : ReadAll(m_portalOutput); }

    void startProgram()
    {
        StartOptions options;
        options.environment["DBUS_SESSION_BUS_ADDRESS"] = m_address;
        options.environment["XDG_SESSION_TYPE"] = "wayland";
        m_program = &startToMainWindow(options);
        input().moveTo(OnMainWindow({138, 200}));
        windows().focus(mainWindow());
    }

    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 5s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }
    void typeInto(int slot, const std::string &text)
    {
        input().click(OnMainWindow(FieldPoint(slot)));
        input().typeText(text);
    }
    // Turns the timeout into an empty result, so a test can also assert that no box comes. Such a
    // check takes the whole timeout when it succeeds.
    std::optional<WindowId> noPickingBox(std::chrono::milliseconds timeout)
    {
        try {
            return windows().waitForTitled(kNoPickingCaption, Visibility::Viewable, timeout);
        } catch (const Timeout &) {
            return std::nullopt;
        }
    }
    // Ends the program, so it must be a test's last step with it. A missing settings file gives
    // empty text, which then fails the caller's search.
    std::string exitAndReadSettings()
    {
        input().click(OnMainWindow(kFileMenuButton.center()));
        // The menu needs time to open before it can take the keys.
        Pause(500ms);
        input().key("Up"); // the last item, 退出
        input().key("Return");
        EXPECT_TRUE(m_program->waitForExit(5s).has_value()) << "the program did not end on 退出";
        return copy().exists("tavrel.INI") ? copy().readFile("tavrel.INI") : std::string();
    }

    std::string m_address;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_portal;
    std::filesystem::path m_portalOutput;
    // Not owned; null until startProgram has run.
    Program *m_program = nullptr;
};

TEST_F(PickerPortalTest, ColourFromThePortalGoesIntoTheFieldAndTheSwatch)
{
    startPortal("colour:0.2,0.4,0.8");
    startProgram();
    input().click(OnMainWindow(FieldPoint(3))); // the target: slot 3
    input().click(OnMainWindow(kSwatch));
    // Each channel is scaled to 255: 0.2 gives 51 (33), 0.4 gives 102 (66), 0.8 gives 204 (CC).
    EXPECT_TRUE(waitForPixel(FieldBackground(3), 0xff3366CC)) << portalCalls();
    EXPECT_TRUE(waitForPixel(kSwatch, 0xff3366CC));
    EXPECT_NE(portalCalls().find("PickColor parent=x11:"), std::string::npos) << portalCalls();
    EXPECT_EQ(CountOf(portalCalls(), "PickColor"), 1);
    EXPECT_FALSE(noPickingBox(300ms));
    const std::string settings = exitAndReadSettings();
    EXPECT_NE(settings.find("Edit3=3366CC"), std::string::npos) << settings;
}

TEST_F(PickerPortalTest, CancelChangesNothing)
{
    startPortal("cancel");
    startProgram();
    typeInto(1, "123456");
    ASSERT_TRUE(waitForPixel(FieldBackground(1), 0xff123456));
    input().click(OnMainWindow(kSwatch));
    // Once the request is on record, the wait for a box below covers the time after the portal was
    // asked.
    ASSERT_TRUE(waitUntil([&] { return CountOf(portalCalls(), "PickColor") == 1; }, 5s));
    EXPECT_FALSE(noPickingBox(1s)) << "a cancel is no failure";
    EXPECT_EQ(pixel(FieldBackground(1)), 0xff123456);
    EXPECT_EQ(pixel(kSwatch), kWhite);
}

TEST_F(PickerPortalTest, WindowStaysResponsiveWhileThePortalPicksAndASecondPressAsksNothing)
{
    // The blue of 0.5 is 127.5 of 255, expected as 128, so the answer shows as FF0080.
    startPortal("colour:1,0,0.5", 6000); // the user takes six seconds
    startProgram();
    input().click(OnMainWindow(kSwatch));
    ASSERT_TRUE(waitUntil([&] { return CountOf(portalCalls(), "PickColor") == 1; }, 5s));
    input().click(OnMainWindow(kSwatch));
    // Typing clicks slot 2 first, which makes it the target while the request is still open.
    typeInto(2, "A1B2C3");
    // The limit of four seconds is shorter than the portal's six, so a pass means the window
    // painted before the answer.
    EXPECT_TRUE(waitForPixel(FieldBackground(2), 0xffA1B2C3, 4s)) << "the window did not react while the portal worked";
    EXPECT_EQ(pixel(FieldBackground(1)), kWhite) << "the answer came too early for this test";
    // The answer goes into the slot chosen by then.
    EXPECT_TRUE(waitForPixel(FieldBackground(2), 0xffFF0080, 20s));
    EXPECT_TRUE(waitForPixel(kSwatch, 0xffFF0080));
    // Leaves a late second request time to reach the record before the count.
    Pause(300ms);
    EXPECT_EQ(CountOf(portalCalls(), "PickColor"), 1) << portalCalls();
}

// Each way that the desktop offers no colour: an error reply, a failed
// request, an answer without a colour, or no portal on the bus at all.
class PortalFailure : public PickerPortalTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PortalFailure, BringsOneMessageBoxAndChangesNothing)
{
    const std::string answer = GetParam();
    // With "absent" the bus runs but nobody on it answers for the portal.
    if (answer != "absent")
        startPortal(answer);
    startProgram();
    typeInto(1, "123456");
    ASSERT_TRUE(waitForPixel(FieldBackground(1), 0xff123456));
    input().click(OnMainWindow(kSwatch));
    const std::optional<WindowId> box = noPickingBox(5s);
    ASSERT_TRUE(box) << "no message box\n" << windows().describe();
    // A box still being painted would spoil the screenshot and might miss the key.
    screen().waitUntilSteady(windows().geometry(*box));
    saveScreenshot("portal-failure-" + answer);
    windows().focus(*box);
    input().key("Return");
    windows().waitUntilNoneTitled(kNoPickingCaption, Visibility::Viewable);
    // The first box is known to be gone, so one found here is new.
    EXPECT_FALSE(noPickingBox(500ms)) << "a second box";
    EXPECT_EQ(pixel(FieldBackground(1)), 0xff123456);
    EXPECT_EQ(pixel(kSwatch), kWhite);
    // The next press asks again.
    windows().focus(mainWindow());
    input().click(OnMainWindow(kSwatch));
    // The box is the proof that serves all four cases, since "absent" leaves no record of calls.
    EXPECT_TRUE(noPickingBox(5s));
}

// Each value is both the portal's argument and the test's name suffix, so it must be unique and
// made of characters GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Answers, PortalFailure, ::testing::Values("error", "failure", "nocolour", "absent"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
