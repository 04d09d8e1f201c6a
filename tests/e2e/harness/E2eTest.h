#pragma once

#include "Clipboard.h"
#include "FileDialog.h"
#include "Input.h"
#include "PatternWindow.h"
#include "Printing.h"
#include "Program.h"
#include "ProgramCopy.h"
#include "Screen.h"
#include "Tavrel.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "Wait.h"
#include "Windows.h"
#include "XConnection.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace e2e {

// The base fixture of the end-to-end tests. Each test gets its own Xvfb (so
// executables run in parallel and no test sees another's windows), a
// connection to it and the tools that work on it. Programs started through
// start() live until TearDown, so that when an assertion fails the screen
// still shows them: the fixture then writes a screenshot and a text file
// (windows, program output) to screenshotFolder() and names them on stderr.
class E2eTest : public ::testing::Test {
public:
    // Saves the evidence of a failure; called by the failure listener.
    void recordFailure();

protected:
    void SetUp() override;
    void TearDown() override;

    XServer &server() { return *m_server; }
    XConnection &x() { return *m_connection; }
    Windows &windows() { return *m_windows; }
    Input &input() { return *m_input; }
    Screen &screen() { return *m_screen; }
    Clipboard &clipboard() { return *m_clipboard; }
    const std::filesystem::path &scratch() const { return m_temp->path(); }

    // This test's copy of the program, made on first use.
    ProgramCopy &copy();
    // Starts a copy (by default copy()) on this test's server.
    Program &start(const StartOptions &options = {});
    Program &start(ProgramCopy &programCopy, const StartOptions &options = {});
    // Starts copy() and waits until its main window is viewable and painted.
    Program &startToMainWindow(const StartOptions &options = {});
    // The viewable main window of a running copy.
    WindowId mainWindow();
    // Moves the pointer to a point of `window` and gives it the focus: without
    // a window manager the keyboard goes where the pointer is, and the focus
    // is set as well, as a click would.
    void pointAt(WindowId window, QPoint windowPoint);
    void clickIn(WindowId window, QPoint windowPoint);
    // The program takes its input in order: once the main window's File menu
    // has opened and closed for keys pressed now, everything sent before has
    // had its effect. For a check that something did not happen.
    void waitUntilInputHandled();
    // Clicks a combo box at `at` (on the screen) and waits for its list to drop
    // over it.
    void clickOpeningList(QPoint at);

    static std::filesystem::path screenshotFolder();
    // Saves a screenshot under screenshotFolder() and returns its path.
    std::filesystem::path saveScreenshot(const std::string &name);

private:
    std::unique_ptr<TempFolder> m_temp;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<XConnection> m_connection;
    std::unique_ptr<Windows> m_windows;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<ProgramCopy> m_copy;
    std::vector<std::unique_ptr<Program>> m_programs;
    std::string m_testName;
    int m_failures = 0;
};

} // namespace e2e
