// The modern form of the four variants: the classic text first, byte for
// byte, then rules that today's engines draw, made only from resolved
// colours; and the contrast figures that go with them.
#include "tests/DrawnColours.h"
#include "output/Contrast.h"
#include "output/PageInsertion.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Fields in slot order 1..8: highlight, arrow, dark shadow, face, 3D light,
// shadow, track, base.
using P = ColourPart;

struct Scheme {
    const char *name;
    SlotTexts fields;
    ClassicScrollbarColours colours; // what the modern part must draw
};

// The classic system colours, and the checkerboard track of highlight and face.
const ClassicScrollbarColours System = SystemScrollbarColours();

ClassicScrollbarColours With(ClassicScrollbarColours c, void (*change)(ClassicScrollbarColours &))
{
    change(c);
    return c;
}

const Scheme Schemes[] = {
    {"complete",
     Parts({{P::Highlight, "FFFFFF"},
            {P::Arrow, "000000"},
            {P::DarkShadow, "000000"},
            {P::Face, "D4D0C8"},
            {P::Light3d, "D4D0C8"},
            {P::Shadow, "808080"},
            {P::Track, "C0C0C0"}}),
     Drawn(0xD4D0C8, 0xFFFFFF, 0x808080, 0xD4D0C8, 0x000000, 0x000000, 0xC0C0C0)},
    {"all_empty", Parts({}), System},
    // Partly typed and over-long texts are not colours; lower case is.
    {"partial", Parts({{P::Arrow, "00FF0"}, {P::Face, "3366cc"}, {P::Track, "C0C0C0FF"}}),
     With(System, [](ClassicScrollbarColours &c) { c[ColourPart::Face] = 0x3366CC; })},
    // Whatever a file put into a field never reaches the modern part.
    {"invalid_text",
     Parts({{P::Highlight, "GG0000"},
            {P::Arrow, "</STYLE><script>"},
            {P::Face, "12 456"},
            {P::Shadow, "-->*/}"},
            {P::Base, "\\3C "}}),
     System},
    {"base_only",
     Parts({{P::Base, "3366CC"}}),
     Drawn(0x3366CC, 0x73A2FF, 0x224488, 0x73A2FF, 0x000000, 0x193366, std::nullopt)},
    // Given colours win over the derived ones.
    {"base_and_colours",
     Parts({{P::Arrow, "FF0000"}, {P::Track, "00FF00"}, {P::Base, "3366CC"}}),
     Drawn(0x3366CC, 0x73A2FF, 0x224488, 0x73A2FF, 0xFF0000, 0x193366, 0x00FF00)},
};

void PrintTo(const Scheme &s, std::ostream *out)
{
    *out << s.name;
}

class ModernVariants : public testing::TestWithParam<Scheme> {};

// The classic text stays exactly as the one-argument forms give it.
TEST_P(ModernVariants, ClassicFormIsTheClassicText)
{
    const SlotTexts &f = GetParam().fields;
    EXPECT_EQ(CodeViewLines(f, StylesheetForm::Classic), CodeViewLines(f));
    EXPECT_EQ(ExportLines(f, StylesheetForm::Classic), ExportLines(f));
    EXPECT_EQ(PreviewLines(f, StylesheetForm::Classic), PreviewLines(f));
    for (bool head : {false, true})
        EXPECT_EQ(InsertionLines(f, head, StylesheetForm::Classic), InsertionLines(f, head));
}

TEST_P(ModernVariants, EachVariantStartsWithItsClassicTextAndCarriesTheModernPart)
{
    const SlotTexts &f = GetParam().fields;
    const QStringList rules = ModernRuleLines(f);
    const QStringList element = QStringList{"<STYLE>"} + rules + QStringList{"</STYLE>"};

    EXPECT_EQ(CodeViewLines(f, StylesheetForm::Modern),
              CodeViewLines(f) + QStringList{"<STYLE type=text/css>"} + rules + QStringList{"</STYLE>"});
    // The file's comment line is no CSS comment: an empty block ends the
    // rule that a parser reads in it, so that it swallows no modern rule.
    EXPECT_EQ(ExportLines(f, StylesheetForm::Modern),
              ExportLines(f) + QStringList{"{}/* ends the rule that CSS reads in the line above */"} + rules);

    // The page's head keeps its classic element; the second one follows it,
    // and the body's note changes.
    const QStringList classicPreview = PreviewLines(f);
    const QStringList preview = PreviewLines(f, StylesheetForm::Modern);
    ASSERT_EQ(preview.size(), classicPreview.size() + element.size());
    EXPECT_EQ(preview.mid(0, classicPreview.size() - 1), classicPreview.mid(0, classicPreview.size() - 1));
    EXPECT_EQ(preview.mid(classicPreview.size() - 1, element.size()), element);
    EXPECT_NE(preview.last(), classicPreview.last());
    EXPECT_FALSE(preview.last().contains(QStringLiteral("只有IE5.5")));

    // Inside the markers, before the comment line: marker, two STYLE
    // elements, comment line, marker.
    for (bool head : {false, true}) {
        const QStringList classic = InsertionLines(f, head);
        const QStringList modern = InsertionLines(f, head, StylesheetForm::Modern);
        EXPECT_EQ(modern, classic.mid(0, classic.size() - 2) + element + classic.mid(classic.size() - 2));
    }
}

