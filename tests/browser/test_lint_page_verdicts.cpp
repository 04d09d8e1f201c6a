// The lint's verdict on a page against what Chromium draws: each site case
// of the lint's table, with the program's own sheet (drawn on .box, 16
// pixels wide), is rendered, and the width of the bar the case is about is
// read by a page script. The bar is the program's exactly where the lint
// finds no error.
#include "HeadlessBrowser.h"

#include "base/ModernStyle.h"
#include "output/Stylesheet.h"
#include "tests/LintSiteCases.h"
#include "tests/PartTexts.h"
#include "web/CssLint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ProgramSheet()
{
    ModernStyle style;
    style.scope = QStringLiteral(".box");
    style.width = 16;
    return JoinLines(ExportLines(LinesOf(SchemeFileParts, {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080",
                                                           "404040"}),
                                 StylesheetForm::Modern, style))
        .toLatin1();
}

// Sizes the bar's element so that it scrolls, and leaves the widths of its
// bar and of the page's own in the document.
QByteArray Measure(const char *bar)
{
    return QByteArray("<style>html{overflow-y:scroll}") + (qstrcmp(bar, "viewport") ? bar : "x")
           + "{display:block;overflow:scroll;width:200px;height:100px}</style><div style=\"height:3000px\"></div>"
             // After the load: while the parser is inside an element, Chromium
           // matches no :last-child among its children.
           "<script>addEventListener('load', () => { const b = document.querySelector('"
           + (qstrcmp(bar, "viewport") ? bar : "none") + "');"
           "document.documentElement.setAttribute('data-bars', (b ? b.offsetWidth - b.clientWidth : -1) + ' ' +"
           " (innerWidth - document.documentElement.clientWidth)); });</script>";
}

class PageVerdicts : public testing::TestWithParam<SiteCase> {};

TEST_P(PageVerdicts, TheBarIsDrawnExactlyWhereTheLintFindsNoError)
{
    SKIP_WITHOUT_BROWSER(headless::Browser::Chromium);
    const SiteCase &c = GetParam();
    if (!c.bar)
        GTEST_SKIP() << "no bar to read";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QDir(dir.path()).mkpath(QFileInfo(name).path());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray ours = ProgramSheet();
    write(QStringLiteral("tavrel.css"), ours);
    for (const auto &[name, bytes] : c.files)
        write(QString::fromLatin1(name), bytes == OurSheet ? ours : bytes);
    const QString page = dir.filePath(QStringLiteral("page.html"));
    write(QStringLiteral("page.html"), c.page);

    const LintResult result = LintFile(page);
    ASSERT_EQ(result.problem, LintProblem::None);
    const bool error = std::any_of(result.findings.begin(), result.findings.end(),
                                   [](const LintFinding &f) { return f.severity == LintSeverity::Error; });

    write(QStringLiteral("page.html"), c.page + Measure(c.bar));
    std::string log;
    const QString dom = headless::DumpDom(page, &log);
    ASSERT_FALSE(dom.isEmpty()) << log;
    const QRegularExpressionMatch bars = QRegularExpression(QStringLiteral("data-bars=\"(-?\\d+) (-?\\d+)\"")).match(dom);
    ASSERT_TRUE(bars.hasMatch()) << dom.toStdString();
    const int width = (qstrcmp(c.bar, "viewport") ? bars.captured(1) : bars.captured(2)).toInt();
    ASSERT_GE(width, 0) << "the page has no " << c.bar;
    const bool drawn = width == 16;
    EXPECT_EQ(drawn, !error) << "bar " << width << " pixels wide; the lint says:\n"
                             << [&] {
                                    std::string lines;
                                    for (const LintFinding &f : result.findings)
                                        lines += LintFindingLine(f).toStdString() + "\n";
                                    return lines;
                                }();
}

INSTANTIATE_TEST_SUITE_P(Lint, PageVerdicts, testing::ValuesIn(SiteCases),
                         [](const testing::TestParamInfo<SiteCase> &info) { return std::string(info.param.name); });

} // namespace
