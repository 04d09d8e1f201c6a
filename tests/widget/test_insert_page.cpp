// The insert command through its dialogs and the manual insertion window:
// the three cases on real files, failures that leave the page as it was, and
// what the manual window shows and writes.
#include "ModalAnswers.h"
#include "ScratchFolder.h"
#include "WindowFault.h"

#include "base/SafeFile.h"
#include "editor/Unit1.h"
#include "output/Unit5.h"
#include "platform/Platform.h"
#include "tests/PrintBytes.h"
#include "widgets/Edit.h"
#include "widgets/Panel.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cstdio>

#include <optional>
#include <sys/stat.h>

namespace {

// Runs the main form's insert command on real files and compares the bytes on disk afterwards. The
// command opens its dialogs from inside the click, so a case queues its answers first, in the
// order the windows appear: the file choice, then the manual window if the page needs it, then the
// message box. Insert wraps this for runs that end normally; cases that expect an exception queue
// the file choice and click for themselves. The block of code expected in a page takes its colour
// from the main form, and the manual window is reached through the global Form5, so the fixture
// sets both before a case starts.
const QByteArray Block = "<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
                         "SCROLLBAR-FACE-COLOR:#3366CC;\r\n}\r\n</STYLE>\r\n"
                         "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n<!--end insert tavrel-->\r\n";
// The tag is in small letters while the sample pages use <HEAD>, so the expected bytes show
// whether a tag was written by the insert or belongs to the page.
const QByteArray HeadBlock = "<head>\r\n" + Block;

// No scrollbar colour and no marker, so the command can insert without asking. StyledPage already
// has a scrollbar style and leads to the manual window instead.
const QByteArray PlainPage = "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n<body></body>\r\n</html>\r\n";
const QByteArray StyledPage = "<html>\r\n<HEAD>\r\n<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n";

const QString Filter = QStringLiteral("所有文件|*.*|HTML文件|*.htm;*.html|ASP文件|*.asp|JSP文件|*.jsp|PHP文件|*php");

class InsertPage : public ::testing::Test {
protected:
    InsertPage()
    {
        // Must be set before a page leads to the manual window; the steps then act on this same
        // object through `manual`.
        Form5 = &manual;
        // Ends up in the block as SCROLLBAR-FACE-COLOR:#3366CC. Cases that insert twice change it
        // in between to tell the new block from the old.
        main.Edit4->SetText(QStringLiteral("3366CC"));
        main.Edit8->SetText(QStringLiteral("FF0000")); // never part of the block
    }
    // The destructor body runs before the members are destroyed, so the global never points to a
    // dead form.
    ~InsertPage() override { Form5 = nullptr; }

    QString Path(const QString &name) const { return folder.Path(name); }
    void Write(const QString &name, const QByteArray &bytes) const { folder.Write(name, bytes); }
    QByteArray Read(const QString &name) const { return folder.Read(name); }

    // Runs the insert command on the page; the answers that follow the open
    // dialog come from `then`.
    void Insert(const QString &name, const std::function<void(ModalAnswers &)> &then)
    {
        ModalAnswers answers;
        answers.Then(ChooseFile(Path(name)));
        then(answers);
        LeaveLinesInTheBuffers();
        main.ToolButton13Click();
        EXPECT_TRUE(main.RichEdit1.isEmpty());
        EXPECT_TRUE(main.RichEdit2.isEmpty());
    }

    // Lines a command before might have left in the hidden buffers: the
    // insert command leaves both empty, whatever it ends with.
    void LeaveLinesInTheBuffers()
    {
        main.RichEdit1 = QStringList{QStringLiteral("BODY {")};
        main.RichEdit2 = QStringList{QStringLiteral("<html>"), QStringLiteral("<HEAD>")};
    }

    // Callers pass null when only the bytes of the page matter to them.
    static ModalAnswers::Step Success(SeenBox *seen) { return PressInBox(QStringLiteral("确定"), seen); }

    // The marked characters of the box, as text.
    QString Marked() const
    {
        QString marked;
        // A fragment is a run of characters with one format and never crosses a block, so the walk
        // goes block by block, then run by run.
        for (QTextBlock block = manual.RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // Both bold and red are required. Each marked run is closed with a bar, so a page
                // with both tags marked gives "<HEAD>|</HEAD>|" and an unmarked one gives an empty
                // string.
                if (format.font().bold() && format.foreground().color() == Qt::red)
                    marked += it.fragment().text() + u'|';
            }
        }
        return marked;
    }

