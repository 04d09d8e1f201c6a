// The preview window and its browser control on the real engine (drawn in
// software on the offscreen platform), and the preview command's steps.
#include "ModalAnswers.h"
#include "TempProgramFolder.h"
#include "tests/PartTexts.h"

#include "base/Errors.h"
#include "base/Gbk.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "output/Unit2.h"
#include "platform/Platform.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Test programs live in <build>/tests, the program folder is <build>.
const QString EngineLibrary = QStringLiteral("/../engine/libtavrel_browser.so");

// The condition is tried before the clock, so one that already holds returns at once, and one that
// comes true during the last wait still counts. qWait runs the event loop between tries; without
// it neither page nor window would get on. False means the time ran out.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool EngineMapped()
{
    // Linux lists the files mapped into the process here, so a loaded engine library shows up by
    // name. If the list cannot be read the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Fields in slot order 1..8: highlight, arrow, dark shadow, face, 3D light,
// shadow, track, base.
using P = ColourPart;

// The bytes of a page as the tests write and expect them: the preview lines joined and encoded in
// GBK.
QByteArray PreviewPage(const SlotTexts &fields)
{
    return ToGbk(JoinLines(PreviewLines(fields)));
}

// Where the parts of the page's vertical scroll bar lie in a control of
// 412 x 211: 16 pixels wide at the right, the up button at the top.
struct BarColours {
    // ReadBar fills these by position, and FirstBar and SecondBar rely on the same order, which is
    // not the slot order of the fields. Moving a member means changing all three.
    QRgb light3d, highlight, shadow, darkShadow, face, arrow, track;
};

BarColours ReadBar(TBrowserControl *control)
{
    // In a control 412 wide the bar begins at x = 396. The up button's raised edge is read from
    // outside in: (396, 0) and (397, 1) at the top left, (411, 15) and (410, 14) at the bottom
    // right. Then come the face at (399, 3), the arrow at (403, 7) and the track at (404, 191), 20
    // rows above the lower edge.
    const QImage shot = control->grab().toImage();
    const int x = control->width() - 16;
    return {shot.pixel(x, 0),
            shot.pixel(x + 1, 1),
            shot.pixel(x + 14, 14),
            shot.pixel(x + 15, 15),
            shot.pixel(x + 3, 3),
            shot.pixel(x + 7, 7),
            shot.pixel(x + 8, control->height() - 20)};
}

bool BarShows(TBrowserControl *control, const BarColours &expected)
{
    const BarColours seen = ReadBar(control);
    return seen.light3d == expected.light3d && seen.highlight == expected.highlight && seen.shadow == expected.shadow
           && seen.darkShadow == expected.darkShadow && seen.face == expected.face && seen.arrow == expected.arrow
           && seen.track == expected.track;
}

std::string Describe(const BarColours &c)
{
    // The mask drops the alpha byte of each QRgb, so a failure prints plain six-digit colours that
    // can be held against the fields.
    return QStringLiteral("light %1 highlight %2 shadow %3 dark %4 face %5 arrow %6 track %7")
        .arg(c.light3d & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.highlight & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.shadow & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.darkShadow & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.face & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.arrow & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.track & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .toStdString();
}

// Highlight, arrow, dark shadow, face, 3D light, shadow, track.
const SlotTexts FirstColours = Parts({{P::Highlight, "FFFF00"},
                                      {P::Arrow, "FF0000"},
                                      {P::DarkShadow, "000080"},
                                      {P::Face, "3366CC"},
                                      {P::Light3d, "00FFFF"},
                                      {P::Shadow, "008000"},
                                      {P::Track, "FF00FF"}});
// The same colours as above in the order of BarColours, with full alpha as grabbed pixels have it.
// All seven differ, so two parts mixed up cannot pass.
const BarColours FirstBar{0xFF00FFFF, 0xFFFFFF00, 0xFF008000, 0xFF000080, 0xFF3366CC, 0xFFFF0000, 0xFFFF00FF};
const SlotTexts SecondColours = Parts({{P::Highlight, "FFFFFF"},
                                       {P::Arrow, "00FF00"},
                                       {P::DarkShadow, "404040"},
                                       {P::Face, "993300"},
                                       {P::Light3d, "C0C0C0"},
                                       {P::Shadow, "808080"},
                                       {P::Track, "000000"}});
// Each part differs from its counterpart in FirstBar, so the old page cannot be taken for the new
// one.
const BarColours SecondBar{0xFFC0C0C0, 0xFFFFFFFF, 0xFF808080, 0xFF404040, 0xFF993300, 0xFF00FF00, 0xFF000000};

// First in this file: a library that was once loaded stays loaded.
TEST(BrowserControl, AnEngineLibraryThatCannotLoadIsReportedAndShownInTheControl)
{
    TBrowserControl::SetEngineLibraryPath(QStringLiteral("/nonexistent/libtavrel_browser.so"));
    TBrowserControl control;
    control.resize(412, 211);
    control.Navigate(QStringLiteral("/nonexistent/page.htm"));
    SeenBox seen;
    {
        ModalAnswers answers;
        answers.Then(PressInBox(QStringLiteral("确定"), &seen));
        control.show();
        // The failure is reported after show() has returned, so the test runs the event loop until
        // the box has been both seen and closed.
        ASSERT_TRUE(WaitUntil([&] { return answers.Seen() == 1 && !QApplication::activeModalWidget(); }, 5000));
    }
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("无法启动网页浏览组件："))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("/nonexistent/libtavrel_browser.so"))) << seen.text.toStdString();
    EXPECT_FALSE(control.EngineStarted());
    const QImage shot = control.grab().toImage();
    // Any pixel darker than middle grey counts as writing; the scan stops at the first one found.
    bool text = false;
    for (int y = 0; y < shot.height() && !text; ++y)
        for (int x = 0; x < shot.width() && !text; ++x)
            text = qGray(shot.pixel(x, y)) < 128;
    EXPECT_TRUE(text) << "the reason is written in the control";
}

