// Where the insert puts its block, judged by a second reader: the
// standard's tree building (html5lib). A page the tool writes must have our
// start marker as a child of the head that a browser builds; where the
// page's text would put it elsewhere, the tool leaves the page alone
// (exit 3).
#include "FileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Tool = QStringLiteral(TAVREL_CSS_TOOL);
const QString Judge = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("marker_parent.py"));
const QString Colours = QStringLiteral("FFFFFF,,,3366CC,,,");

// A block as an earlier insertion left it.
const QByteArray OldBlock = "<!--start insert tavrel--><STYLE>BODY {}</STYLE><!--end insert tavrel-->";

struct MarkupCase {
    const char *label;
    QByteArray page; // "@" stands for a head tag, or for an old block
    int headExit; // 0 written, 3 left for placing by hand
    int blockExit;
};

const MarkupCase Cases[] = {
    // Text that only looks like markup in the browser's tree.
    {"template_contents", "<html><body><template>@</template></body></html>", 3, 3},
    {"textarea_in_foreign_object", "<html><body><svg><foreignObject><textarea>@</textarea></foreignObject></svg>", 3,
     3},
    {"p_ends_the_svg", "<html><body><svg><p>x</p><textarea>@</textarea></svg>", 3, 3},
    {"title_in_math_mi", "<html><body><math><mi><title>@</title></mi></math>", 3, 3},
    {"script_string_in_svg_desc", "<html><body><svg><desc><script>var a=\"@\";</script></desc></svg>", 3, 3},
    {"style_in_annotation_xml_html", "<math><annotation-xml encoding=\"text/html\"><style>@</style></annotation-xml>",
     3, 3},
    {"xmp_in_svg_title", "<p><svg><title><xmp>@</xmp></title></svg>", 3, 3},
    // Raw text in foreign content is markup, but a block there is no block
    // of the page's head.
    {"svg_style_holds_markup", "<svg><style>@</style></svg>", 3, 3},
    // Places that are certain. An old block is replaced where it stands.
    {"plain", "<!DOCTYPE html>\n<html lang=\"zh\">\n<!-- c -->\n@\n<title>t</title>", 0, 0},
    {"title_opens_the_head_first", "<html><title>t</title><meta charset=\"utf-8\">@</html>", 0, 0},
    {"svg_before_is_closed", "<html>@</html><body><svg><desc><head></desc></svg>", 0, 0},
    // Parsers disagree on the head after a template in it: not certain.
    {"after_template_in_head", "<template><head></template>@", 3, 0},
    {"after_text_in_body", "<html><p>x</p>@", 3, 0},
    {"after_body_tag", "<html><body>@", 3, 0},
};

struct Result {
    int status = -1;
    QByteArray err;
};

Result RunProgram(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A guard against a hang, not a figure.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    if (out)
        *out = process.readAllStandardOutput().trimmed();
    return {process.exitCode(), process.readAllStandardError()};
}

QByteArray WhereTheJudgeFindsTheMarker(const QString &page)
{
    QByteArray verdict;
    const Result r = RunProgram(QStringLiteral("/usr/bin/python3"), {Judge, page}, &verdict);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    return verdict;
}

// What a writer that takes the page's text at its word would write: the
// block after the first "<head>", or over the first old block.
QByteArray TakenAtItsWord(QByteArray page)
{
    const QByteArray block = "<!--start insert tavrel-->\r\n<style>x</style>\r\n<!--end insert tavrel-->\r\n";
    const qsizetype old = page.indexOf("<!--start insert tavrel-->");
    if (old >= 0) {
        const qsizetype end = page.indexOf("<!--end insert tavrel-->", old) + 24;
        return page.replace(old, end - old, block);
    }
    const qsizetype head = page.toLower().indexOf("<head>");
    return head < 0 ? page : page.insert(head + 6, "\r\n" + block);
}

class PageMarkup : public testing::TestWithParam<std::pair<MarkupCase, bool>> {};

TEST_P(PageMarkup, TheBlockGoesOnlyWhereTheStandardsTreeHasItInTheHead)
{
    const auto &[c, oldBlock] = GetParam();
    QByteArray page = c.page;
    page.replace("@", oldBlock ? OldBlock : QByteArray("<HEAD>"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    Write(path, page);
    const QByteArray before = WhereTheJudgeFindsTheMarker(path);

    const Result result = RunProgram(Tool, {"--insert", path, "--colours", Colours});
    ASSERT_EQ(result.status, oldBlock ? c.blockExit : c.headExit) << result.err.constData();
    if (result.status == 0) {
        // In the head, or where the old block stood.
        EXPECT_EQ(WhereTheJudgeFindsTheMarker(path), oldBlock ? before : "head") << Read(path).constData();
        return;
    }
    EXPECT_EQ(Read(path), page);
    EXPECT_TRUE(result.err.contains("is left unchanged")) << result.err.constData();
    // And the refusal is right: the page taken at its word would not have
    // the marker in the head.
    Write(path, TakenAtItsWord(page));
    EXPECT_NE(WhereTheJudgeFindsTheMarker(path), "head") << Read(path).constData();
}

// A head tag after the body's start says why the page is left alone.
TEST(PageMarkupReason, AHeadTagOutsideTheHeadIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    Write(path, "<html><p>x</p><HEAD></html>");
    const Result result = RunProgram(Tool, {"--insert", path, "--colours", Colours});
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.err.contains("its \"<HEAD>\" tag is not where a browser builds the page's head"))
        << result.err.constData();
}

std::vector<std::pair<MarkupCase, bool>> AllCases()
{
    std::vector<std::pair<MarkupCase, bool>> all;
    for (const MarkupCase &c : Cases) {
        all.emplace_back(c, false);
        all.emplace_back(c, true);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Insert, PageMarkup, testing::ValuesIn(AllCases()), [](const auto &info) {
    return std::string(info.param.first.label) + (info.param.second ? "_old_block" : "_head_tag");
});

} // namespace