    TForm1 main;
    TForm5 manual;
    ScratchFolder folder;
};

TEST_F(InsertPage, HeadTagThenReplaceCaseWriteThePageAndReport)
{
    Write(QStringLiteral("page.htm"), PlainPage);
    SeenBox report;
    Insert(QStringLiteral("page.htm"), [&](ModalAnswers &a) { a.Then(Success(&report)); });
    EXPECT_EQ(main.OpenDialog1->Filter, Filter);
    EXPECT_EQ(main.OpenDialog1->FilterIndex, 1);
    EXPECT_EQ(report.text, QStringLiteral("代码已成功插入到文件中。"));
    EXPECT_EQ(report.caption, QStringLiteral("插入成功"));
    EXPECT_EQ(report.icon, QMessageBox::Information);
    EXPECT_EQ(report.buttons, QStringList{QStringLiteral("确定")});
    // The page's <HEAD> is replaced by the head tag and block, not kept beside them. The line end
    // that followed the old tag stays, which leaves an empty line before the title.
    EXPECT_EQ(Read(QStringLiteral("page.htm")),
              "<html>\r\n" + HeadBlock + "\r\n<title>t</title>\r\n</HEAD>\r\n<body></body>\r\n</html>\r\n");

    // Now the page holds a block: it is replaced, and one more empty line follows it.
    main.Edit4->SetText(QStringLiteral("ABCDEF"));
    Insert(QStringLiteral("page.htm"), [&](ModalAnswers &a) { a.Then(Success(nullptr)); });
    QByteArray newBlock = Block;
    newBlock.replace("3366CC", "ABCDEF");
    // The old block's final line end stays in the page and the new block brings its own, so the
    // two line ends between the end marker and the title become three. The head tag from the first
    // insert is not doubled.
    EXPECT_EQ(Read(QStringLiteral("page.htm")),
              "<html>\r\n<head>\r\n" + newBlock
                  + "\r\n\r\n<title>t</title>\r\n</HEAD>\r\n<body></body>\r\n</html>\r\n");
}

TEST_F(InsertPage, ACopyThatIsNotProvablyOursIsNamedInTheErrorBoxAndTheInsertGoesOn)
{
    // A copy under the name of an interrupted save's, without our record:
    // never read into the page, never removed.
    Write(QStringLiteral("page.htm"), PlainPage);
    Write(QStringLiteral(".page.htm.tavrel-999999.bak"), "ATTACKER CONTENT");
    SeenBox error, report;
    Insert(QStringLiteral("page.htm"), [&](ModalAnswers &a) {
        a.Then(PressInBox(QStringLiteral("确定"), &error));
        a.Then(Success(&report));
    });
    EXPECT_TRUE(error.text.contains(Path(QStringLiteral(".page.htm.tavrel-999999.bak")))) << error.text.toStdString();
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(report.text, QStringLiteral("代码已成功插入到文件中。"));
    EXPECT_EQ(Read(QStringLiteral("page.htm")),
              "<html>\r\n" + HeadBlock + "\r\n<title>t</title>\r\n</HEAD>\r\n<body></body>\r\n</html>\r\n");
    EXPECT_EQ(Read(QStringLiteral(".page.htm.tavrel-999999.bak")), "ATTACKER CONTENT");
}

TEST_F(InsertPage, PageBehindALinkIsWrittenWhereItReallyIs)
{
    Write(QStringLiteral("real.htm"), PlainPage);
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("real.htm")), Path(QStringLiteral("link.htm"))));
    Insert(QStringLiteral("link.htm"), [&](ModalAnswers &a) { a.Then(Success(nullptr)); });
    // Renaming a finished file onto the link's own path would turn the link into a plain file and
    // leave real.htm untouched; this check and the next rule out both.
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("link.htm"))).isSymLink());
    EXPECT_EQ(Read(QStringLiteral("real.htm")),
              "<html>\r\n" + HeadBlock + "\r\n<title>t</title>\r\n</HEAD>\r\n<body></body>\r\n</html>\r\n");
}

