// Reading the classic scroll-bar colour properties out of a page, and the
// colours and styles the preview draws its scroll bars with.
#include "tests/DrawnColours.h"
#include "base/ColourParts.h"
#include "base/Gbk.h"
#include "output/ScrollbarColours.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <gtest/gtest.h>

#include <QMap>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString. Inside the unnamed namespace below, that lookup would miss it.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Prints just the properties that are set, so a failed comparison shows the difference directly.
// The numbers are hex without leading zeros: 0x000080 appears as 80.
void PrintTo(const ScrollbarProperties &p, std::ostream *out)
{
    *out << '{';
    for (ColourPart part : ClassicPropertyOrder) {
        // Asks whether the optional holds a colour, not whether the colour is nonzero, so black is
        // still printed. std::dec afterwards keeps the hex mode from leaking into what GoogleTest
        // writes next.
        if (p[part])
            *out << InfoOf(part).cssProperty << ':' << std::hex << *p[part] << std::dec << ' ';
    }
    *out << '}';
}

namespace {

using P = ColourPart;

// Builds an expected set. A part that is not listed stays unset, which is different from black,
// and a part listed twice keeps the later colour.
ScrollbarProperties Props(std::initializer_list<std::pair<P, Rgb>> values)
{
    ScrollbarProperties p;
    for (const auto &[property, colour] : values)
        p[property] = colour;
    return p;
}

// What the preview sees of a page: the BODY rule's properties.
ScrollbarProperties BodyOf(const QString &html, StylesheetReader reader = {})
{
    // Sheets go into the cascade in the order they were found, because between equally strong
    // rules the later one wins. The reader is moved in, so it must not be used here afterwards.
    ScrollbarCascade cascade(std::move(reader));
    for (const PageStylesheet &sheet : FindPageStylesheets(html)) {
        if (sheet.href.isEmpty())
            cascade.AddStylesheet(sheet.text);
        else
            cascade.AddLinkedStylesheet(sheet.href, QUrl(QStringLiteral("file:///site/page.htm")));
    }
    return cascade.Body();
}

// Skips the HTML step and reads the text as one single sheet. Only the BODY side comes back; a
// test that needs the HTML side must build its own cascade.
ScrollbarProperties BodyOfCss(const char *css)
{
    ScrollbarCascade cascade;
    cascade.AddStylesheet(QString::fromUtf8(css));
    return cascade.Body();
}

// --- The preview page's own texts --------------------------------------------

struct PreviewCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits or underscores.
    const char *name;
    // The texts as typed, without the hash.
    SlotTexts fields;
    // Holds only what the page really states; system defaults do not belong here.
    ScrollbarProperties expected;
};

class PreviewPageProperties : public ::testing::TestWithParam<PreviewCase> {};

// Checks the writer against the reader: PreviewLines makes the page, then FindPageStylesheets and
// the cascade read it back. A property name or punctuation changed on one side only shows up here.
TEST_P(PreviewPageProperties, ReadFromThePageTheCommandWrites)
{
    // Through GBK bytes, as the page lies on disk.
    const QByteArray page = ToGbk(JoinLines(PreviewLines(GetParam().fields)));
    ScrollbarCascade cascade;
    // The Chinese notice turns into wrong characters, which does no harm. The second byte of a GBK
    // pair is 0x40 or higher, so it can't pass for '<' (0x3C) or '>' (0x3E).
    const QString html = QString::fromLatin1(page); // the style text is ASCII
    // No href check is needed, as the preview page carries its sheet inline.
    for (const PageStylesheet &sheet : FindPageStylesheets(html))
        cascade.AddStylesheet(sheet.text);
    EXPECT_EQ(cascade.Body(), GetParam().expected);
    // The page writes a BODY rule only, so nothing may land on the HTML side.
    EXPECT_TRUE(cascade.Html().Empty());
    EXPECT_TRUE(IsQuirksMode(html)) << "the preview page has no document type";
}

