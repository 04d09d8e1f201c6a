// What interrupted saves leave behind, and what the next save does with it:
// a copy goes back only when it is provably this program's and its save
// unfinished; everything else is named and left, never read into the file,
// never removed. And another program's change while a save writes is never
// lost: the save swaps back, or puts the old bytes back, and refuses.
#include "base/PageFile.h"
#include "base/SafeFile.h"
#include "output/PageInsertion.h"
#include "tests/SaveCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

SlotTexts Colours()
{
    SlotTexts texts;
    texts[4] = QStringLiteral("D4D0C8");
    return texts;
}

// Several chunks long, so that a crash can leave some chunks written and
// some not.
const QByteArray Page = "<html>\r\n<head>\r\n<title>The one title of this page</title>\r\n</head>\r\n<body>\r\n"
                        + QByteArray(5 * 4096, 't') + "\r\n</body>\r\n</html>\r\n";

class InterruptedSaves : public testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache"))); }
    void TearDown() override { qunsetenv("XDG_CACHE_HOME"); }
    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    static void Write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Every name in the folder but those given.
    QStringList Others(const QStringList &expected) const
    {
        QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : expected)
            all.removeAll(name);
        return all;
    }

    QTemporaryDir dir;
};

// The tool's insertion: recovery, the page read and planned, the page saved.
FileResult InsertInto(const QString &path, const FileFault *fault = nullptr)
{
    FileResult recovered = RecoverInterruptedSave(path);
    if (!recovered)
        return recovered;
    PageFile file;
    if (file.Open(path) != OpenProblem::None)
        return FileResult::Failed(QStringLiteral("cannot open"));
    const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
    if (!plan || plan->insertionCase != InsertionCase::HeadTag && plan->insertionCase != InsertionCase::Replace)
        return FileResult::Failed(QStringLiteral("no place for the block"));
    FileResult saved = file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes, fault);
    saved.warnings = recovered.warnings + saved.warnings;
    saved.restored = saved.restored || recovered.restored;
    return saved;
}

qint64 DeadProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(InterruptedSaves, ACopyWithoutOurRecordIsNamedNeverReadAndNeverRemoved)
{
    const QByteArray page = "<html><head><title>real</title></head><body>my page</body></html>";
    const QString target = path("page.html");
    const QByteArray inserted = InsertIntoPage(page, Colours()).page;
    const struct {
        const char *name;
        QString copy;
        QByteArray bytes;
    } cases[] = {
        {"hand-made", path(".page.html.tavrel-999999.bak"), "ATTACKER CONTENT"},
        {"a negative number", path(".page.html.tavrel--5.bak"), "ATTACKER CONTENT"},
        {"an earlier version's plain copy", InPlaceCopyName(target, DeadProcess()), page + "older"},
        {"a record of ours, torn", InPlaceCopyName(target, DeadProcess()),
         RecordedCopy(target, "x", "y", DeadProcess()).chopped(20)},
        {"in the cache folder", InPlaceCacheCopyName(target, DeadProcess()), "ATTACKER CONTENT"},
    };
    for (const auto &c : cases) {
        Write(target, page);
        QDir().mkpath(QFileInfo(c.copy).absolutePath());
        Write(c.copy, c.bytes);
        const FileResult saved = InsertInto(target);
        EXPECT_TRUE(saved) << c.name << ": " << saved.errorText.toStdString();
        EXPECT_FALSE(saved.restored) << c.name;
        EXPECT_TRUE(saved.warnings.join(' ').contains(c.copy)) << c.name;
        EXPECT_EQ(Read(target), inserted) << c.name;
        EXPECT_EQ(Read(c.copy), c.bytes) << c.name;
        QFile::remove(c.copy);
    }
}

