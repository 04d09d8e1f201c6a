/*
 * Compares, line by line, the texts that CodeViewLines, ExportLines, PreviewLines and
 * InsertionLines make from the same colour fields. A row of VariantCases holds the fields and the
 * property lines expected of them; the helpers ending in With put the fixed lines of their variant
 * around these, and the parameterised tests compare the whole lists, so an extra or misplaced line
 * fails. The remaining tests cover line endings, markup typed into a field, and the website
 * address.
 */
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <ostream>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Fields in slot order 1..8: highlight, arrow, dark shadow, face, 3D light,
// shadow, track, base.
using P = ColourPart;

// The address macro has to expand to a string literal, as it is joined with its neighbours at
// compile time.
const QString Comment = QStringLiteral("<!--" TAVREL_WEBSITE_ADDRESS "-->");

// The rule sits inside HTML comment marks within the STYLE element, and the address comment comes
// first.
QStringList CodeViewWith(const QStringList &properties)
{
    return QStringList{Comment, "<STYLE type=text/css>", "<!--", "BODY {"} + properties
           + QStringList{"}", "-->", "</STYLE>"};
}

// A bare stylesheet file: no STYLE element, and the address comment stands after the rule.
QStringList ExportWith(const QStringList &properties)
{
    return QStringList{"BODY {"} + properties + QStringList{"}", Comment};
}

// One single line: the pieces are adjacent literals and join without a break, so a line break
// between them in the output would fail the comparison.
const QString PreviewBody =
    QStringLiteral("</head><body bgcolor='#FFFFFF' text='#000000'><br>"
                   "<font color='#FF0000' size='+2'>注意：只有IE5.5以上版本浏览器才能看到效果！</font>"
                   "<br><br><br><br>"
                   "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                   "<img src='1.GIF' width='170' height='40'><br><br>"
                   "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                   "&nbsp;&nbsp;&nbsp;"
                   "<a href='" TAVREL_WEBSITE_ADDRESS "' target='_blank'><img src='ad.GIF' border='0' alt='Pelowa'></a>"
                   "<br><br><br><br><br><br><br><br><br><br><br><br><br>"
                   "</body></html>");

// Here the closing brace and the end tag share a line, unlike in the other variants, and there is
// no address comment; the address appears only in the body's link.
QStringList PreviewWith(const QStringList &properties)
{
    return QStringList{"<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'>", "<STYLE>",
                       "BODY {"}
           + properties + QStringList{"}</STYLE>", PreviewBody};
}

// The start and end comments mark the inserted block, so their wording must stay exactly as
// written.
QStringList InsertionWith(const QStringList &properties)
{
    return QStringList{"<!--start insert tavrel-->", "<STYLE>", "BODY {"} + properties
           + QStringList{"}", "</STYLE>", Comment, "<!--end insert tavrel-->"};
}

struct VariantCase {
    const char *name;
    SlotTexts fields;
    QStringList codeView; // property lines
    QStringList exported; // property lines, shared by the insertion variant
    // Kept apart from the other two because the preview also writes five-character texts and ends
    // the base line without a semicolon.
    QStringList preview; // property lines
};

// Properties are written in this order, face first, which is not the order of the slots.
const QStringList WorkedExample{
    "SCROLLBAR-FACE-COLOR:#D4D0C8;",       "SCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;", "SCROLLBAR-SHADOW-COLOR:#808080;",
    "SCROLLBAR-3DLIGHT-COLOR:#D4D0C8;",    "SCROLLBAR-ARROW-COLOR:#000000;",     "SCROLLBAR-TRACK-COLOR:#C0C0C0;",
    "SCROLLBAR-DARKSHADOW-COLOR:#000000;",
};

