// The check of a site's own stylesheets: the tokenizer that a comment or a
// string cannot fool, the page reader, and each rule on a small sheet that
// shows it, with the sheets this program writes checked clean.
#include "web/CssLint.h"
#include "web/CssRules.h"
#include "web/HtmlReader.h"
#include "base/ModernStyle.h"
#include "output/Stylesheet.h"
#include "tests/LintSiteCases.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every event of the rule reader as one line: "rule SELECTOR", "decl NAME=VALUE
// !", "at NAME PRELUDE", "end".
class Recorder : public CssRuleVisitor {
public:
    // One entry for each recorded call, in the order of the calls. Nesting shows through the order
    // alone: an "end" closes the latest "rule" or "at" still open.
    std::vector<std::string> lines;
    // Only the properties whose names start with this are read, if set.
    const char *wanted = nullptr;
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for a prefix. With "s" wanted, "scrollbar-color" is taken and "color" is not; with nothing
    // set, each name is taken.
    bool WantsDeclaration(const std::string &name) override { return !wanted || name.rfind(wanted, 0) == 0; }
    void BeginStyleRule(const std::vector<CssToken> &prelude, CssPosition p) override
    {
        // Style rules are the one kind of event recorded with a place. The other callbacks leave
        // their position out, so a wrong place for a declaration has to be caught through the
        // findings tested further down.
        lines.push_back("rule " + Text(prelude) + " @" + std::to_string(p.line) + ":" + std::to_string(p.column));
    }
    void EndStyleRule() override { lines.push_back("end"); }
    void BeginAtRule(const std::string &name, const std::vector<CssToken> &prelude, CssPosition) override
    {
        lines.push_back("at " + name + " " + Text(prelude));
    }
    void EndAtRule() override { lines.push_back("end"); }
    void AtStatement(const std::string &name, const std::vector<CssToken> &prelude, CssPosition) override
    {
        lines.push_back("statement " + name + " " + Text(prelude));
    }
    void Declaration(const CssDeclaration &d) override
    {
        // The importance comes as a flag, apart from the value's tokens: "red ! IMPORTANT" is
        // recorded as "red" followed by this function's own " !".
        lines.push_back("decl " + d.name + "=" + Text(d.value) + (d.important ? " !" : ""));
    }

private:
    // Builds the text from the tokens rather than from the sheet, so expected lines show what was
    // understood: escapes are resolved, and a string written in single quotes appears in double
    // ones.
    static std::string Text(const std::vector<CssToken> &tokens)
    {
        std::string text;
        for (const CssToken &t : tokens)
            text += CssTokenText(t);
        return text;
    }
};

// Reads a sheet that lies in memory as a whole. Besides serving the syntax table, its result is
// the yardstick for the tests that read in pieces or pass declarations over.
std::vector<std::string> Events(const QByteArray &css)
{
    CssInput input(css);
    Recorder recorder;
    ParseCssStylesheet(input, recorder);
    return recorder.lines;
}

using Lines = std::vector<std::string>;

struct SyntaxCase {
    const char *name;
    QByteArray css;
    Lines events;
};

