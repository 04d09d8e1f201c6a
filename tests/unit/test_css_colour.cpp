/*
 * Feeds CSS colour texts to ParseCssColour and checks what comes back, mostly from two tables. One
 * lists texts that must give a colour, compared through Near with one unit of play in each
 * channel, and the other lists texts that must be refused with a telling message. Plain tests then
 * cover exact hex digits, components of enormous size, the list of names, and MapIntoSrgb called
 * on its own. Hex turns colours into text for failure messages and for one test's input. The tests
 * share constant tables and small helpers but no changing state, so they can run in any order.
 */
#include "base/CssColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// One row of the table of accepted texts. The name becomes the last part of the test's name, so it
// has to be unique in the table and made of letters, digits and underscores. The text is a
// null-terminated UTF-16 literal, as QString::fromUtf16 reads to the terminator.
struct ColourCase {
    const char *name;
    const char16_t *text;
    Rgb rgb;
    // Whether the colour had to be brought into sRGB. Rows that leave it out expect false, so a
    // row for a colour outside sRGB must say true even where its result looks ordinary, as
    // lch_red_a_little_outside does with plain FF0000.
    bool mapped = false;
};

// Values in sRGB come out exactly; the expected colours of the other spaces
// and of the gamut mapping are those of the CSS working group's reference
// implementation of the conversions (colorjs.io, method "css"), one unit
// allowed for the rounding of the matrices.
const ColourCase colourCases[] = {
    {"hex3", u"#abc", 0xAABBCC},
    {"hex3_capitals", u"#ABC", 0xAABBCC},
    {"hex4_opaque", u"#abcf", 0xAABBCC},
    {"hex6_mixed_case", u"#AaBb0c", 0xAABB0C},
    {"hex8_opaque", u"#112233ff", 0x112233},
    {"blanks_around", u"  \t#102030\n", 0x102030},
    {"name", u"rebeccapurple", 0x663399},
    {"name_any_case", u"LightGoldenRodYellow", 0xFAFAD2},
    {"name_first", u"aliceblue", 0xF0F8FF},
    {"name_last", u"yellowgreen", 0x9ACD32},
    {"rgb_legacy", u"rgb(255, 128, 0)", 0xFF8000},
    {"rgba_legacy_opaque", u"rgba(255,128,0,1)", 0xFF8000},
    {"rgb_legacy_percent", u"rgb(100%, 50%, 0%)", 0xFF8000},
    {"rgb_modern", u"rgb(255 128 0)", 0xFF8000},
    {"rgb_modern_alpha_percent", u"rgb(255 128 0 / 100%)", 0xFF8000},
    {"rgb_mixed_kinds_modern", u"rgb(100% 128 0%)", 0xFF8000},
    {"rgb_clamped", u"rgb(300 -5 0)", 0xFF0000},
    {"rgb_none", u"rgb(none 255 none)", 0x00FF00},
    {"rgb_exponent", u"rgb(1e2 0 0)", 0x640000},
    {"rgb_fraction_rounds", u"rgb(127.5 .4 +0.6)", 0x800001},
    {"rgb_comment", u"rgb( 255 /* red */ 0 0 )", 0xFF0000},
    {"rgb_upper_case", u"RGB(0 0 255)", 0x0000FF},
    {"hsl_legacy", u"hsl(120, 100%, 50%)", 0x00FF00},
    {"hsla_legacy", u"hsla(120, 100%, 25%, 1)", 0x008000},
    {"hsl_modern_numbers", u"hsl(120 100 50)", 0x00FF00},
    {"hsl_turn", u"hsl(0.5turn 100% 50%)", 0x00FFFF},
    {"hsl_grad", u"hsl(200grad 100% 50%)", 0x00FFFF},
    {"hsl_rad", u"hsl(3.14159265rad 100% 50%)", 0x00FFFF},
    {"hsl_negative_hue", u"hsl(-120deg 100% 50%)", 0x0000FF},
    {"hsl_unit_any_case", u"hsl(120DEG 100% 50%)", 0x00FF00},
    {"hwb_pure", u"hwb(0 0% 0%)", 0xFF0000},
    {"hwb_tinted", u"hwb(120 20% 20%)", 0x33CC33},
    {"hwb_grey", u"hwb(0 60% 60%)", 0x808080},
    {"lab_red", u"lab(54.29 80.8 69.89)", 0xFF0000},
    {"lab_white", u"lab(100 0 0)", 0xFFFFFF},
    {"lab_black", u"lab(0% 0 0)", 0x000000},
    {"lch_blue_grey", u"lch(40 30 250)", 0x25658C},
    {"lch_red_a_little_outside", u"lch(54.29 106.84 40.85)", 0xFF0000, true},
    {"oklab_grey", u"oklab(50% 0 0)", 0x636363},
    {"oklab_red", u"oklab(0.62796 0.22486 0.12585)", 0xFF0000},
    {"oklch_red", u"oklch(0.62796 0.25768 29.2339)", 0xFF0000},
    {"oklch_cyan", u"oklch(0.8 0.1 200)", 0x64D1D7},
    {"oklch_percent_chroma", u"oklch(80% 25% 200deg)", 0x64D1D7},
    {"color_srgb", u"color(srgb 1 0.5 0)", 0xFF8000},
    {"color_srgb_percent", u"color(srgb 100% 50% 0%)", 0xFF8000},
    {"color_srgb_linear", u"color(srgb-linear 0.214 0 0)", 0x7F0000},
    {"color_display_p3", u"color(display-p3 0.3 0.6 0.4)", 0x249B61},
    {"color_a98", u"color(a98-rgb 0.5 0.2 0.8)", 0x9330D1},
    {"color_xyz_d50", u"color(xyz-d50 0.2 0.3 0.1)", 0x56A653},
    {"color_rec2020_white", u"color(rec2020 1 1 1)", 0xFFFFFF},
    {"color_prophoto_white", u"color(prophoto-rgb 1 1 1)", 0xFFFFFF},
    {"color_xyz_d65_white", u"color(xyz-d65 0.95046 1 1.08906)", 0xFFFFFF},
    {"color_space_any_case", u"COLOR(Display-P3 0.3 0.6 0.4 / 1)", 0x249B61},
    // Outside sRGB: brought in by the gamut mapping.
    {"map_p3_red", u"color(display-p3 1 0 0)", 0xFF0B0C, true},
    {"map_p3_green", u"color(display-p3 0 1 0)", 0x00FB29, true},
    {"map_oklch", u"oklch(0.7 0.4 150)", 0x00C248, true},
    {"map_srgb_beyond_cube", u"color(srgb 1.2 0 0)", 0xFF6956, true},
    {"map_lab", u"lab(50 100 -100)", 0xBD2DFF, true},
    {"map_lch", u"lch(80 150 60)", 0xFFB48A, true},
    {"map_oklch_blue", u"oklch(0.5 0.3 270)", 0x3429FF, true},
    {"map_rec2020_blue", u"color(rec2020 0 0 1)", 0x005193, true},
    {"map_oklch_light", u"oklch(0.95 0.2 100)", 0xFFF028, true},
    {"map_prophoto", u"color(prophoto-rgb 0.2 0.8 0.3)", 0x00D278, true},
    {"map_lightness_over_white", u"oklch(1.2 0.1 30)", 0xFFFFFF, true},
};