// Fields reach the page as text, and the hex parser decides what counts. 3C9 doubles each digit to
// 33CC99, while texts of one, four or five digits give no property. The base line is written
// without a semicolon, so the closing brace has to end that declaration.
INSTANTIATE_TEST_SUITE_P(
    Variants, PreviewPageProperties,
    ::testing::Values(
        PreviewCase{"SixDigits",
                    Parts({{P::Highlight, "FFFFFF"},
                           {P::Arrow, "000000"},
                           {P::DarkShadow, "000080"},
                           {P::Face, "D4D0C8"},
                           {P::Light3d, "E0E0E0"},
                           {P::Shadow, "808080"},
                           {P::Track, "C0C0C0"}}),
                    Props({{P::Highlight, 0xFFFFFF},
                           {P::Arrow, 0x000000},
                           {P::DarkShadow, 0x000080},
                           {P::Face, 0xD4D0C8},
                           {P::Light3d, 0xE0E0E0},
                           {P::Shadow, 0x808080},
                           {P::Track, 0xC0C0C0}})},
        PreviewCase{"ThreeDigitsAreShortHex", Parts({{P::Face, "3C9"}, {P::Track, "f00"}}),
                    Props({{P::Face, 0x33CC99}, {P::Track, 0xFF0000}})},
        PreviewCase{"PartlyTypedFieldsKeepTheirDefaults",
                    Parts({{P::Highlight, "FFFF"}, {P::Arrow, "0"}, {P::Face, "3366C"}, {P::Light3d, "12345"}}),
                    Props({})},
        PreviewCase{"PartlyTypedNextToComplete", Parts({{P::Highlight, "FFF"}, {P::Face, "3366C"}}),
                    Props({{P::Highlight, 0xFFFFFF}})},
        PreviewCase{"BaseColourWithoutSemicolon", Parts({{P::Base, "FF0000"}}), Props({{P::Base, 0xFF0000}})},
        PreviewCase{"RowsAndBaseTogether", Parts({{P::Arrow, "00FF00"}, {P::Base, "336699"}}),
                    Props({{P::Arrow, 0x00FF00}, {P::Base, 0x336699}})},
        PreviewCase{"AllFieldsEmpty", Parts({}), Props({})}),
    [](const auto &info) { return std::string(info.param.name); });

// A page without scroll-bar properties must yield no style text at all. ResolveScrollbarColours
// would fill an empty set with system colours, so emptiness has to be noticed separately from the
// resolved colours.
TEST(PageScrollbarStyle, AllFieldsEmptyLeavesTheOrdinaryScrollBars)
{
    const QByteArray page = ToGbk(JoinLines(PreviewLines(Parts({}))));
    EXPECT_EQ(PageScrollbarStyle(page, QUrl(), {}), QString());
}

// --- Values -------------------------------------------------------------------

TEST(ParseHexColour, AcceptsOnlyThreeOrSixHexDigitsAfterAHash)
{
    // Blanks around the value are trimmed, but one after the hash is an error. Three digits are
    // doubled one by one, so #09f gives 0099FF. A trailing semicolon is refused, so the caller has
    // to cut it off first.
    const struct {
        const char *text;
        std::optional<Rgb> colour;
    } cases[] = {
        {"#3366CC", 0x3366CC},
        {"#3366cc", 0x3366CC},
        {" #123456 ", 0x123456},
        {"#ABC", 0xAABBCC},
        {"#09f", 0x0099FF},
        {"#3366C", {}},
        {"#1234567", {}},
        {"3366CC", {}},
        {"#GG0000", {}},
        {"#", {}},
        {"", {}},
        {"red", {}},
        {"# 36C", {}},
        {"#36C;", {}},
    };
    // The text is added to the message because the loop gives no other hint of which row failed.
    for (const auto &c : cases)
        EXPECT_EQ(ParseHexColour(QString::fromLatin1(c.text)), c.colour) << c.text;
}

// --- The cascade ----------------------------------------------------------------

