#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const SlotTexts Grey = LinesOf(SchemeFileParts, {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"});
// Every part a colour of its own, so that a colour tells its part.
const SlotTexts Distinct =
    LinesOf(SchemeFileParts, {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
const SlotTexts Night = LinesOf(SchemeFileParts, {"444444", "EEEEEE", "000000", "222222", "333333", "111111", ""});

QString Text(ColourFormat format, const FormatColours &colours)
{
    return QString::fromUtf8(ColourFormatText(format, colours));
}

const QRegularExpression HexColour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));

TEST(ColourFormats, NamesAndExtensions)
{
    for (ColourFormat format : ColourFormats)
        EXPECT_EQ(ColourFormatNamed(QString::fromLatin1(ColourFormatName(format))), format);
    EXPECT_FALSE(ColourFormatNamed(u"CSS"));
    EXPECT_FALSE(ColourFormatNamed(u""));
    EXPECT_STREQ(ColourFormatExtension(ColourFormat::Dtcg), "json");
    EXPECT_STREQ(ColourFormatExtension(ColourFormat::Gpl), "gpl");
}

TEST(ColourFormats, EveryFileIsUtf8WithLineFeedsAndNoByteOrderMark)
{
    for (ColourFormat format : {ColourFormat::Vars, ColourFormat::Dtcg, ColourFormat::Tailwind, ColourFormat::Gpl}) {
        const QByteArray bytes = ColourFormatText(format, {Grey, WithTwin(Night), QStringLiteral("灰")});
        EXPECT_FALSE(bytes.contains('\r')) << ColourFormatName(format);
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << ColourFormatName(format);
        EXPECT_TRUE(bytes.endsWith('\n')) << ColourFormatName(format);
    }
}

// --- vars ------------------------------------------------------------------

TEST(CssVariables, TheModernDrawingAloneItsColoursPropertiesOnTheRootThatTheRulesRead)
{
    const QStringList lines = CssVariableLines({Distinct});
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], ":root{--tavrel-face:#3366CC;--tavrel-highlight:#FFFF00;--tavrel-shadow:#008000;"
                        "--tavrel-3dlight:#00FFFF;--tavrel-arrow:#FF0000;--tavrel-track:#FF00FF;"
                        "--tavrel-darkshadow:#000080}");
    EXPECT_EQ(lines.mid(1), ModernRuleLines(Distinct));
    // No colour is written anywhere but in the properties and the comments,
    // the arrows included.
    for (const QString &line : lines.mid(2)) {
        if (!line.startsWith(QLatin1String("/*")))
            EXPECT_FALSE(HexColour.match(line).hasMatch() || line.contains(QLatin1String("%23"))) << line.toStdString();
    }
    EXPECT_TRUE(lines.contains("::-webkit-scrollbar-track{background:var(--tavrel-track)}"));
    EXPECT_TRUE(lines.contains(
        "@supports not selector(::-webkit-scrollbar-thumb){*{scrollbar-color:var(--tavrel-face) var(--tavrel-track)}}"));
    EXPECT_EQ(lines.last(), ContrastCommentLine(Distinct));
}

