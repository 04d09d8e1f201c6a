/*
 * Checks reading and writing single keys in INI text held as GBK bytes, first in memory and then
 * in files on disk. The in-memory functions take the whole file as a byte array, and a write
 * returns a new array, so writes can be chained and compared byte for byte. Tables of cases drive
 * the lookup rules and the placing of new keys, and a shared commented sample shows that unrelated
 * lines survive. The disk tests use the in-memory result as the expected content and make writes
 * fail at every byte offset to show that the old file stays whole.
 */
#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/ProfileText.h"
#include "base/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray Fixture(const char *name)
{
    // Opened without text mode, so CR and LF arrive as stored. If opening fails, the failure is
    // recorded and an empty array is returned.
    QFile file(QStringLiteral(TAVREL_TEST_DATA "/settings/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The fallback is a visible word, so a missing key can be told from one with an empty value.
QString Read(const QByteArray &file, const char *section, const char *key, const char *def = "default")
{
    return ReadProfileString(file, QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
}

// The result is the complete new file; `file` itself is left as it was.
QByteArray Write(const QByteArray &file, const char *section, const char *key, const QString &value)
{
    return WriteProfileString(file, QString::fromUtf8(section), QString::fromUtf8(key), value);
}

// `section` and `key` are UTF-8 literals while `file` holds GBK, so a match has to be made on
// decoded text. An `expected` of "default" means that nothing was found.
struct ReadCase {
    const char *label;
    QByteArray file;
    const char *section;
    const char *key;
    QString expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueOrTheDefault)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(Read(c.file, c.section, c.key), c.expected);
}

// Loaded once during static initialisation and shared by the tests below. Those that change it
// work on a copy.
const QByteArray Commented = Fixture("commented.INI");

// Edit4 stands under Other only, so asking Form for it must give the default: the search may not
// run on into the next section. Edit2 is present but empty, and its empty value wins over the
// default.
INSTANTIATE_TEST_SUITE_P(CommentedFile, ProfileRead,
                         testing::Values(ReadCase{"GbkValue", Commented, "path", "path",
                                                  QStringLiteral("/home/用户/预览.htm")},
                                         ReadCase{"NamesIgnoreCase", Commented, "Form", "EDIT1", "FFFFFF"},
                                         ReadCase{"EmptyValueIsNotTheDefault", Commented, "Form", "Edit2", ""},
                                         ReadCase{"QuotesKeepInnerBlanks", Commented, "form", "edit3", "  AB"},
                                         ReadCase{"KeyOfAnotherSection", Commented, "Form", "Edit4", "default"},
                                         ReadCase{"OtherSection", Commented, "OTHER", "edit4", "123456"},
                                         ReadCase{"CommentIsNoKey", Commented, "Form", "; last colours", "default"},
                                         ReadCase{"MissingSection", Commented, "Colours", "Edit1", "default"},
                                         ReadCase{"MissingKey", Commented, "Form", "Edit7", "default"}),
                         [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.label); });

// When a section occurs twice, the first match wins, but a key missing from the first copy is
// still found in the second. Quotes are removed only as a matching pair, so "x' and a single quote
// stay. The NUL case passes its length, 8 bytes of header and 11 of key line, because a plain
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProfileRead,
    testing::Values(
        ReadCase{"EmptyFile", QByteArray(), "Form", "Edit1", "default"},
        ReadCase{"FirstOfTwoKeysWins", "[Form]\r\nEdit1=AAAAAA\r\nedit1=BBBBBB\r\n", "Form", "Edit1", "AAAAAA"},
        ReadCase{"FirstOfTwoSectionsWins", "[Form]\r\nEdit1=A\r\n[form]\r\nEdit1=B\r\n", "Form", "Edit1", "A"},
        ReadCase{"KeyOnlyInSecondCopyOfSection", "[Form]\r\nEdit1=A\r\n[form]\r\nEdit2=B\r\n", "Form", "Edit2", "B"},
        ReadCase{"KeyBeforeAnySectionBelongsToNone", "Edit1=A\r\n[Form]\r\n", "Form", "Edit1", "default"},
        ReadCase{"BlanksAroundEverything", " [ Form ] \r\n\t Edit1 \t=\t 123 \t\r\n", "Form", "Edit1", "123"},
        ReadCase{"SingleQuotes", "[Form]\r\nEdit1=' x '\r\n", "Form", "Edit1", " x "},
        ReadCase{"UnmatchedQuotesStay", "[Form]\r\nEdit1=\"x'\r\n", "Form", "Edit1", "\"x'"},
        ReadCase{"OneQuoteAloneStays", "[Form]\r\nEdit1=\"\r\n", "Form", "Edit1", "\""},
        ReadCase{"EqualsInValue", "[Form]\r\nEdit1=a=b\r\n", "Form", "Edit1", "a=b"},
        ReadCase{"LfLineEnds", "[Form]\nEdit1=A\nEdit2=B", "Form", "Edit2", "B"},
        ReadCase{"LoneCrLineEnds", "[Form]\rEdit1=A\rEdit2=B\r", "Form", "Edit2", "B"},
        ReadCase{"HeaderWithoutBracket", "[Form\r\nEdit1=A\r\n", "Form", "Edit1", "A"},
        ReadCase{"ChineseSectionAndKey", ToGbk(QStringLiteral("[颜色]\r\n名称=蓝\r\n")), "颜色", "名称",
                 QStringLiteral("蓝")},
        // Trail bytes of GBK characters can be ASCII letters: names are compared
        // as text, never by folding bytes.
        ReadCase{"GbkTrailByteIsNoLetter", "[Form]\r\n\x81\x41=x\r\n", "Form", "\x81\x61", "default"},
        ReadCase{"InvalidGbkValue",
                 "[Form]\r\nEdit1=\xFF"
                 "A\r\n",
                 "Form", "Edit1", QStringLiteral("\uFFFDA")},
        ReadCase{"NulByteInValue", QByteArray("[Form]\r\nEdit1=A\0B\r\n", 19), "Form", "Edit1",
                 QStringLiteral("A") + QChar(0) + QStringLiteral("B")}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.label); });

