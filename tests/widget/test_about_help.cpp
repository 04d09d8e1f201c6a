// The splash and about window, the help command and its viewer, the website
// command and exit, on the real windows.
#include "ModalAnswers.h"
#include "TempProgramFolder.h"

#include "app/Unit6.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"
#include "widgets/Image.h"
#include "widgets/PaintBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr QRect splashBounds{239, 162, 364, 140};
// In the about window's coordinates: x 4 to 116 and y 8 to 24.
constexpr QRect hotSpot{4, 8, 113, 17};
// Serves both as a window point for childAt() and as a point local to Image1 for the clicks; the
// two mean the same spot while the picture starts at the window's origin.
const QPoint onThePicture{250, 110}; // well away from the address

// Runs the commands of a real main window against an about box owned by the fixture. Addresses
// sent to the shell are collected in opened instead of being opened.
class AboutAndHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The box a command shows is reached through this global, so it has to point at the
        // fixture's own box before any command runs; ShowAbout() checks that this is the window
        // that appears.
        Form6 = &about;
        SetShellOpenFunction([this](const QString &address) { opened << address; });
        previousFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        // The handler captures the fixture and Form6 points at one of its members, so both are
        // taken back here, while those objects still exist.
        SetShellOpenFunction({});
        QDir::setCurrent(previousFolder);
        // The help viewer does not belong to the fixture and can outlive a test. It is null until
        // help has first been shown; hiding it lets the next test take a visible viewer as proof
        // that its own command showed it.
        if (QWidget *help = HelpWindow())
            help->hide();
        Form6 = nullptr;
    }

    // Shows the about box through the command and runs `whileShown` inside
    // its modal loop; returns once the box has closed.
    void ShowAbout(const std::function<void()> &whileShown, const std::function<void()> &command = {})
    {
        bool ran = false;
        ModalAnswers answers;
        // The lambda captures the locals ran and whileShown by reference, so it has to run before
        // this function returns; the wait at the end covers a box that opens late.
        answers.Then([&](QWidget *modal) {
            EXPECT_EQ(modal, &about);
            ran = true;
            whileShown();
        });
        // Without a command the handler is called directly; the menu tests pass one that triggers
        // the action instead.
        if (command)
            command();
        else
            window.N10Click();
        // Visibility alone is not enough: the box is also hidden before it opens, so without ran
        // the wait could end before the answer had run. Each whileShown therefore has to close the
        // box itself.
        QTRY_VERIFY_WITH_TIMEOUT(ran && !about.isVisible(), 3000);
    }

    TForm1 window;
    TForm6 about;
    QStringList opened;
    QString previousFolder;
};

TEST_F(AboutAndHelp, SplashIsABorderlessPictureOnTopAtItsPlace)
{
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(about.windowTitle().isEmpty());
    EXPECT_EQ(about.geometry(), splashBounds);
    ASSERT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_EQ(about.Image1->pixmap().size(), splashBounds.size());
    EXPECT_EQ(about.PaintBox1->geometry(), hotSpot);
    EXPECT_EQ(about.PaintBox1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.PaintBox1->toolTip(), QStringLiteral("我的网站"));
    // The hot spot lies above the picture and takes the clicks there.
    EXPECT_EQ(about.childAt(hotSpot.center()), about.PaintBox1);
    EXPECT_EQ(about.childAt(onThePicture), about.Image1);
}

