/*
 * Covers the list file, which holds many schemes as groups of eight lines, a name and seven
 * colours, after a first line that the reader ignores. Each record is written with a break before
 * every line and none at the end, so records can simply be joined. The tests take lists through
 * parsing and serializing, then check appending and removing on raw bytes, where text outside the
 * changed record must stay as it was. Names are checked separately for length and encoding.
 */
#include "base/Gbk.h"
#include "schemes/SchemeListFile.h"
#include "tests/PartTexts.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/schemes/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A record's colour lines, in file order.
SlotTexts Lines(const QStringList &lines)
{
    return LinesOf(ListFileParts, lines);
}

// Sets the name and the colours and leaves lineBytes at its default. Such a record serves for
// comparing and writing; the removal tests take theirs from ParseSchemeList, which fills lineBytes
// in.
SchemeRecord Record(const QString &name, const QStringList &colours)
{
    return {name, Lines(colours)};
}

void ExpectRecords(const QList<SchemeRecord> &actual, const QList<SchemeRecord> &expected)
{
    // A failed ASSERT leaves this helper but not the test that called it. Here it keeps the loop
    // from indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // Messages count records from 1, as the index given to RemoveRecord does.
        EXPECT_EQ(actual[i].name, expected[i].name) << "record " << i + 1;
        for (const ColourPartInfo &info : ColourParts)
            EXPECT_EQ(actual[i].colours[info.part], expected[i].colours[info.part])
                << "record " << i + 1 << " colour " << int(info.part) << " (" << info.name << ")";
    }
}

const QList<SchemeRecord> TwoSchemes = {
    Record(QStringLiteral("蓝色"), {"FFFFFF", "0000FF", "000080", "6699CC", "C0D8F0", "336699", "DDEEFF"}),
    Record("Plain", {"(null)", "FFF", "000000", "D4D0C8", "D4D0C8", "808080", "(null)"}),
};

TEST(SchemeListFile, AProgramWrittenFileReadsAndWritesByteForByte)
{
    const QByteArray file = Fixture("two-schemes.lis");
    ASSERT_TRUE(file.startsWith("\r\n"));
    ASSERT_FALSE(file.endsWith("\n"));
    // The empty first line and two records of eight lines make 17 lines, hence 16 breaks.
    ASSERT_EQ(file.count('\n'), 16); // 17 lines, the last without a break
    ExpectRecords(ParseSchemeList(file), TwoSchemes);
    // Byte equality works because this file already has the writer's form: CR LF breaks, "(null)"
    // for empty colours and no closing break.
    EXPECT_EQ(SerializeSchemeList(TwoSchemes), file);
}

TEST(SchemeListFile, AHandMadeFileReadsLineByLine)
{
    ExpectRecords(ParseSchemeList(Fixture("hand-made.lis")),
                  {
                      // Mixed line ends; "(NuLl)" and long lines stay as they are:
                      // cutting and the null marker are for whoever applies them.
                      Record("Same", {"(NuLl)", "FFF", "ABCDEFGHIJ", "0123456789ABCDEF0123", "", "112233", "445566"}),
                      Record("Same", {"(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)"}),
                      // A final short group; the closing line break adds nothing.
                      Record(QStringLiteral("名称超过十个字节的方案"), {"AAAAAA", "BBBBBB", "", "", "", "", ""}),
                  });
}

struct ShapeCase {
    const char *label;
    QByteArray file;
    QList<SchemeRecord> records;
};

class SchemeListShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(SchemeListShapes, ReadAsTheListFileIsRead)
{
    ExpectRecords(ParseSchemeList(GetParam().file), GetParam().records);
}

// A break at the very end opens no new line, so "\r\n" alone holds no record, while a second
// "\r\n" gives one with an empty name. Just one CR before an LF belongs to the break: "C\r\r\n"
// reads as "C\r". Without any LF the whole file is the ignored first line. NulBytes passes its
// length, 8, because the data contains zero bytes. In InvalidGbk the bad byte becomes U+FFFD and
// the valid pair after it is still read.
INSTANTIATE_TEST_SUITE_P(Cases, SchemeListShapes,
                         testing::Values(ShapeCase{"Empty", "", {}}, ShapeCase{"OnlyTheFirstLine", "ignored", {}},
                                         ShapeCase{"OnlyTheFirstLineAndABreak", "\r\n", {}},
                                         ShapeCase{"NameAlone", "\r\nA", {Record("A", {})}},
                                         ShapeCase{"EmptyNameLine", "\r\n\r\n", {Record("", {})}},
                                         ShapeCase{"CrOnlyLineEndsAreOneLine", "\rA\rFFFFFF\r", {}},
                                         ShapeCase{"LoneCrInsideALine",
                                                   "\r\nA\rB\r\nC\r\r\n",
                                                   {Record("A\rB", {"C\r", "", "", "", "", "", ""})}},
                                         ShapeCase{"NulBytes",
                                                   QByteArray("\r\nA\0B\r\n\0", 8),
                                                   {Record(QStringLiteral("A") + QChar(0) + QStringLiteral("B"),
                                                           {QString(QChar(0)), "", "", "", "", "", ""})}},
                                         ShapeCase{"InvalidGbk",
                                                   "\r\n\xFF\xC0\xB6\r\n\x81",
                                                   {Record(QStringLiteral("\uFFFD蓝"), {QStringLiteral("\uFFFD")})}}),
                         [](const testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.label); });