TEST(ProfileText, TheDefaultLosesItsTrailingBlanks)
{
    // Only the end is trimmed; the leading blank of the default is kept.
    EXPECT_EQ(Read(QByteArray(), "Form", "Edit1", " D4D0C8  "), " D4D0C8");
}

TEST(ProfileText, RewritesOnlyTheKeysLine)
{
    QByteArray expected = Commented;
    // The key is written as "Edit1" but stands in the file as "edit1 = ". Its spelling and the
    // blanks around "=" must survive, and only the value may change.
    expected.replace("edit1 = FFFFFF", "edit1 = 000000");
    EXPECT_EQ(Write(Commented, "Form", "Edit1", "000000"), expected);

    // LF line ends, a missing final line break and the first of two keys.
    EXPECT_EQ(Write("[Form]\nEdit1=A\nEdit1=B", "form", "EDIT1", "Z"), "[Form]\nEdit1=Z\nEdit1=B");
    // Writing the value already there must not add the missing final line break either.
    EXPECT_EQ(Write("[Form]\nEdit1=A\nEdit1=B", "form", "EDIT1", "A"), "[Form]\nEdit1=A\nEdit1=B");
}

TEST(ProfileText, WritingTheSameValueAgainChangesNothing)
{
    // An empty value after "= " once lost the blank on the second write.
    for (const char *value : {"", "FFFFFF", " padded "}) {
        const QByteArray once = Write("[Form]\r\nEdit1 = 000000\r\n", "Form", "Edit1", value);
        EXPECT_EQ(Write(once, "Form", "Edit1", value), once) << value;
    }
    // Blanks after "=" with nothing behind them count as spacing, not as a value, so both stay in
    // front of AB.
    EXPECT_EQ(Write("[Form]\r\nEdit1 =  \r\n", "Form", "Edit1", "AB"), "[Form]\r\nEdit1 =  AB\r\n");
}

struct AddCase {
    const char *label;
    QByteArray before;
    QByteArray after;
};

class ProfileAdd : public testing::TestWithParam<AddCase> {};

// An added line ends in CRLF even in a file that otherwise uses LF, and existing line ends are not
// converted.
TEST_P(ProfileAdd, AddsTheKeyWithCrLf)
{
    EXPECT_EQ(Write(GetParam().before, "Form", "Edit7", "C0C0C0"), GetParam().after);
}

