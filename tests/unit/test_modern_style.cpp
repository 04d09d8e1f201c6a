// The modern form's choices: the scope that goes into a page's STYLE element
// (what it refuses, and how it splits), and what each choice does to the
// rules, with the classic drawing left as it was when nothing is chosen.
#include "tests/DrawnColours.h"
#include "base/ModernStyle.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

// Stands outside the unnamed namespace because googletest finds printers by argument-dependent
// lookup, and QString is a global type.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// --- The scope --------------------------------------------------------------

struct Refusal {
    // Becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    const char *scope;
    ScopeProblem::Kind kind;
    const char *text; // what the problem names
    // Counted from 0 in the decoded scope; the message shown to the user counts from 1.
    int at;
};

// Quotes give no shelter to the characters refused here, because an HTML parser ends the STYLE
// element at "</style" whatever the CSS quoting. An opening quote or bracket without its partner
// is reported where it opens: in "a[title='x]" the quote at 8. Crossed pairs are reported at the
// closing sign, so "a:not([x)]" names the ")" at 8. An empty selector has no text to name; in
// ".a,,pre" its place is the first comma, at 2.
const Refusal Refusals[] = {
    {"end_of_the_element", "pre</style><script>", ScopeProblem::Character, "<", 3},
    {"opens_a_rule", ".a{color:red", ScopeProblem::Character, "{", 2},
    {"closes_a_rule", ".a}", ScopeProblem::Character, "}", 2},
    {"ends_a_declaration", "pre;x", ScopeProblem::Character, ";", 3},
    {"at_rule", "@import url(x)", ScopeProblem::Character, "@", 0},
    {"comment", ".a/*", ScopeProblem::Comment, "/*", 2},
    {"comment_in_quotes", "a[title='/*']", ScopeProblem::Comment, "/*", 9},
    {"brace_in_quotes", "a[title='{']", ScopeProblem::Character, "{", 9},
    {"lt_in_quotes", "a[title=\"</style>\"]", ScopeProblem::Character, "<", 9},
    {"quote_that_does_not_close", "a[title='x]", ScopeProblem::OpenQuote, "'", 8},
    {"double_quote_that_does_not_close", "a[title=\"x", ScopeProblem::OpenQuote, "\"", 8},
    {"escape", ".a\\3C", ScopeProblem::Character, "\\", 2},
    {"line_break", ".a\n.b", ScopeProblem::Character, "\n", 2},
    {"not_ascii", ".侧栏", ScopeProblem::Character, "侧", 1},
    {"exclamation", ".a!important", ScopeProblem::Character, "!", 2},
    {"slash", "a/b", ScopeProblem::Character, "/", 1},
    {"percent", "a%", ScopeProblem::Character, "%", 1},
    {"bracket_not_closed", "a[title", ScopeProblem::Unbalanced, "[", 1},
    {"parenthesis_not_closed", "li:not(.x", ScopeProblem::Unbalanced, "(", 6},
    {"closing_without_opening", "a)", ScopeProblem::Unbalanced, ")", 1},
    {"crossed_pairs", "a:not([x)]", ScopeProblem::Unbalanced, ")", 8},
    {"trailing_comma", ".a,", ScopeProblem::EmptySelector, "", 2},
    {"two_commas", ".a,,pre", ScopeProblem::EmptySelector, "", 2},
    {"leading_comma", ", pre", ScopeProblem::EmptySelector, "", 0},
    {"leading_combinator", "> pre", ScopeProblem::Combinator, ">", 0},
    {"trailing_combinator", ".a, pre +", ScopeProblem::Combinator, "+", 8},
    {"pseudo_element", "p::before", ScopeProblem::PseudoElement, "::", 1},
};

// Shares the namespace of Refusal so that googletest finds it; otherwise a failing parameter would
// be printed as raw bytes.
void PrintTo(const Refusal &r, std::ostream *out)
{
    *out << r.name;
}

class ScopeRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ScopeRefusals, NamesTheCharacterAndWhere)
{
    const Refusal &r = GetParam();
    const std::optional<ScopeProblem> problem = CheckScope(QString::fromUtf8(r.scope));
    // Ends the test when the scope was accepted, as the lines below dereference the problem.
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, r.kind);
    EXPECT_EQ(problem->text, QString::fromUtf8(r.text));
    EXPECT_EQ(problem->at, r.at);
    const QString message = ScopeProblemText(*problem);
    // The place in the message is one higher than the index: a character at 3 has to be shown as
    // 4.
    EXPECT_TRUE(message.contains(QString::number(r.at + 1))) << message.toStdString();
    // The empty text is ruled out first, because front() may not be called on an empty string.
    // Text outside printable ASCII, here the line break and the Chinese character, is exempt, so
    // the message is free to show it in another form.
    if (r.text[0] && QString::fromUtf8(r.text).front().unicode() >= 0x20
        && QString::fromUtf8(r.text).front().unicode() < 0x7F)
        EXPECT_TRUE(message.contains(QString::fromUtf8(r.text))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, ScopeRefusals, testing::ValuesIn(Refusals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Scope, AcceptsSelectorListsAndSplitsThemAtTheirOwnCommas)
{
    struct Case {
        const char *scope;
        QStringList selectors;
    };
    // An empty or blank scope is valid and gives an empty list, not a list with one empty
    // selector. Commas split at the top level alone: the one in 'x,y' and the one inside :not(.a,
    // .b) stay within their selectors. Outer blanks are trimmed, while those that act as
    // combinators are kept.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"pre", {"pre"}},
        {".sidebar, pre", {".sidebar", "pre"}},
        {"  #main > .list li:hover ,textarea ", {"#main > .list li:hover", "textarea"}},
        {"div.a + div.b ~ *", {"div.a + div.b ~ *"}},
        {"a[title='x,y'], b", {"a[title='x,y']", "b"}},
        {"a[data-x=\"1;\"]", {}}, // refused below: no ";" anywhere
        {"li:not(.a, .b):nth-child(2n+1)", {"li:not(.a, .b):nth-child(2n+1)"}},
        {"[lang|=zh], [class^=side], [href$=\".pdf\"], [rel~=x], [x*=y]",
         {"[lang|=zh]", "[class^=side]", "[href$=\".pdf\"]", "[rel~=x]", "[x*=y]"}},
    };
    for (const Case &c : cases) {
        const QString scope = QString::fromUtf8(c.scope);
        // The row with a semicolon is checked for refusal and then skipped, so its empty list is
        // not compared with anything.
        if (scope.contains(u';')) {
            EXPECT_TRUE(CheckScope(scope).has_value()) << c.scope;
            continue;
        }
        // Dereferencing the result in the failure text is sound: a streamed operand is evaluated
        // just when the check fails, and it fails exactly when there is a problem to read.
        EXPECT_FALSE(CheckScope(scope).has_value()) << c.scope << ": " << ScopeProblemText(*CheckScope(scope)).toStdString();
        EXPECT_EQ(ScopeSelectors(scope), c.selectors) << c.scope;
    }
}

// --- What the choices do to the rules ----------------------------------------

const SlotTexts Navy = [] {
    // Slots count from 1 and the array from 0, hence k - 1 below. Slot 4 is the face, 000080, and
    // slot 7 the track, E0E0E0, as the root's properties show. Slot 8 stays empty, and the
    // property line expected for these colours has seven entries.
    SlotTexts t;
    const char *colours[] = {"FFFFFF", "000000", "000000", "000080", "C0C0FF", "404040", "E0E0E0", ""};
    for (int k = 1; k <= 8; ++k)
        t[k] = QLatin1String(colours[k - 1]);
    return t;
}();

// The rules inside the forced-colours guard, and the line that sets the
// main scheme's properties on the root.
QStringList RulesBetweenTheForcedColoursGuard(const QStringList &lines)
{
    // Whole lines are compared, so the search for "}" passes over rules that merely end in a
    // brace. The checks here are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const qsizetype start = lines.indexOf(QStringLiteral("@media (forced-colors: none){"));
    EXPECT_GE(start, 0);
    const qsizetype end = lines.indexOf(QStringLiteral("}"), start);
    EXPECT_GT(end, start);
    // Leaves out both guard lines: with the opening at 1 and the brace at 9 it takes the 7 lines
    // from 2 to 8.
    return lines.mid(start + 1, end - start - 1);
}

QString RootProperties(const QStringList &lines)
{
    // Gives an empty string for an empty list, so a caller's comparison fails instead of the index
    // aborting the run.
    return lines.value(0);
}

