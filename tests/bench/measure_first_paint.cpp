// The first contentful paint of a page in headless Chromium with the
// exported modern stylesheet linked, beside the same page without it.
// Runs alternate between the two pages; the figures are medians.
//
//   build/tests/bench/measure_first_paint [runs]
#include "HeadlessBrowser.h"

#include "output/Stylesheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The observer asks for buffered entries, so a paint that happened before the script ran is still
// reported. The console line is the tag followed by startTime in milliseconds. `head` fills %1,
// the only placeholder in the text; an empty head gives the page without the stylesheet.
QString Page(const QString &head)
{
    // Reports its own paint timing on the console.
    return QStringLiteral("<!DOCTYPE html><html><head>%1</head><body><h1>Tavrel</h1><p>Some text.</p>"
                          "<div style='height:4000px'></div><script>"
                          "new PerformanceObserver(function (list) { list.getEntries().forEach(function (e) {"
                          " if (e.name === 'first-contentful-paint') console.log('TAVREL-FCP ' + e.startTime); }); })"
                          ".observe({type: 'paint', buffered: true});</script></body></html>")
        .arg(head);
}

// A short write counts as failure too. The file closes when `file` goes out of scope, so the page
// is complete on disk before the browser is started.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Needs at least one value. 15 values give values[7]; 4 values give the mean of values[1] and
// values[2].
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto missing = headless::Missing(headless::Browser::Chromium)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 2;
    }
    // Text that is not a number reads as 0 and is raised to 1, so Median gets at least one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir folder;
    SlotTexts texts;
    const char *colours[7] = {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};
    // Slots count from 1 and the array from 0: texts[4] takes colours[3], D4D0C8.
    for (int k = 1; k <= 7; ++k)
        texts[k] = QString::fromLatin1(colours[k - 1]);
    const QString with = folder.filePath(QStringLiteral("with.html"));
    const QString without = folder.filePath(QStringLiteral("without.html"));
    // The link is relative, so the stylesheet must lie in the same folder as the pages.
    if (!Write(folder.filePath(QStringLiteral("tavrel.css")),
               JoinLines(ExportLines(texts, StylesheetForm::Modern)).toLatin1())
        || !Write(with, Page(QStringLiteral("<link rel='stylesheet' href='tavrel.css'>")).toUtf8())
        || !Write(without, Page(QString()).toUtf8())) {
        std::fprintf(stderr, "cannot write the pages\n");
        return 1;
    }
    std::vector<double> withTimes, withoutTimes;
    for (int i = 0; i < runs; ++i) {
        // The pairs hold pointers, so push_back reaches the vectors outside the loop and not
        // copies of them.
        for (const auto &[page, times] : {std::pair{with, &withTimes}, std::pair{without, &withoutTimes}}) {
            std::string log;
            const auto fcp = headless::FirstContentfulPaint(page, &log);
            // One missing reading ends the program, so both medians rest on the same number of
            // runs.
            if (!fcp) {
                std::fprintf(stderr, "no paint timing: %s\n", log.c_str());
                return 1;
            }
            times->push_back(*fcp);
        }
    }
    const double a = Median(withTimes), b = Median(withoutTimes);
    std::printf("first contentful paint, median of %d runs each: with the stylesheet %.1f ms, without %.1f ms, "
                "ratio %.2f\n",
                runs, a, b, a / b);
    return 0;
}