TEST_F(InterruptedSaves, TheCopyOfAnotherPageOrOfAnEditedPageStays)
{
    const QString target = path("page.html");
    const QString other = path("other.html");
    const QByteArray inserted = InsertIntoPage(Page, Colours()).page;
    Write(target, Page);
    Write(other, Page);
    // Another page's copy under this page's name, its save interrupted after a chunk.
    const QByteArray half = inserted.first(4096) + Page.sliced(4096);
    Write(target, half);
    const QString copy = InPlaceCopyName(target, DeadProcess());
    Write(copy, RecordedCopy(other, Page, inserted, DeadProcess()));
    FileResult recovered = RecoverInterruptedSave(target);
    EXPECT_TRUE(recovered);
    EXPECT_FALSE(recovered.restored);
    EXPECT_TRUE(recovered.warnings.join(' ').contains(copy));
    EXPECT_EQ(Read(target), half);
    QFile::remove(copy);

    // This page's own copy, but the user edited the half-written page since.
    Write(copy, RecordedCopy(target, Page, inserted, DeadProcess()));
    Write(target, half + "<!-- edited -->");
    recovered = RecoverInterruptedSave(target);
    EXPECT_FALSE(recovered.restored);
    EXPECT_TRUE(recovered.warnings.join(' ').contains(copy));
    EXPECT_EQ(Read(target), half + "<!-- edited -->");
    EXPECT_EQ(OldBytesInCopy(copy), Page);

    // Unedited, it goes back, and the copy goes.
    Write(target, half);
    recovered = RecoverInterruptedSave(target);
    EXPECT_TRUE(recovered.restored);
    EXPECT_EQ(Read(target), Page);
    EXPECT_FALSE(QFile::exists(copy));
}