TEST(ModernRules, WithNothingChosenTheClassicDrawingReadsTheRootsPropertiesInsideTheForcedColoursGuard)
{
    const ClassicScrollbarColours colours = ResolveSlotColours(Navy);
    const QStringList lines = ModernRuleLines(Navy);
    // The order of the properties is part of the output. Optional ones, such as the hover colour,
    // are added after --tavrel-darkshadow, and later tests rely on that to find their place.
    EXPECT_EQ(RootProperties(lines), ":root{--tavrel-face:#000080;--tavrel-highlight:#FFFFFF;--tavrel-shadow:#404040;"
                                     "--tavrel-3dlight:#C0C0FF;--tavrel-arrow:#000000;--tavrel-track:#E0E0E0;"
                                     "--tavrel-darkshadow:#000000}");
    EXPECT_EQ(lines.value(1), "@media (forced-colors: none){");
    const VariableDrawing variables = VariablesOf({});
    // A single empty prefix stands for the whole page: it puts nothing in front of
    // "::-webkit-scrollbar".
    EXPECT_EQ(RulesBetweenTheForcedColoursGuard(lines), VariableRuleLines({QString()}, variables));
    const qsizetype end = lines.indexOf(QStringLiteral("}"));
    // Takes everything up to the end of the list, so an extra line fails. The @supports condition
    // keeps scrollbar-color away from browsers that know the -webkit- parts, where it could
    // replace the drawing made above.
    EXPECT_EQ(lines.mid(end + 1),
              (QStringList{"@supports not selector(::-webkit-scrollbar-thumb){*{scrollbar-color:var(--tavrel-face) "
                           "var(--tavrel-track)}}",
                           ContrastCommentLine(Navy)}));
    (void)colours;
}

TEST(ModernRules, HoverAndPressedColourThumbAndButtonsLastPressedAfterHover)
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x3366CC;
    style.colours[ColourPart::Pressed] = 0x112233;
    // The full rules are compared with those of a style without choices, so a state that disturbed
    // the resting drawing would show up as a changed line.
    const QStringList lines = ModernRuleLines(Navy, style);
    const QStringList rules = RulesBetweenTheForcedColoursGuard(lines);
    const QStringList plain = RulesBetweenTheForcedColoursGuard(ModernRuleLines(Navy));
    // The drawing unchanged, bevel included; the states after it.
    ASSERT_EQ(rules.size(), plain.size() + 2);
    EXPECT_EQ(rules.mid(0, plain.size()), plain);
    // The hover and pressed rules have equal specificity, and a pressed thumb is normally hovered
    // as well. Were the pressed rule placed first, the hover colour would win while the button is
    // held down.
    EXPECT_EQ(rules[plain.size()], QStringLiteral("::-webkit-scrollbar-thumb:hover,"
                                                  "::-webkit-scrollbar-button:single-button:hover"
                                                  "{background-color:var(--tavrel-hover)}"));
    EXPECT_EQ(rules[plain.size() + 1], QStringLiteral("::-webkit-scrollbar-thumb:active,"
                                                      "::-webkit-scrollbar-button:single-button:active"
                                                      "{background-color:var(--tavrel-pressed)}"));
    EXPECT_TRUE(RootProperties(lines).endsWith(QLatin1String(";--tavrel-hover:#3366CC;--tavrel-pressed:#112233}")));
    // Each state's thumb gets its contrast line, by the thumb's rule.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"/* Hovered thumb against track: 4.06:1 */",
                           "/* Pressed thumb against track: 12.23:1 */"}));
    // Close to the track's E0E0E0 on purpose. The earlier hover, 3366CC, has a luminance of about
    // 0.146 and the track 0.745, so (0.745 + 0.05) / (0.146 + 0.05) gives the 4.06 above, over the
    // limit of 3.
    style.colours[ColourPart::Hover] = 0xD0D0D0;
    // The ratio is about 1.168 and is shown as 1.16, so the figure is cut off and not rounded; a
    // value just under 3 is thus not displayed as 3.00. The pressed colour is still set, which
    // makes this the last line but one.
    EXPECT_EQ(ModernRuleLines(Navy, style).value(ModernRuleLines(Navy, style).size() - 2),
              QStringLiteral("/* Hovered thumb against track: 1.16:1, under 3:1: the hovered thumb is hard to see */"));

    QStringList names;
    // Adds the verdict to the name, so one list checks both the order of the pairs and which of
    // them fail. The arrow fails because black on 000080 comes to about 1.31.
    for (const ContrastPair &pair : ModernContrastPairs(Navy, style))
        names << pair.name + (pair.Passes() ? QString() : QStringLiteral(" fails"));
    EXPECT_EQ(names, (QStringList{"thumb-edge", "thumb-edge-top-left", "arrow fails", "thumb", "thumb-hover fails", "thumb-pressed"}));
    // An empty style adds no pair to those of the classic drawing.
    EXPECT_EQ(ModernContrastPairs(Navy, {}).size(), DrawingContrastPairs(Navy).size());
}

