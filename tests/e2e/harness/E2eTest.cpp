/*
 * Gives one test its own X server, connects to it and builds the tools that work through that
 * connection. Programs started on that display are kept in a list, so a failing assertion can be
 * recorded while they still run. The link to GoogleTest is g_current: SetUp sets it last, a
 * listener registered once per process calls recordFailure through it, and TearDown clears it
 * before it destroys anything. The remaining helpers turn window positions into screen points and
 * wait for visible effects on the screen.
 */
#include "E2eTest.h"

#include <fstream>
#include <iostream>

namespace e2e {

namespace {

// Null outside the span from the end of SetUp to the start of TearDown, so a failure reported
// while the fixture is half built or half destroyed records nothing.
E2eTest *g_current = nullptr;

// Takes the evidence at the moment an assertion fails, while the programs
// are still on the screen; TearDown would be too late for locals.
class FailureRecorder : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        // True for EXPECT failures as well as ASSERT ones.
        if (result.failed() && g_current)
            g_current->recordFailure();
    }
};

// Listeners stay for the whole process, so a second one would record every failure twice.
// GoogleTest owns the appended object and deletes it.
void installFailureRecorder()
{
    static bool installed = false;
    if (!installed) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FailureRecorder);
        installed = true;
    }
}

std::string currentTestName()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "unknown";
    // Parameterized names contain slashes, which would act as folder separators in the evidence
    // file names: "Sizes/Grid.Draws/0" becomes "Sizes_Grid.Draws_0".
    for (char &c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

} // namespace

void E2eTest::SetUp()
{
    installFailureRecorder();
    // Asked here: inside the listener GoogleTest holds the lock this takes.
    m_testName = currentTestName();
    m_temp = std::make_unique<TempFolder>("tavrel-e2e-x");
    m_server = std::make_unique<XServer>(QSize(1280, 1024), m_temp->path() / "xvfb.log");
    m_connection = std::make_unique<XConnection>(m_server->display());
    m_windows = std::make_unique<Windows>(*m_connection);
    m_input = std::make_unique<Input>(*m_connection);
    m_screen = std::make_unique<Screen>(*m_connection);
    m_clipboard = std::make_unique<Clipboard>(*m_connection, m_temp->path() / "clipboard");
    g_current = this;
}

void E2eTest::TearDown()
{
    g_current = nullptr;
    // Programs go before m_copy, whose temporary folder holds their run folders; the tools go
    // before the connection they refer to, and the connection before its server.
    m_programs.clear();
    m_copy.reset();
    m_clipboard.reset();
    m_screen.reset();
    m_input.reset();
    m_windows.reset();
    m_connection.reset();
    m_server.reset();
    m_temp.reset();
}

ProgramCopy &E2eTest::copy()
{
    if (!m_copy)
        m_copy = std::make_unique<ProgramCopy>();
    return *m_copy;
}

Program &E2eTest::start(const StartOptions &options)
{
    return start(copy(), options);
}

Program &E2eTest::start(ProgramCopy &programCopy, const StartOptions &options)
{
    // Held by pointer, so references returned earlier stay valid when the vector grows; they end
    // with TearDown.
    m_programs.push_back(std::make_unique<Program>(programCopy, m_server->display(), options));
    return *m_programs.back();
}

Program &E2eTest::startToMainWindow(const StartOptions &options)
{
    Program &program = start(options);
    const WindowId main =
        windows().waitForTitled(tavrel::kMainWindowTitle, Visibility::Viewable, tavrel::kMainWindowTimeout);
    // A viewable window may still be painting. When the picture never settles, throwing here keeps
    // the test from acting on a half-drawn window.
    if (!screen().waitUntilSteady(windows().geometry(main)))
        throw Timeout("the main window keeps changing after it was shown");
    return program;
}

WindowId E2eTest::mainWindow()
{
    return windows().waitForTitled(tavrel::kMainWindowTitle, Visibility::Viewable, 1s);
}

void E2eTest::waitUntilInputHandled()
{
    const WindowId main = mainWindow();
    // Computed once, so the main window must stay where it is until the wait ends. The menu is
    // recognised only by its top-left corner matching this point exactly.
    const QPoint corner = windows().geometry(main).topLeft() + tavrel::kFileMenuCorner;
    auto menuOpen = [&] {
        for (const WindowInfo &info : windows().all())
            if (info.viewable && info.geometry.topLeft() == corner)
                return true;
        return false;
    };
    windows().focus(main);
    input().key("alt+f");
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(waitUntil(menuOpen, 10s)) << "the File menu did not open\n" << windows().describe();
    input().key("Escape");
    ASSERT_TRUE(waitUntil([&] { return !menuOpen(); }, 10s)) << "the File menu did not close";
}

void E2eTest::clickOpeningList(QPoint at)
{
    input().click(at);
    // The list covers the point clicked; a tooltip keeps clear of the pointer.
    auto listDropped = [&] {
        for (const WindowInfo &info : windows().all())
            if (info.viewable && info.title != tavrel::kMainWindowTitle && info.geometry.contains(at))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(listDropped, 10s)) << "no list dropped at " << at.x() << "," << at.y() << "\n"
                                             << windows().describe();
}

void E2eTest::pointAt(WindowId window, QPoint windowPoint)
{
    input().moveTo(windows().geometry(window).topLeft() + windowPoint);
    windows().focus(window);
}

void E2eTest::clickIn(WindowId window, QPoint windowPoint)
{
    // Window coordinates become root coordinates: point (10, 20) in a window at (100, 50) is
    // clicked at (110, 70).
    input().click(windows().geometry(window).topLeft() + windowPoint);
}

std::filesystem::path E2eTest::screenshotFolder()
{
#ifdef E2E_SCREENSHOT_DIR
    return E2E_SCREENSHOT_DIR;
#else
    return std::filesystem::temp_directory_path() / "tavrel-e2e-screenshots";
#endif
}

std::filesystem::path E2eTest::saveScreenshot(const std::string &name)
{
    const auto file = screenshotFolder() / (name + ".png");
    screen().saveScreenshot(file);
    return file;
}

void E2eTest::recordFailure()
{
    // A test that fails in a loop would otherwise bury the folder.
    if (++m_failures > 3 || !m_connection)
        return;
    // Numbers run from 1 to 3, giving names such as "Suite.Test-1"; the fourth failure has already
    // returned above.
    const std::string name = m_testName + "-" + std::to_string(m_failures);
    // An exception must not escape into GoogleTest's reporting of the original failure, so it
    // becomes a line on stderr.
    try {
        const auto picture = saveScreenshot(name);
        const auto text = screenshotFolder() / (name + ".txt");
        std::ofstream out(text);
        out << "windows:\n" << windows().describe();
        for (size_t i = 0; i < m_programs.size(); ++i) {
            Program &program = *m_programs[i];
            out << "\nprogram " << i + 1 << " (pid " << program.pid() << ", "
                << (program.running() ? "running" : "exit code " + std::to_string(program.exitCode().value_or(-1)))
                << ") output:\n"
                << program.output();
        }
        std::cerr << "e2e: screenshot " << picture.string() << "\ne2e: windows and output " << text.string() << "\n";
    } catch (const std::exception &error) {
        std::cerr << "e2e: could not record the failure: " << error.what() << "\n";
    }
}

} // namespace e2e
