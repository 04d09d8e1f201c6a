/*
 * Checks the conversion between QString and GBK bytes in both directions. One table feeds texts to
 * ToGbk and IsGbkEncodable, which must give the same verdict on whether a whole text fits; a
 * second feeds bytes to FromGbk. The last two tests go beyond tables: all 65536 two-byte sequences
 * are decoded and, where possible, encoded back, and runs of millions of unconvertible characters
 * must still finish.
 */
#include "base/Gbk.h"

#include <gtest/gtest.h>

namespace {

// Takes the size explicitly because a QByteArray made from a bare literal stops at the first NUL,
// which would cut "a\0\xC0\xB6" down to one byte instead of four.
QByteArray Bytes(const char *data, qsizetype size)
{
    return QByteArray(data, size);
}

struct EncodeCase {
    const char *label;
    QString text;
    QByteArray gbk;
    bool encodable;
};

class GbkEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(GbkEncode, GivesTheBytesAndSaysWhetherAllFit)
{
    const EncodeCase &c = GetParam();
    // Starts as the opposite of the expected answer, so the check below fails if ToGbk leaves the
    // flag unwritten in either case.
    bool ok = !c.encodable;
    EXPECT_EQ(ToGbk(c.text, &ok), c.gbk);
    EXPECT_EQ(ok, c.encodable);
    EXPECT_EQ(IsGbkEncodable(c.text), c.encodable);
}

// Some byte literals are split in two because a hex escape takes every hex digit that follows:
// "\xB6" directly before "a" would be read as one longer escape. The labels become test names, so
// each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkEncode,
    testing::Values(EncodeCase{"Empty", QString(), QByteArray(), true},
                    EncodeCase{"Ascii", QStringLiteral("D4D0C8"), "D4D0C8", true},
                    EncodeCase{"Chinese", QStringLiteral("蓝色方案"), "\xC0\xB6\xC9\xAB\xB7\xBD\xB0\xB8", true},
                    EncodeCase{"MixedWithPinyinAndEuro", QStringLiteral("a蓝é€"), "a\xC0\xB6\xA8\xA6\x80", true},
                    EncodeCase{"NulCharacter", QString(QChar(0)) + QLatin1Char('x'), Bytes("\0x", 2), true},
                    EncodeCase{"HangulIsNotInGbk", QStringLiteral("a한b"), "a?b", false},
                    // Runs of other characters between ASCII, one of them with a gap.
                    EncodeCase{"RunsBetweenAscii", QStringLiteral("蓝a한色b方"), "\xC0\xB6" "a?\xC9\xAB" "b\xB7\xBD", false},
                    EncodeCase{"SurrogatePairIsOneQuestionMark", QStringLiteral("蓝😀"), "\xC0\xB6?", false},
                    EncodeCase{"LoneHighSurrogateAtEnd", QStringLiteral("a") + QChar(0xD83D), "a?", false},
                    EncodeCase{"LoneLowSurrogateInside", QStringLiteral("a") + QChar(0xDE00) + QStringLiteral("蓝"),
                               "a?\xC0\xB6", false}),
    [](const testing::TestParamInfo<EncodeCase> &info) { return std::string(info.param.label); });

struct DecodeCase {
    const char *label;
    QByteArray gbk;
    QString text;
};

class GbkDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(GbkDecode, GivesTheTextWithOneReplacementPerBadByte)
{
    EXPECT_EQ(FromGbk(GetParam().gbk), GetParam().text);
}

const QString Bad(QChar::ReplacementCharacter);

// With 4095 letters in front, the next byte has index 4095, the last of the first piece. In
// CharacterAcrossPieces the lead byte C0 therefore ends one piece and its trail byte B6 begins the
// next; in BadByteAtAPieceEnd the input stops there with no trail byte to come.
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkDecode,
    testing::Values(
        DecodeCase{"Empty", QByteArray(), QString()}, DecodeCase{"Chinese", "\xC0\xB6\xC9\xAB", QStringLiteral("蓝色")},
        DecodeCase{"NulBytesKept", Bytes("a\0\xC0\xB6", 4), QStringLiteral("a") + QChar(0) + QStringLiteral("蓝")},
        DecodeCase{"LeadByteAtEnd", "ab\x81", QStringLiteral("ab") + Bad},
        DecodeCase{"ByteFFNeverValid",
                   "\xFF"
                   "A",
                   Bad + QStringLiteral("A")},
        // The bad lead byte goes alone; the space after it is kept.
        DecodeCase{"LeadByteWithBadTrail", "\x81 A", Bad + QStringLiteral(" A")},
        DecodeCase{"ValidCharacterAfterBadByte", "\xFF\xC0\xB6", Bad + QStringLiteral("蓝")},
        // Long input is converted in pieces of 4096 bytes.
        DecodeCase{"CharacterAcrossPieces", QByteArray(4095, 'a') + "\xC0\xB6",
                   QString(4095, QLatin1Char('a')) + QStringLiteral("蓝")},
        DecodeCase{"BadByteAtAPieceEnd", QByteArray(4095, 'a') + "\x81", QString(4095, QLatin1Char('a')) + Bad}),
    [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.label); });

TEST(Gbk, EveryByteSequenceDecodesAndValidTextRoundTrips)
{
    // All two-byte sequences: nothing throws or hangs, and whatever decodes to
    // GBK-encodable text encodes back to the same bytes.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char pair[2] = {char(a), char(b)};
            const QString text = FromGbk(QByteArray(pair, 2));
            // Two bytes give one character when they form a pair and two when each stands alone,
            // as a character or a replacement. No byte may vanish or multiply.
            ASSERT_GE(text.size(), 1);
            ASSERT_LE(text.size(), 2);
            bool ok = false;
            const QByteArray back = ToGbk(text, &ok);
            // A replacement character no longer tells which byte it stood for, so such texts are
            // left out of the round trip.
            if (ok && !text.contains(QChar(QChar::ReplacementCharacter)))
                ASSERT_EQ(back, QByteArray(pair, 2)) << a << " " << b;
        }
    }
}

TEST(Gbk, LongRunsOfBadBytesStayLinear)
{
    // Ten million bad bytes: a quadratic recovery would not finish.
    const QByteArray junk(10'000'000, '\xFF');
    const QString text = FromGbk(junk);
    ASSERT_EQ(text.size(), junk.size());
    EXPECT_EQ(text.count(QChar(QChar::ReplacementCharacter)), junk.size());

    // The same load for the encoder: every character is a Hangul syllable outside GBK, so each
    // must become one question mark and the flag, set to true beforehand, must be cleared.
    const QString hangul(5'000'000, QChar(0xD55C));
    bool ok = true;
    EXPECT_EQ(ToGbk(hangul, &ok), QByteArray(hangul.size(), '?'));
    EXPECT_FALSE(ok);
}

} // namespace