TEST(ModernRules, ThinnerBarsAndTheirFirefoxWidth)
{
    // The two widths fall on either side of a change in the drawing: at 12 the buttons and arrows
    // are still there, at 8 they are gone.
    for (int width : {12, 8}) {
        ModernStyle style;
        style.width = width;
        // Set so that the hover rule can be checked too: without buttons its selector list has to
        // shrink to the thumb.
        style.colours[ColourPart::Hover] = 0x3366CC;
        const QStringList lines = ModernRuleLines(Navy, style);
        const QString rules = RulesBetweenTheForcedColoursGuard(lines).join(u'\n');
        const QString px = QString::number(width) + QLatin1String("px");
        EXPECT_TRUE(rules.startsWith(QLatin1String("::-webkit-scrollbar{width:") + px + QLatin1String(";height:") + px))
            << width;
        // A size left over from the wider drawing would put parts of 16 pixels into a narrower
        // bar.
        EXPECT_FALSE(rules.contains(QLatin1String("16px"))) << width;
        // Firefox's thin bar inside the guard, off in forced-colours mode.
        EXPECT_TRUE(lines.contains(QStringLiteral("@supports not selector(::-webkit-scrollbar-thumb){*{"
                                                  "scrollbar-color:var(--tavrel-face) var(--tavrel-track)}"
                                                  "@media (forced-colors: none){*{scrollbar-width:thin}}}")))
            << width;
        if (width == 12) {
            // The arrow's rows are 1, 3 and 5 pixels wide and start at columns 5, 4 and 3, so each
            // is centred on column 5 and the lowest covers columns 3 to 7. A change of button size
            // has to move the positions along with it.
            EXPECT_TRUE(rules.contains(QLatin1String("display:block;width:12px;height:12px")));
            // Three rows of arrow pixels, the tip at (5, 4).
            EXPECT_TRUE(rules.contains(QLatin1String(
                ":vertical:decrement{background-size:1px 1px,3px 1px,5px 1px;background-position:5px 4px,4px 5px,3px 6px}")));
            EXPECT_TRUE(rules.contains(QLatin1String("inset 2px 2px var(--tavrel-highlight)"))) << "the classic bevel";
        } else {
            // Searches all the guarded rules, so a button selector left in the hover rule would be
            // caught as well.
            EXPECT_FALSE(rules.contains(QLatin1String("-button"))) << "no arrow buttons";
            // The braces on both ends pin the whole rule: the narrow thumb has one edge of a
            // single pixel, in the dark shadow and the highlight colours, instead of the deeper
            // bevel.
            EXPECT_TRUE(rules.contains(QLatin1String(
                "::-webkit-scrollbar-thumb{background-color:var(--tavrel-face);box-shadow:inset -1px -1px "
                "var(--tavrel-darkshadow),inset 1px 1px var(--tavrel-highlight)}")));
            EXPECT_TRUE(rules.contains(QLatin1String("::-webkit-scrollbar-thumb:hover{background-color:var(--tavrel-hover)}")));
        }
    }
}