TEST_F(InsertPage, FailedWriteLeavesThePageAndShowsNoSuccess)
{
    Write(QStringLiteral("locked.htm"), PlainPage);
    // Renaming over a file asks for write permission on the folder, not on the file, so a writer
    // that relied on the rename alone would overwrite this page.
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked.htm")), QFile::ReadOwner | QFile::ReadGroup));
    Write(QStringLiteral("page.htm"), PlainPage);
    FileFault diskFull;
    diskFull.failSync = true;
    FileFault renameRefused;
    renameRefused.failRename = true;

    struct Case {
        const char *name;
        const char *page;
        // Empty when the page's own permissions cause the failure; otherwise the fault is handed
        // to both forms.
        std::optional<FileFault> fault;
    } cases[] = {
        {"read_only_page", "locked.htm", std::nullopt},
        {"flush_fails", "page.htm", diskFull},
        {"rename_fails", "page.htm", renameRefused},
    };
    for (const Case &c : cases) {
        const QString page = Path(QString::fromLatin1(c.page));
        // Taken per page before the click, since locked.htm and page.htm start with different
        // permissions and each must keep its own.
        const QFile::Permissions permissions = QFile::permissions(page);
        // Lives for one pass of the loop, so a fault does not reach the next case.
        std::optional<WindowFault> fault;
        if (c.fault)
            fault.emplace(*c.fault, std::initializer_list<const FileFault **>{&main.SaveFault, &manual.SaveFault});
        ModalAnswers answers; // any message box would be a failure
        answers.Then(ChooseFile(page));
        try {
            main.ToolButton13Click();
            ADD_FAILURE() << "no failure: " << c.name;
        } catch (const std::exception &error) {
            // The user sees the same message with the full path, whichever step of the write
            // failed.
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Cannot create file ") + page) << c.name;
        }
        EXPECT_EQ(Read(QString::fromLatin1(c.page)), PlainPage) << c.name;
        EXPECT_EQ(QFile::permissions(page), permissions) << c.name;
        // The two are locked.htm and page.htm; a third would be an unfinished copy that the failed
        // write did not remove.
        EXPECT_EQ(folder.Files().size(), 2) << c.name << ": a file left behind";
        EXPECT_TRUE(main.RichEdit1.isEmpty());
    }
}

TEST_F(InsertPage, UnreadablePageIsReportedAndNothingWritten)
{
    // Opens, then fails on the first read, for root as for anyone.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    ModalAnswers answers;
    answers.Then(ChooseFile(unreadable));
    LeaveLinesInTheBuffers();
    try {
        main.ToolButton13Click();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Cannot open file ") + unreadable);
    }
    EXPECT_TRUE(main.RichEdit1.isEmpty());
    EXPECT_TRUE(main.RichEdit2.isEmpty());
}

