/*
 * Checks the conversions between screen colours, six-digit hex texts and channels given as
 * fractions from 0 to 1. HexToColour and HexPairValue read text and throw EConvertError on bad
 * digits; HexColourText writes it, with RgbOf and TColorOf changing between the two colour
 * layouts. FieldHex joins RgbOf and HexColourText, and the round trip and fraction tests compare
 * its output.
 */
#include "base/HexColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A screen colour as a field shows it.
QString FieldHex(TColor colour)
{
    return HexColourText(RgbOf(colour), QLatin1String());
}

// The three channels are compared only when valid is true; for failing texts they are just filler.
struct ConversionCase {
    const char *name;
    const char16_t *text;
    bool valid;
    int red, green, blue;
};

// The failing digits sit at the edges of the accepted ranges: G comes right after F, and the colon
// right after 9 in ASCII. In "0000XY" the first two pairs are good, so the last one must be
// checked as well.
const ConversionCase conversionCases[] = {
    {"white", u"FFFFFF", true, 255, 255, 255},
    {"black", u"000000", true, 0, 0, 0},
    {"button_face", u"D4D0C8", true, 212, 208, 200},
    {"seventh_character_ignored", u"1A2B3CZ", true, 0x1A, 0x2B, 0x3C},
    {"small_letters_fail", u"ffffff", false, 0, 0, 0},
    {"capital_G_fails", u"12G456", false, 0, 0, 0},
    {"colon_fails", u"12345:", false, 0, 0, 0},
    {"blue_pair_bad", u"0000XY", false, 0, 0, 0},
    {"too_short_fails", u"ABC", false, 0, 0, 0},
    {"empty_fails", u"", false, 0, 0, 0},
};

class HexToColourTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(HexToColourTest, ConvertsOrFails)
{
    const ConversionCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    if (c.valid) {
        const TColor colour = HexToColour(text);
        EXPECT_EQ(RedOf(colour), c.red);
        EXPECT_EQ(GreenOf(colour), c.green);
        EXPECT_EQ(BlueOf(colour), c.blue);
        // The three channels fill the low 24 bits, and nothing may spill into the byte above them.
        EXPECT_EQ(colour >> 24, 0u);
    } else {
        EXPECT_THROW(HexToColour(text), EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HexToColourTest, ::testing::ValuesIn(conversionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Pairs count from 1, so pair n starts at character index 2n - 2: pair 3 of "0A1B2C" is the "2C"
// at index 4. In "0A1B2" that pair has only its first digit.
TEST(HexPairValue, TakesThePairsPositions)
{
    EXPECT_EQ(HexPairValue(QStringLiteral("0A1B2C"), 1), 0x0A);
    EXPECT_EQ(HexPairValue(QStringLiteral("0A1B2C"), 2), 0x1B);
    EXPECT_EQ(HexPairValue(QStringLiteral("0A1B2C"), 3), 0x2C);
    // A digit beyond the end of the text fails.
    EXPECT_THROW(HexPairValue(QStringLiteral("0A1B2"), 3), EConvertError);
}

TEST(ColourToHex, KeepsLeadingZerosAndIgnoresTheHighByte)
{
    EXPECT_EQ(FieldHex(RGBColour(5, 0, 255)), QStringLiteral("0500FF"));
    // The high byte FF is set on purpose and must not reach the text, which would otherwise grow
    // to eight digits.
    EXPECT_EQ(FieldHex(0xFF000000u | RGBColour(0x12, 0x34, 0x56)), QStringLiteral("123456"));
}

// The one text of a colour: after CSS's "#", a data address's "%23" or nothing.
TEST(HexColourText, SixUpperCaseDigitsAfterThePrefix)
{
    const struct {
        Rgb colour;
        const char *prefix, *text;
    } cases[] = {
        {0x0500FF, "#", "#0500FF"},
        {0xFF123456, "", "123456"}, // the high byte is no colour
        {0xabcdef, "%23", "%23ABCDEF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexColourText(c.colour, QLatin1String(c.prefix)), QLatin1String(c.text)) << c.text;
    // Without a second argument the prefix is "#".
    EXPECT_EQ(HexColourText(0x0000FF), QStringLiteral("#0000FF"));
    // The screen's byte order and the stylesheet's meet in one place.
    EXPECT_EQ(RgbOf(RGBColour(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(TColorOf(0x123456), RGBColour(0x12, 0x34, 0x56));
    EXPECT_EQ(RgbOf(0xFF000000u | RGBColour(1, 2, 3)), 0x010203u);
}

TEST(ColourToHex, RoundTripsEveryChannelValue)
{
    for (int v = 0; v < 256; ++v) {
        // Each channel runs through all 256 values in a different order, so swapped channels would
        // show; 7 is odd, so v * 7 modulo 256 repeats no value. For v = 40 the channels are 40,
        // 215 and 24, which gives "28D718".
        const TColor colour = RGBColour(v, 255 - v, (v * 7) & 0xFF);
        const QString text = FieldHex(colour);
        ASSERT_EQ(text.size(), 6);
        ASSERT_EQ(HexToColour(text), colour) << text.toStdString();
    }
}

struct UnitRgbCase {
    const char *name;
    double red, green, blue;
    const char16_t *text;
};

// NaN compares false with every number, so clamping by comparisons alone may let it through; the
// table expects 0 for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Channels from 0 to 1, as the desktop's colour picking reports them.
const UnitRgbCase unitRgbCases[] = {
    {"black", 0, 0, 0, u"000000"},
    {"white", 1, 1, 1, u"FFFFFF"},
    {"half_rounds_up_to_128", 0.5, 0.5, 0.5, u"808080"},
    {"just_below_half_is_127", 0.4999, 0.4999, 0.4999, u"7F7F7F"},
    {"just_below_the_first_step_is_0", 0.49 / 255, 0, 0, u"000000"},
    {"just_above_the_first_step_is_1", 0.51 / 255, 0, 0, u"010000"},
    {"just_below_the_last_step_is_254", 0, 254.49 / 255, 0, u"00FE00"},
    {"just_above_the_last_step_is_255", 0, 254.51 / 255, 0, u"00FF00"},
    {"exact_channel_values", 0x33 / 255.0, 0x66 / 255.0, 0xCC / 255.0, u"3366CC"},
    {"below_zero_clamped", -0.25, -1e9, 0, u"000000"},
    {"above_one_clamped", 1.0001, 7, 1e300, u"FFFFFF"},
    {"not_a_number_is_zero", NaN, 1, NaN, u"00FF00"},
    {"infinities_clamped", -Infinity, Infinity, 0, u"00FF00"},
};

class UnitRgbTest : public ::testing::TestWithParam<UnitRgbCase> {};

// A channel is scaled by 255 and rounded: 0.5 gives 127.5 and so 128, hex 80, while 0.4999 gives
// about 127.47 and so 127, hex 7F. Values such as 1e300 must be clamped before they become
// integers, because converting a double that does not fit is undefined.
TEST_P(UnitRgbTest, RoundsToTheNearestAndClamps)
{
    const UnitRgbCase &c = GetParam();
    EXPECT_EQ(FieldHex(ColourFromUnitRgb(c.red, c.green, c.blue)), QString::fromUtf16(c.text));
}

// The case names serve as test names, which is why they use underscores instead of spaces.
INSTANTIATE_TEST_SUITE_P(Table, UnitRgbTest, ::testing::ValuesIn(unitRgbCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
