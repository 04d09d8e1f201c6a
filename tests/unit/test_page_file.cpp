// The insert command's page file: read with ordinary reads (a large page only
// as far as its head, when that settles the case), the rest copied by the
// system, and a page that another program changes meanwhile never crashes
// the program or gets written from what it no longer holds.
#include "base/PageFile.h"
#include "output/PageInsertion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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

} // namespace