TEST(ModernRules, ScopePrefixesEveryPseudoElementAndCarriesFirefoxAndTheGutter)
{
    ModernStyle style;
    style.scope = QStringLiteral(".sidebar, pre");
    style.gutter = true;
    style.colours[ColourPart::Hover] = 0x3366CC;
    const QStringList lines = ModernRuleLines(Navy, style);
    const QStringList rules = RulesBetweenTheForcedColoursGuard(lines);
    // Captures what stands between the start or a comma and the pseudo-element. From
    // ".sidebar::-webkit-scrollbar-thumb,pre::-webkit-scrollbar-thumb" it takes ".sidebar" and
    // then "pre"; a part without a prefix gives an empty capture and fails the check in the loop.
    static const QRegularExpression selector(QStringLiteral("(?:^|,)([^,{]*)::-webkit-scrollbar"));
    for (const QString &rule : rules) {
        const QString selectors = rule.left(rule.indexOf(u'{'));
        int seen = 0;
        for (const QRegularExpressionMatch &m : selector.globalMatch(selectors)) {
            EXPECT_TRUE(m.captured(1) == QLatin1String(".sidebar") || m.captured(1) == QLatin1String("pre")) << rule.toStdString();
            ++seen;
        }
        // The scope has two selectors, so every part must occur once for each and the count is
        // even. Zero is even too, hence the second check. It also proves that the gutter's rule,
        // which has no such part, stands outside the guard.
        EXPECT_EQ(seen % 2, 0) << rule.toStdString();
        EXPECT_GT(seen, 0) << rule.toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("@supports not selector(::-webkit-scrollbar-thumb){.sidebar,pre{"
                                              "scrollbar-color:var(--tavrel-face) var(--tavrel-track)}}")));
    // One rule serves the whole scope, its selectors joined without a blank.
    EXPECT_TRUE(lines.contains(QStringLiteral(".sidebar,pre{scrollbar-gutter:stable}")));
    // The properties stay on the root, whose descendants inherit them.
    EXPECT_TRUE(RootProperties(lines).startsWith(QLatin1String(":root{--tavrel-face:")));

    // Without a scope the gutter goes on the root and not on "*", unlike scrollbar-color: the
    // root's value is the one that applies to the page's own scrollbar.
    style.scope.clear();
    EXPECT_TRUE(ModernRuleLines(Navy, style).contains(QStringLiteral(":root{scrollbar-gutter:stable}")));
}

// Every choice at once, in every variant: the classic text first and
// unchanged, and no text a user typed but the checked scope in the part.
TEST(ModernRules, EveryChoiceInEveryVariantKeepsTheClassicTextFirst)
{
    ModernStyle style = Style(0x3366CC, 0x112233, 8, QStringLiteral("#main .box, textarea:focus"), true);
    // The later checks on the output mean something just for a scope that passes CheckScope, so
    // the test stops here otherwise.
    ASSERT_FALSE(CheckScope(style.scope));
    const QStringList modern = ModernRuleLines(Navy, style);
    EXPECT_EQ(CodeViewLines(Navy, StylesheetForm::Modern, style).mid(0, CodeViewLines(Navy).size()),
              CodeViewLines(Navy));
    // CSS takes the classic export's last line as the start of a rule. The "{}" gives that rule an
    // empty body; without it the first modern rule would be swallowed as part of the same selector
    // and the root's properties would be lost.
    EXPECT_EQ(ExportLines(Navy, StylesheetForm::Modern, style), ExportLines(Navy) + QStringList{
        "{}/* ends the rule that CSS reads in the line above */"} + modern);
    // Joined before searching, so the modern lines have to appear as one unbroken block in their
    // own order.
    EXPECT_TRUE(JoinLines(PreviewLines(Navy, StylesheetForm::Modern, style)).contains(JoinLines(modern)));
    EXPECT_TRUE(JoinLines(InsertionLines(Navy, true, StylesheetForm::Modern, style)).contains(JoinLines(modern)));
    // A "<" is what could begin a closing tag inside the STYLE element, so the modern part must
    // not contain one.
    EXPECT_FALSE(modern.join(u'\n').contains(u'<'));
    // The classic form ignores the style.
    EXPECT_EQ(ExportLines(Navy, StylesheetForm::Classic, style), ExportLines(Navy));
    EXPECT_EQ(CodeViewLines(Navy, StylesheetForm::Classic, style), CodeViewLines(Navy));
}