// Compares channel by channel, since closeness of the whole numbers means nothing: 0x0000FF and
// 0x000100 differ by 1 as numbers, yet by 255 in blue, and must not count as near.
bool Near(Rgb a, Rgb b)
{
    return std::abs(RedOfRgb(a) - RedOfRgb(b)) <= 1 && std::abs(GreenOfRgb(a) - GreenOfRgb(b)) <= 1
           && std::abs(BlueOfRgb(a) - BlueOfRgb(b)) <= 1;
}

// The padding to six digits matters beyond looks, because one test parses this text again.
// 0x0F1E2D has to give "0F1E2D"; unpadded it would be the five digits "F1E2D", which the parser
// refuses.
QString Hex(Rgb rgb)
{
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

class CssColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CssColourTest, GivesTheColour)
{
    const ColourCase &c = GetParam();
    const CssColourResult result = ParseCssColour(QString::fromUtf16(c.text));
    // Stops here on a refusal, as there is then no colour worth comparing, and prints the parser's
    // own reason.
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(Near(result.colour.rgb, c.rgb)) << Hex(result.colour.rgb).toStdString();
    // Compared exactly, unlike the colour. lab_white and map_lightness_over_white both expect
    // FFFFFF, and this flag is what tells them apart.
    EXPECT_EQ(result.colour.mapped, c.mapped);
}

// Makes one test for each row, named like Table/CssColourTest.GivesTheColour/hex3, so that a
// single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, CssColourTest, ::testing::ValuesIn(colourCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase {
    const char *name;
    const char16_t *text;
    const char *error; // a part of the message
};

