// The modern form in the windows: the View menu's two items, the item's
// state in the settings file, and the code window's notes.
#include "ModalAnswers.h"
#include "TempProgramFolder.h"

#include "base/ProfileText.h"
#include "editor/Unit1.h"
#include "output/Contrast.h"
#include "output/Unit3.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"
#include "widgets/Panel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Runs the main window and the code window together over a temporary program folder. The tests set
// colours and the N18 item on the main window, then look at what comes out: the settings file, the
// code window's text and notes, or the page written for a browser.
class ModernOutput : public ::testing::Test {
protected:
    // The members are built before this body runs, so Form3 gets the address of a finished window.
    ModernOutput() { Form3 = &code; }
    // Cleared before the members are destroyed, so the global never points at a dead window.
    ~ModernOutput() override { Form3 = nullptr; }

    // Fills the fields from slot 1 upwards; a shorter list leaves the rest as they were, so four
    // colours touch slots 1 to 4 only.
    void SetColours(std::initializer_list<const char *> colours)
    {
        int slot = 1;
        for (const char *colour : colours)
            window.Field(slot++)->SetText(QString::fromLatin1(colour));
    }
    // The view-code command; `whileShown` looks at the window and closes it.
    void ViewCode(const std::function<void()> &whileShown)
    {
        ModalAnswers answers;
        // The step must be in place before ToolButton5Click, because the checks run while that
        // call has the window up. Button2Click then closes it so that the call can return.
        answers.Then([&](QWidget *) {
            whileShown();
            code.Button2Click();
        });
        window.ToolButton5Click();
    }

    // Declared first, so the folder is there before the windows are built and goes only after they
    // are destroyed.
    TempProgramFolder folder;
    TForm1 window;
    TForm3 code;
};

TEST_F(ModernOutput, ViewMenuEndsWithASeparatorTheCheckableItemTheBrowserPreviewAndTheStyle)
{
    const QList<QAction *> items = window.PopupMenu2->actions();
    // Asserted, not just expected, because the indexing below needs all six entries.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], window.N4);
    EXPECT_EQ(items[1], window.N5);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], window.N18);
    EXPECT_EQ(window.N18->text(), QStringLiteral("兼容现代浏览器(&M)"));
    EXPECT_TRUE(window.N18->isCheckable());
    EXPECT_FALSE(window.N18->isChecked()) << "unchecked on first start";
    EXPECT_EQ(items[4], window.N19);
    EXPECT_EQ(window.N19->text(), QStringLiteral("在浏览器中预览(&B)"));
    EXPECT_EQ(items[5], window.N20);

    // Triggering a checkable action flips it, so the first call gives the modern form and the
    // second goes back to the classic one.
    window.N18->trigger();
    EXPECT_EQ(window.OutputForm(), StylesheetForm::Modern);
    window.N18->trigger();
    EXPECT_EQ(window.OutputForm(), StylesheetForm::Classic);
}

TEST_F(ModernOutput, OnlyAValueOfOneInTheSettingsFileChecksTheItem)
{
    // The whole value counts, not how it begins: 11 leaves the item unchecked although it starts
    // with a 1. Blanks around the 1 do no harm.
    const struct {
        const char *file;
        bool checked;
    } cases[] = {
        {"", false}, // no file: first start
        {"[Form]\r\nEdit1=FFFFFF\r\n", false}, // an older file
        {"[Output]\r\nModern=1\r\n", true},
        {"[output]\r\nMODERN= 1 \r\n", true}, // names in any case, blanks around
        {"[Output]\r\nModern=0\r\n", false},
        {"[Output]\r\nModern=yes\r\n", false},
        {"[Output]\r\nModern=11\r\n", false},
        {"[Output]\r\nModern=\xFF\xFE\r\n", false}, // unreadable
    };
    for (const auto &c : cases) {
        // A new window for each case, so a check left by one file can't carry over to the next.
        TForm1 fresh;
        if (*c.file)
            TempProgramFolder::Write(folder.SettingsPath(), QByteArray(c.file));
        fresh.FormCreate();
        EXPECT_EQ(fresh.N18->isChecked(), c.checked) << c.file;
        QFile::remove(folder.SettingsPath());
    }
}