TEST_F(AboutAndHelp, HotSpotIsInvisibleOverThePicture)
{
    // Both images are brought to one format, because QImage compares pixels as equal only between
    // matching formats. Only the hot spot's rectangle is compared, so anything PaintBox1 painted
    // over the picture would show as a difference.
    const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(QStringLiteral(TAVREL_RESOURCES "/splash.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown.copy(hotSpot), picture.copy(hotSpot));
}

TEST_F(AboutAndHelp, AboutIsModalAndAClickOnThePictureClosesIt)
{
    // The modal state can only be observed from inside the box's event loop, so these checks run
    // there and the closing click comes last.
    ShowAbout([&] {
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(about.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), &about);
        QTest::mouseClick(about.Image1, Qt::LeftButton, {}, onThePicture);
    });
    EXPECT_FALSE(about.isVisible());
    // Shows that the closing click did not also count as a click on the website address.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AboutAndHelp, OnlyALeftClickOnThePictureCloses)
{
    ShowAbout([&] {
        QTest::mouseClick(about.Image1, Qt::RightButton, {}, onThePicture);
        // Gives a close that was only queued the time to happen; otherwise the box would still
        // look open and the check would pass for the wrong reason.
        QTest::qWait(20);
        EXPECT_TRUE(about.isVisible());
        // Pressed on the picture, released off it: no click.
        QTest::mousePress(about.Image1, Qt::LeftButton, {}, onThePicture);
        // The point (400, 200) lies outside the 364 by 140 picture, so press and release do not
        // end on the same widget area.
        QTest::mouseRelease(about.Image1, Qt::LeftButton, {}, QPoint(400, 200));
        QTest::qWait(20);
        EXPECT_TRUE(about.isVisible());
        // The plain left click closes the box, which ShowAbout() waits for.
        QTest::mouseClick(about.Image1, Qt::LeftButton, {}, onThePicture);
    });
}

TEST_F(AboutAndHelp, HotSpotOpensTheWebsiteAndLeavesTheBoxOpen)
{
    ShowAbout([&] {
        // Local to PaintBox1, which is 113 by 17, so (50, 8) falls near its middle.
        QTest::mouseClick(about.PaintBox1, Qt::LeftButton, {}, QPoint(50, 8));
        QTest::qWait(20);
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(opened, QStringList{WebsiteAddress()});
        // The address left the box open, so it still has to be closed here.
        QTest::mouseClick(about.Image1, Qt::LeftButton, {}, onThePicture);
    });
}

TEST_F(AboutAndHelp, AboutFromTheHelpMenuIsTheSameWindowEveryTime)
{
    WId first = 0;
    ShowAbout(
        [&] {
            // An unchanged window id on the second showing means the native window was kept, not
            // destroyed and created again.
            first = about.winId();
            QTest::mouseClick(about.Image1, Qt::LeftButton, {}, onThePicture);
        },
        [&] { window.N10->trigger(); });
    ShowAbout(
        [&] {
            EXPECT_EQ(about.winId(), first);
            QTest::mouseClick(about.Image1, Qt::LeftButton, {}, onThePicture);
        },
        [&] { window.N10->trigger(); });
}

TEST_F(AboutAndHelp, WebsiteFromTheToolBarAndTheHelpMenu)
{
    window.ToolButton12->click();
    window.N9->trigger();
    // The wait allows for addresses that arrive after click() and trigger() have returned.
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 2, 1000);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(opened, (QStringList{WebsiteAddress(), WebsiteAddress()}));
    EXPECT_TRUE(WebsiteAddress().startsWith(QStringLiteral("http")));
}

// Writes a small UTF-8 page whose title element is what the viewer should show as its window
// title. Both placeholders are filled by one arg() call, so a %2 inside the title would not be
// replaced. Write() is static, so no TempProgramFolder is created and the program path stays as it
// is.
void WriteHelp(const QString &path, const QString &title, const QString &body)
{
    TempProgramFolder::Write(path, QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                                  "<body><p>%2</p></body></html>")
                                       .arg(title, body)
                                       .toUtf8());
}

TEST_F(AboutAndHelp, HelpIsFoundInTheCurrentFolderAndShownUnderItsTitle)
{
    QTemporaryDir folder;
    WriteHelp(folder.filePath(QStringLiteral("tavrel.hlp")), QStringLiteral("测试帮助"), QStringLiteral("第一版"));
    // The current folder is process-wide; TearDown() puts the earlier one back.
    QDir::setCurrent(folder.path());

    window.ToolButton11->click();
    QWidget *help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("测试帮助"));
    EXPECT_TRUE(HelpBrowser()->toPlainText().contains(QStringLiteral("第一版")));

    // The same window again, with the file read anew.
    WriteHelp(folder.filePath(QStringLiteral("tavrel.hlp")), QStringLiteral("测试帮助"), QStringLiteral("第二版"));
    // Hidden first, so that being visible afterwards can only come from the second command. The
    // changed body then proves that the file was read again and not shown from memory.
    help->hide();
    window.N8->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(help->isVisible(), 1000);
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_TRUE(HelpBrowser()->toPlainText().contains(QStringLiteral("第二版")));
}