TEST(CssVariables, StatesWidthGutterAndACheckeredTrackAreReadFromThePropertiesToo)
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x112233;
    style.colours[ColourPart::Pressed] = 0x445566;
    style.width = 8;
    style.gutter = true;
    SlotTexts noTrack = Distinct;
    noTrack[ColourPart::Track].clear();
    const QStringList lines = CssVariableLines({noTrack, style});
    const Rgb mix = FlatTrackColour(ResolveSlotColours(noTrack));
    EXPECT_TRUE(lines[1].contains(QLatin1String("--tavrel-track:") + HexColourText(mix)
                                  + QLatin1String(";--tavrel-track-pattern:conic-gradient(#3366CC 25%,#FFFF00 0 "
                                                  "50%,#3366CC 0 75%,#FFFF00 0);")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(";--tavrel-hover:#112233;--tavrel-pressed:#445566}")));
    const QString text = lines.join(u'\n');
    EXPECT_EQ(text.count(QLatin1String("#112233")), 1); // declared, and then only read
    EXPECT_TRUE(text.contains(
        QLatin1String("::-webkit-scrollbar-track{background:var(--tavrel-track-pattern) 0 0/2px 2px,var(--tavrel-track)}")));
    EXPECT_TRUE(text.contains(QLatin1String("::-webkit-scrollbar-thumb:hover{background-color:var(--tavrel-hover)}")));
    EXPECT_TRUE(text.contains(QLatin1String("::-webkit-scrollbar-thumb:active{background-color:var(--tavrel-pressed)}")));
    EXPECT_TRUE(text.contains(QLatin1String("@media (forced-colors: none){*{scrollbar-width:thin}}")));
    EXPECT_TRUE(text.contains(QLatin1String(":root{scrollbar-gutter:stable}")));
}

TEST(CssVariables, AScopePrefixesTheRulesWhileThePropertiesStayOnTheRoot)
{
    ModernStyle scoped;
    scoped.scope = QStringLiteral(".sidebar, pre");
    const QStringList lines = CssVariableLines({Grey, scoped});
    EXPECT_TRUE(lines[1].startsWith(QLatin1String(":root{--tavrel-face:#D4D0C8;")));
    EXPECT_TRUE(lines.contains(".sidebar::-webkit-scrollbar,pre::-webkit-scrollbar{width:16px;height:16px;"
                               "background-color:var(--tavrel-face)}"));
    EXPECT_TRUE(lines.contains("@supports not selector(::-webkit-scrollbar-thumb){.sidebar,pre{scrollbar-color:"
                               "var(--tavrel-face) var(--tavrel-track)}}"));
}

// Where the twin and the named themes set the properties again, and nothing else.
TEST(CssVariables, EachSchemeIsABlockOfPropertiesUnderItsCondition)
{
    // A twin with a track of its own, so that no scheme checkers the track
    // (which the drawing would then read as a pattern).
    SlotTexts solidNight = Night;
    solidNight[ColourPart::Track] = QStringLiteral("555555");
    const QString night = QStringLiteral("--tavrel-face:#222222;--tavrel-highlight:#444444;--tavrel-shadow:#111111;"
                                         "--tavrel-3dlight:#333333;--tavrel-arrow:#EEEEEE;--tavrel-track:#555555");
    const QStringList light = CssVariableLines({Grey});
    struct Case {
        DarkWhen when;
        QString selector;
        QString block; // starts the block that follows the root's
    };
    const Case cases[] = {
        {DarkWhen::Os, QString(), QStringLiteral("@media (prefers-color-scheme: dark){:root{") + night},
        {DarkWhen::Selector, QStringLiteral(".dark, [data-bs-theme=dark]"),
         QStringLiteral(".dark,[data-bs-theme=dark]{") + night},
        {DarkWhen::ColorScheme, QString(),
         QStringLiteral("@supports (color:light-dark(#000,#FFF)){:root{--tavrel-face:light-dark(#D4D0C8,#222222);")},
    };
    for (const Case &c : cases) {
        ModernStyle style = WithTwin(solidNight);
        style.darkWhen = c.when;
        style.darkSelector = c.selector;
        const QStringList both = CssVariableLines({Grey, style});
        ASSERT_EQ(both.size(), light.size() + 2) << int(c.when); // the block, and the twin's comment
        EXPECT_TRUE(both[2].startsWith(c.block)) << both[2].toStdString();
        // The drawing is the same whatever the schemes: it reads the properties.
        EXPECT_EQ(both.mid(3, light.size() - 3), light.mid(2, light.size() - 3)) << int(c.when);
        EXPECT_TRUE(both.last().startsWith(QLatin1String("/* Dark scheme, thumb against track")));
    }
}