// The rows pin where the variants differ. With five characters in highlight and base, only the
// preview writes those lines. Longer texts are not cut: C0C0C0FF goes out whole. The base colour
// appears in the code view and the preview but never in the export, so base_only exports an empty
// rule.
const VariantCase VariantCases[] = {
    {"all_empty", Parts({}), {}, {}, {}},
    {"worked_example",
     Parts({{P::Highlight, "FFFFFF"},
            {P::Arrow, "000000"},
            {P::DarkShadow, "000000"},
            {P::Face, "D4D0C8"},
            {P::Light3d, "D4D0C8"},
            {P::Shadow, "808080"},
            {P::Track, "C0C0C0"}}),
     WorkedExample, WorkedExample, WorkedExample},
    {"five_characters",
     Parts({{P::Highlight, "FFFFF"}, {P::Face, "D4D0C8"}, {P::Base, "12345"}}),
     {"SCROLLBAR-FACE-COLOR:#D4D0C8;"},
     {"SCROLLBAR-FACE-COLOR:#D4D0C8;"},
     {"SCROLLBAR-FACE-COLOR:#D4D0C8;", "SCROLLBAR-HIGHLIGHT-COLOR:#FFFFF;", "SCROLLBAR-BASE-COLOR: #12345"}},
    {"more_than_six",
     Parts({{P::Track, "C0C0C0FF"}, {P::Base, "ABCDEF12"}}),
     {"SCROLLBAR-TRACK-COLOR:#C0C0C0FF;", "SCROLLBAR-BASE-COLOR: #ABCDEF12;"},
     {"SCROLLBAR-TRACK-COLOR:#C0C0C0FF;"},
     {"SCROLLBAR-TRACK-COLOR:#C0C0C0FF;", "SCROLLBAR-BASE-COLOR: #ABCDEF12"}},
    {"base_only",
     Parts({{P::Base, "FF0000"}}),
     {"SCROLLBAR-BASE-COLOR: #FF0000;"},
     {},
     {"SCROLLBAR-BASE-COLOR: #FF0000"}},
    {"all_filled",
     Parts({{P::Highlight, "FFFFFF"},
            {P::Arrow, "000000"},
            {P::DarkShadow, "000000"},
            {P::Face, "D4D0C8"},
            {P::Light3d, "D4D0C8"},
            {P::Shadow, "808080"},
            {P::Track, "C0C0C0"},
            {P::Base, "336699"}}),
     WorkedExample + QStringList{"SCROLLBAR-BASE-COLOR: #336699;"}, WorkedExample,
     WorkedExample + QStringList{"SCROLLBAR-BASE-COLOR: #336699"}},
};

// Stands in the same namespace as VariantCase so that GoogleTest finds it, and names the row
// instead of dumping its fields.
void PrintTo(const VariantCase &c, std::ostream *out)
{
    *out << c.name;
}

class Variants : public testing::TestWithParam<VariantCase> {};

TEST_P(Variants, CodeView)
{
    EXPECT_EQ(CodeViewLines(GetParam().fields), CodeViewWith(GetParam().codeView));
}

TEST_P(Variants, Export)
{
    EXPECT_EQ(ExportLines(GetParam().fields), ExportWith(GetParam().exported));
}

TEST_P(Variants, Preview)
{
    EXPECT_EQ(PreviewLines(GetParam().fields), PreviewWith(GetParam().preview));
}

TEST_P(Variants, Insertion)
{
    // Insertion uses the exported lines, so it leaves out the base colour as well.
    const QStringList expected = InsertionWith(GetParam().exported);
    EXPECT_EQ(InsertionLines(GetParam().fields, false), expected);
    // The flag only puts a <head> line in front; the rest must be identical.
    EXPECT_EQ(InsertionLines(GetParam().fields, true), QStringList{"<head>"} + expected);
}

INSTANTIATE_TEST_SUITE_P(Stylesheet, Variants, testing::ValuesIn(VariantCases),
                         [](const auto &info) { return std::string(info.param.name); });

// With no fields filled the BODY rule is still written, just empty.
TEST(Stylesheet, AllEmptyCodeViewIsExactlySevenLines)
{
    EXPECT_EQ(JoinLines(CodeViewLines(SlotTexts{})),
              Comment + "\r\n<STYLE type=text/css>\r\n<!--\r\nBODY {\r\n}\r\n-->\r\n</STYLE>\r\n");
}