// The dark twin: only its properties are added, under the condition, and
// its comments; the drawing is the one the main scheme has.
TEST(ModernRules, TheDarkTwinSetsThePropertiesAgainUnderItsCondition)
{
    SlotTexts twin;
    // Slots 7 and 8 are left empty. With no track colour of its own, the twin draws its track as a
    // checker of slots 4 and 1, 303030 and 505050.
    const char *colours[] = {"505050", "E0E0E0", "000000", "303030", "404040", "202020", "", ""};
    for (int k = 1; k <= 8; ++k)
        twin[k] = QLatin1String(colours[k - 1]);
    twin[2] = QStringLiteral("</style>"); // a field's text never reaches the output
    ModernStyle style = Style(0x3366CC, std::nullopt, 12, QStringLiteral(".box"), true);
    // Taken before the twin is set, as the measure of what the twin adds.
    const QStringList today = ModernRuleLines(Navy, style);
    style.dark = twin;
    const QStringList lines = ModernRuleLines(Navy, style);
    // The three new lines are the twin's properties, at index 1, and its two contrast comments at
    // the end. The main scheme's first line grows, but stays a single line.
    ASSERT_EQ(lines.size(), today.size() + 3);
    // The twin checkers its track, so every scheme states the track's
    // pattern: the main one a clear one over its own track colour.
    EXPECT_EQ(lines[0], today[0].left(today[0].indexOf(QLatin1String(";--tavrel-darkshadow")))
                            + QLatin1String(";--tavrel-track-pattern:conic-gradient(transparent 25%,transparent 0 "
                                            "50%,transparent 0 75%,transparent 0)")
                            + today[0].mid(today[0].indexOf(QLatin1String(";--tavrel-darkshadow"))));
    // The gradient fills four quarters in turn. On the 2px by 2px tile that the track rule uses,
    // each quarter is one pixel, which makes the checker. The main scheme needs its clear version
    // because a var() naming an unset property would invalidate the whole background declaration.
    EXPECT_TRUE(lines[1].contains(QLatin1String("--tavrel-track-pattern:conic-gradient(#303030 25%,#505050 0 50%,"
                                                "#303030 0 75%,#505050 0)")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("@media (prefers-color-scheme: dark){:root{--tavrel-face:#303030;")))
        << lines[1].toStdString();
    // The twin takes the main scheme's hover.
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(";--tavrel-hover:#3366CC}}"))) << lines[1].toStdString();
    // Skips both property lines, then undoes the one rule that differs, so that everything else
    // can be compared with the drawing from before the twin.
    QStringList drawing = lines.mid(2, today.size() - 1);
    drawing.replaceInStrings(QStringLiteral("{background:var(--tavrel-track-pattern) 0 0/2px 2px,var(--tavrel-track)}"),
                             QStringLiteral("{background:var(--tavrel-track)}"));
    EXPECT_EQ(drawing, today.mid(1)) << "the same drawing, the track read through its pattern";
    // Both figures fit a checkered track counted as the mean of its colours: 303030 and 505050
    // average to 404040. Against that the face, 303030, gives about 1.273 and the hover colour,
    // 3366CC, about 1.932.
    EXPECT_EQ(lines.mid(today.size() + 1),
              (QStringList{"/* Dark scheme, thumb against track, two-colour form: 1.27:1, under 3:1: the thumb is hard "
                           "to see in Firefox; none of the four edge colours would pass */",
                           "/* Dark scheme, hovered thumb against track: 1.93:1, under 3:1: the hovered thumb is hard "
                           "to see */"}));
    // The unusable text in slot 2 is dropped without spoiling the twin's other colours, as the
    // lines above show.
    EXPECT_FALSE(lines.join(u'\n').contains(QLatin1String("</style>")));

    QStringList names;
    for (const ContrastPair &pair : ModernContrastPairs(Navy, style))
        names << pair.name;
    // The twin repeats the main scheme's pairs under a "dark-" prefix, after all of them. The
    // pressed state is unset in both schemes and so has no pair in either.
    EXPECT_EQ(names, (QStringList{"thumb-edge", "thumb-edge-top-left", "arrow", "thumb", "thumb-hover", "dark-thumb-edge",
                           "dark-thumb-edge-top-left", "dark-arrow",
                                  "dark-thumb", "dark-thumb-hover"}));

    // Its own hover, where it has one.
    style.darkColours[ColourPart::Hover] = 0x999999;
    // A twin's own state takes the place of the one it would borrow from the main scheme.
    EXPECT_TRUE(ModernRuleLines(Navy, style)[1].endsWith(QLatin1String(";--tavrel-hover:#999999}}")));
}

} // namespace