TEST(CssVariables, NamedThemesFollowInTheirOrderWithTheMainStatesUnlessTheirOwn)
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x123456;
    style.themes = {SiteTheme{QStringLiteral("[data-theme=forest]"), Night, {}, QStringLiteral("night")},
                    SiteTheme{QStringLiteral(".light-panel"), Distinct, {}, QStringLiteral("distinct")}};
    style.themes[1].colours[ColourPart::Hover] = 0x654321;
    const QStringList lines = CssVariableLines({Grey, style});
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("[data-theme=forest]{--tavrel-face:#222222;")));
    EXPECT_TRUE(lines[2].endsWith(QLatin1String(";--tavrel-hover:#123456}")));
    EXPECT_TRUE(lines[3].startsWith(QLatin1String(".light-panel{--tavrel-face:#3366CC;")));
    EXPECT_TRUE(lines[3].endsWith(QLatin1String(";--tavrel-hover:#654321}")));
    EXPECT_EQ(lines.filter(QLatin1String("/* Theme [data-theme=forest], thumb against track")).size(), 1);
    EXPECT_EQ(lines.filter(QLatin1String("/* Theme .light-panel, hovered thumb against track")).size(), 1);
}

// --- dtcg ------------------------------------------------------------------

QJsonObject Tokens(const FormatColours &colours)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ColourFormatText(ColourFormat::Dtcg, colours), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The colours a format names for a set of the main window's fields.
QList<FormatColour> DrawnColours(const ClassicScrollbarColours &colours)
{
    BarDrawing drawing;
    drawing.colours = colours;
    return FormatColourList(drawing, &ColourPartInfo::token);
}

void ExpectGroup(const QJsonObject &group, const ClassicScrollbarColours &colours)
{
    EXPECT_EQ(group.value("$type").toString(), "color");
    for (const FormatColour &part : DrawnColours(colours)) {
        const QJsonObject value = group.value(QLatin1String(part.name)).toObject().value("$value").toObject();
        const Rgb rgb = part.colour;
        EXPECT_EQ(value.value("colorSpace").toString(), "srgb") << part.name;
        EXPECT_EQ(value.value("hex").toString(), HexColourText(rgb).toLower()) << part.name;
        const QJsonArray components = value.value("components").toArray();
        ASSERT_EQ(components.size(), 3) << part.name;
        const int channel[3] = {RedOfRgb(rgb), GreenOfRgb(rgb), BlueOfRgb(rgb)};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(qRound(components[i].toDouble() * 255), channel[i]) << part.name;
    }
}

TEST(DesignTokens, OneColourTokenAPartAsAnSrgbObjectWithItsHex)
{
    const QJsonObject tokens = Tokens({Distinct});
    EXPECT_EQ(tokens.keys(), QStringList{"tavrel"});
    const QJsonObject group = tokens.value("tavrel").toObject();
    EXPECT_EQ(group.keys().size(), DrawnColours(ResolveSlotColours(Distinct)).size() + 2); // $type and $description
    ExpectGroup(group, ResolveSlotColours(Distinct));
    EXPECT_FALSE(ColourFormatText(ColourFormat::Dtcg, {Distinct}).contains("/*"));
}

TEST(DesignTokens, ADarkTwinIsASecondGroup)
{
    const QJsonObject tokens = Tokens({Grey, WithTwin(Night)});
    EXPECT_EQ(tokens.keys(), (QStringList{"tavrel", "tavrel-dark"}));
    ExpectGroup(tokens.value("tavrel").toObject(), ResolveSlotColours(Grey));
    ExpectGroup(tokens.value("tavrel-dark").toObject(), ResolveSlotColours(Night));
}