// The modern part is made of resolved colours alone: every value is
// "#RRGGBB" (or "%23RRGGBB" inside the arrow pictures), those of the scheme's
// drawing, and nothing of a field's own text gets through.
TEST_P(ModernVariants, ModernPartCarriesOnlyTheResolvedColours)
{
    const Scheme &s = GetParam();
    const QString part = ModernRuleLines(s.fields).join(u'\n');
    EXPECT_EQ(ResolveSlotColours(s.fields), s.colours);

    for (int slot = 1; slot <= SlotCount; ++slot) {
        const QString &text = s.fields[slot];
        if (!text.isEmpty() && !SlotColour(text))
            EXPECT_FALSE(part.contains(text)) << slot;
    }
    EXPECT_FALSE(part.contains(u'<')) << "the part sits inside a STYLE element";
    EXPECT_FALSE(part.contains(QLatin1String("\\"))) << "no escapes needed";

    // Outside the comment line, every colour is one of the drawing's.
    const ClassicScrollbarColours &c = s.colours;
    QList<Rgb> allowed{c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), FlatTrackColour(c)};
    if (c[ColourPart::Track])
        allowed << *c[ColourPart::Track];
    static const QRegularExpression colour(QStringLiteral("(?:#|%23)([0-9A-F]{6})\\b"));
    const QString rules = ModernRuleLines(s.fields).mid(0, ModernRuleLines(s.fields).size() - 1).join(u'\n');
    int seen = 0;
    for (const QRegularExpressionMatch &m : colour.globalMatch(rules)) {
        ++seen;
        EXPECT_TRUE(allowed.contains(m.captured(1).toUInt(nullptr, 16))) << m.captured(0).toStdString();
    }
    EXPECT_GE(seen, 7) << "every part's property";
    // The colours are written once, as the root's properties; the drawing reads them.
    EXPECT_EQ(rules.count(QLatin1String("{--tavrel-face:")), 1);
    EXPECT_TRUE(rules.contains(QStringLiteral(":root{--tavrel-face:%1;--tavrel-highlight:%2;--tavrel-shadow:%3;"
                                              "--tavrel-3dlight:%4;--tavrel-arrow:%5;--tavrel-track:%6;")
                                   .arg(HexColourText(c.At(ColourPart::Face)), HexColourText(c.At(ColourPart::Highlight)),
                                        HexColourText(c.At(ColourPart::Shadow)), HexColourText(c.At(ColourPart::Light3d)),
                                        HexColourText(c.At(ColourPart::Arrow)), HexColourText(FlatTrackColour(c)))));
    EXPECT_TRUE(rules.contains(QStringLiteral("::-webkit-scrollbar-thumb,::-webkit-scrollbar-button:single-button{"
                                              "background-color:var(--tavrel-face);box-shadow:inset -1px -1px "
                                              "var(--tavrel-darkshadow),inset 1px 1px var(--tavrel-3dlight),"
                                              "inset -2px -2px var(--tavrel-shadow),inset 2px 2px var(--tavrel-highlight)}")));
    EXPECT_TRUE(rules.contains(QStringLiteral("@supports not selector(::-webkit-scrollbar-thumb){*{scrollbar-color:"
                                              "var(--tavrel-face) var(--tavrel-track)}}")));
    EXPECT_EQ(rules.contains(QLatin1String("--tavrel-track-pattern:conic-gradient(")), !c[ColourPart::Track])
        << "checkerboard track";
}

INSTANTIATE_TEST_SUITE_P(Schemes, ModernVariants, testing::ValuesIn(Schemes),
                         [](const auto &info) { return std::string(info.param.name); });