// The corner: unset, the face as ever; chosen, its own colour in that one
// rule, with no contrast comment of its own.
TEST(ModernRules, TheCornerIsTheFaceUntilItIsChosen)
{
    const QString faceCorner = QStringLiteral("::-webkit-scrollbar-corner{background:var(--tavrel-face)}");
    const QStringList unset = ModernRuleLines(Navy);
    // Exactly one such rule must exist, or the index found below might not be the line that
    // changes.
    ASSERT_EQ(unset.count(faceCorner), 1);
    ModernStyle style;
    style.colours[ColourPart::Corner] = 0x123456;
    QStringList chosen = ModernRuleLines(Navy, style);
    const qsizetype at = unset.indexOf(faceCorner);
    EXPECT_EQ(chosen.value(at), QStringLiteral("::-webkit-scrollbar-corner{background:var(--tavrel-corner)}"));
    // Cuts off the closing brace to append the new property, so the corner comes after the
    // properties that were already there.
    EXPECT_EQ(chosen[0], unset[0].chopped(1) + QLatin1String(";--tavrel-corner:#123456}"));
    // Puts the two lines that may differ back to their old text; comparing the full lists then
    // shows that no other line moved or changed.
    chosen[at] = faceCorner;
    chosen[0] = unset[0];
    EXPECT_EQ(chosen, unset) << "nothing else changes";
    EXPECT_EQ(ModernContrastPairs(Navy, style).size(), ModernContrastPairs(Navy, {}).size());
}

// --- The settings ---------------------------------------------------------------

// Each colour of the modern style window at its own key: read into its part
// alone and written from it alone, so that no part takes another's value.
TEST(ModernSettings, EachColourPartReadsAndWritesItsOwnKeyAlone)
{
    for (ColourPart part : ModernSettingsParts) {
        const ColourPartInfo &info = InfoOf(part);
        const QByteArray key = QByteArray(info.settingsKey);
        // Mixed-case digits are accepted on reading. Writing gives six upper-case digits and keeps
        // leading zeros, as 0x00FF80 shows below.
        const ModernStyle read = ReadModernStyle("[Modern]\r\n" + key + "=1a2B3c\r\n");
        // Checks every part against the one key in the file, so a key shared by two parts would
        // fail here even if each part read its own value correctly.
        for (ColourPart other : ModernSettingsParts)
            EXPECT_EQ(read.colours[other], other == part ? std::optional<Rgb>(0x1A2B3C) : std::nullopt)
                << info.settingsKey << " read into " << InfoOf(other).name;

        ModernStyle style;
        style.colours[part] = 0x00FF80;
        EXPECT_EQ(WriteModernStyle({}, style), "[Modern]\r\n" + key + "=00FF80\r\n") << info.settingsKey;
        // Compares whole styles, so writing one colour must not alter any other setting on the way
        // back.
        EXPECT_EQ(ReadModernStyle(WriteModernStyle({}, style)), style) << info.settingsKey;
    }
    // Not six digits: unset, as the window would refuse it.
    for (const char *value : {"12345", "1234567", "GG0000", ""})
        EXPECT_EQ(ReadModernStyle(QByteArray("[Modern]\r\nHover=") + value + "\r\n"), ModernStyle{}) << value;
}

