/*
 * Checks the scheme file format in both directions: seven colour texts, one per line, written with
 * CR LF. The writer trims and shortens each text, while the reader keeps spaces and takes damaged
 * or short files without an error. Fixture files and literal bytes pin down each direction, and a
 * round trip joins the two.
 */
#include "schemes/SchemeFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Seven = std::array<QString, 7>;

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/schemes/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Slots missing from a shorter expected list are null strings, which equal empty ones in Qt, so
// {"FFFFFF"} also demands that the other six are empty.
void ExpectTexts(const Seven &actual, const Seven &expected)
{
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(actual[k], expected[k]) << "slot " << k + 1;
}

const Seven Example = {"FFFFFF", "", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};

TEST(SchemeFile, TheExampleIsFiftyBytesBothWays)
{
    const QByteArray file = Fixture("example.tvf");
    // Six texts of six characters and one empty text, each followed by two bytes of line end: 6 *
    // 6 + 7 * 2 = 50.
    ASSERT_EQ(file.size(), 50);
    EXPECT_EQ(SchemeFileBytes(Example), file);
    ExpectTexts(ParseSchemeFile(file), Example);

    // SlotTexts counts its slots from 1 and the array from 0, hence the shift by one.
    SlotTexts fields;
    for (int slot = 1; slot <= 7; ++slot)
        fields[slot] = Example[slot - 1];
    fields[8] = "123456"; // the base colour is never stored
    EXPECT_EQ(SchemeFileBytes(fields), file);
}

TEST(SchemeFile, TheWriterTrimsAndCutsEachText)
{
    // Trimming comes before the cut to six: cutting "   ABCDEFGH  " first would leave only "ABC".
    // A line break inside a text becomes a space, or it would start a new slot. The last text
    // takes seven bytes and is kept whole, so the limit counts characters. The second literal is
    // split because "\x01ABC" would be read as one long hex escape.
    const Seven fields = {" FFFFFF ",
                          "\t\x01"
                          "ABC\x1F",
                          "ABCDEFGH",
                          "   ABCDEFGH  ",
                          "A B",
                          "\r\n",
                          "蓝色\n蓝"};
    EXPECT_EQ(SchemeFileBytes(fields), "FFFFFF\r\nABC\r\nABCDEF\r\nABCDEF\r\nA B\r\n\r\n"
                                       "\xC0\xB6\xC9\xAB \xC0\xB6\r\n");
}

struct ReadCase {
    const char *label;
    QByteArray file;
    Seven texts;
};

class SchemeFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SchemeFileRead, GivesSlotsOneToSeven)
{
    ExpectTexts(ParseSchemeFile(GetParam().file), GetParam().texts);
}

// Unlike the writer, the reader doesn't trim: "  FFFF" keeps its spaces. A lone CR ends no line,
// so "FFFFFF\r000000\r" is one line, cut to six characters. The binary case gives its length, 9,
// because the data starts with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeFileRead,
    testing::Values(ReadCase{"HandMade",
                             Fixture("hand-made.tvf"),
                             {"  FFFF", "ABCDEF", "", "(null)", QStringLiteral("蓝色蓝色蓝色"), "12", "345678"}},
                    ReadCase{"Empty", "", {}}, ReadCase{"OneLine", "FFFFFF\r\n", {"FFFFFF"}},
                    ReadCase{"OneLineWithoutBreak", "FFFFFF", {"FFFFFF"}},
                    ReadCase{"LfLineEnds", "1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5", "6", "7"}},
                    ReadCase{"EmptyLinesAreEmptyFields", "\r\n\r\nABC\r\n", {"", "", "ABC"}},
                    ReadCase{"CrOnlyIsOneLine", "FFFFFF\r000000\r", {"FFFFFF"}},
                    ReadCase{"Binary",
                             QByteArray("\0\xFF\x81\r\n\xFFPNG", 9),
                             {QString(QChar(0)) + QStringLiteral("\uFFFD\uFFFD"), QStringLiteral("\uFFFDPNG")}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.label); });

TEST(SchemeFile, WhatIsWrittenReadsBack)
{
    // What comes back is the trimmed and shortened text, not the input: two spaces become empty,
    // twelve letters become six, and only the inner space of " 1 2 " stays.
    const Seven fields = {"", "  ", "FFF", "(null)", QStringLiteral("蓝"), "ABCDEFGHIJKL", " 1 2 "};
    ExpectTexts(ParseSchemeFile(SchemeFileBytes(fields)),
                {"", "", "FFF", "(null)", QStringLiteral("蓝"), "ABCDEF", "1 2"});
    ExpectTexts(ParseSchemeFile(SchemeFileBytes(Seven{})), Seven{});
    EXPECT_EQ(SchemeFileBytes(Seven{}), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(SchemeFile, OneHugeLineIsReadWithoutTrouble)
{
    // Only six of the fifty million characters are kept, yet the line has to be passed over to its
    // end for slot 2 to get "BBBBBB".
    const QByteArray huge = QByteArray(50'000'000, 'A') + "\r\nBBBBBB";
    ExpectTexts(ParseSchemeFile(huge), {"AAAAAA", "BBBBBB"});
}

} // namespace
