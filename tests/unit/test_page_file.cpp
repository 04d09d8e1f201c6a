// The insert command's page file: read with ordinary reads (a large page only
// as far as its head, when that settles the case), the rest copied by the
// system, and a page that another program changes meanwhile never crashes
// the program or gets written from what it no longer holds.
#include "base/PageFile.h"
#include "output/PageInsertion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

const QByteArray Head = "<html>\r\n<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\n</STYLE>\r\n"
                        "<!--end insert tavrel-->\r\n</head>\r\n<body>\r\n";

SlotTexts Colours()
{
    SlotTexts texts;
    texts[4] = QStringLiteral("D4D0C8");
    return texts;
}

class PageFileTest : public testing::Test {
protected:
    QString Put(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir dir;
};

TEST_F(PageFileTest, ALargePageIsReadOnlyAsFarAsTheDecisionNeeds)
{
    const QByteArray body(1 << 20, 'p');
    const QByteArray page = Head + body;
    const QString path = Put(page);
    for (const bool inPlace : {false, true}) {
        PageFile file(1024, 4096);
        ASSERT_EQ(file.Open(path), OpenProblem::None);
        const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->insertionCase, InsertionCase::Replace);
        EXPECT_FALSE(file.IsWhole()); // the rest is copied, not read
        const FileFault fault{.inPlace = inPlace};
        ASSERT_TRUE(file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes, &fault));
        const QByteArray written = Read(path);
        EXPECT_TRUE(written.endsWith(body));
        EXPECT_EQ(written, InsertIntoPage(page, Colours()).page);
        Put(page);
    }
    // Without an earlier block at the top the whole page decides.
    const QString plain = Put("<html><head></head>" + body + "SCROLLBAR");
    PageFile file(1024, 4096);
    ASSERT_EQ(file.Open(plain), OpenProblem::None);
    const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
    ASSERT_TRUE(plan);
    EXPECT_TRUE(file.IsWhole());
    EXPECT_EQ(plan->insertionCase, InsertionCase::Manual);
}

TEST_F(PageFileTest, APageShortenedOrGrownAfterReadingIsNotWritten)
{
    const QByteArray page = Head + QByteArray(1 << 20, 'p');
    for (const qint64 newSize : {qint64(Head.size() + 10), qint64(page.size() + 10)}) {
        for (const bool inPlace : {false, true}) {
            const QString path = Put(page);
            PageFile file(1024, 4096);
            ASSERT_EQ(file.Open(path), OpenProblem::None);
            const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
            ASSERT_TRUE(plan);
            // Another program cuts the page short (or adds to it) meanwhile:
            // nothing is mapped, so nothing crashes, and nothing is written.
            ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), newSize), 0);
            const QByteArray changed = Read(path);
            const FileFault fault{.inPlace = inPlace};
            EXPECT_FALSE(file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes, &fault));
            EXPECT_EQ(Read(path), changed);
        }
    }
}

TEST_F(PageFileTest, APageReplacedOrRewrittenAtTheSameSizeIsNotWritten)
{
    const QByteArray page = Head + QByteArray(1 << 20, 'p');
    QByteArray other = page;
    other.replace('p', 'q');
    const struct {
        const char *name;
        bool moved; // another file renamed over the page, else the page rewritten
        qint64 readWholeUpTo;
    } cases[] = {
        {"moved over, read whole", true, PageFile::ReadWholeUpTo},
        {"moved over, read in part", true, 1024},
        {"rewritten, read whole", false, PageFile::ReadWholeUpTo},
        {"rewritten, read in part", false, 1024},
    };
    for (const auto &c : cases) {
        for (const bool inPlace : {false, true}) {
            const QString path = Put(page);
            PageFile file(c.readWholeUpTo, 4096);
            ASSERT_EQ(file.Open(path), OpenProblem::None);
            const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
            ASSERT_TRUE(plan);
            if (c.moved) {
                const QString beside = dir.filePath(QStringLiteral("new.htm"));
                QFile newer(beside);
                ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
                ASSERT_EQ(newer.write(other), other.size());
                newer.close();
                ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
            } else {
                // Same size, and a modification time the read did not see.
                Put(other);
                const timespec later[2] = {{0, UTIME_OMIT}, {file.Stamp().modifiedNs / 1000000000 + 5, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
            }
            const FileFault fault{.inPlace = inPlace};
            const FileResult result = file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes,
                                                        &fault);
            EXPECT_FALSE(result) << c.name << (inPlace ? ", in place" : "");
            EXPECT_TRUE(result.changedSinceRead) << c.name << (inPlace ? ", in place" : "");
            EXPECT_EQ(Read(path), other) << c.name << (inPlace ? ", in place" : "");
        }
    }
}

TEST_F(PageFileTest, APageThatHoldsMoreThanItsMeasuredSizeIsRefused)
{
    // A file of the system's own reports no size and still reads; so does a
    // page that another program is still writing. Neither is read to its end.
    PageFile file;
    EXPECT_EQ(file.Open(QStringLiteral("/proc/self/status")), OpenProblem::CannotOpen);
    EXPECT_TRUE(file.Bytes().isEmpty());
    const QString path = Put("<html><head></head></html>");
    EXPECT_EQ(file.Open(path), OpenProblem::None);
    EXPECT_EQ(file.Bytes(), QByteArrayView("<html><head></head></html>"));
}

TEST_F(PageFileTest, TheStampTellsAChangedPageFromTheOneRead)
{
    const QString path = Put("<html><head><style>scrollbar</style></head></html>");
    PageFile file;
    ASSERT_EQ(file.Open(path), OpenProblem::None);
    const PageStamp read = file.Stamp();
    EXPECT_EQ(StampOfFile(path), read);
    // Same size, same modification time, other bytes: the hash tells.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    Put("<html><head><style>SCROLLBAR</style></head></html>");
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_NE(StampOfFile(path), read);
    QFile::remove(path);
    EXPECT_EQ(StampOfFile(path), std::nullopt);
}

TEST_F(PageFileTest, OnlyARegularFileIsOpened)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    PageFile file;
    EXPECT_EQ(file.Open(pipe), OpenProblem::NotRegular);
    EXPECT_EQ(file.Open(QStringLiteral("/dev/zero")), OpenProblem::NotRegular);
    EXPECT_EQ(file.Open(dir.filePath(QStringLiteral("absent"))), OpenProblem::CannotOpen);
    EXPECT_EQ(file.Open(QStringLiteral("/proc/self/mem")), OpenProblem::CannotOpen);
}