// The preview window with a settings file that names its page. The constructor sets the library
// path back from the missing one used in the test above. Tests write the page, then call
// FormCreate, which takes the path from the settings, and show the window, which loads the file.
class PreviewWindow : public ::testing::Test {
protected:
    PreviewWindow()
    {
        TBrowserControl::SetEngineLibraryPath(QCoreApplication::applicationDirPath() + EngineLibrary);
        page = folder.Path(QStringLiteral("page.htm"));
        TempProgramFolder::Write(folder.SettingsPath(), "[path]\r\npath=" + page.toUtf8() + "\r\n");
    }

    TempProgramFolder folder;
    QString page;
    TForm2 window;
};

TEST_F(PreviewWindow, TheEngineStartsAtTheFirstShowingAndEachShowingLoadsTheFileAnew)
{
    TempProgramFolder::Write(page, PreviewPage(FirstColours));
    window.FormCreate();
    TBrowserControl *browser = window.WebBrowser1;
    EXPECT_EQ(browser->LocationPath(), page);
    EXPECT_FALSE(browser->EngineStarted());
    // A loaded library stays mapped for the life of the process, so this check holds as long as no
    // earlier test has shown a control with the real engine.
    if (EngineMapped())
        ADD_FAILURE() << "the engine was mapped before any control was shown";

    window.show();
    // The engine draws in its own time after the showing, so the bar is polled until its colours
    // are right.
    ASSERT_TRUE(WaitUntil([&] { return BarShows(browser, FirstBar); })) << Describe(ReadBar(browser));
    EXPECT_TRUE(browser->EngineStarted());
    EXPECT_TRUE(EngineMapped());

    // The file changes while the window is hidden; the next showing shows it.
    window.hide();
    // The file is all that changes: no further FormCreate or navigation, so the showing itself has
    // to load it again.
    TempProgramFolder::Write(page, PreviewPage(SecondColours));
    window.show();
    EXPECT_TRUE(WaitUntil([&] { return BarShows(browser, SecondBar); })) << Describe(ReadBar(browser));
}

TEST_F(PreviewWindow, BrowserFillsTheClientAreaBelowTheTitleBandAndIsATabStop)
{
    EXPECT_EQ(window.size(), QSize(435, 272));
    EXPECT_EQ(window.WebBrowser1->geometry(), QRect(10, 49, 412, 211));
    EXPECT_TRUE(window.WebBrowser1->focusPolicy() & Qt::TabFocus);
    window.show();
    window.resize(500, 300);
    // The margins stay: 10 left and 49 above, with 435 - 422 = 13 right and 272 - 260 = 12 below.
    // So 500 - 23 gives 477 and 300 - 61 gives 239.
    EXPECT_EQ(window.WebBrowser1->geometry(), QRect(10, 49, 477, 239));
}

TEST_F(PreviewWindow, ALinkForANewWindowGoesToTheUsersBrowserAndThePreviewStays)
{
    QStringList opened;
    // Collects the addresses instead of starting a browser. The function refers to the local list,
    // so it is taken out again at the end of the test.
    SetShellOpenFunction([&](const QString &address) { opened << address; });
    TempProgramFolder::Write(page, "<html><body style='margin:0'>"
                                   "<a href='http://www.tavrel.example/new' target='_blank' "
                                   "style='display:block;height:180px;background:#00FF00'>link</a></body></html>");
    window.FormCreate();
    window.show();
    TBrowserControl *browser = window.WebBrowser1;
    // The link is a green block 180 pixels high, so green at this point means that the page is
    // drawn and a click there will hit the link.
    ASSERT_TRUE(WaitUntil([&] { return browser->grab().toImage().pixel(50, 50) == 0xFF00FF00; }));

    // The engine takes input at the widget it draws into.
    QWidget *target = browser->focusProxy() ? browser->focusProxy()->focusProxy() : nullptr;
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://www.tavrel.example/new")});
    // The check is for something that does not happen, so the preview gets a moment in which a
    // wrong navigation could show.
    QTest::qWait(300);
    EXPECT_EQ(browser->grab().toImage().pixel(50, 50), 0xFF00FF00u) << "the preview left its page";
    SetShellOpenFunction({});
}