// A new key goes after the last line of its section that is not blank, comments included, so the
// blank line before the next header stays in place. A last line without a break gets one first, or
// the key would be glued to it. With two sections of one name, the first takes the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileAdd,
    testing::Values(
        AddCase{"FirstWriteMakesTheFile", "", "[Form]\r\nEdit7=C0C0C0\r\n"},
        AddCase{"AtTheEndOfItsSectionBeforeBlankLines", "[FORM]\r\nEdit1=A\r\n; note\r\n\r\n[path]\r\npath=p\r\n",
                "[FORM]\r\nEdit1=A\r\n; note\r\nEdit7=C0C0C0\r\n\r\n[path]\r\npath=p\r\n"},
        AddCase{"EmptySection", "[Form]\n[path]\n", "[Form]\nEdit7=C0C0C0\r\n[path]\n"},
        AddCase{"LastSectionWithoutFinalBreak", "[Form]\r\nEdit1=A", "[Form]\r\nEdit1=A\r\nEdit7=C0C0C0\r\n"},
        AddCase{"IntoTheFirstOfTwoSections", "[Form]\r\nEdit1=A\r\n[Form]\r\nEdit2=B\r\n",
                "[Form]\r\nEdit1=A\r\nEdit7=C0C0C0\r\n[Form]\r\nEdit2=B\r\n"},
        AddCase{"SectionAppended", "[path]\npath=p", "[path]\npath=p\r\n[Form]\r\nEdit7=C0C0C0\r\n"},
        AddCase{"SectionAppendedAfterBreak", "; only a comment\r\n", "; only a comment\r\n[Form]\r\nEdit7=C0C0C0\r\n"}),
    [](const testing::TestParamInfo<AddCase> &info) { return std::string(info.param.label); });

TEST(ProfileText, ClosingWritesSevenKeysThatReadBack)
{
    const QStringList texts = {"FFFFFF", "", "000000", "d4d0", "D4D0C8", "808080", "C0C0C0"};
    QByteArray file = Fixture("commented.INI");
    // Each write starts from the result of the one before, so a later key that damaged an earlier
    // one shows up in the loop that reads them back.
    for (int k = 1; k <= 7; ++k)
        file = WriteProfileString(file, "Form", QStringLiteral("Edit%1").arg(k), texts[k - 1]);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(ReadProfileString(file, "Form", QStringLiteral("Edit%1").arg(k), "x"), texts[k - 1]) << k;
    EXPECT_EQ(Read(file, "path", "path"), QStringLiteral("/home/用户/预览.htm"));
    // Form now has an Edit4 of its own; the one under Other must not have been touched.
    EXPECT_EQ(Read(file, "Other", "Edit4"), "123456");

    QByteArray fresh;
    for (int k = 1; k <= 7; ++k)
        fresh = WriteProfileString(fresh, "Form", QStringLiteral("Edit%1").arg(k), texts[k - 1]);
    // The first write creates the header and the rest append to the section, so the keys stand in
    // the order they were written. The empty text still gets its "Edit2=" line.
    EXPECT_EQ(fresh, "[Form]\r\nEdit1=FFFFFF\r\nEdit2=\r\nEdit3=000000\r\nEdit4=d4d0\r\nEdit5=D4D0C8\r\n"
                     "Edit6=808080\r\nEdit7=C0C0C0\r\n");
}

TEST(ProfileText, EveryValueReadsBackAsWritten)
{
    // These values clash with the syntax. Outer blanks are trimmed and a matching pair of quotes
    // is stripped on reading, so such values need protection when written. ";x", "[x]" and "="
    // must not be taken for a comment, a header or a separator.
    const QStringList values = {"",   " lead", "trail\t", "  ",      "\"quoted\"", "'single'", "\"",    "a=b",
                                ";x", "[x]",   "蓝色",    "\"a\" b", "x\"",        "=",        "  \"  "};
    for (const QString &value : values) {
        for (const QByteArray &file : {QByteArray(), Commented}) {
            const QByteArray written = WriteProfileString(file, "Form", "Edit3", value);
            EXPECT_EQ(ReadProfileString(written, "form", "edit3", "x"), value) << value.toStdString();
            // An empty file gains two lines, header and key. The sample already has Edit3 in Form,
            // so its line is replaced and the count stays the same.
            EXPECT_EQ(written.count('\n'), file.count('\n') + (file.isEmpty() ? 2 : 0)) << value.toStdString();
        }
    }
    // A line break cannot be held; it must not start a line of its own.
    const QByteArray broken = WriteProfileString(QByteArray(), "Form", "Edit1", "A\r\n[Form]\nEdit2=B");
    // Each CR and each LF becomes one blank, so "\r\n" leaves two blanks and the lone "\n" one.
    EXPECT_EQ(broken, "[Form]\r\nEdit1=A  [Form] Edit2=B\r\n");
}

