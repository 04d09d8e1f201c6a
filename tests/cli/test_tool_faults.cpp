// tavrel-css's writes failing part-way, through the file fault seam: the
// tool runs in this process, so the seam reaches its page insertion and its
// output file. Each failure is reported (status 2, one line) and leaves the
// file byte for byte as it was, with no temporary file beside it.
#include "../PrintBytes.h"
#include "FileBytes.h"
#include "base/PageFile.h"
#include "base/SafeFile.h"
#include "cli/CssTool.h"
#include "tests/SaveCopies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Outcome RunInProcess(const QStringList &arguments, const FileFault *fault)
{
    Outcome outcome;
    const CssToolOutput output{
        [&](QByteArrayView bytes) {
            outcome.out += bytes.toByteArray();
            return true;
        },
        [&](QByteArrayView bytes) {
            outcome.err += bytes.toByteArray();
            return true;
        },
    };
    outcome.status = RunCssTool(arguments, output, fault);
    return outcome;
}

struct Target {
    const char *label;
    const char *option; // "--insert" or "-o"
    QByteArray old;
};

TEST(TavrelCssFaults, AFailedWriteLeavesThePageOrTheFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("target"));
    const QByteArray head = "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n<body>";
    // A large page is read only as far as its head; the rest is copied by the system.
    const QByteArray large = head + QByteArray(PageFile::ReadWholeUpTo + 4096, 'x') + "</body></html>\r\n";
    const Target targets[] = {
        {"page", "--insert", head + "</body></html>\r\n"},
        {"large_page", "--insert", large},
        {"stylesheet", "-o", "BODY {\r\n}\r\n"},
    };
    const FileFault faults[] = {
        {.failAfterBytes = 0},
        {.failAfterBytes = 40, .maxChunk = 7}, // inside the block
        {.failAfterBytes = qint64(head.size()) + 300},
        {.failAfterBytes = qint64(PageFile::ReadWholeUpTo), .noKernelCopy = true},
        {.failAfterBytes = qint64(head.size()) + 300, .inPlace = true},
        {.failAfterBytes = qint64(PageFile::ReadWholeUpTo), .inPlace = true},
        {.failSync = true},
        {.failRename = true},
    };
    for (const Target &target : targets) {
        for (const FileFault &fault : faults) {
            Write(path, target.old);
            Outcome outcome;
            outcome =
                RunInProcess({QString::fromLatin1(target.option), path, "--colours", "FFFFFF,,,3366CC,,,"}, &fault);
            const std::string where = std::string(target.label) + ", fault at byte "
                                      + std::to_string(fault.failAfterBytes) + (fault.failSync ? ", flush" : "")
                                      + (fault.failRename ? ", rename" : "");
            // A fault past the end of what is written fails nothing; the rest must fail.
            if (outcome.status == 0) {
                EXPECT_GE(fault.failAfterBytes, Read(path).size()) << where;
                continue;
            }
            EXPECT_EQ(outcome.status, 2) << where;
            // A page that is there cannot be written; a stylesheet cannot be made.
            const QByteArray expected =
                QByteArrayView(target.option) == "--insert"
                    ? path.toUtf8() + " cannot be written (" + std::strerror(fault.error) + "); the page is left as it was"
                    : "Cannot create file " + path.toUtf8();
            EXPECT_EQ(outcome.err, "tavrel-css: " + expected + "\n") << where;
            EXPECT_EQ(outcome.out, "") << where;
            EXPECT_TRUE(Read(path) == target.old) << where;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target"}) << where;
        }
    }
}

// The id of a process that has ended, as a killed save's was.
qint64 DeadProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(TavrelCssFaults, TheCopyOfAnInterruptedSaveIsPutBackBeforeThePageIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray original = "<html>\r\n<HEAD>\r\n<title>The only title</title>\r\n</HEAD>\r\n<body>"
                                + QByteArray(5000, 'b') + "</body></html>\r\n";
    const QStringList colours = {QStringLiteral("--base"), QStringLiteral("336699"), QStringLiteral("--modern")};
    // What the insertion makes of the whole page.
    const QString fresh = dir.filePath(QStringLiteral("fresh.htm"));
    Write(fresh, original);
    ASSERT_EQ(RunInProcess(colours + QStringList{QStringLiteral("--insert"), fresh}, nullptr).status, 0);
    const QByteArray inserted = Read(fresh);

    // A save in place killed after its first chunk: the page begins with the
    // new bytes and has lost its own; the copy beside it holds them all,
    // after the record that the save wrote first.
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    Write(page, inserted.left(4096) + original.mid(4096));
    const QString copy = InPlaceCopyName(page, DeadProcess());
    Write(copy, RecordedCopy(page, original, inserted, DeadProcess()));
    const Outcome outcome = RunInProcess(colours + QStringList{QStringLiteral("--insert"), page}, nullptr);
    EXPECT_EQ(outcome.status, 0) << outcome.err.constData();
    EXPECT_EQ(Read(page), inserted);
    EXPECT_FALSE(QFile::exists(copy));

    // Before a whole new stylesheet too, the copy is not simply dropped: it
    // goes back first, so its bytes are never lost unseen.
    const QString css = dir.filePath(QStringLiteral("out.css"));
    const QByteArray oldCss = "BODY {\r\n}\r\n";
    // Killed as a shorter one went in, before the old end was cut off.
    Write(css, "NEW" + oldCss.mid(3));
    const QString cssCopy = InPlaceCopyName(css, DeadProcess());
    Write(cssCopy, RecordedCopy(css, oldCss, "NEW", DeadProcess()));
    EXPECT_EQ(RunInProcess(colours + QStringList{QStringLiteral("-o"), css}, nullptr).status, 0);
    EXPECT_FALSE(QFile::exists(cssCopy));
    EXPECT_TRUE(Read(css).startsWith("BODY {"));
}