const SyntaxCase SyntaxCases[] = {
    {"comment_hides_nothing_it_does_not_hold", "/* a{b:c} */x{y:z}", {"rule x @1:13", "decl y=z", "end"}},
    {"unclosed_comment_ends_the_sheet", "x{y:z}/* a{b:c}", {"rule x @1:1", "decl y=z", "end"}},
    {"string_holds_braces", "a::after{content:\"}html{scrollbar-color:red blue}\"}b{c:d}",
     {"rule a::after @1:1", "decl content=\"}html{scrollbar-color:red blue}\"", "end", "rule b @1:52", "decl c=d",
      "end"}},
    {"escaped_quote_in_string", "a{content:'it\\'s }'}b{c:d}",
     {"rule a @1:1", "decl content=\"it's }\"", "end", "rule b @1:21", "decl c=d", "end"}},
    // A line end inside a string makes a bad string; the declaration is
    // dropped, the rule goes on.
    {"bad_string_drops_only_its_declaration", "a{content:\"x\ny:1;c:d}",
     {"rule a @1:1", "decl c=d", "end"}},
    {"escaped_property_name", "a{scrollbar\\-color:red blue}",
     {"rule a @1:1", "decl scrollbar-color=red blue", "end"}},
    {"hex_escape_property_name", "a{\\73 crollbar-width:thin}", {"rule a @1:1", "decl scrollbar-width=thin", "end"}},
    {"url_without_quotes_holds_a_brace", "a{background:url(x}y.png)}b{c:d}",
     {"rule a @1:1", "decl background=url(x}y.png)", "end", "rule b @1:27", "decl c=d", "end"}},
    {"important", "a{color:red ! IMPORTANT}", {"rule a @1:1", "decl color=red !", "end"}},
    {"cdo_cdc_at_top_level", "<!--\na{b:c}\n-->", {"rule a @2:1", "decl b=c", "end"}},
    {"at_rules_nest", "@media screen{@supports (x:y){a{b:c}}}",
     {"at media screen", "at supports (x:y)", "rule a @1:31", "decl b=c", "end", "end", "end"}},
    {"font_face_block_is_no_rule", "@font-face{font-family:x}a{b:c}", {"rule a @1:26", "decl b=c", "end"}},
    {"import_statement", "@import url(a.css) screen;a{b:c}",
     {"statement import url(a.css) screen", "rule a @1:27", "decl b=c", "end"}},
    {"nested_rule", ".box{color:red;&::-webkit-scrollbar{width:8px}}",
     {"rule .box @1:1", "decl color=red", "rule &::-webkit-scrollbar @1:16", "decl width=8px", "end", "end"}},
    {"unclosed_block_ends_with_sheet", "a{b:c", {"rule a @1:1", "decl b=c", "end"}},
    {"paren_holds_a_closing_brace", "a{b:f(})}c{d:e}", {"rule a @1:1", "decl b=f(})", "end", "rule c @1:10", "decl d=e", "end"}},
    // Read as a declaration until "{" shows it is a selector.
    {"nested_rule_that_starts_like_a_declaration", ".box{a:hover > b{width:8px}c:d}",
     {"rule .box @1:1", "rule a:hover > b @1:6", "decl width=8px", "end", "decl c=d", "end"}},
    {"custom_property_holds_a_block", "a{--x:{b:c};d:e}", {"rule a @1:1", "decl --x={b:c}", "decl d=e", "end"}},
    {"rule_that_starts_with_a_closing_mark", "x{}\n)a{b:c}", {"rule x @1:1", "end", "rule )a @2:1", "decl b=c", "end"}},
    {"crlf_and_cr_lines", "\r\n\ra{b:c}", {"rule a @3:1", "decl b=c", "end"}},
    {"columns_count_characters", "/*\xE4\xB8\xAD*/a{b:c}", {"rule a @1:6", "decl b=c", "end"}},
    // Short runs are counted eight bytes at a time where no line ends in them.
    {"characters_counted_by_the_word", "a{}\r\n/*\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE4\xB8\xAD*/b{c:d}",
     {"rule a @1:1", "end", "rule b @2:11", "decl c=d", "end"}},
    {"crlf_across_a_word", "a{}/*1234*/\r\n/*56*/\rb{c:d}", {"rule a @1:1", "end", "rule b @3:1", "decl c=d", "end"}},
};

class Syntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(Syntax, RulesAndDeclarationsAsCssReadsThem)
{
    // The lists are compared whole, so an event too many, missing or out of order fails just as a
    // wrong one does.
    EXPECT_EQ(Events(GetParam().css), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(CssRules, Syntax, testing::ValuesIn(SyntaxCases),
                         [](const testing::TestParamInfo<SyntaxCase> &info) { return std::string(info.param.name); });

// Read from a device a byte or a few at a time, the events and places are
// those of the whole text in memory.
TEST(CssInput, PiecesReadLikeTheWhole)
{
    QByteArray css;
    for (const SyntaxCase &c : SyntaxCases)
        css += c.css + "\r\n";
    // Taken from the joined text, not put together from the rows' own events, because joining
    // changes their meaning: a row that ends inside an open comment or block runs on into the rows
    // after it.
    const std::vector<std::string> whole = Events(css);
    // Pieces of one and two bytes cut through three-byte characters, escapes and CR LF pairs.
    // Seven falls out of step with counting by eight bytes, and 64 holds several tokens at once.
    for (qsizetype chunk : {1, 2, 3, 7, 64}) {
        // Made anew for each size, since reading moves the device's position to the end. It is
        // declared before the input that reads from it, so it is also destroyed after it.
        QBuffer buffer(&css);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        CssInput input(&buffer, chunk);
        Recorder recorder;
        ParseCssStylesheet(input, recorder);
        EXPECT_EQ(recorder.lines, whole) << "chunk " << chunk;
    }
}

// A reader that wants only some properties gets every rule, in its place,
// and the declarations it wants: the others' values, skimmed, hide no rule
// and invent none, in memory or read in pieces.
TEST(CssRules, PassedOverDeclarationsHideNothingElse)
{
    std::vector<QByteArray> sheets;
    for (const SyntaxCase &c : SyntaxCases)
        sheets.push_back(c.css);
    // A rule with nothing wanted in it, followed by one with a wanted declaration. The first must
    // still be reported, and the second found at 1:13.
    sheets.push_back("a{color:red}b{scrollbar-color:red blue}");
    // Not const, because QBuffer takes a pointer to bytes it could change. That is also why the
    // sheets are copied out of the constant table.
    for (QByteArray &css : sheets) {
        std::vector<std::string> expected;
        // Filters the full reading: lines that are not declarations stay, and of the declarations
        // those whose name starts with "s". That letter has to match the recorder's wanted prefix
        // below.
        for (const std::string &line : Events(css))
            if (line.rfind("decl ", 0) != 0 || line.rfind("decl s", 0) == 0)
                expected.push_back(line);
        // Zero stands for reading from memory; the other numbers are piece sizes.
        for (qsizetype chunk : {0, 1, 3}) {
            QBuffer buffer(&css);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            CssInput whole(css);
            // Both inputs are built on each pass though one is read. The size is raised to 1 so
            // that the unused input of the zero pass is still given a real piece size.
            CssInput pieces(&buffer, chunk > 0 ? chunk : 1);
            Recorder recorder;
            recorder.wanted = "s";
            ParseCssStylesheet(chunk > 0 ? pieces : whole, recorder);
            EXPECT_EQ(recorder.lines, expected) << css.toStdString() << ", chunk " << chunk;
        }
    }
}

// --- Page reader ---------------------------------------------------------------

class StyleCollector : public HtmlVisitor {
public:
    std::vector<std::string> seen;
    bool Tag(const HtmlTag &tag) override
    {
        if (const HtmlAttribute *style = tag.Attribute("style"))
            seen.push_back("attr " + tag.name + " " + style->value);
        // The href is used without a test for null, so a link that the reader reports from this
        // test's page must carry one. End tags are left out, as they have no attributes to read.
        if (!tag.end && tag.name == "link")
            seen.push_back("link " + tag.Attribute("href")->value);
        return true;
    }
    bool StyleText(const HtmlTag &, CssInput &input) override
    {
        // Taken before anything is consumed, as afterwards it would be the place where the style
        // text ends.
        const CssPosition p = input.Here();
        std::string text;
        // Ahead shows the bytes at hand and Advance moves past them. The text may come in several
        // stretches, so the loop goes on until nothing is ahead; without the Advance it would not
        // end.
        while (!input.Ahead().isEmpty()) {
            text += input.Ahead().toByteArray().toStdString();
            input.Advance(input.Ahead().size());
        }
        seen.push_back("style " + text + " @" + std::to_string(p.line) + ":" + std::to_string(p.column));
        return true;
    }
};

TEST(HtmlReader, StyleTextAttributesAndLinksOnlyFromMarkup)
{
    const QByteArray page = "<!-- <style>a{}</style> -->\n"
                            "<script>document.write('<style>b{}</style>')</script>"
                            "<textarea><style>c{}</style></textarea>"
                            "<title><link rel=stylesheet href=t.css></title>\n"
                            "<STYLE type=text/css>d{}</STYLE x>"
                            "<div style='color:&quot;red&quot;'>"
                            "<link rel=\"stylesheet\" href=\"a&amp;b.css\">";
    CssInput input(page);
    StyleCollector collector;
    ReadHtml(input, collector);
    EXPECT_EQ(collector.seen,
              (Lines{"style d{} @3:22", "attr div color:\"red\"", "link a&b.css"}));
}

// --- The rules -----------------------------------------------------------------

// Each finding as "LINE:COLUMN rule".
Lines Found(const QByteArray &css)
{
    // The sheet is passed as text, so "s.css" is a mere label and no file is opened. Severity and
    // message are dropped here; other tests look at those. The order of the findings is kept and
    // is part of what the tables expect.
    Lines out;
    for (const LintFinding &f : LintStylesheet(css, QStringLiteral("s.css")))
        out.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.rule);
    return out;
}

const QByteArray Drawing = "@media (forced-colors: none){::-webkit-scrollbar-thumb{background:#000}"
                           "::-webkit-scrollbar-track{background:#FFF}}\n";

struct RuleCase {
    const char *name;
    QByteArray css;
    Lines found;
};

// Findings about a property stand at its declaration: "html{" takes five characters, hence 2:6.
// Findings about a guard stand at the at-rule, hence 1:1. The first reset is reported twice
// because red against blue is about 2.15:1, which is also under 3:1. The two class rows differ
// because scrollbar-color is inherited and scrollbar-width is not: a colour on .theme can reach a
// .side inside it, a width cannot.
const RuleCase RuleCases[] = {
    {"drawing_alone_is_clean", Drawing, {}},
    {"reset_on_html", Drawing + "html{scrollbar-color:red blue}", {"2:6 switches-off-drawing", "2:6 contrast"}},
    {"width_on_star", Drawing + "*{scrollbar-width:thin}", {"2:3 switches-off-drawing"}},
    {"reset_on_root_with_important", Drawing + ":root{scrollbar-width:none!important}", {"2:7 switches-off-drawing"}},
    {"auto_switches_nothing", Drawing + "html{scrollbar-color:auto;scrollbar-width:initial}", {}},
    {"firefox_guard_is_clean",
     Drawing + "@supports not selector(::-webkit-scrollbar-thumb){:root{scrollbar-color:#000 #fff}}", {}},
    {"moz_document_is_skipped", Drawing + "@-moz-document url-prefix(){html{scrollbar-color:#000 #fff}}", {}},
    {"moz_selector_drops_the_rule", Drawing + "html:-moz-any(x){scrollbar-color:#000 #fff}", {}},
    {"class_that_could_be_an_ancestor",
     "@media (forced-colors:none){.side::-webkit-scrollbar{width:8px}}\n.theme{scrollbar-color:#000 #fff}",
     {"2:8 switches-off-drawing"}},
    {"width_on_another_class_does_not_reach",
     "@media (forced-colors:none){.side::-webkit-scrollbar{width:8px}}\n.theme{scrollbar-width:thin}", {}},
    {"body_does_not_reach_the_root_drawing",
     "@media (forced-colors:none){html::-webkit-scrollbar{width:8px}}\nbody{scrollbar-color:#000 #fff}",
     {"2:6 body-not-root"}},
    // A selector no browser can read drops its rule, properties and all.
    {"unreadable_selector_drops_the_reset", Drawing + "html:{scrollbar-color:red blue}a/b{scrollbar-width:none}", {}},
    {"commented_out_reset_is_clean", Drawing + "/* html{scrollbar-color:red blue} */", {}},
    {"reset_in_a_string_is_clean", Drawing + "a::after{content:'html{scrollbar-color:red blue}'}", {}},
    {"drawing_under_not_scrollbar_color",
     "@supports not (scrollbar-color:auto){@media (forced-colors:none){::-webkit-scrollbar{width:8px}}}",
     {"1:1 wrong-guard"}},
    {"standard_under_webkit_selector",
     "@supports selector(::-webkit-scrollbar){:root{scrollbar-color:#000 #fff}}", {"1:1 wrong-guard"}},
    {"body_only", "body{scrollbar-color:#000 #fff}", {"1:6 body-not-root"}},
    {"root_and_body", "html,body{scrollbar-color:#000 #fff}", {}},
    {"ie_only", "BODY{SCROLLBAR-FACE-COLOR:#D4D0C8}", {"1:6 ie-only"}},
    {"ie_with_drawing_is_no_finding", Drawing + "BODY{SCROLLBAR-FACE-COLOR:#D4D0C8}", {}},
    {"button_without_kind",
     "@media (forced-colors:none){::-webkit-scrollbar-button{height:16px;background:red}}", {"1:29 button-pseudo"}},
    {"button_hidden_is_fine", "@media (forced-colors:none){::-webkit-scrollbar-button{display:none}}", {}},
    {"svg_hash", "@media (forced-colors:none){::-webkit-scrollbar-button:single-button{background-image:"
                 "url(\"data:image/svg+xml,<svg fill='#000'/>\")}}",
     {"1:87 svg-hash"}},
    {"svg_hash_escaped_is_fine", "@media (forced-colors:none){::-webkit-scrollbar-button:single-button{background-image:"
                                 "url(\"data:image/svg+xml,<svg fill='%23000'/>\")}}",
     {}},
    {"svg_hash_in_an_escape", "@media (forced-colors:none){::-webkit-scrollbar-thumb{background:"
                              "url(data:image/svg+xml,<svg\\20 fill=\\23 000/>)}}",
     {"1:66 svg-hash"}},
    {"drawing_kept_in_forced_colours", "::-webkit-scrollbar{width:8px}::-webkit-scrollbar-thumb{background:red}",
     {"1:1 forced-colours"}},
    {"not_forced_active_gives_up", "@media not (forced-colors: active){::-webkit-scrollbar{width:8px}}", {}},
    {"drawn_contrast", "@media (forced-colors:none){::-webkit-scrollbar-thumb{background:#D4D0C8}"
                       "::-webkit-scrollbar-track{background:#C0C0C0}}",
     {"1:29 contrast"}},
    {"bevelled_thumb_is_not_plain", "@media (forced-colors:none){::-webkit-scrollbar-thumb{background:#D4D0C8;"
                                    "box-shadow:inset 1px 1px #000}::-webkit-scrollbar-track{background:#C0C0C0}}",
     {}},
    {"standard_contrast", "@supports not selector(::-webkit-scrollbar-thumb){:root{scrollbar-color:rgb(212,208,200) "
                          "silver}}",
     {"1:57 contrast"}},
};

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, FindsWhatTheSheetShows)
{
    // An empty expected list is a full check too: any finding at all fails the row.
    EXPECT_EQ(Found(GetParam().css), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(CssLint, Rules, testing::ValuesIn(RuleCases),
                         [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

TEST(CssLint, MessagesNameTheElementsAndTheRatioAsTheCheckDoes)
{
    const QList<LintFinding> found = LintStylesheet(
        "@media (forced-colors:none){.side::-webkit-scrollbar{width:8px}}\n"
        ".theme{scrollbar-color:#D4D0C8 #C0C0C0}",
        QStringLiteral("s.css"));
    // At one place the error comes first.
    ASSERT_EQ(found.size(), 2);
    // The ratio is that of the relative luminances, each raised by 0.05: about 0.633 for #D4D0C8
    // and 0.527 for #C0C0C0, so 0.683 / 0.577 = 1.18.
    EXPECT_EQ(found[1].message, QStringLiteral("thumb: 1.18:1 (#D4D0C8 against #C0C0C0), under 3:1"));
    EXPECT_EQ(found[0].severity, LintSeverity::Error);
    EXPECT_TRUE(found[0].message.contains(QLatin1String("of .side, inherited from .theme wherever .theme matches an "
                                                        "ancestor")))
        << found[0].message.toStdString();
    // The printed form puts file, line, column and severity before the message and the rule's name
    // in brackets after it. Tools that read such lines depend on this order.
    EXPECT_EQ(LintFindingLine(found[1]), QStringLiteral("s.css:2:8: warning: ") + found[1].message
                                             + QStringLiteral(" [contrast]"));
}

// The program's own output, with every choice of the modern form, lints
// clean; so does a hand-made sheet in the same shape with a dark twin.
TEST(CssLint, OurOutputIsClean)
{
    SlotTexts texts;
    const char *colours[] = {"000000", "000000", "000000", "808080", "FFFFFF", "404040", "FFFFFF"};
    // Slots count from 1 and index 0 throws, hence the shift by one into the array. Slot 8, the
    // base colour, stays empty in this set.
    for (int k = 1; k <= 7; ++k)
        texts[k] = QString::fromLatin1(colours[k - 1]);
    // Starts with one style that is left as constructed, so the defaults are checked along with
    // the combinations added below.
    std::vector<ModernStyle> styles(1);
    for (int width : BarWidths) {
        for (const char *scope : {"", ".sidebar, pre", "#main > div.list"}) {
            for (bool states : {false, true}) {
                ModernStyle style;
                style.width = width;
                style.scope = QString::fromLatin1(scope);
                // The gutter is switched together with the state colours instead of in a loop of
                // its own, which keeps it to six styles for each width: three scopes, with and
                // without states.
                style.gutter = states;
                if (states) {
                    style.colours[ColourPart::Hover] = 0x999999;
                    style.colours[ColourPart::Pressed] = 0x555555;
                }
                styles.push_back(style);
            }
        }
    }
    // A base colour's flat track is a mix of the face and a lighter face, so
    // its two-colour thumb is always under 3:1, as the check says too.
    SlotTexts base;
    base[8] = QStringLiteral("C0C0C0");
    for (const SlotTexts &fields : {texts, base}) {
        // Tells the two sets apart by slot 8, which is empty in the first.
        const bool lowContrast = fields[8] == QLatin1String("C0C0C0");
        for (const ModernStyle &style : styles) {
            for (const QStringList &lines : {ExportLines(fields, StylesheetForm::Modern, style),
                                             CodeViewLines(fields, StylesheetForm::Modern, style),
                                             InsertionLines(fields, true, StylesheetForm::Modern, style)}) {
                const QByteArray bytes = JoinLines(lines).toUtf8();
                // Some writers give markup and some a bare sheet. The first character decides
                // which check reads the text, since CSS handed over as a page, or a page as CSS,
                // would be misread.
                const bool page = bytes.startsWith('<');
                const QList<LintFinding> found = page ? LintPage(bytes, QStringLiteral("p.html"))
                                                      : LintStylesheet(bytes, QStringLiteral("s.css"));
                // For the base colour just the contrast finding is let through; a finding of
                // another rule still fails. The names are compared with qstrcmp because the rule
                // is a plain C string, and != would compare addresses.
                for (const LintFinding &f : found)
                    if (!lowContrast || qstrcmp(f.rule, "contrast") != 0)
                        ADD_FAILURE() << LintFindingLine(f).toStdString() << "\n" << bytes.toStdString();
            }
        }
    }

    // The thumb has the same #808080 as the bar behind it and still gives no contrast finding,
    // because its box-shadow means that it is not a plain thumb. The hash in the image's address
    // is written %23, as a bare one would be reported as svg-hash.
    const QByteArray shaped =
        "@media (forced-colors: none) {\n"
        ".sidebar::-webkit-scrollbar, pre::-webkit-scrollbar{width:8px;height:8px;background-color:#808080}\n"
        ".sidebar::-webkit-scrollbar-thumb, pre::-webkit-scrollbar-thumb{background-color:#808080;"
        "box-shadow:inset -1px -1px #000}\n"
        ".sidebar::-webkit-scrollbar-thumb:hover, pre::-webkit-scrollbar-thumb:hover{background-color:#999}\n"
        ".sidebar::-webkit-scrollbar-thumb:active, pre::-webkit-scrollbar-thumb:active{background-color:#555}\n"
        ".sidebar::-webkit-scrollbar-button:single-button, pre::-webkit-scrollbar-button:single-button{"
        "background-image:url(\"data:image/svg+xml,%3Csvg fill='%23000'/%3E\")}\n"
        ".sidebar::-webkit-scrollbar-button:double-button, pre::-webkit-scrollbar-button:double-button{display:none}\n"
        "}\n"
        ".sidebar, pre{scrollbar-gutter:stable}\n"
        "@media (prefers-color-scheme: dark) { @media (forced-colors: none) {\n"
        ".sidebar::-webkit-scrollbar-thumb, pre::-webkit-scrollbar-thumb{background-color:#DDD}\n"
        "} }\n"
        "@supports not selector(::-webkit-scrollbar-thumb){.sidebar, pre{scrollbar-color:#000000 #FFFFFF;"
        "scrollbar-width:thin}}\n"
        "@supports not selector(::-webkit-scrollbar-thumb){@media (prefers-color-scheme: dark){"
        ".sidebar, pre{scrollbar-color:#FFFFFF #000000}}}\n";
    EXPECT_EQ(Found(shaped), Lines{});
}

// A page: its style elements, style attributes and linked sheets, each
// finding at its own file and place; a link loop ends.
TEST(CssLint, PageWithItsLinkedSheets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ASSERT_TRUE leaves just this lambda, not the test, and needs a function that returns
    // nothing. A failed open is still recorded as a failure.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The commented link must not be followed: hidden.css holds a reset that would add a finding.
    // The attribute's value begins after the 13 characters of <html style=" and so its finding is
    // at 1:14.
    write("page.html", "<html style=\"scrollbar-width: none\"><head>\n"
                       "<!-- <link rel=stylesheet href=hidden.css> -->\n"
                       "<link rel=stylesheet href=\"css/theme.css\">\n"
                       "<style>\n" + Drawing + "</style>\n");
    write("hidden.css", "html{scrollbar-color:red blue}");
    // Opening a file for writing does not create its directory, so this has to come before the two
    // sheets inside it.
    QDir(dir.path()).mkdir(QStringLiteral("css"));
    // Imports are resolved from the sheet that holds them, so 'reset.css' means css/reset.css.
    // That sheet imports this one in turn, which closes the loop, and its own finding must still
    // come out once.
    write("css/theme.css", "@import 'reset.css';\n");
    write("css/reset.css", "@import url(theme.css);\n*{scrollbar-color:#000 #fff}\n");
    const LintResult result = LintFile(dir.filePath(QStringLiteral("page.html")));
    ASSERT_EQ(result.problem, LintProblem::None);
    Lines found;
    // Paths are made relative to the temporary directory, whose name changes from run to run.
    for (const LintFinding &f : result.findings)
        found.push_back(QDir(dir.path()).relativeFilePath(f.file).toStdString() + ":" + std::to_string(f.line) + ":"
                        + std::to_string(f.column) + " " + f.rule);
    EXPECT_EQ(found, (Lines{"page.html:1:14 switches-off-drawing", "css/reset.css:2:3 switches-off-drawing"}));
}

// Nesting as deep as a file can hold ends neither the stack nor the check.
TEST(CssLint, DeepNestingIsReadToTheEnd)
{
    const QByteArray deep = "@supports " + QByteArray(200000, '(') + "x:y" + QByteArray(200000, ')') + "\n"
                            + QByteArray(200000, '{') + "html{scrollbar-color:red blue}" + QByteArray(200000, '}')
                            + "\nbody{scrollbar-color:#000 #fff}";
    // The reset nested past any real depth is stepped over, and said to be;
    // the body rule after it is read.
    EXPECT_EQ(Found(deep), (Lines{"1:267 too-deep", "3:6 body-not-root"}));
}

// Past 256 levels of blocks, or of brackets and functions in a selector or a
// value, the rest of the rule is stepped over with one finding at the level
// that is too deep; up to it everything is read.
TEST(CssLint, NestingPastTheBoundIsAFindingAndTheRestOfTheRuleIsSkipped)
{
    const auto times = [](const char *text, int n) { return QByteArray(text).repeated(n); };
    // Appended to each case to show that reading recovers. It begins with a line end and the cases
    // have none, so its reset is at 3:6 whatever comes before.
    const QByteArray after = "\n@media (forced-colors: none){.a::-webkit-scrollbar{width:8px}}\nhtml{scrollbar-color:#000 #fff}";
    // The columns point at the 257th level. Each ":is(a" is five characters after a leading "a",
    // so the last one's colon is in column 1282 and its name in 1283. ":is([x" opens two levels at
    // a time, so 128 of them fill the bound and the next name is in column 771. In the last case
    // the outer is( already counts as one, which leaves room for 255 of the c( inside it.
    const struct {
        const char *name;
        QByteArray css;
        Lines found;
    } cases[] = {
        {"selector_at_the_bound", "a" + times(":is(a", 256) + times(")", 256) + "{scrollbar-width:none}", {}},
        {"selector_past_the_bound", "a" + times(":is(a", 257) + times(")", 257) + "{scrollbar-width:none}",
         {"1:1283 too-deep"}},
        {"brackets_in_a_selector", "a" + times(":is([x", 300) + times("])", 300) + "{x:y}", {"1:771 too-deep"}},
        {"nested_rules", times("a{", 257) + "scrollbar-width:none" + times("}", 257), {"1:513 too-deep"}},
        {"a_value", ".b::-webkit-scrollbar{background:" + times("f(", 300) + times(")", 300) + "}",
         {"1:546 too-deep"}},
        // Read as a declaration first, then as the nested rule it is.
        {"nested_rule_read_again", ".b{a:is(" + times("c(", 300) + times(")", 300) + "){scrollbar-width:none}}",
         {"1:519 too-deep"}},
    };
    for (const auto &c : cases) {
        Lines expected = c.found;
        // What follows is read as usual.
        expected.push_back("3:6 switches-off-drawing");
        // Compared as one list, so a skipped rule that swallowed the sheet after it would fail
        // here too.
        EXPECT_EQ(Found(c.css + after), expected) << c.name;
    }
}

// A selector list, conditions or a declaration past the bound of tokens or
// bytes is one finding at its start, and the rest of its rule is stepped
// over, read from memory or from a file in pieces alike; below the bound
// everything is read.
TEST(CssLint, RulesPastTheLengthBoundAreAFindingAndSkipped)
{
    const auto times = [](const char *text, int n) { return QByteArray(text).repeated(n); };
    // 1,048,576 letters. Placed in a name, a string or a comment they make very few tokens, so
    // these cases reach the bound on bytes and not the one on tokens.
    const QByteArray mib(1 << 20, 'x');
    const QByteArray after = "\n@media (forced-colors: none){.a::-webkit-scrollbar{width:8px}}\nhtml{scrollbar-color:#000 #fff}";
    // Each ".a," is three tokens, so the first case has about 60,000 and is read in full; "a," and
    // " a" are two each, and 40,000 of them make 80,000, which is past the bound. Findings stand
    // where the skipped thing starts: the selector, the at-rule or the declaration. Columns stay
    // right past a skipped name: the dot, the long name with its x, the braces and "html{" make
    // 1,048,585 characters, so the next declaration is in column 1,048,586.
    const struct {
        const char *name;
        QByteArray css;
        Lines found;
    } cases[] = {
        {"a_selector_under_the_bound", "html:not(" + times(".a,", 19999) + ".a){scrollbar-color:#000 #fff}",
         {"1:60011 switches-off-drawing"}},
        {"selector_list", times("a,", 40000) + "html{scrollbar-width:none}", {"1:1 too-long"}},
        {"inside_is", ":is(" + times("a,", 40000) + "html){scrollbar-width:none}", {"1:1 too-long"}},
        {"conditions", "@media " + times("a,", 40000) + "a{html{scrollbar-width:none}}", {"1:1 too-long"}},
        {"a_value", ".b::-webkit-scrollbar{background:" + times(" a", 40000) + "}", {"1:23 too-long"}},
        {"bytes_of_a_value", "html{scrollbar-color:\"" + mib + "\" red}", {"1:6 too-long"}},
        // Skimmed as a declaration first, then found to be a nested rule.
        {"nested_rule_read_again", ".b{a:hover" + times(" a", 40000) + "{scrollbar-width:none}}", {"1:4 too-long"}},
        {"nested_rule_behind_a_comment", ".b{a:hover /*" + mib + "*/{scrollbar-width:none}}", {"1:4 too-long"}},
        // One token past the bound: its text is cut, so its rule is too.
        {"a_name_as_long_as_a_selector", "." + mib + "x{scrollbar-width:none}", {"1:1 too-long"}},
        {"a_string_last_in_a_value", "html{scrollbar-color:red \"" + mib + "\"}", {"1:6 too-long"}},
        {"a_rule_after_a_long_name_on_its_line", "." + mib + "x{}html{scrollbar-color:#000 #fff}",
         {"1:1 too-long", "1:1048586 switches-off-drawing"}},
        // An unwanted declaration is passed over whatever its length.
        {"declaration_passed_over", "x{background:" + times(" a", 40000) + ";" + mib + "}", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.css"));
    for (const auto &c : cases) {
        Lines expected = c.found;
        expected.push_back("3:6 switches-off-drawing");
        EXPECT_EQ(Found(c.css + after), expected) << c.name;
        QFile file(path);
        // The same path serves each case, so the longer text of an earlier case must be cut off
        // first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.css + after);
        // Written bytes may still sit in the file object's buffer. LintFile opens the path on its
        // own and would miss them without this.
        file.close();
        Lines fromFile;
        // Looping over a member of the returned result is sound because the loop keeps the whole
        // temporary alive until it ends.
        for (const LintFinding &f : LintFile(path).findings)
            fromFile.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.rule);
        EXPECT_EQ(fromFile, expected) << c.name << " from a file";
    }
    // The place of a rule whose bytes were let go while it was skimmed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\n.b{\n  a:hover /*" + mib + "*/{scrollbar-width:none}}");
    file.close();
    // Asserted first, because the next lines index the first finding.
    ASSERT_EQ(LintFile(path).findings.size(), 1);
    EXPECT_EQ(LintFile(path).findings[0].line, 3);
    EXPECT_EQ(LintFile(path).findings[0].column, 3);
}

// A path that cannot be read is told through the problem field, so a caller has to look there
// before taking an empty list of findings for a good result. A directory exists but is no regular
// file, which keeps it apart from a missing one.
TEST(CssLint, BadFilesAreProblemsNotFindings)
{
    QTemporaryDir dir;
    EXPECT_EQ(LintFile(dir.path()).problem, LintProblem::NotRegular);
    EXPECT_EQ(LintFile(dir.filePath(QStringLiteral("missing.css"))).problem, LintProblem::Unreadable);
}

TEST(CssLint, JsonArray)
{
    // Compared byte for byte, so the order of the keys (alphabetical), the lack of blanks and the
    // closing line end are all fixed here.
    const QByteArray json = LintFindingsJson(LintStylesheet("body{scrollbar-color:#000 #fff}", QStringLiteral("a.css")));
    EXPECT_EQ(json, "[{\"column\":6,\"file\":\"a.css\",\"line\":1,\"message\":\"scrollbar-color on body only never "
                    "reaches the page's own scroll bar; put it on :root (html)\",\"rule\":\"body-not-root\","
                    "\"severity\":\"warning\"}]\n");
    // Without findings the output is an empty array and not empty text, so it remains valid JSON.
    EXPECT_EQ(LintFindingsJson({}), "[]\n");
}

} // namespace

namespace {

// Each row describes a small site that is written to a fresh directory and checked from its
// page.html, so the linked sheets are found on disk as they would be for a real page.
class Sites : public testing::TestWithParam<SiteCase> {};

TEST_P(Sites, FindWhatTheBrowserReads)
{
    const SiteCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A site that was not fully written would give misleading findings, so the test stops here.
    ASSERT_TRUE(WriteSite(dir.path(), c));
    const LintResult result = LintFile(dir.filePath(QStringLiteral("page.html")));
    ASSERT_EQ(result.problem, LintProblem::None);
    Lines found;
    // An error is the plain case and adds nothing to the line; a warning or a note adds its name
    // at the end. Expected lines in the table have to follow that.
    for (const LintFinding &f : result.findings)
        found.push_back(QDir(dir.path()).relativeFilePath(f.file).toStdString() + ":" + std::to_string(f.line) + ":"
                        + std::to_string(f.column) + " " + f.rule
                        + (f.severity == LintSeverity::Error ? "" : std::string(" ") + LintSeverityName(f.severity)));
    EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(CssLint, Sites, testing::ValuesIn(SiteCases),
                         [](const testing::TestParamInfo<SiteCase> &info) { return std::string(info.param.name); });

TEST(CssLint, TheRootNamesEveryBarAndARemoteSheetIsANote)
{
    // The page is passed as text, so its directory need not exist. The style element with its
    // content takes 89 characters, which puts the link at column 90. Being remote, it gives a note
    // and not an error.
    const QList<LintFinding> found =
        LintPage("<style>.carousel::-webkit-scrollbar{display:none}:root{scrollbar-color:#000 #fff}</style>"
                 "<link rel=stylesheet href=https://cdn.example/a.css><div class=carousel>",
                 QStringLiteral("/nonexistent/p.html"));
    ASSERT_EQ(found.size(), 2);
    // With the colour set on :root, inheritance carries it to each element, so the message speaks
    // of every element instead of naming .carousel.
    EXPECT_TRUE(found[0].message.contains(QLatin1String("drawing of every element (inherited from the root)")))
        << found[0].message.toStdString();
    EXPECT_EQ(found[1].severity, LintSeverity::Note);
    EXPECT_EQ(LintFindingLine(found[1]), QStringLiteral("/nonexistent/p.html:1:90: note: https://cdn.example/a.css is "
                                                        "not on this computer and was not checked [sheet-not-read]"));
}

// A page read from a file in pieces places a link, and the findings in a
// style attribute, where they stand, also when the tag or the value
// straddles the end of a piece.
TEST(CssLint, PlacesStayRightAcrossThePiecesOfAPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    // The offsets below are laid around 65,536 bytes. If the size of the pieces in which a page is
    // read changes, this has to follow, or no tag straddles an edge any more.
    const qsizetype piece = 64 * 1024;
    // The edge falls after "<lin", after "<l", after "<", just before the tag, and one byte ahead
    // of it.
    for (const qsizetype at : {piece - 4, piece - 2, piece - 1, piece, piece + 1}) {
        // Lines of text, then a partial line, so that the tag starts at `at`.
        const QByteArray lines = QByteArray("<p>some text of the page</p>\n").repeated(int(at / 29));
        const QByteArray before = lines + QByteArray(at - lines.size(), 'x');
        const QByteArray page = before + "<link rel=stylesheet href=missing.css><div style=\"scrollbar-color:#777 #888\">";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page);
        file.close();
        const std::string line = std::to_string(before.count('\n') + 1);
        // Counts from the last line end, whose own position stands for column 0, so the result is
        // counted from 1 as the findings are.
        const qsizetype column = before.size() - before.lastIndexOf('\n');
        Lines found;
        for (const LintFinding &f : LintFile(path).findings)
            found.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.rule);
        // The link tag is 38 characters long and <div style=" another 12, so the attribute's value
        // starts 50 columns after the link. The sheet was never written to the directory, which is
        // what the first finding reports.
        EXPECT_EQ(found, (Lines{line + ":" + std::to_string(column) + " sheet-not-read",
                                line + ":" + std::to_string(column + 50) + " contrast"}))
            << "the tag at " << at;
    }
}

} // namespace
