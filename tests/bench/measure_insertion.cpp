// Measures the insert command's file work on a large page (default 100 MB):
// wall time against cp of the same file, and peak memory against the page
// size. Every run is a child process of its own, so its peak resident size
// (from wait4) is its own alone; the parent never holds the page.
//
//   measure_insertion [megabytes, default 100] [runs, default 5] [in-place]
//
// The page goes to $TMPDIR (default /tmp). Printed: the median of the runs
// for cp, for cp followed by an fsync of the copy (the insert flushes its
// file before the rename), and for the insert, with the insert's phases; the
// peak resident size of the insert, of a child that does nothing (the
// program's own base), and their ratios to the page size.
#include "base/ColourParts.h"
#include "base/PageFile.h"
#include "output/PageInsertion.h"

#include "InsertionPage.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    double phases[3] = {}; // open, search, write
};

// Runs `work` in a child; the child reports its phases through a pipe.
Run InChild(const std::function<void(double *phases)> &work)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(2);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double phases[3] = {};
        work(phases);
        [[maybe_unused]] const ssize_t n = write(fds[1], phases, sizeof phases);
        _exit(0);
    }
    close(fds[1]);
    Run run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = Since(start);
    if (read(fds[0], run.phases, sizeof run.phases) != sizeof run.phases || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measured run failed\n");
        std::exit(1);
    }
    close(fds[0]);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

SlotTexts Colours()
{
    SlotTexts texts;
    texts[4] = QStringLiteral("D4D0C8");
    texts[1] = QStringLiteral("FFFFFF");
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // "in-place": the page is saved in place, as one that a new file could
    // not stand in for (another user's, a hard link) would be.
    const bool inPlace = argc > 3 && std::string_view(argv[3]) == "in-place";
    const FileFault inPlaceFault{.inPlace = true};
    const qint64 size = megabytes << 20;

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/measure-insertion-XXXXXX"));
    const QString page = folder.filePath(QStringLiteral("page.htm"));
    const QByteArray pageName = page.toLocal8Bit();
    const QByteArray copyName = folder.filePath(QStringLiteral("copy.htm")).toLocal8Bit();
    if (!folder.isValid() || !WriteInsertionPage(page, size)) {
        std::fprintf(stderr, "cannot write the page in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    const SlotTexts texts = Colours();

    // The command's own steps once the user has chosen the page.
    auto insert = [&](double *phases) {
        Clock::time_point t = Clock::now();
        PageFile file;
        if (file.Open(page) != OpenProblem::None)
            _exit(3);
        phases[0] = Since(t);
        t = Clock::now();
        const std::optional<PageInsertion> plan = PlanPageInsertion(file, texts);
        phases[1] = Since(t);
        if (!plan || plan->insertionCase != InsertionCase::Replace)
            _exit(3);
        t = Clock::now();
        if (!file.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes,
                               inPlace ? &inPlaceFault : nullptr))
            _exit(5);
        phases[2] = Since(t);
    };
    auto copy = [&](bool flush) {
        return [&, flush](double *) {
            const pid_t cp = fork();
            if (cp == 0) {
                execlp("cp", "cp", pageName.constData(), copyName.constData(), static_cast<char *>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(cp, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                _exit(4);
            if (flush) {
                const int fd = open(copyName.constData(), O_RDONLY | O_CLOEXEC);
                fsync(fd);
                close(fd);
            }
            unlink(copyName.constData());
        };
    };

    InChild(insert); // page cache warm for both sides
    std::vector<double> cpTimes, cpSyncTimes, insertTimes, reads, edits, writes;
    long insertPeak = 0;
    for (int i = 0; i < runs; ++i) {
        cpTimes.push_back(InChild(copy(false)).seconds);
        cpSyncTimes.push_back(InChild(copy(true)).seconds);
        const Run run = InChild(insert);
        // The command's own time: a program's start and end are no part of it.
        insertTimes.push_back(run.phases[0] + run.phases[1] + run.phases[2]);
        reads.push_back(run.phases[0]);
        edits.push_back(run.phases[1]);
        writes.push_back(run.phases[2]);
        insertPeak = std::max(insertPeak, run.peakKiB);
    }
    const long basePeak = InChild([](double *) {}).peakKiB;

    const double cp = Median(cpTimes), cpSync = Median(cpSyncTimes), ins = Median(insertTimes);
    const double pageKiB = double(size) / 1024;
    std::printf("page                 %lld MiB in %s, %d runs, medians%s\n", static_cast<long long>(megabytes),
                qPrintable(QDir::tempPath()), runs, inPlace ? ", saved in place" : "");
    std::printf("cp                   %8.1f ms\n", cp * 1e3);
    std::printf("cp + fsync           %8.1f ms\n", cpSync * 1e3);
    std::printf("insert               %8.1f ms  (open %.1f, search %.1f, write %.1f)\n", ins * 1e3, Median(reads) * 1e3,
                Median(edits) * 1e3, Median(writes) * 1e3);
    std::printf("time ratio to cp            %5.2f  (target < 2)\n", ins / cp);
    std::printf("time ratio to cp + fsync    %5.2f\n", ins / cpSync);
    std::printf("peak memory          %8.1f MiB (base of the program %.1f MiB)\n", insertPeak / 1024.0,
                basePeak / 1024.0);
    std::printf("peak ratio to page size     %5.2f  (target < 3; %.2f above the base)\n", double(insertPeak) / pageKiB,
                double(insertPeak - basePeak) / pageKiB);
    return 0;
}