// Named themes follow the twin, one group each in the order given, the
// selector (quotes and all) the group's description; a theme's state is its
// own or else the main one.
TEST(DesignTokens, NamedThemesAreGroupsInTheirOrderDescribedByTheirSelectors)
{
    ModernStyle style = WithTwin(Night);
    style.colours[ColourPart::Hover] = 0x123456;
    style.themes = {SiteTheme{QStringLiteral("[data-theme=\"forest\"] .a\\:b"), Distinct, {}, {}},
                    SiteTheme{QStringLiteral(".light, pre"), Grey, {}, {}}};
    style.themes[1].colours[ColourPart::Hover] = 0x654321;
    const QByteArray text = ColourFormatText(ColourFormat::Dtcg, {Grey, style});
    const QJsonObject tokens = Tokens({Grey, style});
    EXPECT_EQ(tokens.keys(), (QStringList{"tavrel", "tavrel-dark", "tavrel-theme-1", "tavrel-theme-2"}));
    EXPECT_LT(text.indexOf("\"tavrel-dark\""), text.indexOf("\"tavrel-theme-1\""));
    EXPECT_LT(text.indexOf("\"tavrel-theme-1\""), text.indexOf("\"tavrel-theme-2\""));
    const QJsonObject first = tokens.value("tavrel-theme-1").toObject();
    const QJsonObject second = tokens.value("tavrel-theme-2").toObject();
    EXPECT_EQ(first.value("$description").toString(), "[data-theme=\"forest\"] .a\\:b");
    EXPECT_EQ(second.value("$description").toString(), ".light,pre");
    ExpectGroup(first, ResolveSlotColours(Distinct));
    ExpectGroup(second, ResolveSlotColours(Grey));
    auto hover = [](const QJsonObject &group) {
        return group.value("hover").toObject().value("$value").toObject().value("hex").toString();
    };
    EXPECT_EQ(hover(first), "#123456");
    EXPECT_EQ(hover(second), "#654321");
    // Without a twin the themes follow the main group.
    style.dark.reset();
    EXPECT_EQ(Tokens({Grey, style}).keys(), (QStringList{"tavrel", "tavrel-theme-1", "tavrel-theme-2"}));
}

TEST(DesignTokens, TheBaseColourAloneGivesItsDerivedSet)
{
    const SlotTexts base = Parts({{ColourPart::Base, "3366CC"}});
    ExpectGroup(Tokens({base}).value("tavrel").toObject(), ResolveSlotColours(base));
}

// --- tailwind --------------------------------------------------------------

TEST(Tailwind, ThemeVariablesAndAUtilityThatDrawsTheBar)
{
    const QStringList lines = TailwindLines({Distinct});
    const qsizetype theme = lines.indexOf("@theme {");
    const qsizetype utility = lines.indexOf("@utility scrollbar-tavrel {");
    ASSERT_GE(theme, 0);
    ASSERT_GT(utility, theme);
    EXPECT_EQ(lines[theme + 1], "  --color-tavrel-face: #3366CC;");
    EXPECT_EQ(lines[theme + 7], "  --color-tavrel-darkshadow: #000080;");
    EXPECT_EQ(lines[theme + 8], "}");
    EXPECT_EQ(lines[utility + 1], "  --tavrel-face: var(--color-tavrel-face);");
    EXPECT_TRUE(lines.contains("  &::-webkit-scrollbar{width:16px;height:16px;background-color:var(--tavrel-face)}"));
    EXPECT_TRUE(
        lines.contains("  @supports not selector(::-webkit-scrollbar-thumb){&{scrollbar-color:var(--tavrel-face) "
                       "var(--tavrel-track)}}"));
    EXPECT_EQ(lines.last(), ContrastCommentLine(Distinct));
    EXPECT_FALSE(lines.join(u'\n').contains(QLatin1String("prefers-color-scheme")));
}