// The error column also settles which complaint is made when a text could be faulted in several
// ways. Some pieces hold derived values: in #11223344 the last pair is 0x44, which is 68 of 255;
// 50% after the slash is reported as 0.5, and "none" as 0. The number 1e999 is refused because a
// double ends near 1.8e308, whereas 1e308 is accepted and has its own test further down.
const RefusalCase refusalCases[] = {
    {"empty", u"", "empty"},
    {"blanks", u"   ", "empty"},
    {"hex_five", u"#12345", "3, 4, 6 or 8 digits"},
    {"hex_nine", u"#123456789", "3, 4, 6 or 8 digits"},
    {"hex_bad_digit", u"#12345g", "\"g\" is not a hexadecimal digit"},
    {"hex_alpha", u"#11223344", "no transparency (alpha 68 of 255)"},
    {"hex4_alpha", u"#abc0", "no transparency"},
    {"bare_digits", u"336699", "begins with"},
    {"unknown_name", u"bogus", "\"bogus\" is not a colour name"},
    {"transparent", u"transparent", "no transparency"},
    {"currentcolor", u"currentColor", "currentcolor"},
    {"system_colour", u"ButtonFace", "system colour"},
    {"rgba_alpha", u"rgba(255, 0, 0, 0.5)", "no transparency (alpha 0.5)"},
    {"rgb_alpha_slash", u"rgb(255 0 0 / 50%)", "no transparency (alpha 0.5)"},
    {"alpha_none", u"rgb(255 0 0 / none)", "no transparency (alpha 0)"},
    {"legacy_mixed_kinds", u"rgb(255, 0%, 0)", "three numbers or three percentages"},
    {"legacy_none", u"rgb(none, 0, 0)", "\"none\" has no place"},
    {"commas_then_blanks", u"rgb(1, 2 3)", "mixes commas and blanks"},
    {"blanks_then_commas", u"rgb(1 2, 3)", "mixes commas and blanks"},
    {"commas_and_slash", u"rgb(1, 2, 3 / 1)", "mixes commas and \"/\""},
    {"two_values", u"rgb(1 2)", "three values, not 2"},
    {"four_without_slash", u"rgb(1 2 3 4)", "more values"},
    {"slash_early", u"rgb(1 2 / 3)", "after 2 values"},
    {"nothing_after_slash", u"rgb(1 2 3 /)", "no value after"},
    {"trailing_comma", u"rgb(1, 2, 3,)", "no value after"},
    {"not_closed", u"rgb(255 0 0", "no closing"},
    {"after_the_colour", u"rgb(255 0 0) red", "follows the colour"},
    {"space_before_paren", u"rgb (1 2 3)", "not a colour name"},
    {"calc", u"rgb(calc(255) 0 0)", "calc() inside a colour"},
    {"relative", u"rgb(from red r g b)", "relative colours"},
    {"relative_color", u"color(from red srgb r g b)", "relative colours"},
    {"color_mix", u"color-mix(in srgb, red, blue)", "color-mix() is not supported"},
    {"unknown_function", u"rgbx(1 2 3)", "rgbx() is not a colour function"},
    {"unknown_space", u"color(cmyk 1 0 0)", "no colour space \"cmyk\""},
    {"no_space", u"color(1 0 0)", "colour space"},
    {"nothing_inside", u"color()", "names no colour space"},
    {"bad_unit", u"rgb(1px 0 0)", "unit \"px\""},
    {"hue_percent", u"hsl(50% 100% 50%)", "not a percentage"},
    {"angle_for_lightness", u"lab(50deg 0 0)", "not an angle"},
    {"legacy_hsl_numbers", u"hsl(120, 100, 50)", "a hue and two percentages"},
    {"commas_in_lab", u"lab(50, 0, 0)", "blanks, not commas"},
    {"open_comment", u"rgb(1 2 3) /* x", "comment that does not end"},
    {"huge_number", u"rgb(1e999 0 0)", "out of range"},
};

class CssColourRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CssColourRefusalTest, SaysWhy)
{
    const RefusalCase &c = GetParam();
    const CssColourResult result = ParseCssColour(QString::fromUtf16(c.text));
    EXPECT_FALSE(result.ok) << Hex(result.colour.rgb).toStdString();
    // Looks for a piece of the message, so the wording around it may change without touching the
    // table. This check still runs when the one before it fails.
    EXPECT_TRUE(result.error.contains(QLatin1String(c.error))) << result.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, CssColourRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CssColour, EveryByteOfAHexColourCounts)
{
    // The bytes 0F, 1E and 2D all differ, so exchanged channels show up, and 808081 is one unit
    // away from a grey. The comparison is exact for that reason: the play that Near allows would
    // hide a lost last bit.
    for (Rgb rgb : {0x000000u, 0x0F1E2Du, 0xFFFFFFu, 0x808081u}) {
        const CssColourResult result = ParseCssColour(QLatin1Char('#') + Hex(rgb).toLower());
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.colour.rgb, rgb);
    }
}

