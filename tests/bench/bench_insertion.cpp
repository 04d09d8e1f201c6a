// The insert command's file work on a 1 MB and a 100 MB page: read the page,
// replace its block, write it back through the temporary file and rename.
// Each iteration also copies the same page with cp, so the figures compare
// like with like on this machine and disk:
//   ratio_to_cp        insert time / `cp page copy`
//   ratio_to_cp_fsync  insert time / (`cp page copy` + fsync of the copy);
//                      the insert flushes its file before the rename.
// Pages go to $TMPDIR (default /tmp). Peak memory: see measure_insertion.
#include "base/ColourParts.h"
#include "base/PageFile.h"
#include "output/PageInsertion.h"

#include "InsertionPage.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

SlotTexts Colours()
{
    SlotTexts texts;
    const char *colours[7] = {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};
    for (int k = 1; k <= 7; ++k)
        texts[k] = QString::fromLatin1(colours[k - 1]);
    return texts;
}

// What the command does once the user has chosen the page.
void InsertCommand(const QString &path, const SlotTexts &texts)
{
    PageFile page;
    if (page.Open(path) != OpenProblem::None)
        std::abort();
    const std::optional<PageInsertion> plan = PlanPageInsertion(page, texts);
    if (!plan || plan->insertionCase != InsertionCase::Replace)
        std::abort();
    if (!page.ReplaceRange(plan->replaceFrom, plan->replaceLength, plan->blockBytes))
        std::abort();
}

void FsyncFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void BM_InsertIntoPage(benchmark::State &state)
{
    const qint64 size = state.range(0);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench-insertion-XXXXXX"));
    const QString page = folder.filePath(QStringLiteral("page.htm"));
    const QString copy = folder.filePath(QStringLiteral("copy.htm"));
    if (!folder.isValid() || !WriteInsertionPage(page, size)) {
        state.SkipWithError("cannot write the page");
        return;
    }
    const QByteArray command = "cp '" + page.toLocal8Bit() + "' '" + copy.toLocal8Bit() + "'";
    const SlotTexts texts = Colours();
    InsertCommand(page, texts); // the page in the cache, as for cp

    double cp = 0, cpFsync = 0, insert = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
        cp += Seconds(start);
        FsyncFile(copy.toLocal8Bit());
        cpFsync += Seconds(start);
        QFile::remove(copy);

        start = Clock::now();
        InsertCommand(page, texts);
        const double took = Seconds(start);
        insert += took;
        state.SetIterationTime(took);
    }
    const double n = double(state.iterations());
    state.counters["cp_ms"] = cp / n * 1e3;
    state.counters["cp_fsync_ms"] = cpFsync / n * 1e3;
    state.counters["ratio_to_cp"] = insert / cp;
    state.counters["ratio_to_cp_fsync"] = insert / cpFsync;
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_InsertIntoPage)->Arg(1 << 20)->Arg(100 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