TEST_F(InsertPage, ManualCaseShowsThePageMarkedAndWritesWhatTheUserPasted)
{
    Write(QStringLiteral("styled.htm"), StyledPage);
    // Gives the clipboard a known other value, so finding the block there later proves that the
    // command put it there.
    SetClipboardText(QStringLiteral("old clipboard"));
    SeenBox report;
    Insert(QStringLiteral("styled.htm"), [&](ModalAnswers &a) {
        a.Then([&](QWidget *modal) {
            EXPECT_EQ(modal, &manual);
            // The box returns its lines joined by a single LF, so the page's CRLFs are reduced
            // before comparing.
            EXPECT_EQ(manual.RichEdit1->toPlainText(),
                      QString::fromLatin1(StyledPage).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            EXPECT_EQ(Marked(), QStringLiteral("<HEAD>|</HEAD>|"));
            // The hidden label carries the full path of the page while the window is open.
            EXPECT_EQ(manual.Label3->text(), Path(QStringLiteral("styled.htm")));
            EXPECT_FALSE(manual.Label3->isVisible());
            // No marker in the page: the block brings its own head tag.
            EXPECT_EQ(ClipboardText(), QString::fromLatin1(HeadBlock));

            // The user puts the caret at the start of the third line and pastes.
            QTextCursor caret(manual.RichEdit1->document()->findBlockByNumber(2));
            // Blocks count from zero: 0 is <html>, 1 is <HEAD>, 2 is the style line, so the paste
            // lands between the head tag and the style.
            manual.RichEdit1->setTextCursor(caret);
            QTest::mouseClick(manual.Button1, Qt::LeftButton);
            EXPECT_EQ(Marked(), QStringLiteral("<HEAD>|</HEAD>|")); // the paste is not highlighted
            QTest::mouseClick(manual.Button2, Qt::LeftButton);
        });
        // Queued after the window's step because success is reported only once 确定 has written the
        // page.
        a.Then(Success(&report));
    });
    EXPECT_EQ(report.text, QStringLiteral("代码已成功插入到文件中。"));
    EXPECT_EQ(report.caption, QStringLiteral("插入成功"));
    // The page's own <HEAD> stays and the pasted <head> follows it: the window writes what the box
    // holds and does not tidy tags.
    EXPECT_EQ(Read(QStringLiteral("styled.htm")),
              "<html>\r\n<HEAD>\r\n" + HeadBlock + "<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n");
    EXPECT_FALSE(manual.isVisible());
}

TEST_F(InsertPage, ManualWindowClosedByItsFrameWritesNothingAndKeepsTheClipboard)
{
    // A lone start marker: the block comes without a head tag.
    const QByteArray page = "<html><head profile=\"x\"><!--start insert tavrel--></HEAD>SCROLLBAR";
    // The head tag has an attribute, so it is not the plain <head> the window marks, and only
    // </HEAD> is expected below. No success answer is queued, as nothing may be written.
    Write(QStringLiteral("lone.htm"), page);
    Insert(QStringLiteral("lone.htm"), [&](ModalAnswers &a) {
        a.Then([&](QWidget *) {
            EXPECT_EQ(Marked(), QStringLiteral("</HEAD>|"));
            // Gives the box an unsaved change, so the unchanged file shows that closing drops
            // edits.
            manual.RichEdit1->insertPlainText(QStringLiteral("typed"));
            manual.close();
        });
    });
    EXPECT_EQ(Read(QStringLiteral("lone.htm")), page);
    EXPECT_EQ(ClipboardText(), QString::fromLatin1(Block));
}

TEST_F(InsertPage, ManualWindowStaysOpenWithItsTextWhenTheWriteFails)
{
    Write(QStringLiteral("locked.htm"), StyledPage);
    // Still readable, so the command gets as far as the manual window and fails only when 确定
    // writes.
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked.htm")), QFile::ReadOwner));
    Insert(QStringLiteral("locked.htm"), [&](ModalAnswers &a) {
        a.Then([&](QWidget *) {
            manual.RichEdit1->moveCursor(QTextCursor::End);
            manual.Button1Click();
            const QString text = manual.RichEdit1->toPlainText();
            // Called directly, not through a mouse click, because Qt does not support exceptions
            // passing through its event handling.
            EXPECT_THROW(manual.Button2Click(), std::exception);
            EXPECT_TRUE(manual.isVisible());
            EXPECT_EQ(manual.RichEdit1->toPlainText(), text);
            // The failed write leaves the window open, so the step has to close it or the command
            // would not return.
            manual.close();
        });
    });
    EXPECT_EQ(Read(QStringLiteral("locked.htm")), StyledPage);
}

TEST_F(InsertPage, ManualWindowKeepsThePageEncodingAndEveryUntouchedByte)
{
    struct Case {
        const char *name;
        // Kept as bytes because the pages mix encodings. The utf8 page has a NUL at offset 21, so
        // it is built with its length of 48; without it the array would end there.
        QByteArray page;
        QString shown; // a piece the box must show
    } cases[] = {
        // "中文" in GBK, a byte GBK cannot decode, lone LFs.
        {"gbk", "<html>\n<head>\n<title>\xD6\xD0\xCE\xC4\x80\xFF</title>\n</head>SCROLLBAR\n", QStringLiteral("中文")},
        // A byte order mark, a no-break space, a line separator and a NUL.
        {"utf8",
         QByteArray("\xEF\xBB\xBF<HEAD>\r\n\xE4\xB8\xAD\xC2\xA0|\xE2\x80\xA8|\0|\r\n</HEAD>scrollbar\r"
                    "\xF0\x9F\x98\x80\r\n",
                    48),
         QStringLiteral("中\u00A0|\u2028|")},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".htm");
        Write(name, c.page);
        Insert(name, [&](ModalAnswers &a) {
            a.Then([&](QWidget *) {
                // The raw text is used because toPlainText turns a no-break space into a plain
                // space and a line separator into a line feed, which would hide their loss.
                EXPECT_TRUE(manual.RichEdit1->document()->toRawText().contains(c.shown)) << c.name;
                // Before an edit the window must give back the exact bytes, including the byte
                // that does not decode, the NUL and the mixed line ends.
                EXPECT_EQ(manual.EditedPage(), c.page) << c.name;
                // Paste the block after the head tag and write the page.
                QTextCursor caret = manual.RichEdit1->document()->find(QStringLiteral("<head>"));
                // The search ignores case and returns the tag selected. Dropping the selection
                // leaves the caret behind the tag; otherwise the paste would replace it.
                caret.clearSelection();
                manual.RichEdit1->setTextCursor(caret);
                manual.Button1Click();
                manual.Button2Click();
            });
            a.Then(Success(nullptr));
        });
        QByteArray expected = c.page;
        // Lowering the case keeps the length, so the offset fits the original bytes. The 6 is the
        // length of "<head>": the gbk page gives 7 + 6 = 13, the utf8 page 3 + 6 = 9.
        const qsizetype head = expected.toLower().indexOf("<head>") + 6;
        QByteArray pasted = HeadBlock;
        // The pasted block follows the page's line ends: the gbk page has lone LFs only and gets
        // LFs, the utf8 page contains CRLF and gets CRLFs.
        if (!c.page.contains("\r\n"))
            pasted.replace("\r\n", "\n");
        expected.insert(head, pasted);
        EXPECT_EQ(Read(name), expected) << c.name;
    }
}