// Where the twin applies and its own states: read back as written, each key
// written only once it differs or is there, and a value the window would
// refuse read as the default.
TEST(ModernSettings, TheTwinsConditionSelectorAndStatesReadAndWriteTheirKeys)
{
    ModernStyle style;
    style.darkWhen = DarkWhen::Selector;
    style.darkSelector = QStringLiteral("[data-bs-theme=dark]");
    style.darkColours[ColourPart::Pressed] = 0x8A8A8A;
    // Starts from an empty file: just the three settings that differ from the defaults get a key.
    // The unset pressed colour of the main scheme is not written, although the twin's is.
    const QByteArray written = WriteModernStyle({}, style);
    EXPECT_EQ(written, "[Modern]\r\nDarkWhen=selector\r\nDarkSelector=[data-bs-theme=dark]\r\nDarkPressed=8A8A8A\r\n");
    EXPECT_EQ(ReadModernStyle(written), style);
    // Back to the defaults: the keys there follow, no new one comes.
    EXPECT_EQ(WriteModernStyle(written, ModernStyle{}), "[Modern]\r\nDarkWhen=os\r\nDarkSelector=\r\nDarkPressed=\r\n");
    // With no keys in the file and nothing chosen, not even the section heading is written. The
    // case above, with keys already there, has to overwrite them, or the old values would be read
    // again.
    EXPECT_EQ(WriteModernStyle({}, ModernStyle{}), QByteArray());

    const struct {
        const char *file;
        DarkWhen when;
        const char *selector;
    } reads[] = {
        {"DarkWhen=color-scheme", DarkWhen::ColorScheme, ""},
        {"DarkWhen=os\r\nDarkSelector=.dark", DarkWhen::Os, ".dark"},
        {"DarkWhen=selector\r\nDarkSelector= .dark ", DarkWhen::Selector, ".dark"},
        // A selector condition without a selector the window takes: the default.
        {"DarkWhen=selector", DarkWhen::Os, ""},
        {"DarkWhen=selector\r\nDarkSelector=.a{", DarkWhen::Os, ""},
        {"DarkWhen=Selector\r\nDarkSelector=.dark", DarkWhen::Os, ".dark"},
        {"DarkWhen=dark", DarkWhen::Os, ""},
    };
    for (const auto &r : reads) {
        // Adds the last line end here, so the rows need "\r\n" just between two keys.
        const ModernStyle read = ReadModernStyle(QByteArray("[Modern]\r\n") + r.file + "\r\n");
        EXPECT_EQ(read.darkWhen, r.when) << r.file;
        EXPECT_EQ(read.darkSelector, QString::fromLatin1(r.selector)) << r.file;
    }
    // The twin's states at their own keys, apart from the main scheme's.
    const ModernStyle states = ReadModernStyle("[Modern]\r\nHover=111111\r\nDarkHover=6a6a6a\r\nDarkPressed=12\r\n");
    EXPECT_EQ(states.colours[ColourPart::Hover], std::optional<Rgb>(0x111111));
    EXPECT_EQ(states.darkColours[ColourPart::Hover], std::optional<Rgb>(0x6A6A6A));
    // A malformed value for the twin is unset; it does not pick up a colour from another key.
    EXPECT_EQ(states.darkColours[ColourPart::Pressed], std::nullopt) << "not six digits";
    EXPECT_EQ(states.colours[ColourPart::Pressed], std::nullopt);
}

// --- The resolved drawing -------------------------------------------------------

TEST(ResolvedDrawing, ClassicPartsResolvedAndTheWindowsPartsAsChosen)
{
    ModernStyle style = Style(0x112233, std::nullopt, 12);
    // A twin with every slot empty is not the same as no twin: it is drawn, and its face comes
    // from the system's scrollbar colours.
    style.dark = SlotTexts{};
    const ModernDrawing drawing = ResolveModernDrawing(Navy, style);
    EXPECT_EQ(drawing.main.thickness, 12);
    EXPECT_EQ(drawing.main.colours[ColourPart::Face], ResolveSlotColours(Navy)[ColourPart::Face]);
    EXPECT_EQ(drawing.main.colours[ColourPart::Hover], 0x112233u);
    EXPECT_FALSE(drawing.main.colours[ColourPart::Pressed]);
    // Drawn() is asked separately from the colour, as callers use it to tell whether a part takes
    // part in the drawing.
    EXPECT_FALSE(drawing.main.Drawn(ColourPart::Pressed)) << "an unset state is not drawn";
    EXPECT_FALSE(drawing.main.colours[ColourPart::Base]) << "the base colour only stands in for others";
    // Must hold before the two reads through drawing.dark below.
    ASSERT_TRUE(drawing.dark);
    EXPECT_EQ(drawing.dark->colours[ColourPart::Face], SystemScrollbarColours()[ColourPart::Face]);
    EXPECT_EQ(drawing.dark->colours[ColourPart::Hover], 0x112233u) << "the states hold for the twin as well";
    // Both overloads have to give the same lines, so that whatever is shown from a resolved
    // drawing agrees with the stylesheet made straight from the slot texts.
    EXPECT_EQ(ModernRuleLines(drawing, style), ModernRuleLines(Navy, style));
}
