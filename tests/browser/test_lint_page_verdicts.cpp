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
    ASSERT_TRUE(WriteSite(dir.path(), c, ProgramSheet()));
    const QString page = dir.filePath(QStringLiteral("page.html"));

    const LintResult result = LintFile(page);
    ASSERT_EQ(result.problem, LintProblem::None);
    const bool error = std::any_of(result.findings.begin(), result.findings.end(),
                                   [](const LintFinding &f) { return f.severity == LintSeverity::Error; });

    ASSERT_TRUE(WriteSiteFile(dir.path(), QStringLiteral("page.html"), c.page + Measure(c.bar)));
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

// Pages that link a framework's own sheet before the program's: the lint on
// the page, and Chromium's bar, for an element the drawing targets and, for
// Primer, its thin sticky pane carrying the drawn class too.
TEST(FrameworkPageVerdicts, TheBarIsDrawnExactlyWhereTheLintFindsNoError)
{
    SKIP_WITHOUT_BROWSER(headless::Browser::Chromium);
    const QString modules =
        QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../npm/node_modules"));
    ASSERT_TRUE(QFileInfo::exists(modules + QStringLiteral("/.package-lock.json")))
        << "the npm packages of tests/npm are missing: run tools/install-deps.sh";
    const struct {
        const char *sheet;
        const char *element; // the drawn element's opening tag
        bool drawn; // what Chromium does; the lint must agree
    } cases[] = {
        {"daisyui/daisyui.css", "<div class=\"box\">", false},
        {"@primer/css/dist/primer.css", "<div class=\"box\">", true},
        // Primer's sticky pane is thin inside a .PageLayout alone.
        {"@primer/css/dist/primer.css", "<div class=\"PageLayout-pane--sticky box\">", true},
        {"@primer/css/dist/primer.css", "<div class=\"PageLayout\"><div class=\"PageLayout-pane--sticky box\">", false},
        {"bootstrap/dist/css/bootstrap.css", "<div class=\"box\">", true},
        {"bulma/css/bulma.css", "<div class=\"box\">", true},
        {"@picocss/pico/css/pico.css", "<div class=\"box\">", true},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(modules + u'/' + QLatin1String(c.sheet), dir.filePath(QStringLiteral("framework.css"))))
            << c.sheet;
        QFile ours(dir.filePath(QStringLiteral("tavrel.css")));
        ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
        ours.write(ProgramSheet());
        ours.close();
        const QByteArray page = QByteArray("<!DOCTYPE html><html><head><link rel=stylesheet href=framework.css>"
                                           "<link rel=stylesheet href=tavrel.css></head><body>\n")
                                + c.element + "</div>";
        const QString path = dir.filePath(QStringLiteral("page.html"));
        const auto write = [&](const QByteArray &bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        write(page);
        const LintResult result = LintFile(path);
        ASSERT_EQ(result.problem, LintProblem::None) << c.sheet;
        const bool error = std::any_of(result.findings.begin(), result.findings.end(),
                                       [](const LintFinding &f) { return f.severity == LintSeverity::Error; });

        write(page + Measure(".box"));
        std::string log;
        const QString dom = headless::DumpDom(path, &log);
        ASSERT_FALSE(dom.isEmpty()) << log;
        const QRegularExpressionMatch bars =
            QRegularExpression(QStringLiteral("data-bars=\"(-?\\d+) (-?\\d+)\"")).match(dom);
        ASSERT_TRUE(bars.hasMatch()) << c.sheet;
        const bool drawn = bars.captured(1).toInt() == 16;
        EXPECT_EQ(drawn, c.drawn) << c.sheet << " " << c.element << ": the bar is " << bars.captured(1).toStdString()
                                  << " pixels wide";
        EXPECT_EQ(error, !drawn) << c.sheet << " " << c.element << ": the lint says:\n" << [&] {
            std::string lines;
            for (const LintFinding &f : result.findings)
                lines += LintFindingLine(f).toStdString() + "\n";
            return lines;
        }();
    }
}

INSTANTIATE_TEST_SUITE_P(Lint, PageVerdicts, testing::ValuesIn(SiteCases),
                         [](const testing::TestParamInfo<SiteCase> &info) { return std::string(info.param.name); });

} // namespace