TEST(Tailwind, ADarkTwinPointsTheElementsColoursAtItsOwnThemeVariables)
{
    const QStringList lines = TailwindLines({Grey, WithTwin(Night)});
    EXPECT_TRUE(lines.contains("  --color-tavrel-dark-face: #222222;"));
    // Only the properties go under the project's own dark variant, never a
    // pseudo-element rule, and nothing asks the desktop itself.
    const qsizetype variant = lines.indexOf("  @variant dark {");
    ASSERT_GT(variant, 0);
    EXPECT_EQ(lines[variant + 1], "    --tavrel-face: var(--color-tavrel-dark-face);");
    const qsizetype end = lines.indexOf("  }", variant);
    ASSERT_GT(end, variant);
    for (const QString &line : lines.mid(variant + 1, end - variant - 1))
        EXPECT_TRUE(line.startsWith(QLatin1String("    --tavrel-"))) << line.toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QLatin1String("prefers-color-scheme")));
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("/* Dark scheme, ")));
}

TEST(Tailwind, ANamedThemesElementsHoldItsColoursAndTheNearestDecides)
{
    ModernStyle style;
    style.themes = {SiteTheme{QStringLiteral("[data-theme=forest], .woods"), Night, {}, QStringLiteral("night")}};
    const QStringList lines = TailwindLines({Grey, style});
    EXPECT_TRUE(lines.contains("  --color-tavrel-theme-1-face: #222222;"));
    // The theme's elements hold its colours for those inside; the element
    // takes those of its nearest themed ancestor, after the twin's.
    const qsizetype own = lines.indexOf("[data-theme=forest],.woods {");
    ASSERT_GT(own, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[own + 1], "  --tavrel-theme-face: var(--color-tavrel-theme-1-face);");
    const qsizetype block = lines.indexOf("  &:where([data-theme=forest],.woods,[data-theme=forest] *,.woods *) {");
    ASSERT_GT(block, lines.indexOf("@utility scrollbar-tavrel {")) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[block + 1], "    --tavrel-face: var(--tavrel-theme-face);");
}

// --- gpl -------------------------------------------------------------------

TEST(GimpPalette, TheSetPartsAsRowsExactly)
{
    SlotTexts some = Grey;
    some[2] = QStringLiteral("00FF0"); // a partly typed colour is not set
    some[7].clear();
    EXPECT_EQ(ColourFormatText(ColourFormat::Gpl, {some, {}, QStringLiteral("grey")}), "GIMP Palette\n"
                                                                                       "Name: grey\n"
                                                                                       "212 208 200\tface\n"
                                                                                       "255 255 255\thighlight\n"
                                                                                       "128 128 128\tshadow\n"
                                                                                       "212 208 200\t3D light\n"
                                                                                       "  0   0   0\tdark shadow\n");
}

TEST(GimpPalette, TheStatesAreRowsOfTheirOwn)
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x0000FF;
    EXPECT_EQ(ColourFormatText(ColourFormat::Gpl, {Parts({{ColourPart::Base, "3366CC"}}), style}),
              "GIMP Palette\nName: Tavrel\n 51 102 204\tbase\n  0   0 255\thover\n");
}

TEST(GimpPalette, BaseColourAndDarkTwinRows)
{
    const SlotTexts base = Parts({{ColourPart::Base, "3366CC"}});
    const SlotTexts darkBase = Parts({{ColourPart::Base, "102030"}});
    EXPECT_EQ(ColourFormatText(ColourFormat::Gpl, {base, WithTwin(darkBase)}),
              "GIMP Palette\nName: Tavrel\n 51 102 204\tbase\n 16  32  48\tbase (dark)\n");
    // A name stays on its line.
    EXPECT_TRUE(ColourFormatText(ColourFormat::Gpl, {base, {}, QStringLiteral("a\nb")}).contains("Name: a b\n"));
}