// Characters that the text box keeps for itself (U+FDD0 and U+FDD1 mark
// frames, U+2029 ends a block) must not make the edit reach the page's line
// ends before them: only the pasted text changes the page.
TEST_F(InsertPage, ManualWindowPasteChangesOnlyThePastedPlace)
{
    const struct {
        const char *name;
        QByteArray page;
    } cases[] = {
        {"frame_start", "a\r\nb\rc\r\n\xEF\xB7\x90" "d\r\n<HEAD>\r\n"},
        {"frame_end", "a\r\nb\rc\r\n\xEF\xB7\x91" "d\r\n<HEAD>\r\n"},
        {"paragraph_separator", "a\r\nb\rc\r\n\xE2\x80\xA9" "d\r\n<HEAD>\r\n"},
        {"all_three", "\xE2\x80\xA9\r\n\xEF\xB7\x90\r\xEF\xB7\x91\r\n<HEAD>\n\xE2\x80\xA9"},
    };
    SetClipboardText(QStringLiteral("X\nY"));
    for (const auto &c : cases) {
        manual.LoadPage(c.page, PageCodec::Utf8);
        EXPECT_EQ(manual.EditedPage(), c.page) << c.name;
        // At the top, and right after the head tag.
        manual.RichEdit1->moveCursor(QTextCursor::Start);
        manual.Button1Click();
        EXPECT_EQ(manual.EditedPage(), "X\r\nY" + c.page) << c.name;
        manual.LoadPage(c.page, PageCodec::Utf8);
        QTextCursor caret = manual.RichEdit1->document()->find(QStringLiteral("<HEAD>"));
        caret.clearSelection();
        manual.RichEdit1->setTextCursor(caret);
        manual.Button1Click();
        QByteArray expected = c.page;
        expected.insert(expected.indexOf("<HEAD>") + 6, "X\r\nY");
        EXPECT_EQ(manual.EditedPage(), expected) << c.name;
    }
}

// A page too large for the box is never given to it (Qt's layout crashes on
// a line of some 150 million characters): a sparse file of that size, with
// nothing to mark the place, gets a message naming its size instead.
TEST_F(InsertPage, APageTooLargeForTheManualWindowIsRefusedWithItsSize)
{
    const QString name = QStringLiteral("large.htm");
    Write(name, "<html><body>");
    const qint64 size = TForm5::LargestPage + (qint64(1) << 20);
    ASSERT_TRUE(QFile::resize(Path(name), size));
    SetClipboardText(QStringLiteral("old clipboard"));
    SeenBox seen;
    Insert(name, [&](ModalAnswers &a) { a.Then(PressInBox(QStringLiteral("确定"), &seen)); });
    EXPECT_TRUE(seen.text.contains(QStringLiteral("有 65.0 MB，插入代码窗口只能显示 64 MB 以内的网页")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(Path(name))) << seen.text.toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("插入代码"));
    EXPECT_FALSE(manual.isVisible());
    EXPECT_TRUE(manual.RichEdit1->document()->isEmpty());
    EXPECT_EQ(ClipboardText(), QString::fromLatin1(HeadBlock));
    EXPECT_EQ(QFileInfo(Path(name)).size(), size);
}