TEST(ScrollbarCascade, LaterDeclarationsWinUnlessEarlierOnesAreMoreImportantOrSpecific)
{
    // Both rules are equally specific, so the second wins. The mixed case also shows that
    // selectors and property names are compared without regard to case.
    EXPECT_EQ(BodyOfCss("BODY{scrollbar-face-color:#111111} body{SCROLLBAR-FACE-COLOR:#222222}"),
              Props({{P::Face, 0x222222}}));
    // Importance is weighed before order, so the earlier rule stays.
    EXPECT_EQ(BodyOfCss("body{scrollbar-face-color:#111111 !important} body{scrollbar-face-color:#222222}"),
              Props({{P::Face, 0x111111}}));
    // Two element names outrank one, whatever the order.
    EXPECT_EQ(BodyOfCss("html body{scrollbar-face-color:#111111} body{scrollbar-face-color:#222222}"),
              Props({{P::Face, 0x111111}}));
    // The star reaches BODY too, but has no specificity and loses even when it comes later.
    EXPECT_EQ(BodyOfCss("body{scrollbar-face-color:#111111} *{scrollbar-face-color:#222222}"),
              Props({{P::Face, 0x111111}}));
    // An invalid value drops its declaration and takes nothing away.
    EXPECT_EQ(BodyOfCss("body{scrollbar-face-color:#111111} body{scrollbar-face-color:#11111}"),
              Props({{P::Face, 0x111111}}));
}

// The unwanted colours are numbered 010101 to 030303, so a wrong result tells which rule leaked
// through.
TEST(ScrollbarCascade, ReadsOnlyRulesThatReachHtmlOrBody)
{
    ScrollbarCascade cascade;
    // The HTML comment marks around the sheet are skipped. A class on BODY, or BODY as a mere
    // ancestor, does not count as BODY. The braces and semicolon inside quotes must not end a
    // block early, or the rule after @font-face and the dark shadow after content would be lost.
    cascade.AddStylesheet(u"<!--\n"
                          "/* body { scrollbar-arrow-color: #010101 } */\n"
                          "TD, Body { scrollbar-face-color: #3366CC; color: red }\n"
                          "body.wide, div, body p { scrollbar-track-color: #020202 }\n"
                          "html { scrollbar-base-color: #808080; }\n"
                          "@media print { body { scrollbar-shadow-color: #030303 } }\n"
                          "@media screen, print { body { scrollbar-3dlight-color: #040404 } }\n"
                          "@font-face { font-family: x; src: url('a;b{}.ttf') }\n"
                          "body { content: '}'; scrollbar-darkshadow-color: #050505 }\n"
                          "-->");
    // Face comes from a selector list in which only one entry is BODY, and 3D light from a media
    // list in which screen is one of two.
    EXPECT_EQ(cascade.Body(), Props({{P::Face, 0x3366CC}, {P::Light3d, 0x040404}, {P::DarkShadow, 0x050505}}));
    // HTML's properties are kept apart and are not merged into BODY, since the caller later
    // chooses between the two.
    EXPECT_EQ(cascade.Html(), Props({{P::Base, 0x808080}}));
}

TEST(ScrollbarCascade, SurvivesBrokenSheets)
{
    // The end of the text closes both the declaration and the block.
    EXPECT_EQ(BodyOfCss("body { scrollbar-face-color: #123456"), Props({{P::Face, 0x123456}}));
    EXPECT_EQ(BodyOfCss("body { scrollbar-face-color: }"), Props({}));
    // Without an opening brace there is no rule to read.
    EXPECT_EQ(BodyOfCss("body scrollbar-face-color: #123456 }"), Props({}));
    // Stray braces and semicolons before the selector must not become part of it, and empty
    // declarations are passed over.
    EXPECT_EQ(BodyOfCss("} } ; body { ; scrollbar-face-color : #123456 ; ; }"), Props({{P::Face, 0x123456}}));
    // An unclosed comment swallows the rest of the sheet.
    EXPECT_EQ(BodyOfCss("/* never closed body { scrollbar-face-color: #123456 }"), Props({}));
    EXPECT_EQ(BodyOfCss("body { font-family: \"a}\" ; scrollbar-face-color: #123456 }"), Props({{P::Face, 0x123456}}));
}

