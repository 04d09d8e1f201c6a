// The table of colour parts holds together: what the outputs and files read
// from it must agree with itself, so that a row added with a slip fails here
// rather than in a stylesheet.
#include "base/ColourParts.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ColourParts, EachClassicPropertyIsNamedTheSameInTheRuleAndInPages)
{
    for (const ColourPartInfo &info : ColourParts) {
        ASSERT_EQ(info.propertyText == nullptr, info.cssProperty == nullptr) << info.name;
        if (!info.propertyText)
            continue;
        QString rule = QString::fromLatin1(info.propertyText);
        ASSERT_TRUE(rule.endsWith(u'#')) << info.name;
        rule.chop(1);
        EXPECT_EQ(rule.trimmed().chopped(1).toLower(), QLatin1String(info.cssProperty)) << info.name;
    }
}

TEST(ColourParts, TheBaseColourIsTheClassicRulesLastLine)
{
    // The variants write the base colour's line apart, after all others.
    ASSERT_FALSE(ClassicPropertyOrder.empty());
    EXPECT_EQ(ClassicPropertyOrder.back(), ColourPart::Base);
    EXPECT_EQ(ClassicPropertyOrder.front(), ColourPart::Face);
}

TEST(ColourParts, EveryKeptPartHasItsPlaceInTheSettings)
{
    for (ColourPart part : SettingsParts) {
        EXPECT_NE(InfoOf(part).settingsSection, nullptr) << InfoOf(part).name;
        EXPECT_NE(InfoOf(part).settingsKey, nullptr) << InfoOf(part).name;
    }
    // A scheme is what a scheme file holds, in the same order.
    EXPECT_EQ(std::vector(ListFileParts.begin(), ListFileParts.end()),
              std::vector(SchemeFileParts.begin(), SchemeFileParts.end()));
}

// The modern style window's state colours follow the main window's slots and
// live in the settings alone, under [Modern].
TEST(ColourParts, TheStateColoursAreTheModernWindowsAndKeptOnlyInItsSection)
{
    EXPECT_EQ(SlotCount, int(ColourPart::Base));
    EXPECT_EQ(std::vector(ModernStyleParts.begin(), ModernStyleParts.end()),
              (std::vector{ColourPart::Hover, ColourPart::Pressed, ColourPart::Corner, ColourPart::Page}));
    EXPECT_EQ(std::vector(ModernSettingsParts.begin(), ModernSettingsParts.end()),
              std::vector(ModernStyleParts.begin(), ModernStyleParts.end()));
    for (ColourPart part : ModernStyleParts) {
        const ColourPartInfo &info = InfoOf(part);
        EXPECT_EQ(info.storedIn, unsigned(InSettings)) << info.name;
        EXPECT_STREQ(info.settingsSection, "Modern");
        EXPECT_EQ(info.propertyText, nullptr) << "the classic rule carries no state";
        EXPECT_FALSE(info.unsetColour) << "unset, a state is not drawn";
        EXPECT_EQ(std::count(SettingsParts.begin(), SettingsParts.end(), part), 0);
        EXPECT_EQ(std::count(SchemeFileParts.begin(), SchemeFileParts.end(), part), 0);
    }
    EXPECT_STREQ(InfoOf(ColourPart::Hover).settingsKey, "Hover");
    EXPECT_STREQ(InfoOf(ColourPart::Pressed).settingsKey, "Pressed");
    EXPECT_STREQ(InfoOf(ColourPart::Corner).settingsKey, "Corner");
    // The corner is drawn as the face while unset and bounds no control.
    EXPECT_EQ(InfoOf(ColourPart::Corner).unsetDrawnAs, ColourPart::Face);
    EXPECT_EQ(InfoOf(ColourPart::Corner).contrastPair, nullptr);
    EXPECT_EQ(InfoOf(ColourPart::Corner).statePseudoClass, nullptr);
}

TEST(ColourParts, ASetIsIndexedByPartAndBySlotAlike)
{
    SlotTexts texts;
    texts[ColourPart::Track] = QStringLiteral("C0C0C0");
    EXPECT_EQ(texts[7], QStringLiteral("C0C0C0"));
    EXPECT_THROW(texts[0], std::out_of_range);
    EXPECT_THROW(texts[ColourPartCount + 1], std::out_of_range);
}

} // namespace