// --- The command -----------------------------------------------------------------

class PreviewCommand : public ::testing::Test {
protected:
    PreviewCommand()
    {
        TBrowserControl::SetEngineLibraryPath(QCoreApplication::applicationDirPath() + EngineLibrary);
        // The default page, preview/preview.htm, is written into this folder.
        QDir(folder.Path(QString())).mkpath(QStringLiteral("preview"));
        // The command finds the preview window through these globals; the destructor clears them
        // before the windows go.
        Form1 = &main;
        Form2 = &preview;
        // The face and the arrow of `expected`; the unfinished FF goes into the page as it was
        // typed.
        main.Edit4->SetText(QStringLiteral("3366CC"));
        main.Edit2->SetText(QStringLiteral("FF"));
    }
    ~PreviewCommand() override
    {
        Form1 = nullptr;
        Form2 = nullptr;
    }

    // The page and the buffer as they stand when the preview window shows.
    void ExpectPageAtShowing(const QString &path)
    {
        // Has to be queued before ToolButton3Click, which waits for the window to close. Looking
        // at file and buffer while the window is up proves the order: page written, buffer
        // emptied, window shown. The path is copied because the answer runs after this function
        // has returned.
        answers.Then([this, path](QWidget *modal) {
            EXPECT_EQ(modal, &preview);
            EXPECT_EQ(TempProgramFolder::Read(path), expected);
            EXPECT_TRUE(main.RichEdit1.isEmpty()) << "the buffer is emptied before the window shows";
            preview.Close();
        });
    }

    TempProgramFolder folder;
    TForm1 main;
    TForm2 preview;
    ModalAnswers answers;
    const QByteArray expected = PreviewPage(Parts({{P::Arrow, "FF"}, {P::Face, "3366CC"}}));
};

TEST_F(PreviewCommand, WritesTheWholePageAtThePathThenShowsTheWindow)
{
    const QString path = folder.Path(QStringLiteral("mine.htm"));
    // An old file of other content: anything left of it would break the exact comparison with the
    // page.
    TempProgramFolder::Write(path, QByteArray(20000, 'x'));
    main.SetPreviewPath(path);
    ExpectPageAtShowing(path);
    main.ToolButton3Click();
    EXPECT_EQ(answers.Seen(), 1);
    EXPECT_TRUE(expected.endsWith("</body></html>\r\n"));
    EXPECT_TRUE(expected.contains(ToGbk(QStringLiteral("注意：只有IE5.5以上版本浏览器才能看到效果！"))));
}

TEST_F(PreviewCommand, WithoutAPathTheDefaultPageInTheProgramFolderIsUsed)
{
    main.SetPreviewPath(QString());
    ExpectPageAtShowing(folder.Path(QStringLiteral("preview/preview.htm")));
    main.ToolButton3Click();
    EXPECT_EQ(answers.Seen(), 1);
}

// A relative path in the settings file belongs to the program folder, as
// the default page does, whatever the current directory.
TEST_F(PreviewCommand, ARelativePathIsTheProgramFolders)
{
    // Kept to be restored before the temporary directory is removed, so later tests do not run in
    // a directory that is gone.
    const QString current = QDir::currentPath();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    QDir().mkpath(folder.Path(QStringLiteral("pages")));
    main.SetPreviewPath(QStringLiteral("pages/mine.htm"));
    ExpectPageAtShowing(folder.Path(QStringLiteral("pages/mine.htm")));
    main.ToolButton3Click();
    QDir::setCurrent(current);
    EXPECT_EQ(answers.Seen(), 1);
    // Had the path been resolved against the current directory, the page would have been looked
    // for here.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("pages/mine.htm"))));
}

TEST_F(PreviewCommand, APathThatCannotBeWrittenIsReportedAndNoWindowShows)
{
    // The folder is missing and the command does not create it, so opening the file fails.
    const QString path = folder.Path(QStringLiteral("no such folder/page.htm"));
    main.SetPreviewPath(path);
    try {
        main.ToolButton3Click();
        // Reached when nothing was thrown; without it the test would pass on a missing error.
        ADD_FAILURE() << "no error";
    } catch (const EPlatformError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Cannot create file ") + path);
    }
    // The buffer is emptied on the failing way too, so no part of the page is left in it.
    EXPECT_TRUE(main.RichEdit1.isEmpty());
    EXPECT_FALSE(preview.isVisible());
    // No box came up during the command: the error reaches the caller as an exception and nothing
    // else.
    EXPECT_EQ(answers.Seen(), 0);
    EXPECT_FALSE(TempProgramFolder::Exists(path));
}

} // namespace