// Each second scheme's rows carry its mark and only the states of its own:
// the others are the main scheme's rows.
TEST(GimpPalette, TwinAndThemeRowsAreMarkedAndCarryTheirOwnStates)
{
    ModernStyle style = WithTwin(Parts({{ColourPart::Base, "102030"}}));
    style.colours[ColourPart::Hover] = 0x0000FF;
    style.darkColours[ColourPart::Pressed] = 0x800000;
    style.themes = {SiteTheme{QStringLiteral(" .a, pre "), Parts({{ColourPart::Base, "00FF00"}}), {}, {}},
                    SiteTheme{QStringLiteral("[data-theme=x]"), Parts({{ColourPart::Base, "FFFFFF"}}), {}, {}}};
    style.themes[0].colours[ColourPart::Hover] = 0x112233;
    EXPECT_EQ(ColourFormatText(ColourFormat::Gpl, {Parts({{ColourPart::Base, "3366CC"}}), style}),
              "GIMP Palette\nName: Tavrel\n"
              " 51 102 204\tbase\n  0   0 255\thover\n"
              " 16  32  48\tbase (dark)\n128   0   0\tpressed (dark)\n"
              "  0 255   0\tbase (.a,pre)\n 17  34  51\thover (.a,pre)\n"
              "255 255 255\tbase ([data-theme=x])\n");
}

TEST(GimpPalette, ReadsBackWhatItWrites)
{
    const std::optional<Palette> palette =
        ReadGimpPalette(ColourFormatText(ColourFormat::Gpl, {Distinct, WithTwin(Night), QStringLiteral("蓝色")}));
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->name, QStringLiteral("蓝色"));
    ASSERT_EQ(palette->rows.size(), 7 + 6);
    EXPECT_EQ(palette->rows[0], (PaletteRow{0x3366CC, "face"}));
    EXPECT_EQ(palette->rows[6], (PaletteRow{0x000080, "dark shadow"}));
    EXPECT_EQ(palette->rows[7], (PaletteRow{0x222222, "face (dark)"}));
}

// A second reader, written from GIMP's description of its palette files and
// sharing nothing with ours: a first line "GIMP Palette", header lines
// "Name:" and "Columns:", "#" comments, and a line per colour of three
// decimal channels 0..255 separated by white space, the rest of the line
// the colour's name. It takes bytes as GIMP does, through the C library.
struct IndependentEntry {
    int r, g, b;
    std::string name;
};

bool IndependentRead(const QByteArray &bytes, std::string *name, std::vector<IndependentEntry> *entries)
{
    std::istringstream in(bytes.toStdString());
    std::string line;
    if (!std::getline(in, line) || line != "GIMP Palette")
        return false;
    while (std::getline(in, line)) {
        if (line.rfind("Name: ", 0) == 0) {
            *name = line.substr(6);
        } else if (line.rfind("Columns: ", 0) == 0 || line.empty() || line[0] == '#') {
        } else {
            IndependentEntry e{};
            int consumed = 0;
            if (std::sscanf(line.c_str(), "%d %d %d%n", &e.r, &e.g, &e.b, &consumed) != 3)
                return false;
            for (int c : {e.r, e.g, e.b}) {
                if (c < 0 || c > 255)
                    return false;
            }
            std::string rest = line.substr(std::size_t(consumed));
            rest.erase(0, rest.find_first_not_of(" \t"));
            e.name = rest;
            entries->push_back(e);
        }
    }
    return true;
}