// A page with a classic block gets the modern block in its place, and back.
TEST(ModernInsertion, EachFormReplacesTheOtherBetweenTheMarkers)
{
    const SlotTexts fields = Parts({{P::Highlight, "FFFFFF"}, {P::Face, "3366CC"}});
    const QByteArray page = "<html>\r\n<HEAD>\r\n<title>t</title></head><body>x</body></html>\r\n";
    const PageInsertion classic = InsertIntoPage(page, fields);
    ASSERT_EQ(classic.insertionCase, InsertionCase::HeadTag);

    const PageInsertion modern = InsertIntoPage(classic.page, fields, StylesheetForm::Modern);
    ASSERT_EQ(modern.insertionCase, InsertionCase::Replace);
    const QByteArray block = JoinLines(InsertionLines(fields, false, StylesheetForm::Modern)).toLatin1();
    // As every replacement does, the old block's last line end stays after the new one.
    EXPECT_EQ(modern.page, "<html>\r\n<head>\r\n" + block + "\r\n\r\n<title>t</title></head><body>x</body></html>\r\n");
    EXPECT_EQ(modern.page.count("</STYLE>"), 2);

    const PageInsertion back = InsertIntoPage(modern.page, fields, StylesheetForm::Classic);
    ASSERT_EQ(back.insertionCase, InsertionCase::Replace);
    EXPECT_FALSE(back.page.contains("webkit"));
    EXPECT_EQ(back.page.count("<!--start insert tavrel-->"), 1);
}

// The preview's engine draws a page's classic properties itself, unless the
// page already draws its bars through the pseudo-elements: then the page is
// shown as today's engines show it.
TEST(ModernPreview, APageWithTheModernPartIsLeftToDrawItsOwnBars)
{
    const SlotTexts fields = Parts({{P::Highlight, "FFFFFF"}, {P::Face, "3366CC"}});
    const QByteArray classic = JoinLines(PreviewLines(fields)).toUtf8();
    EXPECT_FALSE(PageScrollbarStyle(classic, QUrl(), {}).isEmpty());
    const QByteArray modern = JoinLines(PreviewLines(fields, StylesheetForm::Modern)).toUtf8();
    EXPECT_EQ(PageScrollbarStyle(modern, QUrl(), {}), QString());

    // The same through a linked stylesheet file.
    const QByteArray linking = "<html><head><link rel=stylesheet href='s.css'></head></html>";
    auto reader = [&](const char *css) {
        return [css](const QUrl &) { return std::optional<QByteArray>(QByteArray(css)); };
    };
    const QByteArray exported = JoinLines(ExportLines(fields, StylesheetForm::Modern)).toLatin1();
    EXPECT_EQ(PageScrollbarStyle(linking, QUrl(QStringLiteral("file:///site/p.html")), reader(exported.constData())),
              QString());
    const QByteArray classicFile = JoinLines(ExportLines(fields)).toLatin1();
    EXPECT_FALSE(
        PageScrollbarStyle(linking, QUrl(QStringLiteral("file:///site/p.html")), reader(classicFile.constData()))
            .isEmpty());
}

// A link whose address does not resolve ("//)" names no host) is not asked
// for: the reader is handed only addresses it can open or refuse.
TEST(ModernPreview, ALinkThatDoesNotResolveIsNotRead)
{
    const QByteArray page = "<html><head><link rel=stylesheet href='//)//}'>"
                            "<link rel=stylesheet href='s.css'></head></html>";
    QList<QUrl> asked;
    const auto reader = [&](const QUrl &address) {
        asked << address;
        return std::optional<QByteArray>();
    };
    PageScrollbarStyle(page, QUrl(QStringLiteral("file:///site/p.html")), reader);
    ASSERT_FALSE(asked.isEmpty());
    for (const QUrl &address : asked)
        EXPECT_TRUE(address.isValid()) << address.toString().toStdString();
}

// --- Contrast ----------------------------------------------------------------------

TEST(Contrast, ReferencePairsAndRoundingDown)
{
    const struct {
        Rgb a, b;
        const char *text;
        bool passes;
    } pairs[] = {
        {0x000000, 0xFFFFFF, "21.00:1", true},
        {0xD4D0C8, 0xC0C0C0, "1.18:1", false},
        // 3.5449:1, which the shared notes round twice to 3.55.
        {0x888888, 0xFFFFFF, "3.54:1", true},
        {0x000000, 0xC0C0C0, "11.54:1", true},
        {0x123456, 0x123456, "1.00:1", false},
        // 2.995:1 shows as 2.99 and fails: the threshold is not rounded.
        {0x959595, 0xFFFFFF, "2.99:1", false},
        {0x949494, 0xFFFFFF, "3.03:1", true},
    };
    EXPECT_NEAR(ContrastRatio(0x888888, 0xFFFFFF), 3.5449, 1e-4);
    for (const auto &p : pairs) {
        const double ratio = ContrastRatio(p.a, p.b);
        EXPECT_EQ(ContrastText(ratio), QLatin1String(p.text)) << std::hex << p.a << '/' << p.b;
        EXPECT_EQ(ContrastRatio(p.b, p.a), ratio) << "order does not matter";
        EXPECT_EQ(ratio >= MinimumNonTextContrast, p.passes) << std::hex << p.a << '/' << p.b;
    }
    EXPECT_EQ(ContrastRatio(0xFF000000, 0xFFFFFFFF), ContrastRatio(0, 0xFFFFFF)) << "an alpha byte is ignored";
}