struct RecordCase {
    const char *label;
    QString name;
    QStringList colours;
    QByteArray bytes;
};

class SchemeListRecord : public testing::TestWithParam<RecordCase> {};

// The leading break closes whatever line comes before. At the start of a file it leaves the empty
// first line that the reader skips.
TEST_P(SchemeListRecord, IsEightLinesEachAfterABreak)
{
    const RecordCase &c = GetParam();
    EXPECT_EQ(RecordBytes(c.name, Lines(c.colours)), c.bytes);
}

// Empty colours become "(null)" and longer ones are cut to six characters, but the name keeps its
// outer blanks. CR and LF each turn into one space, so "12\r\n34" becomes "12  34", which is
// exactly six characters and is not cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeListRecord,
    testing::Values(RecordCase{"Full",
                               "Sky",
                               {"FFFFFF", "0000FF", "000080", "6699CC", "C0D8F0", "336699", "DDEEFF"},
                               "\r\nSky\r\nFFFFFF\r\n0000FF\r\n000080\r\n6699CC\r\nC0D8F0\r\n336699\r\nDDEEFF"},
                    RecordCase{"EmptyShortAndLongColours",
                               "Mixed",
                               {"", "FFF", "ABCDEFGH", "", "1", "123456", ""},
                               "\r\nMixed\r\n(null)\r\nFFF\r\nABCDEF\r\n(null)\r\n1\r\n123456\r\n(null)"},
                    RecordCase{"NameExactlyAsTyped",
                               QStringLiteral(" 没有方案 "),
                               {"", "", "", "", "", "", ""},
                               "\r\n \xC3\xBB\xD3\xD0\xB7\xBD\xB0\xB8 "
                               "\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)"},
                    RecordCase{"LineBreaksInsideBecomeSpaces",
                               "A\nB",
                               {"12\r\n34", "", "", "", "", "", ""},
                               "\r\nA B\r\n12  34\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)"}),
    [](const testing::TestParamInfo<RecordCase> &info) { return std::string(info.param.label); });

TEST(SchemeListFile, ARecordOfTheFieldsTakesSlotsOneToSeven)
{
    SlotTexts texts;
    // Slot 8 is filled as well, and the expected bytes end with 777, so a writer that took one
    // slot too many would fail. Each %1 in the pattern is replaced, giving 111 for slot 1.
    for (int slot = 1; slot <= 8; ++slot)
        texts[slot] = QStringLiteral("%1%1%1").arg(slot);
    EXPECT_EQ(RecordBytes("F", texts), "\r\nF\r\n111\r\n222\r\n333\r\n444\r\n555\r\n666\r\n777");
}

TEST(SchemeListFile, WrittenListsReadBackAsTheirRecords)
{
    // What the reader gives for what was written: colours cut to six and
    // "(null)" for empty ones; names as they are.
    const QList<SchemeRecord> written = {
        Record(QStringLiteral("蓝色"), {"", "FFF", "ABCDEFGH", "000000", "", "", "C0C0C0"}),
        Record("", {"1", "2", "3", "4", "5", "6", "7"}),
        Record("  ", {"(null)", "", "", "", "", "", ""}),
    };
    // The reader does not turn "(null)" back into an empty text, so these records differ from the
    // written ones wherever a colour was empty.
    const QList<SchemeRecord> read = {
        Record(QStringLiteral("蓝色"), {"(null)", "FFF", "ABCDEF", "000000", "(null)", "(null)", "C0C0C0"}),
        Record("", {"1", "2", "3", "4", "5", "6", "7"}),
        Record("  ", {"(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)"}),
    };
    const QByteArray bytes = SerializeSchemeList(written);
    ExpectRecords(ParseSchemeList(bytes), read);
    // Writing the records that were read gives the same bytes again, so repeated loading and
    // saving does not change the file further.
    EXPECT_EQ(SerializeSchemeList(read), bytes);
    // An empty list gives no bytes at all, not even the break that starts a record.
    EXPECT_EQ(SerializeSchemeList({}), QByteArray());

    // Deleting the last scheme leaves the one before it last, without a break.
    EXPECT_TRUE(SerializeSchemeList(read.mid(0, 2)).endsWith("\r\n7"));
}