TEST(FindPageStylesheets, TakesStyleElementsAndStylesheetLinksInDocumentOrder)
{
    // Left out are styles inside a comment or a script, a print-only sheet, a type other than CSS,
    // an alternate sheet and an icon link. Names match in any case, and attribute values may be
    // quoted or bare.
    const QString html = QStringLiteral("<html><head>"
                                        "<!-- <style>body{}</style> -->"
                                        "<LINK REL=StyleSheet HREF=\"one.css\">"
                                        "<style type='text/css' media='screen'>A</style>"
                                        "<script>document.write('<style>B</style>')</script>"
                                        "<style media=print>C</style>"
                                        "<style type=text/plain>D</style>"
                                        "<link rel='alternate stylesheet' href='two.css'>"
                                        "<link rel=stylesheet href='x&amp;y.css' media='all'>"
                                        "<link rel=icon href='icon.png'>"
                                        "</head><body><STYLE>E</STYLE></body></html>");
    // An entry carries either text or an address, never both. The address has its entities
    // decoded, so x&amp;y.css becomes x&y.css. A STYLE element in the body counts as well.
    const QList<PageStylesheet> expected{{QString(), QStringLiteral("one.css")},
                                         {QStringLiteral("A"), QString()},
                                         {QString(), QStringLiteral("x&y.css")},
                                         {QStringLiteral("E"), QString()}};
    EXPECT_EQ(FindPageStylesheets(html), expected);
}

TEST(ScrollbarCascade, LinkedAndImportedSheetsResolveAgainstTheSheetThatNamesThem)
{
    // Keys are the absolute addresses after resolving: parts/bar.css named in css/main.css lies in
    // css/parts, and ../main.css named there leads back to main.css.
    const QMap<QString, QByteArray> files{
        {QStringLiteral("file:///site/css/main.css"),
         "@import url(\"parts/bar.css\");\n@import 'missing.css';\nbody{scrollbar-face-color:#111111}"},
        {QStringLiteral("file:///site/css/parts/bar.css"),
         "@import '../main.css';\nbody{scrollbar-face-color:#999999;scrollbar-arrow-color:#222222}"},
        {QStringLiteral("file:///site/late.css"), "body{scrollbar-arrow-color:#333333}"},
    };
    QStringList asked;
    auto reader = [&](const QUrl &address) -> std::optional<QByteArray> {
        // Noted before the lookup, so addresses without a file are recorded too.
        asked << address.toString();
        const auto it = files.find(address.toString());
        return it == files.end() ? std::nullopt : std::optional(*it);
    };
    const QString html = QStringLiteral("<link rel=stylesheet href='css/main.css'>"
                                        "<style>body{scrollbar-track-color:#444444}</style>"
                                        "<link rel=stylesheet href='late.css'>");
    // The import loop back to main.css ends; the sheet read first loses to main.css's own rule.
    EXPECT_EQ(BodyOf(html, reader), Props({{P::Face, 0x111111}, {P::Arrow, 0x333333}, {P::Track, 0x444444}}));
    // One request proves that the loop is cut before main.css is read a second time.
    EXPECT_EQ(asked.count(QStringLiteral("file:///site/css/main.css")), 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("file:///site/css/missing.css")));
}