// Runs the insertion in a child that kills itself before its nth call that
// changes a file; false when it got through them all.
bool InsertKilledAt(const QString &path, int n, bool inPlace)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const FileFault fault{.inPlace = inPlace, .killAtWrite = n};
        ::_exit(InsertInto(path, &fault) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(InterruptedSaves, AKillAtAnyCallThenAnEditByTheUserLosesNeitherThePageNorTheEdit)
{
    const QString target = path("page.html");
    const QByteArray inserted = InsertIntoPage(Page, Colours()).page;
    for (const bool inPlace : {false, true}) {
        int kills = 0;
        for (int n = 1;; ++n) {
            const std::string where = std::string(inPlace ? "in place" : "by rename") + ", killed at call "
                                      + std::to_string(n);
            for (const QString &name : Others({}))
                QFile::remove(path(name));
            Write(target, Page);
            if (!InsertKilledAt(target, n, inPlace))
                break;
            ++kills;
            // The user edits the page as it now is, in their editor (which
            // writes the same file again), before the next insertion.
            const QByteArray seen = Read(target);
            const QByteArray edited = QByteArray(seen).replace("<title>", "<title>Edited ");
            Write(target, edited);
            const FileResult next = InsertInto(target);
            const QByteArray now = Read(target);
            EXPECT_TRUE(now.contains("<title>Edited ")) << where;
            EXPECT_FALSE(next.restored) << where;
            // The page the user saw was the old one or the finished one: the
            // block goes into their edit.
            if (seen == Page || seen == inserted) {
                EXPECT_TRUE(next) << where << ": " << next.errorText.toStdString();
                EXPECT_EQ(now, InsertIntoPage(edited, Colours()).page) << where;
            }
            // Nothing is left behind unnamed.
            for (const QString &left : Others({QStringLiteral("page.html")}))
                EXPECT_TRUE(next.warnings.join(' ').contains(left)) << where << ": " << left.toStdString();
            if (HasFailure())
                return;
        }
        EXPECT_GT(kills, 6) << (inPlace ? "in place" : "by rename");
    }
}

TEST_F(InterruptedSaves, AKillAtAnyCallLeavesNothingAfterTheNextSave)
{
    // Without an edit between, the next save finds the page whole again
    // (the copy put back, or a finished save's copy discarded) and removes
    // every leftover, the new file of a rename killed before it was renamed too.
    const QString target = path("page.html");
    const QByteArray inserted = InsertIntoPage(Page, Colours()).page;
    for (const bool inPlace : {false, true}) {
        for (int n = 1;; ++n) {
            const std::string where = std::string(inPlace ? "in place" : "by rename") + ", killed at call "
                                      + std::to_string(n);
            Write(target, Page);
            if (!InsertKilledAt(target, n, inPlace))
                break;
            const FileResult next = InsertInto(target);
            EXPECT_TRUE(next) << where << ": " << next.errorText.toStdString();
            EXPECT_TRUE(next.warnings.isEmpty()) << where << ": " << next.warnings.join(' ').toStdString();
            const QByteArray now = Read(target);
            EXPECT_TRUE(now == inserted || now == InsertIntoPage(inserted, Colours()).page) << where;
            EXPECT_EQ(Others({QStringLiteral("page.html")}), QStringList()) << where;
            if (HasFailure())
                return;
        }
    }
}

TEST_F(InterruptedSaves, AFinishedSavesCopyIsDiscardedAndNeverPutBackOverLaterEdits)
{
    // A page with a second name is saved in place; the save is killed after
    // the new bytes are flushed, before its copy is removed.
    const QString target = path("page.html");
    const QString other = path("other-name.html");
    const QByteArray inserted = InsertIntoPage(Page, Colours()).page;
    for (const bool edit : {false, true}) {
        bool found = false;
        for (int n = 1; !found; ++n) {
            for (const QString &name : Others({}))
                QFile::remove(path(name));
            Write(target, Page);
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
            ASSERT_TRUE(InsertKilledAt(target, n, false)) << "no call left the copy of a finished save";
            found = Read(target) == inserted && Others({"page.html", "other-name.html"}).size() == 1;
        }
        const QString copy = path(Others({"page.html", "other-name.html"}).first());
        const QByteArray edited = QByteArray(inserted).replace("<title>", "<title>Edited ");
        if (edit)
            Write(target, edited);
        const FileResult next = InsertInto(target);
        EXPECT_TRUE(next) << next.errorText.toStdString();
        EXPECT_FALSE(next.restored);
        EXPECT_EQ(Read(target), InsertIntoPage(edit ? edited : inserted, Colours()).page);
        if (edit) {
            // Edited since, the page cannot prove the save finished: the copy is named and left.
            EXPECT_TRUE(next.warnings.join(' ').contains(copy));
        } else {
            EXPECT_TRUE(next.warnings.isEmpty());
            EXPECT_FALSE(QFile::exists(copy));
        }
    }
}

TEST_F(InterruptedSaves, ANewFilesNameThatIsNotProvablyOursIsLeftAlone)
{
    const QString target = path("page.html");
    Write(target, Page);
    const QStringList strangers = {
        QStringLiteral(".page.html.tavrel-new-1x2y3z"), // an earlier version's
        QStringLiteral(".page.html.tavrel-new-zz.1.2.3.4"), // its process never ran, nor its file
        QStringLiteral(".page.html.tavrel-new-%1.1.2.3.4").arg(QString::number(DeadProcess(), 36)),
    };
    for (const QString &name : strangers)
        Write(path(name), "someone's work");
    ASSERT_TRUE(InsertInto(target));
    for (const QString &name : strangers)
        EXPECT_EQ(Read(path(name)), "someone's work") << name.toStdString();
}

TEST_F(InterruptedSaves, AnotherProgramsChangeWhileTheSaveWritesIsKept)
{
    const QString target = path("page.html");
    const QByteArray theirs = QByteArray(Page).replace("<title>", "<title>Theirs ");
    const struct {
        const char *name;
        bool inPlace;
        std::function<void()> change;
        QByteArray after;
    } cases[] = {
        {"renamed over, by rename", false,
         [&] {
             Write(path("their.html"), theirs);
             ::rename(QFile::encodeName(path("their.html")).constData(), QFile::encodeName(target).constData());
         },
         theirs},
        {"appended to, by rename", false,
         [&] {
             QFile f(target);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("<!-- appended -->");
         },
         Page + "<!-- appended -->"},
        {"renamed over, in place", true,
         [&] {
             Write(path("their.html"), theirs);
             ::rename(QFile::encodeName(path("their.html")).constData(), QFile::encodeName(target).constData());
         },
         theirs},
        {"appended to, in place", true,
         [&] {
             QFile f(target);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("<!-- appended -->");
         },
         Page + "<!-- appended -->"},
    };
    for (const auto &c : cases) {
        Write(target, Page);
        FileFault fault{.inPlace = c.inPlace};
        fault.beforeCommit = c.change;
        const FileResult saved = InsertInto(target, &fault);
        EXPECT_FALSE(saved) << c.name;
        EXPECT_TRUE(saved.changedSinceRead) << c.name << ": " << saved.errorText.toStdString();
        EXPECT_EQ(Read(target), c.after) << c.name;
        EXPECT_EQ(Others({QStringLiteral("page.html")}), QStringList()) << c.name;
    }
}

TEST_F(InterruptedSaves, WhereTheSystemCannotSwapTheNamesAPageIsNotReplacedBlindly)
{
    const QString target = path("page.html");
    Write(target, Page);
    const FileFault fault{.refuseExchange = true};
    const FileResult saved = InsertInto(target, &fault);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, EINVAL);
    EXPECT_EQ(Read(target), Page);
    EXPECT_EQ(Others({QStringLiteral("page.html")}), QStringList());
    // A file written whole, not made from what was read, is still replaced.
    EXPECT_TRUE(SaveFile(target, "new", &fault));
    EXPECT_EQ(Read(target), "new");
}

} // namespace