TEST(Contrast, DrawingPairsAfterFallbacks)
{
    // Nothing given: system colours and the checkerboard of white and
    // D4D0C8, whose even mix is EAE8E4.
    const QList<ContrastPair> pairs = DrawingContrastPairs(SlotTexts{});
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs[0].name, QStringLiteral("thumb-edge"));
    EXPECT_EQ(pairs[0].first, 0x404040u);
    EXPECT_EQ(pairs[0].second, 0xEAE8E4u);
    // The thumb's other outline, judged with it and the face.
    EXPECT_EQ(pairs[1].name, QStringLiteral("thumb-edge-top-left"));
    EXPECT_EQ(pairs[1].first, 0xD4D0C8u);
    EXPECT_EQ(pairs[1].second, 0xEAE8E4u);
    EXPECT_EQ(pairs[0].boundary, pairs[0].ratio) << "the dark shadow is the best of the three";
    EXPECT_EQ(pairs[1].boundary, pairs[0].ratio);
    EXPECT_EQ(pairs[2].name, QStringLiteral("arrow"));
    EXPECT_EQ(pairs[2].first, 0x000000u);
    EXPECT_EQ(pairs[2].second, 0xD4D0C8u);
    EXPECT_EQ(pairs[3].name, QStringLiteral("thumb"));
    EXPECT_EQ(pairs[3].first, 0xD4D0C8u);
    EXPECT_EQ(pairs[3].second, 0xEAE8E4u);
    for (const ContrastPair &p : pairs) {
        EXPECT_DOUBLE_EQ(p.ratio, ContrastRatio(p.first, p.second)) << p.name.toStdString();
        EXPECT_EQ(p.Passes(), std::max(p.ratio, p.boundary) >= 3.0) << "an outline passes with the thumb's best";
    }
}

TEST(Contrast, CommentLineNamesAPassingEdgeColourOnlyWhenTheThumbFails)
{
    const struct {
        const char *name;
        SlotTexts fields;
        const char *line;
    } cases[] = {
        {"common scheme",
         Parts({{P::Highlight, "FFFFFF"},
                {P::Arrow, "000000"},
                {P::DarkShadow, "000000"},
                {P::Face, "D4D0C8"},
                {P::Light3d, "D4D0C8"},
                {P::Shadow, "808080"},
                {P::Track, "C0C0C0"}}),
         "/* Thumb against track, two-colour form: 1.18:1, under 3:1: the thumb is hard to see in Firefox; "
         "the dark shadow #000000 would pass (11.54:1) */"},
        {"dark thumb on white", Parts({{P::Face, "000000"}, {P::Track, "FFFFFF"}}),
         "/* Thumb against track, two-colour form: 21.00:1 */"},
        // A light edge on a dark track: the highlight is the one that passes.
        {"light edge",
         Parts({{P::Highlight, "FFFFFF"},
                {P::DarkShadow, "101010"},
                {P::Face, "202020"},
                {P::Light3d, "202020"},
                {P::Shadow, "202020"},
                {P::Track, "000000"}}),
         "/* Thumb against track, two-colour form: 1.28:1, under 3:1: the thumb is hard to see in Firefox; "
         "the highlight #FFFFFF would pass (21.00:1) */"},
        {"one colour throughout",
         Parts({{P::Highlight, "777777"},
                {P::Arrow, "777777"},
                {P::DarkShadow, "777777"},
                {P::Face, "777777"},
                {P::Light3d, "777777"},
                {P::Shadow, "777777"},
                {P::Track, "777777"}}),
         "/* Thumb against track, two-colour form: 1.00:1, under 3:1: the thumb is hard to see in Firefox; "
         "none of the four edge colours would pass */"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ContrastCommentLine(c.fields), QLatin1String(c.line)) << c.name;
        EXPECT_EQ(ModernRuleLines(c.fields).last(), ContrastCommentLine(c.fields)) << c.name;
        EXPECT_EQ(ThumbContrastTooLow(c.fields), QLatin1String(c.line).contains(QLatin1String("under 3:1"))) << c.name;
    }
}

TEST(Contrast, SlotColourIsExactlySixHexDigits)
{
    EXPECT_EQ(SlotColour(QStringLiteral("3366CC")), 0x3366CCu);
    EXPECT_EQ(SlotColour(QStringLiteral("3366cc")), 0x3366CCu);
    for (const char *text : {"", "3366C", "3366CC0", "GG0000", " 36CC0", "#3366C", "33\u00B366C"})
        EXPECT_FALSE(SlotColour(QString::fromUtf8(text))) << text;
}

} // namespace