TEST(IsQuirksMode, FollowsTheDocumentType)
{
    // Blanks, a comment or an XML declaration before the document type do not hide it. HTML 4.01
    // Transitional depends on the system identifier: without the address it means quirks, with it
    // standards. Strict needs no address, and a name other than html means quirks.
    const struct {
        const char *page;
        bool quirks;
    } cases[] = {
        {"<html><head>", true},
        {"<!DOCTYPE html><html>", false},
        {"\xEF\xBB\xBF  <!-- note --><!doctype HTML>", false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\">",
         false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
         false},
        {"<?xml version=\"1.0\"?><!DOCTYPE html>", false},
        {"<!DOCTYPE foo>", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsQuirksMode(QString::fromUtf8(c.page)), c.quirks) << c.page;
}

// --- Colours ------------------------------------------------------------------------

TEST(ResolveScrollbarColours, PropertiesNotGivenTakeTheClassicSystemColours)
{
    // Drawn takes face, highlight, shadow, 3D light, arrow, dark shadow and track, in that order.
    // The track stays unset because it then gets a pattern of two colours, not a single one.
    EXPECT_EQ(ResolveScrollbarColours(Props({})),
              Drawn(0xD4D0C8, 0xFFFFFF, 0x808080, 0xD4D0C8, 0x000000, 0x404040, std::nullopt));
    // A face colour alone derives nothing: highlight keeps the system white. Only a base colour
    // recolours the other parts.
    const ClassicScrollbarColours faceOnly = ResolveScrollbarColours(Props({{P::Face, 0x3366CC}}));
    EXPECT_EQ(faceOnly.At(ColourPart::Face), 0x3366CCu);
    EXPECT_EQ(faceOnly.At(ColourPart::Highlight), 0xFFFFFFu);
    EXPECT_FALSE(faceOnly[ColourPart::Track]);
}

TEST(ResolveScrollbarColours, BaseColourDerivesTheRestAndGivenOnesWin)
{
    // A mid grey: value 128 is not above 128, so the arrow is white.
    EXPECT_EQ(ResolveScrollbarColours(Props({{P::Base, 0x808080}})),
              Drawn(0x808080, 0xC0C0C0, 0x555555, 0xC0C0C0, 0xFFFFFF, 0x404040, std::nullopt));
    // Red has value 255, and one and a half times that passes the top, so the excess of about 127
    // is taken off the saturation and green and blue rise to 0x80. Shadow is 255 / 1.5 = 170 (AA),
    // dark shadow half, rounded to 0x80. The value is above 128, so the arrow is black.
    const ClassicScrollbarColours red = ResolveScrollbarColours(Props({{P::Base, 0xFF0000}}));
    EXPECT_EQ(red.At(ColourPart::Face), 0xFF0000u);
    EXPECT_EQ(red.At(ColourPart::Highlight), 0xFF8080u) << "lightened past the top: paler, not brighter";
    EXPECT_EQ(red.At(ColourPart::Shadow), 0xAA0000u);
    EXPECT_EQ(red.At(ColourPart::DarkShadow), 0x800000u);
    EXPECT_EQ(red.At(ColourPart::Arrow), 0x000000u);
    // Given colours replace derived ones part by part; highlight is still 0x80 times 1.5 = 0xC0.
    const ClassicScrollbarColours mixed =
        ResolveScrollbarColours(Props({{P::Base, 0x808080}, {P::Arrow, 0x00FF00}, {P::Track, 0x010203}}));
    EXPECT_EQ(mixed.At(ColourPart::Arrow), 0x00FF00u);
    EXPECT_EQ(mixed[ColourPart::Track], 0x010203u);
    EXPECT_EQ(mixed.At(ColourPart::Highlight), 0xC0C0C0u);
}

TEST(LighterDarker, ScaleTheValueAndKeepTheHue)
{
    // Factors are percentages, so 100 changes nothing and 200 in Darker halves the channels: 40 80
    // C0 becomes 20 40 60.
    EXPECT_EQ(Lighter(0x3366CC, 100), 0x3366CCu);
    EXPECT_EQ(Darker(0x4080C0, 200), 0x204060u);
    // Black has value 0, which no factor can raise. White is at the top with no saturation left to
    // give up, so it stays too.
    EXPECT_EQ(Lighter(0x000000, 150), 0x000000u);
    EXPECT_EQ(Lighter(0xFFFFFF, 150), 0xFFFFFFu);
    // A Lighter factor below 100 darkens: 50 percent equals Darker by 200, here 0x202020.
    EXPECT_EQ(Lighter(0x404040, 50), Darker(0x404040, 200));
}

// --- The styles ---------------------------------------------------------------------

TEST(ScrollbarStyleRules, BevelTrackArrowsAndPressedStatesCarryTheirColours)
{
    // Seven different colours, so that two parts swapped in the style text can't go unnoticed.
    ClassicScrollbarColours c = Drawn(0x3366CC, 0xFFFF00, 0x008000, 0x00FFFF, 0xFF0000, 0x000080, 0xFF00FF);
    const QString css = ScrollbarStyleRules({QStringLiteral("html")}, c);
    // The first shadow is painted on top: dark shadow over 3D light over
    // shadow over highlight.
    const QString bevel = QStringLiteral("inset -1px -1px #000080,inset 1px 1px #00FFFF,"
                                         "inset -2px -2px #008000,inset 2px 2px #FFFF00");
    EXPECT_TRUE(css.contains(QLatin1String("html::-webkit-scrollbar-thumb,html::-webkit-scrollbar-button:single-button{"
                                           "background-color:#3366CC;box-shadow:")
                             + bevel + u'}'))
        << "thumb and buttons share the raised box";
    EXPECT_TRUE(css.contains(QStringLiteral("html::-webkit-scrollbar-track{background:#FF00FF}")));
    EXPECT_TRUE(css.contains(QStringLiteral("html::-webkit-scrollbar-track-piece:active{background:#000080}")));
    // A pressed button loses its bevel for a flat one-pixel frame in the shadow colour, and its
    // arrow moves by one pixel right and down.
    EXPECT_TRUE(css.contains(QStringLiteral("box-shadow:inset 0 0 0 1px #008000;background-position:1px 1px")));
    EXPECT_TRUE(css.contains(QStringLiteral("html::-webkit-scrollbar-corner{background:#3366CC}")));
    for (const char *direction :
         {":vertical:decrement", ":vertical:increment", ":horizontal:decrement", ":horizontal:increment"}) {
        // Takes the first rule naming this direction, up to its closing brace, and expects exactly
        // one arrow image in it. The assert stops the test because a position of -1 would make the
        // slice meaningless.
        const qsizetype at = css.indexOf(QLatin1String(direction));
        ASSERT_GE(at, 0) << direction;
        EXPECT_EQ(css.mid(at, css.indexOf(u'}', at) - at).count(QLatin1String("fill='%23FF0000'")), 1) << direction;
    }
    EXPECT_FALSE(css.contains(QLatin1String("fill='#"))) << "a raw # would end the data address";

    // With no track colour the track is drawn as a checkered image instead of a plain background.
    c[ColourPart::Track].reset();
    const QString checkered = ScrollbarStyleRules({QStringLiteral("html")}, c);
    // The image is percent-encoded: %23 stands for the hash, so %233366CC is #3366CC, and %3E%3C
    // is the end of one element and the start of the next.
    EXPECT_TRUE(checkered.contains(QLatin1String("fill='%233366CC'/%3E%3Cpath fill='%23FFFF00'")))
        << "face under, highlight on alternate pixels";
}

TEST(PageScrollbarStyle, TheRulingElementColoursThePageAndBodyColoursWhatIsInside)
{
    const QByteArray rules = "<style>html{scrollbar-face-color:#111111} body{scrollbar-face-color:#222222}</style>";
    // Cuts out the declarations of the page's own corner rule, which is painted in the face colour
    // and so tells whose colours rule the page. Gives an empty string when there is no such rule.
    auto viewportFace = [](const QString &css) {
        const qsizetype at =
            css.indexOf(QLatin1String("html::-webkit-scrollbar-corner,body::-webkit-scrollbar-corner{"));
        return at < 0 ? QString() : css.mid(at).section(u'{', 1, 1).section(u'}', 0, 0);
    };
    // Without a document type the page is in quirks mode, and BODY's 222222 colours the page.
    const QString quirks = PageScrollbarStyle("<html>" + rules, QUrl(), {});
    EXPECT_EQ(viewportFace(quirks), QStringLiteral("background:#222222"));
    // With one, HTML's 111111 colours the page, and BODY's colours go to the scrolling elements
    // inside it.
    const QString standards = PageScrollbarStyle("<!DOCTYPE html><html>" + rules, QUrl(), {});
    EXPECT_EQ(viewportFace(standards), QStringLiteral("background:#111111"));
    EXPECT_TRUE(standards.contains(QLatin1String("body *::-webkit-scrollbar-corner{background:#222222}")));

    // Standards mode with only a BODY rule: the page keeps its ordinary bars.
    const QString bodyOnly =
        PageScrollbarStyle("<!DOCTYPE html><style>body{scrollbar-face-color:#222222}</style>", QUrl(), {});
    EXPECT_FALSE(bodyOnly.contains(QLatin1String("html::")));
    EXPECT_TRUE(bodyOnly.contains(QLatin1String("body *::")));
}

} // namespace