TEST(ProfileText, HugeFilesAndValuesStayLinear)
{
    // A million lines with neither "]" nor "=" and a value of 20 MB: any scan
    // that looks past its own line would not finish.
    QByteArray file;
    file.reserve(5'000'000);
    // A header without "]" still opens its section, so Form ends at the first "[x" and Edit1 is
    // inserted near the start, ahead of all the other lines.
    file += "[Form\r\n";
    for (int i = 0; i < 500'000; ++i)
        file += "[x\r\ny\r\n";
    const QString huge(20'000'000, QLatin1Char('A'));
    file = WriteProfileString(file, "Form", "Edit1", huge);
    // Comparing sizes keeps a failure message to two numbers instead of two texts of 20 MB.
    EXPECT_EQ(ReadProfileString(file, "Form", "Edit1", QString()).size(), huge.size());
    // There are 500,000 sections named x and none has the key. Since a later copy could hold it,
    // the search has to visit them all before giving the default.
    EXPECT_EQ(ReadProfileString(file, "x", "Edit1", "none"), "none");
}

// GoogleTest builds a new fixture for each test, so each one gets its own empty folder, which
// QTemporaryDir removes afterwards.
class ProfileFile : public testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        // The marker text keeps a missing or locked file from passing as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    static std::string Failure(const QString &path) { return ("Unable to write to " + path).toStdString(); }

    QTemporaryDir dir;
};

TEST_F(ProfileFile, ReadsAndWritesTheFileAtAPath)
{
    const QString ini = path("tavrel.INI");
    EXPECT_EQ(GetProfileString(ini, "Form", "Edit1", "none"), "none");
    // Reading a missing file gives the default and must not create it. The copy below relies on
    // that too, as QFile::copy refuses to overwrite.
    EXPECT_FALSE(QFile::exists(ini));

    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_TEST_DATA "/settings/commented.INI"), ini));
    SetProfileString(ini, "Form", "Edit1", QStringLiteral("蓝"));
    EXPECT_EQ(GetProfileString(ini, "FORM", "edit1", "none"), QStringLiteral("蓝"));
    QByteArray expected = Commented;
    // C0 B6 is 蓝 in GBK, so this checks the encoding on disk, which reading back through the same
    // code could not.
    expected.replace("edit1 = FFFFFF", "edit1 = \xC0\xB6");
    EXPECT_EQ(contents(ini), expected);
}

TEST_F(ProfileFile, AFailedWriteThrowsAndKeepsTheFile)
{
    const QString ini = path("tavrel.INI");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_TEST_DATA "/settings/commented.INI"), ini));
    // On POSIX, renaming a new file over an old one needs rights on the folder only, so the file's
    // own read-only mode has to be honoured for this write to fail.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup));
    try {
        SetProfileString(ini, "Form", "Edit1", "000000");
        FAIL() << "no error";
    } catch (const EPlatformError &e) {
        EXPECT_EQ(e.what(), Failure(ini));
    }
    EXPECT_EQ(contents(ini), Commented);
    // Write permission must return before the loop, or every write would fail for this reason and
    // not at the chosen offset.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));

    const QByteArray next = WriteProfileString(Commented, "Form", "Edit7", "C0C0C0");
    // Stops below next.size(), because a limit equal to the full size would leave no byte to fail
    // on.
    for (qint64 offset = 0; offset < next.size(); ++offset) {
        const FileFault fault{.failAfterBytes = offset};
        EXPECT_THROW(SetProfileString(ini, "Form", "Edit7", "C0C0C0", &fault), EPlatformError) << offset;
        // Stops at the first damaged file, since later offsets would no longer start from the
        // sample.
        ASSERT_EQ(contents(ini), Commented) << offset;
    }
    // The same call without a fault succeeds, so the throws came from the fault and the failed
    // attempts left nothing that blocks a later write.
    SetProfileString(ini, "Form", "Edit7", "C0C0C0");
    EXPECT_EQ(contents(ini), next);
}

TEST_F(ProfileFile, ANonFileOrAMissingFolderThrows)
{
    // A folder takes the name of the INI file, so the path exists but cannot be read or written as
    // a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tavrel.INI"));
    for (const QString &ini : {path("tavrel.INI"), path("missing/tavrel.INI")}) {
        EXPECT_EQ(GetProfileString(ini, "Form", "Edit1", "none"), "none");
        try {
            SetProfileString(ini, "Form", "Edit1", "000000");
            // Unlike FAIL, this does not leave the test, so the second path is still tried.
            ADD_FAILURE() << "no error for " << ini.toStdString();
        } catch (const EPlatformError &e) {
            EXPECT_EQ(e.what(), Failure(ini));
        }
    }
    // A failed write must not create the missing parent folder.
    EXPECT_FALSE(QFile::exists(path("missing")));
}

} // namespace