TEST_F(InsertPage, ManualWindowLayout)
{
    EXPECT_EQ(manual.windowTitle(), QStringLiteral("插入代码"));
    // Positions are compared to the pixel, so a change of font or scaling that moves a control
    // shows up here.
    EXPECT_EQ(manual.size(), QSize(409, 328));
    EXPECT_EQ(manual.Panel1->geometry(), QRect(8, 50, 390, 47));
    EXPECT_EQ(manual.Panel1->BevelInner(), TBevel::Lowered);
    EXPECT_EQ(manual.Label1->geometry(), QRect(6, 9, 366, 12));
    EXPECT_EQ(manual.Label1->text(), QStringLiteral("无法确定插入点，请手动将代码插入到网页的<HEAD>与</HEAD>之间。"));
    EXPECT_EQ(manual.Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(manual.Label2->geometry(), QRect(6, 24, 307, 13));
    EXPECT_EQ(manual.Label2->text(), QStringLiteral("注意只有IE5.5以上浏览器才能看到效果！"));
    EXPECT_EQ(manual.Label3->pos(), QPoint(8, 40));
    EXPECT_EQ(manual.RichEdit1->geometry(), QRect(8, 104, 393, 177));
    EXPECT_EQ(manual.Button1->geometry(), QRect(88, 288, 75, 25));
    EXPECT_EQ(manual.Button1->text(), QStringLiteral("插入"));
    EXPECT_EQ(manual.Button2->geometry(), QRect(248, 288, 75, 25));
    EXPECT_EQ(manual.Button2->text(), QStringLiteral("确定"));
    EXPECT_TRUE(manual.FontDialog1.Font.bold());
    EXPECT_EQ(manual.FontDialog1.Font.pixelSize(), 12);
}

} // namespace