TEST(SchemeListFile, SaveAsAppendsASchemeThatReadsBackLast)
{
    const SlotTexts colours = Lines({"FFFFFF", "", "000000", "", "", "", "C0C0C0"});
    const QByteArray record = RecordBytes("New", colours);
    const QByteArray written = Fixture("two-schemes.lis");
    // When the list ends on a full record, or is empty, appending is plain joining, because the
    // record brings its own leading break.
    EXPECT_EQ(AppendRecord(written, "New", colours), written + record);
    EXPECT_EQ(AppendRecord(QByteArray(), "New", colours), record);

    // Hand-made files must not shift the new scheme or any before it.
    for (const QByteArray &list : {QByteArray("header"), QByteArray("header\r\n"), QByteArray("\n"), written + "\r\n",
                                   Fixture("hand-made.lis"), QByteArray("\r\nShort\r\nFFFFFF")}) {
        // These lists do not end where a record can simply be joined. After "header\r\n" the
        // record's leading break would leave an empty line in the name's place and move New down
        // to the first colour. "\r\nShort\r\nFFFFFF" has one colour of seven, so without filling
        // up, New would be read as Short's second colour.
        const QList<SchemeRecord> before = ParseSchemeList(list);
        const QByteArray appended = AppendRecord(list, "New", colours);
        EXPECT_TRUE(appended.startsWith(list)) << list.toStdString(); // every byte it held stays
        const QList<SchemeRecord> after = ParseSchemeList(appended);
        ASSERT_EQ(after.size(), before.size() + 1) << list.toStdString();
        // Just the names of the earlier records are compared. A shifted group would already show
        // there, because a colour line would stand in a name's place.
        for (qsizetype i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].name, before[i].name);
        // mid() leaves just the appended record, whose empty colours read back as "(null)".
        ExpectRecords(after.mid(before.size()),
                      {Record("New", {"FFFFFF", "(null)", "000000", "(null)", "(null)", "(null)", "C0C0C0"})});
    }
}

TEST(SchemeListFile, RemovingARecordTakesExactlyItsLinesFromTheFileAsItIs)
{
    // A hand-made list: a first line of its own, LF line ends, text after
    // six digits, an empty colour, a last record short of lines and a final CR LF.
    const QByteArray head = "my schemes";
    // Each piece begins with the break before its name. The expected results below can therefore
    // show which of two neighbouring breaks is kept, since LF and CR LF are mixed.
    const QByteArray one = "\nOne\nffffff # white\n\n000000\nabc\n123456\n654321\n0000FF";
    const QByteArray two = "\r\nTwo\r\n111111\r\n222222\r\n333333\r\n444444\r\n555555\r\n666666\r\n777777";
    const QByteArray three = "\nThree\nAAAAAA";
    const QByteArray list = head + one + two + three + "\r\n";
    const QList<SchemeRecord> records = ParseSchemeList(list);
    ASSERT_EQ(records.size(), 3);
    // index is the record's expected place, counted from 1, and record is its position in the
    // parsed list, counted from 0. Removing a record in the middle keeps the break before it and
    // drops the one after: without Two, its CR LF now stands before Three, whose own LF is gone.
    // Removing the last record takes the break before it and leaves the file's closing break.
    const struct {
        qsizetype index;
        int record;
        QByteArray expected;
    } cases[] = {
        {1, 0, head + "\n" + two.mid(2) + three + "\r\n"},
        {2, 1, head + one + "\r\n" + three.mid(1) + "\r\n"},
        {3, 2, head + one + two + "\r\n"},
        // Found where it now stands when the list changed since it was read.
        {5, 1, head + one + "\r\n" + three.mid(1) + "\r\n"},
    };
    for (const auto &c : cases) {
        // Index 5 lies past the three records, yet the record is found by its content. The index
        // is thus a hint and not a condition.
        const std::optional<QByteArray> kept = RemoveRecord(list, c.index, records[c.record]);
        ASSERT_TRUE(kept) << c.index;
        EXPECT_EQ(*kept, c.expected) << c.index;
    }
    // The lines of record 2 in place of record 1 are taken from record 2's place.
    EXPECT_EQ(RemoveRecord(list, 1, records[1]), head + one + "\r\n" + three.mid(1) + "\r\n");
    // A last record after a line whose text ends in a CR, and a lone LF at
    // the end: that CR stays text, so the break before the record stays.
    const QByteArray cr = "\r\nA\r\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\r\nB\n";
    const QList<SchemeRecord> crRecords = ParseSchemeList(cr);
    ASSERT_EQ(crRecords.size(), 2);
    // Dropping the break before B and keeping the final LF, as for other last records, would leave
    // "7\r\n". The reader would then take that CR as part of the break and the colour would change
    // from "7\r" to "7".
    const std::optional<QByteArray> crKept = RemoveRecord(cr, 2, crRecords[1]);
    ASSERT_TRUE(crKept);
    EXPECT_EQ(*crKept, "\r\nA\r\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\r\n");
    EXPECT_EQ(ParseSchemeList(*crKept).first().colours[ListFileParts[6]], QStringLiteral("7\r"));
    // A record no longer in the file: nothing to remove.
    SchemeRecord gone = records[1];
    // The name and the colours of this copy are unchanged, so the empty result shows that the
    // stored line bytes decide whether a record matches. One differing line is enough to leave the
    // file alone.
    gone.lineBytes[3] = "999999";
    EXPECT_EQ(RemoveRecord(list, 2, gone), std::nullopt);
    EXPECT_EQ(RemoveRecord(QByteArray(), 1, records[0]), std::nullopt);
}