TEST(GimpPalette, ASecondReaderFromTheFormatsDescriptionReadsTheSameRows)
{
    const QByteArray bytes = ColourFormatText(ColourFormat::Gpl, {Distinct, WithTwin(Night), QStringLiteral("蓝色")});
    std::string name;
    std::vector<IndependentEntry> entries;
    ASSERT_TRUE(IndependentRead(bytes, &name, &entries));
    EXPECT_EQ(name, "蓝色");
    const std::optional<Palette> ours = ReadGimpPalette(bytes);
    ASSERT_TRUE(ours);
    ASSERT_EQ(entries.size(), std::size_t(ours->rows.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PaletteRow &row = ours->rows[qsizetype(i)];
        EXPECT_EQ(entries[i].r, RedOfRgb(row.colour));
        EXPECT_EQ(entries[i].g, GreenOfRgb(row.colour));
        EXPECT_EQ(entries[i].b, BlueOfRgb(row.colour));
        EXPECT_EQ(entries[i].name, row.name.toStdString());
    }
    // What it read is what the fields hold.
    EXPECT_EQ(entries[0].r, 0x33);
    EXPECT_EQ(entries[0].name, "face");
    EXPECT_EQ(entries.back().name, "dark shadow (dark)");
}

struct PaletteCase {
    const char *name;
    const char *bytes;
    int rows; // -1: not a palette
};

const PaletteCase paletteCases[] = {
    {"gimps_own_layout", "GIMP Palette\nName: x\nColumns: 4\n#\n  0  10 255\tBlue\n", 1},
    {"crlf_and_comments", "GIMP Palette\r\n# made by hand\r\n1 2 3 one\r\n\r\n4 5 6\r\n", 2},
    {"no_header", "Name: x\n1 2 3\tx\n", -1},
    {"header_with_blank", "GIMP Palette \n", -1},
    {"channel_too_big", "GIMP Palette\n256 0 0\tx\n", -1},
    {"two_channels", "GIMP Palette\n1 2\tx\n", -1},
    {"letters_in_a_channel", "GIMP Palette\n1 2x 3\tx\n", -1},
    {"empty", "", -1},
};

class GimpPaletteReader : public testing::TestWithParam<PaletteCase> {};

TEST_P(GimpPaletteReader, ReadsOrRefuses)
{
    const std::optional<Palette> palette = ReadGimpPalette(GetParam().bytes);
    if (GetParam().rows < 0) {
        EXPECT_FALSE(palette);
    } else {
        ASSERT_TRUE(palette);
        EXPECT_EQ(palette->rows.size(), GetParam().rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GimpPaletteReader, testing::ValuesIn(paletteCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Each colour of the modern style window, chosen alone, is named in every
// format by its row of the colour table, and the rules of the variable
// formats read it through its variable, never as a literal of their own.
TEST(ColourFormats, EachModernStylePartIsNamedByItsRowInEveryFormat)
{
    for (ColourPart part : ModernStyleParts) {
        const ColourPartInfo &info = InfoOf(part);
        ModernStyle style;
        style.colours[part] = 0x00FF80;
        const FormatColours in{Distinct, style};
        const QString vars = Text(ColourFormat::Vars, in);
        if (!info.variable) {
            // A colour the bar stands on: no format names it.
            for (ColourFormat format : {ColourFormat::Vars, ColourFormat::Tailwind, ColourFormat::Gpl})
                EXPECT_EQ(Text(format, in), Text(format, {Distinct})) << info.name;
            EXPECT_EQ(Tokens(in), Tokens({Distinct})) << info.name;
            continue;
        }
        EXPECT_TRUE(vars.contains(QLatin1String("--tavrel-") + QLatin1String(info.variable) + QLatin1String(":#00FF80")))
            << info.name;
        EXPECT_EQ(vars.count(QLatin1String("#00FF80")), 1) << info.name << ": only its declaration holds the colour";
        EXPECT_TRUE(vars.contains(QLatin1String("var(--tavrel-") + QLatin1String(info.variable) + u')')) << info.name;

        const QJsonObject token =
            Tokens(in).value("tavrel").toObject().value(QLatin1String(info.token)).toObject().value("$value").toObject();
        EXPECT_EQ(token.value("hex").toString(), "#00ff80") << info.name;

        const QString tailwind = Text(ColourFormat::Tailwind, in);
        EXPECT_TRUE(tailwind.contains(QLatin1String("--color-tavrel-") + QLatin1String(info.tailwindKey)
                                      + QLatin1String(": #00FF80;")))
            << info.name;
        EXPECT_EQ(tailwind.count(QLatin1String("#00FF80")), 1) << info.name;

        EXPECT_TRUE(Text(ColourFormat::Gpl, in).endsWith(QLatin1String("  0 255 128\t") + QLatin1String(info.paletteRow)
                                                         + u'\n'))
            << info.name;
    }
}