namespace {

// A stray start marker before the head tag: the second insert must replace
// only the block of the first, not everything from the stray marker on.
TEST_F(InsertPage, AStrayStartMarkerKeepsThePageWholeOverTwoInserts)
{
    const QByteArray page =
        "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n";
    Write(QStringLiteral("stray.htm"), page);
    Insert(QStringLiteral("stray.htm"), [&](ModalAnswers &a) { a.Then(Success(nullptr)); });
    const QByteArray once = Read(QStringLiteral("stray.htm"));
    // A start marker without an end marker is no block, so the first insert goes by the head tag
    // and leaves the stray marker on its line.
    EXPECT_EQ(once, "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n" + HeadBlock
                        + "\r\n<title>t</title>\r\n</HEAD>\r\n");
    main.Edit4->SetText(QStringLiteral("ABCDEF"));
    Insert(QStringLiteral("stray.htm"), [&](ModalAnswers &a) { a.Then(Success(nullptr)); });
    QByteArray newBlock = Block;
    newBlock.replace("3366CC", "ABCDEF");
    // The page now has two start markers and one end marker, and the end belongs to the nearer
    // start. The block's own scrollbar text does not send the page to the manual window.
    EXPECT_EQ(Read(QStringLiteral("stray.htm")), "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<head>\r\n"
                                                     + newBlock + "\r\n\r\n<title>t</title>\r\n</HEAD>\r\n");
}

// Markers that are the page's own text (here in a script) are never the
// ends of a block to replace: the user places the block by hand.
TEST_F(InsertPage, MarkersAroundThePagesOwnTextOpenTheManualWindow)
{
    // The page has a plain head tag and no scrollbar text, so what stands between the two markers
    // is the only reason to ask the user.
    const QByteArray page = "<html><head><script>var a = '<!--start insert tavrel-->'; run();\r\n"
                            "var b = '<!--end insert tavrel-->';</script></head></html>";
    Write(QStringLiteral("script.htm"), page);
    // Stays false if the command finishes without the window, which an unchanged page alone would
    // not reveal.
    bool opened = false;
    Insert(QStringLiteral("script.htm"), [&](ModalAnswers &a) {
        a.Then([&](QWidget *modal) {
            opened = modal == &manual;
            manual.close();
        });
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(Read(QStringLiteral("script.htm")), page);
}

TEST_F(InsertPage, AUtf16PageIsRefusedWithAMessageAndLeftAlone)
{
    QByteArray page("\xFF\xFE", 2);
    // Looping over a QByteArray leaves out the literal's closing NUL. Each letter is followed by a
    // zero byte, which is the little-endian order announced by FF FE.
    for (const char c : QByteArray("<html><head></head></html>"))
        page += QByteArray(1, c) + '\0';
    Write(QStringLiteral("wide.htm"), page);
    SeenBox box;
    // The refusal comes as a message box and not as an exception, so the command returns normally
    // and Insert can be used.
    Insert(QStringLiteral("wide.htm"), [&](ModalAnswers &a) { a.Then(PressInBox(QStringLiteral("确定"), &box)); });
    EXPECT_TRUE(box.text.contains(QStringLiteral("UTF-16"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(Path(QStringLiteral("wide.htm"))));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(Read(QStringLiteral("wide.htm")), page);
}

// Another program changes the page while the manual window is open: 确定
// says so and writes nothing, rather than put the old copy back.
TEST_F(InsertPage, ManualWindowWritesNothingOverAPageChangedMeanwhile)
{
    Write(QStringLiteral("styled.htm"), StyledPage);
    const QByteArray theirs = QByteArray(StyledPage).replace("red", "blue"); // same size
    SeenBox box;
    Insert(QStringLiteral("styled.htm"), [&](ModalAnswers &a) {
        a.Then([&](QWidget *) {
            // Written after the window has loaded the page, so the box still holds the earlier
            // text when 确定 is clicked.
            Write(QStringLiteral("styled.htm"), theirs);
            manual.Button1Click();
            QTest::mouseClick(manual.Button2, Qt::LeftButton);
            EXPECT_TRUE(manual.isVisible());
            manual.close();
        });
        // Used while the window's step is still running: the box opens inside the click on
        // Button2, on top of the manual window.
        a.Then(PressInBox(QStringLiteral("确定"), &box));
    });
    EXPECT_TRUE(box.text.contains(QStringLiteral("已被其他程序改动"))) << box.text.toStdString();
    EXPECT_EQ(Read(QStringLiteral("styled.htm")), theirs);
}

TEST_F(InsertPage, APageReplacedBetweenItsReadingAndItsWritingIsNotWritten)
{
    // Another program moves a page of the same size over it just then.
    Write(QStringLiteral("page.htm"), PlainPage);
    const QByteArray theirs = QByteArray(PlainPage).replace("<title>t", "<title>u");
    FileFault moved;
    moved.beforeSave = [&] {
        Write(QStringLiteral("theirs.htm"), theirs);
        ASSERT_TRUE(::rename(QFile::encodeName(Path(QStringLiteral("theirs.htm"))).constData(),
                             QFile::encodeName(Path(QStringLiteral("page.htm"))).constData())
                    == 0);
    };
    const WindowFault fault(moved, {&main.SaveFault, &manual.SaveFault});
    SeenBox box;
    Insert(QStringLiteral("page.htm"), [&](ModalAnswers &a) { a.Then(PressInBox(QStringLiteral("确定"), &box)); });
    EXPECT_EQ(box.caption, QStringLiteral("插入代码"));
    EXPECT_EQ(box.text, QStringLiteral("网页“%1”在读入之后已被其他程序改动，没有写入。请重新打开网页再插入代码。")
                            .arg(Path(QStringLiteral("page.htm"))));
    EXPECT_EQ(Read(QStringLiteral("page.htm")), theirs);
    EXPECT_EQ(folder.Files().size(), 1);
}

TEST_F(InsertPage, APipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString pipe = Path(QStringLiteral("pipe.htm"));
    // Opening a pipe for reading waits until a writer appears, and here none does, so the command
    // must look at the file type before it opens the path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // The device opens at once but its data never ends, so reading it to the end would not finish.
    for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
        ModalAnswers answers;
        answers.Then(ChooseFile(path));
        try {
            main.ToolButton13Click();
            ADD_FAILURE() << "no failure for " << path.toStdString();
        } catch (const std::exception &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("“%1”不是普通文件，无法打开。").arg(path));
        }
    }
}

} // namespace

// A field that holds no colour goes into the page as it stands, and only
// after the user says so; the base colour, never part of the block, is not
// asked about. The manual window asks too, before it shows the page.
TEST_F(InsertPage, AsksBeforeWritingAFieldThatHoldsNoColour)
{
    for (const auto &[field, text] :
         {std::pair{main.Edit2, QStringLiteral("FFFFFG")}, std::pair{main.Edit7, QStringLiteral("<!DOCT")},
          std::pair{main.Edit8, QStringLiteral("BODY {")}}) {
        try {
            field->SetText(text); // as a scheme file's reader writes it
        } catch (const EConvertError &) {
        }
    }
    Write(QStringLiteral("page.htm"), PlainPage);
    SeenBox question;
    Insert(QStringLiteral("page.htm"),
           [&](ModalAnswers &a) { a.Then(PressInBox(QStringLiteral("否(&N)"), &question)); });
    EXPECT_EQ(question.text, QStringLiteral("以下框中的文字不是颜色，仍会写进网页：\n"
                                            "三角箭头颜色：FFFFFG\n背景颜色：<!DOCT\n仍要插入吗？"));
    EXPECT_EQ(question.caption, QStringLiteral("插入代码"));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_EQ(Read(QStringLiteral("page.htm")), PlainPage) << "No writes nothing";

    Insert(QStringLiteral("page.htm"), [&](ModalAnswers &a) {
        a.Then(PressInBox(QStringLiteral("是(&Y)")));
        a.Then(Success(nullptr));
    });
    const QByteArray written = Read(QStringLiteral("page.htm"));
    EXPECT_TRUE(written.contains("\r\nSCROLLBAR-ARROW-COLOR:#FFFFFG;\r\nSCROLLBAR-TRACK-COLOR:#\\3C !DOCT;\r\n"))
        << written.constData();

    Write(QStringLiteral("styled.htm"), StyledPage);
    Insert(QStringLiteral("styled.htm"), [&](ModalAnswers &a) { a.Then(PressInBox(QStringLiteral("否(&N)"))); });
    EXPECT_FALSE(manual.isVisible());
    EXPECT_EQ(Read(QStringLiteral("styled.htm")), StyledPage);
}

// In the modern form a page whose own sheet would switch the drawing off is
// written only after the user says so; the classic form does not ask.
TEST(InsertPageModern, AsksBeforeInsertingIntoAPageThatSwitchesTheDrawingOff)
{
    TForm1 main;
    TForm5 manual;
    Form5 = &manual;
    const auto unset = qScopeGuard([] { Form5 = nullptr; });
    ScratchFolder folder;
    main.Edit4->SetText(QStringLiteral("3366CC"));
    const QByteArray page = "<html>\r\n<HEAD>\r\n<link rel=stylesheet href=site.css>\r\n</HEAD>\r\n</html>\r\n";
    folder.Write(QStringLiteral("site.css"), "/* the theme */\nhtml { scrollbar-color: #000 #fff }\n");
    folder.Write(QStringLiteral("page.htm"), page);
    main.N18->trigger();
    ASSERT_EQ(main.OutputForm(), StylesheetForm::Modern);

    SeenBox question;
    {
        ModalAnswers answers;
        answers.Then(ChooseFile(folder.Path(QStringLiteral("page.htm"))));
        answers.Then(PressInBox(QStringLiteral("否(&N)"), &question));
        main.ToolButton13Click();
    }
    EXPECT_EQ(question.text, QStringLiteral("网页自身的样式会使滚动条颜色在Chrome和Safari中失效：\n%1:2:8 "
                                            "[switches-off-drawing]\n仍要插入吗？")
                                 .arg(folder.Path(QStringLiteral("site.css"))));
    EXPECT_EQ(question.caption, QStringLiteral("插入代码"));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    EXPECT_EQ(folder.Read(QStringLiteral("page.htm")), page) << "No writes nothing";

    {
        ModalAnswers answers;
        answers.Then(ChooseFile(folder.Path(QStringLiteral("page.htm"))));
        answers.Then(PressInBox(QStringLiteral("是(&Y)")));
        answers.Then(PressInBox(QStringLiteral("确定")));
        main.ToolButton13Click();
    }
    EXPECT_TRUE(folder.Read(QStringLiteral("page.htm")).contains("::-webkit-scrollbar"));

    main.N18->trigger();
    folder.Write(QStringLiteral("page.htm"), page);
    {
        ModalAnswers answers;
        answers.Then(ChooseFile(folder.Path(QStringLiteral("page.htm"))));
        answers.Then(PressInBox(QStringLiteral("确定")));
        main.ToolButton13Click();
    }
    EXPECT_EQ(folder.Read(QStringLiteral("page.htm")),
              "<html>\r\n" + HeadBlock + "\r\n<link rel=stylesheet href=site.css>\r\n</HEAD>\r\n</html>\r\n");
}