TEST(SchemeListFile, AMillionLinesReadInLinearTime)
{
    QByteArray file;
    const QByteArray record = RecordBytes(QStringLiteral("方案"), Lines({"FFFFFF"}));
    file.reserve(record.size() * 125'000);
    // 125,000 records of eight lines make the million.
    for (int i = 0; i < 125'000; ++i)
        file += record;
    const QList<SchemeRecord> records = ParseSchemeList(file);
    ASSERT_EQ(records.size(), 125'000);
    EXPECT_EQ(records.last().name, QStringLiteral("方案"));

    // And one line of 50 MB reads whole.
    const QByteArray huge = "\r\n" + QByteArray(50'000'000, 'A') + "\r\nFFFFFF";
    const QList<SchemeRecord> one = ParseSchemeList(huge);
    ASSERT_EQ(one.size(), 1);
    // The reader does not shorten names. The limit on their length is checked by CheckSchemeName,
    // and a file may hold longer ones.
    EXPECT_EQ(one[0].name.size(), 50'000'000);
    EXPECT_EQ(one[0].colours[ListFileParts[0]], "FFFFFF");
}

struct NameCase {
    const char *label;
    QString name;
    NameProblem problem;
};

class SchemeName : public testing::TestWithParam<NameCase> {};

TEST_P(SchemeName, IsCheckedForTheListFile)
{
    EXPECT_EQ(CheckSchemeName(GetParam().name), GetParam().problem);
}

// The limit is ten bytes in GBK, not ten characters: five Chinese characters take 10 and pass, six
// take 12, and a leading blank before five makes 11. Encoding is checked first, so eleven Hangul
// letters report NotEncodable and not TooLong. CR and LF count as not encodable too, since a name
// has one line in the file and a break would shift the colours after it.
INSTANTIATE_TEST_SUITE_P(Cases, SchemeName,
                         testing::Values(NameCase{"TenLetters", "ABCDEFGHIJ", NameProblem::None},
                                         NameCase{"ElevenLetters", "ABCDEFGHIJK", NameProblem::TooLong},
                                         NameCase{"FiveChinese", QStringLiteral("蓝色的方案"), NameProblem::None},
                                         NameCase{"SixChinese", QStringLiteral("蓝色的新方案"), NameProblem::TooLong},
                                         NameCase{"MixedNineBytes", QStringLiteral("ab蓝色c"), NameProblem::None},
                                         NameCase{"MixedElevenBytes", QStringLiteral("abc蓝色的方"),
                                                  NameProblem::TooLong},
                                         NameCase{"BlanksCount", QStringLiteral(" 蓝色的方案"), NameProblem::TooLong},
                                         NameCase{"Hangul", QStringLiteral("한"), NameProblem::NotEncodable},
                                         NameCase{"Emoji", QStringLiteral("a😀"), NameProblem::NotEncodable},
                                         NameCase{"LongAndNotEncodable", QStringLiteral("한한한한한한한한한한한"),
                                                  NameProblem::NotEncodable},
                                         NameCase{"LineBreak", "a\nb", NameProblem::NotEncodable},
                                         NameCase{"CarriageReturn", "a\rb", NameProblem::NotEncodable}),
                         [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.label); });

TEST(SchemeListFile, TheNullMarkerIgnoresCase)
{
    // The whole text must match, whatever its case. A trailing blank or a missing bracket makes it
    // an ordinary colour text, and so does an empty string.
    for (const char *marker : {"(null)", "(NULL)", "(NuLl)"})
        EXPECT_TRUE(IsNullColour(marker)) << marker;
    for (const char *colour : {"", "null", "(null", "(null) ", "FFFFFF"})
        EXPECT_FALSE(IsNullColour(colour)) << colour;
}

} // namespace
