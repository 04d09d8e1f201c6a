// Another program changes a large page at a random moment while tavrel-css
// puts the block in: it renames a new version over the page, or appends to
// the page in place. Its change must never be lost: the tool either finishes
// first, refuses ("changed since it was read"), or writes before the change.
// A bounded number of runs, each judged on its own; the moments are random,
// so the runs cover the reading, the copy and the replacement.
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

const QByteArray Tool = TAVREL_CSS_TOOL;

struct Tally {
    int runs = 0;
    int lost = 0; // the other program's change is not in the page, and the tool said done
    int refused = 0; // the tool refused: the page changed since it was read
    int kept = 0; // the change is in the page
};

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the tool on the page, its standard error into `err`.
pid_t StartInsert(const QString &page, const QString &err)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(QFile::encodeName(err).constData(), "w", stderr))
            ::_exit(100);
        const QByteArray name = QFile::encodeName(page);
        ::execl(Tool.constData(), Tool.constData(), "--modern", "--colours",
                "112233,445566,778899,AABBCC,DDEEFF,010203,040506", "--insert", name.constData(), nullptr);
        ::_exit(101);
    }
    return pid;
}

void Pause(qint64 microseconds)
{
    const timespec wait{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
    ::nanosleep(&wait, nullptr);
}

// One path's runs: half with a rename over the page, half with an append.
void Race(bool inPlace, int runsEach)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString other = dir.filePath(QStringLiteral("other-name.html"));
    const QString err = dir.filePath(QStringLiteral("err"));
    const QByteArray head = "<html><head><title>real</title></head><body>\n";
    const QByteArray original = head + QByteArray(50 << 20, 'x') + "</body></html>\n";
    Tally renamed, appended;
    for (int run = 0; run < 2 * runsEach; ++run) {
        const bool rename = run % 2 == 0;
        Tally &tally = rename ? renamed : appended;
        QFile::remove(page);
        QFile::remove(other);
        Write(page, original);
        // A second name makes the tool write in place.
        if (inPlace)
            ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
        const QByteArray mark = "<!-- their edit " + QByteArray::number(run) + " -->";
        if (rename)
            Write(dir.filePath(QStringLiteral("theirs.html")), mark + original);
        const qint64 moment = QRandomGenerator::global()->bounded(250000);
        const pid_t tool = StartInsert(page, err);
        Pause(moment);
        if (rename) {
            ASSERT_EQ(::rename(QFile::encodeName(dir.filePath(QStringLiteral("theirs.html"))).constData(),
                               QFile::encodeName(page).constData()),
                      0);
        } else {
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write(mark), mark.size());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        ASSERT_TRUE(WIFEXITED(status));
        const int exit = WEXITSTATUS(status);
        ASSERT_TRUE(exit == 0 || exit == 2) << "exit " << exit << ": " << Read(err).constData();
        const QByteArray now = Read(page);
        const bool changeKept = rename ? now.startsWith(mark) : now.endsWith(mark);
        ++tally.runs;
        if (exit == 2) {
            EXPECT_TRUE(Read(err).contains("changed since it was read; nothing written")) << Read(err).constData();
            ++tally.refused;
        }
        ++(changeKept ? tally.kept : tally.lost);
        EXPECT_TRUE(changeKept) << (rename ? "renamed over" : "appended to") << " after " << moment
                                << " us; tool exit " << exit;
    }
    for (const auto &[name, tally] : {std::pair{"renames a new copy over the page", renamed},
                                      std::pair{"appends to the page in place", appended}}) {
        std::printf("%s, the other program %s: %d runs, %d lost, %d refused, %d kept\n",
                    inPlace ? "in place" : "by rename", name, tally.runs, tally.lost, tally.refused, tally.kept);
    }
}

TEST(SaveRace, AnotherProgramsChangeWhileTheToolWritesIsNeverLost)
{
    Race(false, 30);
}

TEST(SaveRace, AnotherProgramsChangeWhileTheToolWritesInPlaceIsNeverLost)
{
    Race(true, 10);
}

} // namespace
