#include "base/HexColour.h"

#include <gtest/gtest.h>

namespace {

struct ConversionCase {
    const char *name;
    const char16_t *text;
    bool valid;
    int red, green, blue;
};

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
        EXPECT_EQ(colour >> 24, 0u);
    } else {
        EXPECT_THROW(HexToColour(text), EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HexToColourTest, ::testing::ValuesIn(conversionCases),
                         [](const auto &info) { return std::string(info.param.name); });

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
    EXPECT_EQ(ColourToHex(RGBColour(5, 0, 255)), QStringLiteral("0500FF"));
    EXPECT_EQ(ColourToHex(0xFF000000u | RGBColour(0x12, 0x34, 0x56)), QStringLiteral("123456"));
}

TEST(ColourToHex, RoundTripsEveryChannelValue)
{
    for (int v = 0; v < 256; ++v) {
        const TColor colour = RGBColour(v, 255 - v, (v * 7) & 0xFF);
        const QString text = ColourToHex(colour);
        ASSERT_EQ(text.size(), 6);
        ASSERT_EQ(HexToColour(text), colour) << text.toStdString();
    }
}

} // namespace