TEST(TavrelCssFaults, ACopyThatIsNotOursIsNamedAndTheInsertGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray original = "<html><head><title>real</title></head><body>my page</body></html>";
    const QStringList insert = {"--modern", "--colours", "112233,445566,778899,AABBCC,DDEEFF,010203,040506",
                                "--insert"};
    const QString page = dir.filePath(QStringLiteral("page.html"));
    for (const QString &name : {QStringLiteral(".page.html.tavrel-999999.bak"), QStringLiteral(".page.html.tavrel--5.bak")}) {
        Write(page, original);
        const QString copy = dir.filePath(name);
        Write(copy, "ATTACKER CONTENT");
        const Outcome outcome = RunInProcess(insert + QStringList{page}, nullptr);
        EXPECT_EQ(outcome.status, 0) << outcome.err.constData();
        EXPECT_TRUE(outcome.err.startsWith("tavrel-css: warning: " + copy.toUtf8())) << outcome.err.constData();
        EXPECT_TRUE(Read(page).contains("my page"));
        EXPECT_TRUE(Read(page).contains("<!--start insert tavrel-->"));
        EXPECT_EQ(Read(copy), "ATTACKER CONTENT");
        QFile::remove(copy);
    }
}

TEST(TavrelCssFaults, APagePutBackFromItsCopyIsNotCalledUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No place for the block: the page goes to the user, after its copy went back.
    const QByteArray original = "<html><body>" + QByteArray(6000, 'b') + "</body></html>";
    const QByteArray result = "<html><head>" + QByteArray(6000, 'n') + "</head></html>";
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    Write(page, result.left(4096) + original.mid(4096));
    const QString copy = InPlaceCopyName(page, DeadProcess());
    Write(copy, RecordedCopy(page, original, result, DeadProcess()));
    const Outcome outcome =
        RunInProcess({QStringLiteral("--base"), QStringLiteral("336699"), QStringLiteral("--modern"),
                      QStringLiteral("--insert"), page},
                     nullptr);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(Read(page), original);
    EXPECT_FALSE(outcome.err.contains("left unchanged")) << outcome.err.constData();
    EXPECT_TRUE(outcome.err.contains("holds its contents from before an interrupted save again, without the block"))
        << outcome.err.constData();
}

TEST(TavrelCssFaults, APageReplacedBetweenItsReadingAndItsWritingIsNotWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray ours = "<html>\r\n<HEAD>\r\n<title>ours</title>\r\n</HEAD>\r\n</html>\r\n";
    const QByteArray theirs = QByteArray(ours).replace("ours", "them");
    Write(page, ours);
    FileFault moved;
    moved.beforeSave = [&] {
        const QString beside = dir.filePath(QStringLiteral("theirs.htm"));
        Write(beside, theirs);
        ASSERT_TRUE(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(page).constData()) == 0);
    };
    const Outcome outcome =
        RunInProcess({QStringLiteral("--base"), QStringLiteral("336699"), QStringLiteral("--modern"),
                      QStringLiteral("--insert"), page},
                     &moved);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "tavrel-css: " + page.toUtf8() + " changed since it was read; nothing written\n");
    EXPECT_EQ(Read(page), theirs);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.htm")});
}

// A page that the system will not let be replaced: on a read-only bind of
// its folder, or itself a mount point. Nothing is written, and the message
// gives the system's reason, since the path alone does not say what is wrong.
TEST(TavrelCssFaults, APlaceThatTakesNoFileIsNamedWithTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray page = "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n";
    const QString folder = dir.filePath(QStringLiteral("site"));
    const QString bound = dir.filePath(QStringLiteral("bound"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(bound));
    Write(folder + "/page.htm", page);
    Write(folder + "/other.htm", "other");
    const QByteArray site = QFile::encodeName(folder), view = QFile::encodeName(bound);
    if (::mount(site.constData(), view.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind a folder here: " << std::strerror(errno);
    const bool readOnly = ::mount(nullptr, view.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    // The page itself a mount point: another file bound over it.
    const QByteArray pageName = QFile::encodeName(folder + "/page.htm");
    const bool fileMounted =
        ::mount(QFile::encodeName(folder + "/other.htm").constData(), pageName.constData(), nullptr, MS_BIND, nullptr)
        == 0;
    const struct {
        const char *label;
        bool ready;
        QString page;
        QByteArray reason;
    } cases[] = {
        {"read-only bind", readOnly, bound + "/other.htm", "Read-only file system"},
        {"mount point", fileMounted, folder + "/page.htm", "Device or resource busy"},
    };
    for (const auto &c : cases) {
        if (!c.ready)
            continue;
        // A page with a place for the block, seen through the bind or the mount.
        Write(folder + "/other.htm", "<html><HEAD></HEAD></html>");
        const QByteArray before = Read(c.page);
        const Outcome outcome = RunInProcess({"--insert", c.page, "--colours", "FFFFFF,,,3366CC,,,"}, nullptr);
        EXPECT_EQ(outcome.status, 2) << c.label;
        EXPECT_EQ(outcome.err, "tavrel-css: " + c.page.toUtf8() + " cannot be written (" + c.reason
                                   + "); the page is left as it was\n")
            << c.label;
        EXPECT_EQ(Read(c.page), before) << c.label;
    }
    if (fileMounted)
        ::umount2(pageName.constData(), MNT_DETACH);
    ::umount2(view.constData(), MNT_DETACH);
    EXPECT_TRUE(readOnly && fileMounted) << "only part of the cases could be set up here";
}

} // namespace