TEST_F(AboutAndHelp, HelpBesideTheProgramWinsOverOneInTheCurrentFolder)
{
    // A planted copy in a shared folder the program was started from.
    QTemporaryDir shared;
    WriteHelp(shared.filePath(QStringLiteral("tavrel.hlp")), QStringLiteral("别人的帮助"), QStringLiteral("planted"));
    QDir::setCurrent(shared.path());
    // This is the real folder of the test executable, not a temporary one, so the file written
    // here has to be removed again.
    const QString own = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrel.hlp"));
    // Comes before the write and the scope guard: a help file already there is neither overwritten
    // nor deleted by the test.
    ASSERT_FALSE(QFile::exists(own)) << "a tavrel.hlp beside the test program spoils this test";
    WriteHelp(own, QStringLiteral("程序的帮助"), QStringLiteral("own"));
    // Removes the file on every way out of the test, including a failed ASSERT, which returns
    // early. Left behind, it would make the other help tests find it.
    const auto removeOwn = qScopeGuard([&] { QFile::remove(own); });

    EXPECT_EQ(FindHelpFile(QStringLiteral("tavrel.hlp")), QDir::cleanPath(own));
    window.N8Click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), QStringLiteral("程序的帮助"));
    EXPECT_FALSE(HelpBrowser()->toPlainText().contains(QStringLiteral("planted")));
}

TEST_F(AboutAndHelp, AHelpFileTooLargeForTheViewerIsRefusedWithItsSize)
{
    // Sparse: 300 MB on the disk's books, nothing read.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavrel.hlp"));
    WriteHelp(path, QStringLiteral("大"), QStringLiteral("x"));
    // 300 shifted left by 20 is 314572800 bytes, which the message has to give back as 300.0 MB.
    // The small page written before it only creates the file to be enlarged.
    ASSERT_TRUE(QFile::resize(path, qint64(300) << 20));
    QDir::setCurrent(folder.path());
    // Declared outside the block because the answer holds its address and the checks read it after
    // the answers are gone.
    SeenBox seen;
    {
        ModalAnswers answers;
        answers.Then(PressInBox(QStringLiteral("确定"), &seen));
        window.N8Click();
    }
    EXPECT_TRUE(seen.text.contains(QStringLiteral("有 300.0 MB，帮助窗口只能显示 16 MB 以内的文件")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(path)) << seen.text.toStdString();
    // The viewer is null if no earlier test opened it, and hidden by TearDown() if one did; a
    // refused file must leave it in either state.
    EXPECT_TRUE(HelpWindow() == nullptr || !HelpWindow()->isVisible());
}

TEST_F(AboutAndHelp, MissingHelpIsReportedByTheViewerItself)
{
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    // An empty result means neither place holds the file, so the command below really takes the
    // path for missing help.
    ASSERT_TRUE(FindHelpFile(QStringLiteral("tavrel.hlp")).isEmpty())
        << "a tavrel.hlp beside the test program spoils this test";
    SeenBox seen;
    {
        ModalAnswers answers;
        answers.Then(PressInBox(QStringLiteral("确定"), &seen));
        window.N8Click();
    }
    EXPECT_TRUE(seen.text.contains(QStringLiteral("tavrel.hlp"))) << seen.text.toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("帮助"));
}

TEST_F(AboutAndHelp, ExitClosesTheMainWindowAndSavesTheLastColours)
{
    // Redirects the settings path before the window closes, so that the colours are saved in a
    // temporary folder. It has to stay alive until the settings have been read back.
    TempProgramFolder folder;
    window.show();
    window.Edit1->SetText(QStringLiteral("123456"));
    // Set up before the command, since a signal sent earlier would not be counted.
    QSignalSpy closed(&window, &TForm::Closed);
    window.N16->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 1000);
    EXPECT_FALSE(window.isVisible());
    const QByteArray settings = TempProgramFolder::Read(folder.SettingsPath());
    EXPECT_TRUE(settings.contains("Edit1=123456")) << settings.toStdString();
}