TEST_F(ModernOutput, ClosingWritesTheStateAfterTheColoursAndKeepsTheRestOfTheFile)
{
    // A section that belongs to neither the colours nor the item, there to show that closing
    // leaves it as it was.
    TempProgramFolder::Write(folder.SettingsPath(), QByteArrayLiteral("[path]\r\npath=/x/p.htm\r\n"));
    window.FormCreate();
    // Never checked: the file is the seven colours as ever, no key of ours.
    window.FormClose();
    EXPECT_FALSE(TempProgramFolder::Read(folder.SettingsPath()).contains("Output"));

    window.Edit4->SetText(QStringLiteral("3366CC"));
    window.N18->trigger();
    window.FormClose();
    const QByteArray written = TempProgramFolder::Read(folder.SettingsPath());
    EXPECT_EQ(ReadProfileString(written, QStringLiteral("Output"), QStringLiteral("Modern"), QStringLiteral("none")),
              QStringLiteral("1"));
    EXPECT_EQ(ReadProfileString(written, QStringLiteral("Form"), QStringLiteral("Edit4"), QString()),
              QStringLiteral("3366CC"));
    EXPECT_TRUE(written.startsWith("[path]\r\npath=/x/p.htm\r\n")) << written.constData();
    EXPECT_LT(written.indexOf("[Form]"), written.indexOf("[Output]"));

    // Unchecking after a 1 has been written must store a 0. That differs from the first close
    // above, where the item was never checked and no key appeared.
    window.N18->trigger();
    window.FormClose();
    EXPECT_EQ(ReadProfileString(TempProgramFolder::Read(folder.SettingsPath()), QStringLiteral("Output"),
                                QStringLiteral("Modern"), QString()),
              QStringLiteral("0"));
}

TEST_F(ModernOutput, CodeWindowNotesSayWhatIsTrueForTheFormShown)
{
    // The common scheme: the two-colour thumb stands 1.18:1 against its track.
    SetColours({"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"});
    // Kept from before the window is first shown, to compare with once the contrast line has come
    // and gone.
    const QRect label2 = code.Label2->geometry();
    ViewCode([&] {
        EXPECT_EQ(code.Label2->text(), QStringLiteral("注意只有IE5.5以上浏览器才能看到效果！"));
        EXPECT_FALSE(code.Label3->isVisible()) << "classic: no contrast line";
        EXPECT_FALSE(code.RichEdit1->toPlainText().contains(QLatin1String("webkit")));
    });

    window.N18->trigger();
    ViewCode([&] {
        EXPECT_EQ(code.Label2->text(), QStringLiteral("注意：现代浏览器都能看到效果，Firefox只显示两色。"));
        EXPECT_TRUE(code.Label3->isVisible());
        // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05. Face D4D0C8 has
        // about 0.633 and track C0C0C0 about 0.527, so 0.683 / 0.577 gives 1.18.
        EXPECT_EQ(code.Label3->text(), QStringLiteral("滑块与轨道对比度仅1.18:1，在Firefox中难以看清。"));
        // Three lines inside the panel.
        EXPECT_LE(code.Label3->geometry().bottom(), code.Panel1->height() - 2);
        EXPECT_LT(code.Label2->geometry().bottom(), code.Label3->geometry().top());
        EXPECT_TRUE(code.RichEdit1->toPlainText().contains(QLatin1String("::-webkit-scrollbar-thumb")));
    });

    // A thumb that stands out: no contrast line, the notes in their places.
    window.Edit4->SetText(QStringLiteral("000000"));
    // Black on white is 1.05 / 0.05, or 21:1, the highest ratio there is.
    window.Edit7->SetText(QStringLiteral("FFFFFF"));
    ViewCode([&] {
        EXPECT_FALSE(code.Label3->isVisible());
        EXPECT_EQ(code.Label2->geometry(), label2);
    });

    window.N18->trigger();
    // Back in the classic form the note must change back too, although the same window last showed
    // the modern one.
    ViewCode([&] { EXPECT_EQ(code.Label2->text(), QStringLiteral("注意只有IE5.5以上浏览器才能看到效果！")); });
}