// Ten lines: the opening brace line, seven properties, the closing brace and the address comment.
TEST(Stylesheet, WorkedExampleExportFileIsTenCrLfLines)
{
    const SlotTexts fields = Parts({{P::Highlight, "FFFFFF"},
                                    {P::Arrow, "000000"},
                                    {P::DarkShadow, "000000"},
                                    {P::Face, "D4D0C8"},
                                    {P::Light3d, "D4D0C8"},
                                    {P::Shadow, "808080"},
                                    {P::Track, "C0C0C0"}});
    EXPECT_EQ(JoinLines(ExportLines(fields)), "BODY {\r\n"
                                              "SCROLLBAR-FACE-COLOR:#D4D0C8;\r\n"
                                              "SCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n"
                                              "SCROLLBAR-SHADOW-COLOR:#808080;\r\n"
                                              "SCROLLBAR-3DLIGHT-COLOR:#D4D0C8;\r\n"
                                              "SCROLLBAR-ARROW-COLOR:#000000;\r\n"
                                              "SCROLLBAR-TRACK-COLOR:#C0C0C0;\r\n"
                                              "SCROLLBAR-DARKSHADOW-COLOR:#000000;\r\n"
                                              "}\r\n"
                                              "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n");
}

// A scheme file can put any text into a field. In the variants that become
// pages it must not end the STYLE element or fake a marker; CSS reads "\3C "
// as "<" again. The stylesheet file and the code window keep it as it is.
TEST(Stylesheet, FieldTextCannotAddMarkupToAPage)
{
    // The text tries to close the rule and the element, start a script and imitate the end marker,
    // all in one field.
    const SlotTexts fields = Parts({{P::Face, "000000;}</STYLE><script>x()</script><!--end insert tavrel-->"}});
    // Only "<" is escaped, since no tag or comment can begin without it. The blank after 3C ends
    // the CSS escape, so a following hex digit can't be read as part of it.
    const QString escaped = "SCROLLBAR-FACE-COLOR:#000000;}\\3C /STYLE>\\3C script>x()\\3C /script>"
                            "\\3C !--end insert tavrel-->;";
    EXPECT_TRUE(InsertionLines(fields, false).contains(escaped))
        << JoinLines(InsertionLines(fields, false)).toStdString();
    EXPECT_TRUE(PreviewLines(fields).contains(escaped)) << JoinLines(PreviewLines(fields)).toStdString();
    // The one end tag left is the block's own.
    EXPECT_EQ(JoinLines(InsertionLines(fields, true)).count(QStringLiteral("</STYLE>")), 1);

    // Index 4 is the face slot, as slots count from 1.
    const QString verbatim = "SCROLLBAR-FACE-COLOR:#" + fields[4] + ";";
    EXPECT_TRUE(ExportLines(fields).contains(verbatim));
    EXPECT_TRUE(CodeViewLines(fields).contains(verbatim));
}

TEST(Stylesheet, JoinLinesEndsEveryLineWithCrLf)
{
    // No lines give no text at all, while one empty line still gets its line end. The line end
    // closes a line rather than separating two, so the last line has one too.
    EXPECT_EQ(JoinLines({}), QString());
    EXPECT_EQ(JoinLines({""}), QString("\r\n"));
    EXPECT_EQ(JoinLines({"a", "", "b"}), QString("a\r\n\r\nb\r\n"));
}

TEST(Stylesheet, WebsiteAddressIsAnAbsoluteWebAddress)
{
    // Strict mode rejects a malformed address instead of quietly repairing it.
    const QUrl url(WebsiteAddress(), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid());
    EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https") << url.scheme().toStdString();
    EXPECT_FALSE(url.host().isEmpty());
    // It sits inside an HTML comment and a single-quoted attribute.
    EXPECT_FALSE(WebsiteAddress().contains("--"));
    EXPECT_FALSE(WebsiteAddress().contains('\''));
}

} // namespace