// The shipped help document: it names every command and file of the program,
// and every link inside it leads somewhere.
class ShippedHelp : public ::testing::Test {
protected:
    // Parses the shipped page into a document without any window. If the file cannot be opened,
    // the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        QFile file(QStringLiteral(TAVREL_TEST_DATA "/../../app/help/tavrel.hlp"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        document.setHtml(QString::fromUtf8(file.readAll()));
        // The plain text has entities decoded and HTML comments dropped, so the insert markers
        // looked for below are found only if the page writes them escaped.
        text = document.toPlainText();
    }
    QTextDocument document;
    QString text;
};

TEST_F(ShippedHelp, HasATitleAndNamesEveryCommandAndFile)
{
    EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Tavrel 1.5 帮助"));
    const char16_t *const mentioned[] = {
        // tool bar and menus
        u"新建",
        u"打开",
        u"保存",
        u"导出CSS",
        u"另存为方案",
        u"将代码插入到文件",
        u"预览",
        u"查看代码",
        u"帮助",
        u"我的网站",
        u"文件(F)",
        u"查看(V)",
        u"帮助(H)",
        u"插入文件",
        u"退出",
        u"预览效果",
        u"帮助文件",
        u"关于...",
        // the colours and the editor
        u"亮边颜色",
        u"三角箭头颜色",
        u"强阴影颜色",
        u"凸出部分颜色",
        u"空白部分颜色",
        u"暗边颜色",
        u"背景颜色",
        u"基本颜色",
        u"滚动条示意图",
        u"屏幕取色",
        u"没有方案",
        u"删除当前方案",
        u"拷贝",
        u"关闭",
        u"插入",
        u"确定",
        // files and markers
        u"type.lis",
        u".tvf",
        u".css",
        u"tavrel.INI",
        u"[Form]",
        u"[path]",
        u"tavrel.hlp",
        u"1.GIF",
        u"ad.GIF",
        u"<!--start insert tavrel-->",
        u"<!--end insert tavrel-->",
        u"SCROLLBAR-BASE-COLOR",
    };
    // Each term is checked on its own, so one run names every missing term.
    for (const char16_t *term : mentioned)
        EXPECT_TRUE(text.contains(QString::fromUtf16(term))) << QString::fromUtf16(term).toStdString();
}

TEST_F(ShippedHelp, EveryEntryOfTheContentsIsALinkAsAWhole)
{
    // Looks for the block whose whole text is the contents heading; the list is expected to begin
    // in the very next block.
    QTextBlock block = document.begin();
    while (block.isValid() && block.text() != QStringLiteral("目录"))
        block = block.next();
    ASSERT_TRUE(block.isValid()) << "the contents heading";
    block = block.next();
    const QTextList *contents = block.textList();
    ASSERT_TRUE(contents);
    int entries = 0;
    // Goes on as long as blocks belong to the same list object, so a paragraph or another list
    // ends the contents.
    for (; block.isValid() && block.textList() == contents; block = block.next(), ++entries) {
        // A fragment is a run of text with one format. An entry that is only partly linked has a
        // fragment without an address, which fails unless it is just white space.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_TRUE(!it.fragment().charFormat().anchorHref().isEmpty() || it.fragment().text().trimmed().isEmpty())
                << "not part of the link in \"" << block.text().toStdString() << "\": \""
                << it.fragment().text().toStdString() << "\"";
    }
    // Guards against a list that ends early, where the loop would have checked next to nothing.
    EXPECT_GE(entries, 15);
}

TEST_F(ShippedHelp, EveryLinkInsideTheDocumentHasItsAnchor)
{
    QStringList anchors;
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Anchors and links are gathered over the whole document before they are compared,
            // because a link may stand ahead of its target.
            anchors << format.anchorNames();
            // Only links within the page are collected, without their #: "#files" is kept as
            // "files", the form anchor names have.
            if (format.anchorHref().startsWith(QLatin1Char('#')))
                links << format.anchorHref().mid(1);
        }
    }
    // With no links found, the loop below would pass without checking anything.
    ASSERT_GT(links.size(), 10);
    for (const QString &link : links)
        EXPECT_TRUE(anchors.contains(link)) << link.toStdString();
}

} // namespace