// 在浏览器中预览 opens a page made for a browser window, beside the preview
// page: larger than a screen both ways and with a box that scrolls, so that
// the bars show in a window of any size.
TEST_F(ModernOutput, BrowserPreviewOpensAPageMadeForABrowserBesideThePreviewPage)
{
    QStringList opened;
    SetShellOpenFunction([&](const QString &address) { opened << address; });
    // The opener is global and its lambda refers to the local list. The guard is declared after
    // the list, so it runs before the list is gone, even if an assertion leaves the test early.
    const auto restore = qScopeGuard([] { SetShellOpenFunction({}); });
    QTemporaryDir pages;
    window.SetPreviewPath(pages.filePath(QStringLiteral("mine.htm")));
    SetColours({"FFFFFF", "000000", "404040", "3366CC"});
    // setChecked emits no triggered signal, so the page has to follow the item's state and not the
    // menu click.
    window.N18->setChecked(true);
    window.N19Click();

    const QString page = pages.filePath(QStringLiteral("mine-browser.htm"));
    // Comparing whole lists also checks that just one address was opened, as an encoded file URL.
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // 3366CC is the fourth colour set above, so it must come out as the face colour. The classic
    // and the modern rules are both expected in the one page.
    for (const char *piece : {"SCROLLBAR-FACE-COLOR:#3366CC;", "::-webkit-scrollbar-thumb", "overflow:scroll",
                              "width:4000px;height:3000px", "<img src='1.GIF'"})
        EXPECT_TRUE(written.contains(piece)) << piece;
    EXPECT_TRUE(QFile::exists(pages.filePath(QStringLiteral("mine.htm")))) << "the preview page as before";
}

// A stand-in for the desktop's opener on PATH that answers with `status`.
class FailingOpener {
public:
    // Puts a script named xdg-open in a temporary folder and that folder at the front of PATH, for
    // as long as the object lives. The old PATH is saved before the body changes it.
    explicit FailingOpener(int status)
        : m_path(qgetenv("PATH"))
    {
        QFile script(m_bin.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
        // Closed before use, so that the text is on disk and the script is not still open for
        // writing when it is run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder, so other programs are still found.
        qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    }
    // PATH is restored before m_bin removes its folder, so it never names a folder that is gone.
    ~FailingOpener() { qputenv("PATH", m_path); }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

TEST_F(ModernOutput, AFailedBrowserIsReportedWithWhatHappenedAndWhereThePageIs)
{
    QTemporaryDir pages;
    window.SetPreviewPath(pages.filePath(QStringLiteral("preview.htm")));
    const QString page = pages.filePath(QStringLiteral("preview-browser.htm"));
    const struct {
        int status;
        const char *says;
    } cases[] = {
        {4, "浏览器打开网页失败（xdg-open 返回 4）"},
        // What a browser that exits 1 makes the opener answer.
        {3, "或者它试过的浏览器都出错退出了（xdg-open 返回 3）"},
    };
    for (const auto &c : cases) {
        // Lives for one round only: PATH is put back before the next case brings its own status.
        FailingOpener opener(c.status);
        // Declared before answers, which is handed its address, so it outlives them.
        SeenBox seen;
        ModalAnswers answers;
        answers.Then(PressInBox(QStringLiteral("确定"), &seen));
        window.N19Click();
        // The exit status comes from a separate process, so the box is waited for and not expected
        // as soon as N19Click returns.
        QTRY_COMPARE_WITH_TIMEOUT(answers.Seen(), 1, 10000);
        EXPECT_TRUE(seen.text.contains(QString::fromUtf8(c.says))) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(page)) << seen.text.toStdString();
        EXPECT_EQ(seen.caption, QStringLiteral("在浏览器中预览"));
        // The page stays on disk after the failure, so the path named in the box leads to a real
        // file.
        EXPECT_TRUE(QFile::exists(page));
    }
}

} // namespace