// The CIE lightness (0 to 100) of a colour of the drawing.
double CieLightness(Rgb rgb)
{
    const auto linear = [](int c) {
        const double v = c / 255.0;
        // Undoes the sRGB transfer curve, which is a straight line near black and a power above
        // it. Channel value 10 (0.0392) still takes the line, 11 (0.0431) the power.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(RedOfRgb(rgb)) + 0.7152 * linear(GreenOfRgb(rgb)) + 0.0722 * linear(BlueOfRgb(rgb));
    // The two branches meet at the threshold: y = 216/24389 gives 8 from either. White has y = 1,
    // as the three weights add up to 1, and so comes to 116 - 16 = 100.
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

// Components far past any light stay finite: the colour is the one at the
// chroma that lch() and oklch() call 100 % (or the space's white a thousand
// times over), which keeps the lightness and hue that were written, where
// they once gave white, black or another hue.
TEST(CssColour, HugeComponentsMapAsTheirBoundDoes)
{
    // The bounds of the lab() and oklab() rows are chromas split evenly over two axes: 150 /
    // sqrt(2) is 106.066 and 0.4 / sqrt(2) is 0.28284, so they match the lch() rows at 150 and the
    // oklch() rows at 0.4.
    const struct {
        const char16_t *huge;
        const char16_t *bound; // the same colour
        double lightness; // CIE, of a lab() or lch() colour; < 0 where it does not apply
    } cases[] = {
        {u"lab(50 1e6 -1e6)", u"lab(50 106.066 -106.066)", 50},
        {u"lab(50 1e308 1e308)", u"lab(50 106.066 106.066)", 50}, // hypot() overflows
        {u"lch(50 1e300 30)", u"lch(50 150 30)", 50},
        {u"lch(70 1e300 140)", u"lch(70 150 140)", 70},
        {u"oklch(0.5 1e9 0)", u"oklch(0.5 0.4 0)", -1},
        {u"oklch(0.5 1e20 0)", u"oklch(0.5 0.4 0)", -1},
        {u"oklab(0.6 1e300 -1e300)", u"oklab(0.6 0.28284 -0.28284)", -1},
        {u"oklab(1e300 1e300 1e300)", u"white", -1},
        {u"color(a98-rgb 1e200 1e200 1e200)", u"color(a98-rgb 2 2 2)", -1},
        {u"color(xyz 1e300 -1e300 0)", u"color(xyz 1000 -1000 0)", -1},
        {u"color(srgb-linear 0 1e300 1e299)", u"color(srgb-linear 0 1000 100)", -1},
    };
    for (const auto &c : cases) {
        const QString huge = QString::fromUtf16(c.huge);
        const CssColourResult result = ParseCssColour(huge);
        const CssColourResult bound = ParseCssColour(QString::fromUtf16(c.bound));
        ASSERT_TRUE(result.ok && bound.ok) << huge.toStdString();
        EXPECT_TRUE(Near(result.colour.rgb, bound.colour.rgb))
            << huge.toStdString() << " gives " << Hex(result.colour.rgb).toStdString() << ", not "
            << Hex(bound.colour.rgb).toStdString();
        // A second check that does not lean on the parser. If the huge text and its bound both
        // turned white, the comparison above would pass, but white's lightness of 100 is far from
        // 50. The tolerance of 5 leaves room for what the mapping and rounding shift.
        if (c.lightness >= 0)
            EXPECT_NEAR(CieLightness(result.colour.rgb), c.lightness, 5) << huge.toStdString();
    }
}

TEST(MapIntoSrgb, LeavesSrgbAloneAndBringsTheRestInside)
{
    // Starts as true, so that finding false afterwards proves the call wrote it.
    bool mapped = true;
    const SrgbValue inside = MapIntoSrgb({0.25, 0.5, 0.75}, &mapped);
    EXPECT_FALSE(mapped);
    EXPECT_NEAR(inside.g, 0.5, 1e-9);

    for (const SrgbValue &outside : {SrgbValue{1.5, -0.2, 0.3}, SrgbValue{-0.1, -0.1, -0.1}, SrgbValue{0, 2, 0}}) {
        const SrgbValue v = MapIntoSrgb(outside, &mapped);
        EXPECT_TRUE(mapped);
        for (double c : {v.r, v.g, v.b}) {
            EXPECT_GE(c, 0.0);
            EXPECT_LE(c, 1.0);
        }
    }
}

} // namespace

namespace {

TEST(CssColourNames, AllOfThemInOrderAndEachParses)
{
    const QStringList names = CssColourNames();
    EXPECT_EQ(names.size(), 148);
    // Strictly less, so a name listed twice fails as well as one out of order.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]);
    // Upper case makes the parser match each name without regard to case.
    for (const QString &name : names)
        EXPECT_TRUE(ParseCssColour(name.toUpper()).ok) << name.toStdString();
}

} // namespace
