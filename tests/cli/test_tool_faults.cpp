// tavrel-css's writes failing part-way, through the file fault seam: the
// tool runs in this process, so the seam reaches its page insertion and its
// output file. Each failure is reported (status 2, one line) and leaves the
// file byte for byte as it was, with no temporary file beside it.
#include "../PrintBytes.h"
#include "FileBytes.h"
#include "base/PageFile.h"
#include "base/SafeFile.h"
#include "cli/CssTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
            EXPECT_EQ(outcome.err, "tavrel-css: Cannot create file " + path.toUtf8() + "\n") << where;
            EXPECT_EQ(outcome.out, "") << where;
            EXPECT_TRUE(Read(path) == target.old) << where;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target"}) << where;
        }
    }
}

} // namespace
