/*
 * Checks the bytes that SchemeFileBytes writes and the slot texts that ParseSchemeFile gives back
 * for a file of seven colour lines. Expected values are built from lines in file order and
 * compared slot by slot, so a wrong mapping between line and slot shows up by slot name. Fixtures
 * from the test data folder pin the exact bytes, and a table covers short, odd and binary input.
 */
#include "schemes/SchemeFile.h"
#include "tests/PartTexts.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A scheme file's lines, in file order.
SlotTexts Lines(const QStringList &lines)
{
    return LinesOf(SchemeFileParts, lines);
}

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/schemes/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

void ExpectTexts(const SlotTexts &actual, const SlotTexts &expected)
{
    // Going through ColourParts also compares slots that the file does not hold, so a stray value
    // in one of them fails.
    for (const ColourPartInfo &info : ColourParts)
        EXPECT_EQ(actual[info.part], expected[info.part]) << "slot " << int(info.part) << " (" << info.name << ")";
}

const SlotTexts Example = Lines({"FFFFFF", "", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"});

TEST(SchemeFile, TheExampleIsFiftyBytesBothWays)
{
    const QByteArray file = Fixture("example.tvf");
    // Five texts of six characters would give 30 bytes, but here six lines are filled and one is
    // empty: 36 bytes of text plus seven CR LF pairs make 50.
    ASSERT_EQ(file.size(), 50);
    EXPECT_EQ(SchemeFileBytes(Example), file);
    ExpectTexts(ParseSchemeFile(file), Example);

    SlotTexts fields = Example;
    fields[ColourPart::Base] = "123456"; // the base colour is never stored
    EXPECT_EQ(SchemeFileBytes(fields), file);
}

TEST(SchemeFile, TheWriterTrimsAndCutsEachText)
{
    // The second literal is split because a hex escape takes in every hex digit after it, and A, B
    // and C are hex digits. Trimming comes before cutting: "   ABCDEFGH  " gives ABCDEF. The cut
    // counts characters, not bytes, as the last text keeps all seven of its GBK bytes.
    const SlotTexts fields = Lines({" FFFFFF ",
                                    "\t\x01"
                                    "ABC\x1F",
                                    "ABCDEFGH", "   ABCDEFGH  ", "A B", "\r\n", "蓝色\n蓝"});
    EXPECT_EQ(SchemeFileBytes(fields), "FFFFFF\r\nABC\r\nABCDEF\r\nABCDEF\r\nA B\r\n\r\n"
                                       "\xC0\xB6\xC9\xAB \xC0\xB6\r\n");
}

struct ReadCase {
    const char *label;
    QByteArray file;
    SlotTexts texts;
};

class SchemeFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SchemeFileRead, GivesSlotsOneToSeven)
{
    ExpectTexts(ParseSchemeFile(GetParam().file), GetParam().texts);
}

// Binary needs its explicit length of 9 because the data starts with a zero byte. A lone CR does
// not end a line, so CrOnlyIsOneLine is one long line of which six characters are kept. Lines that
// are absent leave their slots empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeFileRead,
    testing::Values(ReadCase{"HandMade", Fixture("hand-made.tvf"),
                             Lines({"  FFFF", "ABCDEF", "", "(null)", QStringLiteral("蓝色蓝色蓝色"), "12", "345678"})},
                    ReadCase{"Empty", "", {}}, ReadCase{"OneLine", "FFFFFF\r\n", Lines({"FFFFFF"})},
                    ReadCase{"OneLineWithoutBreak", "FFFFFF", Lines({"FFFFFF"})},
                    ReadCase{"LfLineEnds", "1\n2\n3\n4\n5\n6\n7\n", Lines({"1", "2", "3", "4", "5", "6", "7"})},
                    ReadCase{"EmptyLinesAreEmptyFields", "\r\n\r\nABC\r\n", Lines({"", "", "ABC"})},
                    ReadCase{"CrOnlyIsOneLine", "FFFFFF\r000000\r", Lines({"FFFFFF"})},
                    ReadCase{"Binary", QByteArray("\0\xFF\x81\r\n\xFFPNG", 9),
                             Lines({QString(QChar(0)) + QStringLiteral("\uFFFD\uFFFD"), QStringLiteral("\uFFFDPNG")})}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.label); });

TEST(SchemeFile, WhatIsWrittenReadsBack)
{
    // Blanks at the ends are lost on writing, so "  " comes back empty and " 1 2 " as "1 2".
    // "(null)" is ordinary text in this format and fits the six characters.
    const SlotTexts fields = Lines({"", "  ", "FFF", "(null)", QStringLiteral("蓝"), "ABCDEFGHIJKL", " 1 2 "});
    ExpectTexts(ParseSchemeFile(SchemeFileBytes(fields)),
                Lines({"", "", "FFF", "(null)", QStringLiteral("蓝"), "ABCDEF", "1 2"}));
    ExpectTexts(ParseSchemeFile(SchemeFileBytes(SlotTexts{})), SlotTexts{});
    // Seven empty fields still give seven breaks, the last line included.
    EXPECT_EQ(SchemeFileBytes(SlotTexts{}), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(SchemeFile, OneHugeLineIsReadWithoutTrouble)
{
    // The second line must still be found after 50 million characters, although only six of the
    // first are kept.
    const QByteArray huge = QByteArray(50'000'000, 'A') + "\r\nBBBBBB";
    ExpectTexts(ParseSchemeFile(huge), Lines({"AAAAAA", "BBBBBB"}));
}

} // namespace