// The tool's insertion: an interrupted save's copy put back, the page read,
// the block planned from what was read, the page saved.
FileResult InsertInto(const QString &path, const FileFault *fault = nullptr)
{
    if (FileResult recovered = RecoverInterruptedSave(path); !recovered)
        return recovered;
    PageFile file;
    if (file.Open(path) != OpenProblem::None)
        return FileResult::Failed(QStringLiteral("cannot open"));
    const std::optional<PageInsertion> plan = PlanPageInsertion(file, Colours());
    if (!plan || plan->insertionCase == InsertionCase::Manual || plan->insertionCase == InsertionCase::Refused)
        return FileResult::Failed(QStringLiteral("no place for the block"));
    return file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes, fault);
}

// Runs the insertion in a child that a crash (SIGKILL) stops at its nth
// write; false when the insertion got through all its writes.
bool InsertKilledAtWrite(const QString &path, int n)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const FileFault fault{.maxChunk = 40, .killAtWrite = n};
        ::_exit(InsertInto(path, &fault) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PageFileTest, ASaveInPlaceKilledAtAnyWriteNeverLosesThePage)
{
    // Several chunks long, so that a crash can leave some written and some not.
    const QByteArray old = "<html>\r\n<head>\r\n<title>The one title of this page</title>\r\n"
                           "<meta name=\"author\" content=\"someone\">\r\n</head>\r\n"
                           "<body>\r\n<p>Text that must survive.</p>\r\n"
                           + QByteArray(3 * 4096, 't') + "</body>\r\n</html>\r\n";
    const QByteArray inserted = InsertIntoPage(old, Colours()).page;
    // A crash after the last byte went in is a save that finished: the next
    // one replaces the block it wrote.
    const QByteArray again = InsertIntoPage(inserted, Colours()).page;
    int kills = 0;
    for (int n = 1;; ++n) {
        const QString path = Put(old);
        // A second name makes the save write in place, as for any page it
        // cannot replace by a new file.
        const QString other = dir.filePath(QStringLiteral("other-name.htm"));
        QFile::remove(other);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        if (!InsertKilledAtWrite(path, n))
            break;
        ++kills;
        // The next insertions (the tool run again): each either refuses or
        // writes the block into the whole original, and the left-over copy
        // is gone once the page is whole again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const FileResult next = InsertInto(path);
            const QByteArray now = Read(path);
            if (next) {
                EXPECT_TRUE(now == inserted || now == again) << "killed at write " << n;
                break;
            } else {
                EXPECT_TRUE(next.changedSinceRead || !next.keptCopy.isEmpty()) << next.errorText.toStdString();
                EXPECT_TRUE(now == old || now == inserted || Read(next.keptCopy) == old) << "killed at write " << n;
            }
        }
        EXPECT_TRUE(Read(path) == inserted || Read(path) == again) << "killed at write " << n;
        EXPECT_EQ(Read(other), Read(path)) << "killed at write " << n;
        const QStringList left =
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(left, (QStringList{"other-name.htm", "page.htm"})) << "killed at write " << n;
        if (testing::Test::HasFailure())
            break;
    }
    // The copy, the page's writes in chunks and the end: many places to die.
    EXPECT_GT(kills, 10);
}

} // namespace
