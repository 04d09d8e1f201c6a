// The named schemes through the main window: the list read into the combo
// box, a choice put into the fields, save as and delete.
#include "ModalScript.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include "base/Gbk.h"
#include "base/HexColour.h"
#include "editor/Unit1.h"
#include "schemes/SchemeListFile.h"
#include "tests/PartTexts.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Text of item 0. Because of it, scheme i of the list sits at item i of the box and at row i of
// the scheme table.
const QString Placeholder = QStringLiteral("没有方案");

// Scheme i of a made-up list: "S<i>", its colours telling scheme and slot apart.
SchemeRecord Numbered(int i)
{
    // Six digits: four for the scheme, two for the part. Scheme 6 and part number 3 give 000603,
    // which is a valid colour, so loading it raises no error and a text read from a wrong scheme
    // or slot is recognised.
    SchemeRecord record{QStringLiteral("S%1").arg(i), {}};
    for (ColourPart part : ListFileParts)
        record.colours[part] =
            QStringLiteral("%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(int(part), 2, 10, QLatin1Char('0'));
    return record;
}

QList<SchemeRecord> NumberedList(int count)
{
    QList<SchemeRecord> records;
    for (int i = 1; i <= count; ++i)
        records << Numbered(i);
    return records;
}

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList Names(const QList<SchemeRecord> &records)
{
    QStringList names{Placeholder};
    for (const SchemeRecord &record : records)
        names << record.name;
    return names;
}

// The window is not started in a constructor, since FormCreate reads the list and a test has to
// put the file in place first. Start(list) does both; Start() alone leaves the file as it is, or
// absent.
class SchemeStore : public ::testing::Test {
protected:
    void Start(const QByteArray &list)
    {
        TempProgramFolder::Write(folder.ListPath(), list);
        Start();
    }
    void Start()
    {
        window.FormCreate();
        window.show();
    }
    // The user's choice of an item, with the arrow keys from its neighbour
    // (which the program selects itself, so no handler runs for that).
    void Choose(int item)
    {
        // Item 0 has no neighbour above it, so it is reached from item 1 with Up; item 6 is
        // reached from item 5 with Down. The box needs at least one scheme for item 0. The
        // assertion ends only this helper on failure, not the test that called it.
        const bool fromBelow = item == 0;
        window.ComboBox1->setCurrentIndex(fromBelow ? 1 : item - 1);
        QTest::keyClick(window.ComboBox1, fromBelow ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(window.ComboBox1->currentIndex(), item);
    }
    void ClickSaveAs() { QTest::mouseClick(window.ToolButton1, Qt::LeftButton); }
    void ClickDelete() { QTest::mouseClick(window.SpeedButton9, Qt::LeftButton); }
    // The fields of a scheme's parts, in the list file's order.
    QStringList FieldTexts() const
    {
        QStringList texts;
        for (ColourPart part : ListFileParts)
            texts << window.Field(part)->Text();
        return texts;
    }

    TempProgramFolder folder;
    TForm1 window;
};

// --- Reading and choosing -----------------------------------------------------

TEST_F(SchemeStore, ListFillsTableAndComboBoxInFileOrderWithNothingChosen)
{
    // A list opens with a line break; each scheme then takes eight lines, a name and seven
    // colours, and nothing follows the last one. The file is in GBK, so a text with Chinese
    // characters has to pass through ToGbk.
    Start(ToGbk(QStringLiteral("\r\n蓝色\r\nFFFFFF\r\n0000FF\r\n000080\r\n6699CC\r\nC0D8F0\r\n336699\r\nDDEEFF"
                               "\r\nPlain\r\n(null)\r\nFFF\r\n\r\nD4D0C8\r\n\r\n\r\nC0C0C0")));

    EXPECT_EQ(Items(window.ComboBox1), (QStringList{Placeholder, QStringLiteral("蓝色"), QStringLiteral("Plain")}));
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(window.SpeedButton9->isEnabled());
    EXPECT_EQ(window.CurrentSchemeIndex(), 0);
    // The table keeps the texts as the file has them: (null) turns into an empty colour only when
    // the scheme is put into the fields.
    const TForm1::SchemeEntry plain{"Plain", LinesOf(ListFileParts, {"(null)", "FFF", "", "D4D0C8", "", "", "C0C0C0"})};
    EXPECT_EQ(window.SchemeTable()[2], plain);
    // Row 0 belongs to the placeholder and stays blank; choosing item 0 empties the fields.
    EXPECT_TRUE(window.SchemeTable()[0].name.isEmpty());
    for (const QString &text : window.SchemeTable()[0].colours.value)
        EXPECT_TRUE(text.isEmpty());
}

TEST_F(SchemeStore, MissingOrEmptyListOffersOnlyThePlaceholder)
{
    // A null array means no file at all, an empty one a file of no bytes, and the third only the
    // opening line break. QByteArray("") is empty but not null, which keeps the first two cases
    // apart.
    for (const QByteArray &list : {QByteArray(), QByteArray(""), QByteArrayLiteral("\r\n")}) {
        TempProgramFolder fresh;
        if (!list.isNull())
            TempProgramFolder::Write(fresh.ListPath(), list);
        TForm1 other;
        other.FormCreate();
        EXPECT_EQ(Items(other.ComboBox1), QStringList{Placeholder}) << list.toHex().constData();
    }
}

TEST_F(SchemeStore, ListIsTheProgramFoldersWhateverTheCurrentDirectory)
{
    QTemporaryDir elsewhere;
    TempProgramFolder::Write(elsewhere.filePath(QStringLiteral("type.lis")), QByteArrayLiteral("\r\nStranger"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    Start(QByteArrayLiteral("\r\nOurs"));
    // Goes back before the checks and before elsewhere is removed at the end of the test;
    // otherwise later tests would run in a deleted directory.
    QDir::setCurrent(previous);
    EXPECT_EQ(Items(window.ComboBox1), (QStringList{Placeholder, QStringLiteral("Ours")}));
}

TEST_F(SchemeStore, ShippedListOffersAtLeastFiveCompleteSchemesUnderShortNames)
{
    QFile shipped(QStringLiteral(TAVREL_TEST_DATA "/../../schemes/type.lis"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    ASSERT_TRUE(bytes.startsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\n"));
    Start(bytes);

    const int schemes = window.ComboBox1->count() - 1;
    ASSERT_GE(schemes, 5);
    QStringList names;
    for (int r = 1; r <= schemes; ++r) {
        const QString &name = window.SchemeTable()[r].name;
        EXPECT_EQ(CheckSchemeName(name), NameProblem::None) << r;
        EXPECT_FALSE(name.isEmpty()) << r;
        EXPECT_FALSE(names.contains(name)) << r;
        names << name;
        Choose(r);
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(window.Field(k)->Text().size(), 6) << r << "/" << k;
            EXPECT_NO_THROW(HexToColour(window.Field(k)->Text())) << r << "/" << k;
        }
    }
}

TEST_F(SchemeStore, ChoiceWritesEachColourAsTheFieldsHoldThem)
{
    // "(null)" in any case empties the field; longer lines give six characters;
    // a final short group leaves the colours it does not reach empty.
    Start(QByteArrayLiteral("\r\nMixed\r\nFFF\r\n(NULL)\r\nABCDEF12\r\n(Null)\r\nabcdef\r\n(null)"));
    // Old texts that the choice has to replace even where the scheme has (null) or no line at all:
    // its group stops after six of the seven colours. Edit8 is no part of a scheme and must keep
    // its text.
    window.Edit4->SetText(QStringLiteral("123456"));
    window.Edit7->SetText(QStringLiteral("C0C0C0"));
    window.Edit8->SetText(QStringLiteral("00FF00"));
    QSignalSpy emptyBefore(window.Edit2, &TEdit::Change);

    Choose(1);

    EXPECT_EQ(FieldTexts(), (QStringList{"FFF", "", "ABCDEF", "", "ABCDEF", "", ""}));
    // The reset runs the change handling even on a field that was empty.
    EXPECT_GE(emptyBefore.count(), 1);
    EXPECT_EQ(window.Edit8->Text(), QStringLiteral("00FF00"));
    EXPECT_FALSE(window.CheckBox1->isChecked());
    EXPECT_EQ(window.CurrentSchemeIndex(), 1);
}

TEST_F(SchemeStore, DeleteButtonServesItemSixOnward)
{
    Start(SerializeSchemeList(NumberedList(8)));
    // Enabled and disabled items alternate, so each choice has to switch the button and a handler
    // that did nothing would fail. Item 0 comes last because the check after the loop needs the
    // placeholder chosen.
    const struct {
        int item;
        bool enabled;
    } cases[] = {{6, true}, {5, false}, {8, true}, {1, false}, {7, true}, {0, false}};
    for (const auto &c : cases) {
        Choose(c.item);
        EXPECT_EQ(window.SpeedButton9->isEnabled(), c.enabled) << c.item;
        EXPECT_EQ(window.CurrentSchemeIndex(), c.item);
    }
    // The placeholder empties the fields.
    EXPECT_EQ(FieldTexts(), QStringList(7, QString()));
}

TEST_F(SchemeStore, InvalidColourOfAHandMadeListIsReportedAfterTheWholeSchemeIsIn)
{
    // Five schemes with a name and seven empty colours fill items 1 to 5, so that Bad is item 6,
    // where the delete button is enabled.
    Start(QByteArrayLiteral("\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "\r\n2\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "\r\n3\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "\r\n4\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "\r\n5\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "\r\nBad\r\nFFFFFF\r\nXYZXYZ\r\n000000\r\n111111\r\n222222\r\n333333\r\n444444"));
    QSignalSpy errors(Application, &TApplication::Exception);
    ModalScript script;
    script.Then(ModalScript::Ok());

    Choose(6);

    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("Tavrel")});
    EXPECT_EQ(FieldTexts(), (QStringList{"FFFFFF", "XYZXYZ", "000000", "111111", "222222", "333333", "444444"}));
    EXPECT_TRUE(window.SpeedButton9->isEnabled());
}

TEST_F(SchemeStore, ListLongerThanTheTableOffersNinetyNineSchemes)
{
    Start(SerializeSchemeList(NumberedList(120)));
    // The placeholder plus 99 schemes; S100 to S120 stay in the file but are not offered.
    EXPECT_EQ(window.ComboBox1->count(), 100);
    EXPECT_EQ(window.ComboBox1->itemText(99), QStringLiteral("S99"));
}

// --- Save as ------------------------------------------------------------------

TEST_F(SchemeStore, SaveAsAppendsOneRecordAndReadsTheListAgain)
{
    const QByteArray before = SerializeSchemeList(NumberedList(6));
    Start(before);
    Choose(6);
    const QStringList texts{"FFFFFF", "", "abcdef1", "FFF", "D4D0C8", "808080", "C0C0C0"};
    for (int k = 1; k <= 7; ++k)
        window.Field(k)->SetText(texts[k - 1]);
    ModalScript script;
    script.Then(ModalScript::Type(QStringLiteral("海天")));

    ClickSaveAs();

    EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("另存为方案")});
    EXPECT_EQ(script.seen().value(0).text, QString()) << "the box starts empty";
    // Everything before the new record is unchanged byte for byte. In the record an empty field is
    // written as (null) and abcdef1 is cut to ABCDEF; there is no final line break.
    EXPECT_EQ(
        TempProgramFolder::Read(folder.ListPath()),
        before + ToGbk(QStringLiteral("\r\n海天\r\nFFFFFF\r\n(null)\r\nABCDEF\r\nFFF\r\nD4D0C8\r\n808080\r\nC0C0C0")));
    EXPECT_EQ(Items(window.ComboBox1).last(), QStringLiteral("海天"));
    EXPECT_EQ(window.ComboBox1->count(), 8);
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
    // The cut to six applies to the file only: the field keeps ABCDEF1. The box shows no choice
    // after the list is read again, yet the scheme index stays 6 and the delete button stays
    // enabled.
    EXPECT_EQ(FieldTexts(), (QStringList{"FFFFFF", "", "ABCDEF1", "FFF", "D4D0C8", "808080", "C0C0C0"}));
    EXPECT_EQ(window.CurrentSchemeIndex(), 6);
    EXPECT_TRUE(window.SpeedButton9->isEnabled());
}

// Lists made by hand may end in a line break or stop short of a scheme's
// eight lines; the new scheme must still read back as the last one, and the
// schemes before it as they were.
struct HandMadeList {
    const char *name;
    QByteArray bytes;
};

void PrintTo(const HandMadeList &list, std::ostream *out)
{
    *out << list.name;
}

class SaveAsOnHandMadeList : public SchemeStore, public ::testing::WithParamInterface<HandMadeList> {};

TEST_P(SaveAsOnHandMadeList, AddsTheSchemeAsTheLastOne)
{
    Start(GetParam().bytes);
    const QStringList before = Items(window.ComboBox1);
    window.Edit1->SetText(QStringLiteral("ABCDEF"));
    ModalScript script;
    script.Then(ModalScript::Type(QStringLiteral("ZZ")));
    ClickSaveAs();

    EXPECT_EQ(Items(window.ComboBox1), before + QStringList{QStringLiteral("ZZ")});
    EXPECT_EQ(window.SchemeTable()[1].colours[ColourPart::Track], QStringLiteral("777777"));
    // The list in before counts the placeholder, so its size is the row of the added scheme. With
    // AA and BB in the file it is 3, and ZZ lands in row 3; the parsed list has no placeholder and
    // so holds 3 schemes as well.
    EXPECT_EQ(window.SchemeTable()[before.size()].colours[ColourPart::Highlight], QStringLiteral("ABCDEF"));
    const QList<SchemeRecord> read = ParseSchemeList(TempProgramFolder::Read(folder.ListPath()));
    ASSERT_EQ(read.size(), before.size());
    EXPECT_EQ(read.first().name, QStringLiteral("AA"));
    EXPECT_EQ(read.last().name, QStringLiteral("ZZ"));
}

const QByteArray HandMadeScheme = "\r\nAA\r\n111111\r\n222222\r\n333333\r\n444444\r\n555555\r\n666666\r\n777777";

// In the third case BB has one of its seven colours. If ZZ followed directly, it would be read as
// the second colour of BB, so the save has to make up the absent lines first.
INSTANTIATE_TEST_SUITE_P(SchemeStore, SaveAsOnHandMadeList,
                         testing::Values(HandMadeList{"ending_in_a_line_break", HandMadeScheme + "\r\n"},
                                         HandMadeList{"ending_in_a_lone_lf", HandMadeScheme + "\n"},
                                         HandMadeList{"last_scheme_short_of_lines",
                                                      HandMadeScheme + "\r\nBB\r\n888888"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SchemeStore, SaveAsOnAMissingListCreatesOneThatReadsBackAsOneScheme)
{
    Start();
    window.Edit1->SetText(QStringLiteral("000000"));
    ModalScript script;
    script.Then(ModalScript::Type(QStringLiteral("first")));
    ClickSaveAs();

    const QByteArray written = TempProgramFolder::Read(folder.ListPath());
    // The file starts with a line break even when save as creates it, because parsing takes the
    // first line as the list's own and not as a name.
    EXPECT_EQ(written,
              QByteArrayLiteral("\r\nfirst\r\n000000\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)\r\n(null)"));
    EXPECT_EQ(Items(window.ComboBox1), (QStringList{Placeholder, QStringLiteral("first")}));
    Choose(1);
    EXPECT_EQ(FieldTexts(), (QStringList{"000000", "", "", "", "", "", ""}));
}

struct NameCase {
    const char *label;
    QString name;
    QString message; // empty: saved without a message
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.label;
}

class SaveAsName : public SchemeStore, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveAsName, IsSavedOrRefusedUnderTheNoteCaption)
{
    // Two schemes without colours, so the box has three items; a refusal must leave both that
    // count and the file as they are.
    const QByteArray before = SerializeSchemeList({{QStringLiteral("Blue"), {}}, {QStringLiteral("红"), {}}});
    Start(before);
    ModalScript script;
    script.Then(ModalScript::Type(GetParam().name));
    if (!GetParam().message.isEmpty())
        script.Then(ModalScript::Ok());

    ClickSaveAs();

    if (GetParam().message.isEmpty()) {
        EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("另存为方案")});
        EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before + RecordBytes(GetParam().name, SlotTexts{}));
        EXPECT_EQ(Items(window.ComboBox1).last(), GetParam().name);
    } else {
        ASSERT_EQ(script.Titles(), (QStringList{QStringLiteral("另存为方案"), QStringLiteral("提示：")}));
        EXPECT_EQ(script.seen()[1].text, GetParam().message);
        EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before);
        EXPECT_EQ(window.ComboBox1->count(), 3);
    }
    EXPECT_TRUE(script.AllAnswered());
}

const QString TooLong = QStringLiteral("名称太长！名称最多 5 个汉字或 10 个字母。");
// Ten bytes of GBK are the measure these cases agree with: a letter takes one byte and a Chinese
// character two, so ten letters or five characters pass and eleven letters or six characters do
// not. Names are compared exactly: BLUE, and Blue with blanks around it, are both new beside Blue.
// Hangul has no GBK code and gets a message of its own, not the one about length.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsName,
    testing::Values(NameCase{"Duplicate", QStringLiteral("Blue"), QStringLiteral("名称已存在！")},
                    NameCase{"ChineseDuplicate", QStringLiteral("红"), QStringLiteral("名称已存在！")},
                    NameCase{"OtherCaseIsNew", QStringLiteral("BLUE"), QString()},
                    NameCase{"PlaceholderTextIsNoReservedName", QStringLiteral("没有方案"), QString()},
                    NameCase{"BlanksAreKept", QStringLiteral(" Blue "), QString()},
                    NameCase{"TenLetters", QStringLiteral("abcdefghij"), QString()},
                    NameCase{"FiveChineseCharacters", QStringLiteral("五个汉字呀"), QString()},
                    NameCase{"ElevenLetters", QStringLiteral("abcdefghijk"), TooLong},
                    NameCase{"SixChineseCharacters", QStringLiteral("六个汉字呀呀"), TooLong},
                    NameCase{"OutsideGbk", QStringLiteral("한국"), QStringLiteral("名称中有不能保存的字符！")}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SchemeStore, EmptyOrCancelledNameEndsSaveAsSilently)
{
    const QByteArray before = SerializeSchemeList(NumberedList(2));
    Start(before);
    for (auto answer : {ModalScript::Type(QString()), ModalScript::CancelInput()}) {
        ModalScript script;
        script.Then(answer);
        ClickSaveAs();
        EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("另存为方案")});
        EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before);
        EXPECT_EQ(window.ComboBox1->count(), 3);
    }
}

TEST_F(SchemeStore, SaveAsBeyondNinetyNineSchemesIsRefused)
{
    const QByteArray before = SerializeSchemeList(NumberedList(99));
    Start(before);
    ModalScript script;
    // The name is asked for first and the full list is reported after that, so the script needs
    // two answers.
    script.Then(ModalScript::Type(QStringLiteral("one more"))).Then(ModalScript::Ok());
    ClickSaveAs();
    ASSERT_EQ(script.Titles(), (QStringList{QStringLiteral("另存为方案"), QStringLiteral("提示：")}));
    EXPECT_EQ(script.seen()[1].text, QStringLiteral("方案已满 99 个！请先删除不用的方案。"));
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before);
}

// --- Delete -------------------------------------------------------------------

TEST_F(SchemeStore, DeletingItemSixOfEightMovesTheLaterOnesUp)
{
    QList<SchemeRecord> list = NumberedList(8);
    Start(SerializeSchemeList(list));
    Choose(6);
    ASSERT_EQ(window.Edit1->Text(), Numbered(6).colours[ColourPart::Highlight]);
    ModalScript script;
    script.Then(ModalScript::Yes());

    ClickDelete();

    ASSERT_EQ(script.Titles(), QStringList{QStringLiteral("删除")});
    EXPECT_EQ(script.seen()[0].text, QStringLiteral("确实要删除此方案吗？"));
    list.removeAt(5);
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), SerializeSchemeList(list));
    EXPECT_EQ(Items(window.ComboBox1), Names(list));
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(FieldTexts(), QStringList(7, QString()));
    EXPECT_FALSE(window.SpeedButton9->isEnabled());
    // The index still says 6 although nothing is chosen and the button is off. Choosing item 6
    // again must therefore load the scheme that moved up, S7, even though the index does not
    // change.
    EXPECT_EQ(window.CurrentSchemeIndex(), 6);
    Choose(6);
    EXPECT_EQ(window.Edit1->Text(), Numbered(7).colours[ColourPart::Highlight]);
}

TEST_F(SchemeStore, DeletingTheLastSchemeLeavesNoLineBreakAtTheEnd)
{
    QList<SchemeRecord> list = NumberedList(7);
    Start(SerializeSchemeList(list));
    Choose(7);
    ModalScript script;
    script.Then(ModalScript::Yes());
    ClickDelete();
    list.removeLast();
    const QByteArray after = TempProgramFolder::Read(folder.ListPath());
    EXPECT_EQ(after, SerializeSchemeList(list));
    EXPECT_TRUE(after.endsWith(Numbered(6).colours[ColourPart::Track].toLatin1()));
}

TEST_F(SchemeStore, AnswerNoDeletesNothing)
{
    const QByteArray before = SerializeSchemeList(NumberedList(6));
    Start(before);
    Choose(6);
    ModalScript script;
    script.Then(ModalScript::No());
    ClickDelete();
    EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("删除")});
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before);
    EXPECT_EQ(window.ComboBox1->count(), 7);
    EXPECT_EQ(window.Edit1->Text(), Numbered(6).colours[ColourPart::Highlight]);
    EXPECT_TRUE(window.SpeedButton9->isEnabled());
}

TEST_F(SchemeStore, DeletionKeepsSchemesThatTheTableHadNoRoomFor)
{
    // The table holds S1 to S99, so S100 and S101 exist only in the file. Deleting S6 must not
    // drop them: 100 schemes stay, and the box is full again with S100 as its last item.
    QList<SchemeRecord> list = NumberedList(101);
    Start(SerializeSchemeList(list));
    Choose(6);
    ModalScript script;
    script.Then(ModalScript::Yes());
    ClickDelete();
    list.removeAt(5);
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), SerializeSchemeList(list));
    EXPECT_EQ(window.ComboBox1->count(), 100);
}

// --- A list that cannot be written --------------------------------------------

class UnwritableList : public SchemeStore {
protected:
    // The list is written and read first and the permission goes only afterwards, so the start
    // succeeds and the failure comes from the command under test.
    void SetUp() override
    {
        before = SerializeSchemeList(NumberedList(7));
        Start(before);
        // A file without write permission is never replaced, not even by root.
        ASSERT_EQ(chmod(QFile::encodeName(folder.ListPath()).constData(), 0444), 0);
    }
    // After a failed write the file, the box and the fields must all be as before; the caller
    // gives the fields because the two commands start from different ones.
    void ExpectNothingChanged(const QStringList &fields)
    {
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Unable to write to ") + folder.ListPath());
        EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), before);
        EXPECT_EQ(Items(window.ComboBox1), Names(NumberedList(7)));
        EXPECT_EQ(FieldTexts(), fields);
    }

    QByteArray before;
    QSignalSpy errors{Application, &TApplication::Exception};
};

TEST_F(UnwritableList, SaveAsIsReportedAndChangesNothing)
{
    window.Edit1->SetText(QStringLiteral("FFFFFF"));
    ModalScript script;
    script.Then(ModalScript::Type(QStringLiteral("new"))).Then(ModalScript::Ok());
    ClickSaveAs();
    EXPECT_EQ(script.Titles(), (QStringList{QStringLiteral("另存为方案"), QStringLiteral("Tavrel")}));
    ExpectNothingChanged({"FFFFFF", "", "", "", "", "", ""});
}

TEST_F(UnwritableList, DeleteIsReportedAndChangesNothing)
{
    Choose(7);
    ModalScript script;
    script.Then(ModalScript::Yes()).Then(ModalScript::Ok());
    ClickDelete();
    EXPECT_EQ(script.Titles(), (QStringList{QStringLiteral("删除"), QStringLiteral("Tavrel")}));
    QStringList seventh;
    for (ColourPart part : ListFileParts)
        seventh << Numbered(7).colours[part];
    ExpectNothingChanged(seventh);
    // A successful deletion leaves index -1; here the choice stays on the scheme that was not
    // deleted.
    EXPECT_EQ(window.ComboBox1->currentIndex(), 7);
    EXPECT_TRUE(window.SpeedButton9->isEnabled());
}

} // namespace

namespace {

// A deletion writes every other record back as it was read: a name with
// bytes that are not GBK, or with a lone CR, comes back unchanged.
TEST_F(SchemeStore, DeletingKeepsTheOtherRecordsByteForByte)
{
    // Puts the record together from raw bytes, because a SchemeRecord holds its name as a QString
    // and so cannot carry bytes that decode to no character.
    const auto record = [](const QByteArray &name, const QByteArray &colour) {
        QByteArray bytes = "\r\n" + name;
        for (int k = 0; k < 7; ++k)
            bytes += "\r\n" + colour;
        return bytes;
    };
    QList<QByteArray> records;
    // Five plain schemes come first, as deleting is offered from item 6 on. Records 6 and 7 are
    // the odd ones that must survive: their (NULL) and fff would also give away a rewrite in the
    // program's own spelling, (null) and FFF. A lone CR does not end a line, so the seventh name
    // stays one line. Item 8 is the one deleted.
    for (int i = 1; i <= 5; ++i)
        records << record("s" + QByteArray::number(i), "FFFFFF");
    records << record("\x80\xFF\xA1", "(NULL)") << record("a\rb", "fff") << record("gone", "000000");
    Start(records.join());
    Choose(8);
    ModalScript script;
    script.Then(ModalScript::Yes());
    ClickDelete();
    records.removeLast();
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), records.join());
}

// A hand-made list: its own first line, LF line ends, text after six
// digits, an empty colour and a final CR LF, six schemes long.
QByteArray HandMadeList(QByteArray *sixth)
{
    // This function has the same name as the struct above and hides it from here on; the type
    // could still be named as struct HandMadeList. Each record begins with its LF, and the last CR
    // LF stands outside them.
    QByteArray list = "schemes of the site";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray record = "\nH" + QByteArray::number(i) + "\nffffff # white\n\n000000\nabc\n123456\n654321\n"
                                  + QByteArray::number(100000 + i);
        if (i == 6)
            *sixth = record;
        list += record;
    }
    return list + "\r\n";
}

TEST_F(SchemeStore, DeletingTakesOnlyThatRecordFromTheFileAsItIsNow)
{
    QByteArray sixth;
    const QByteArray list = HandMadeList(&sixth);
    Start(list);
    // Another copy of the program saves a scheme meanwhile.
    const QByteArray now = AppendRecord(list, QStringLiteral("Other"), Parts({{ColourPart::Highlight, "ABCDEF"}}));
    // Written behind the window's back: its table still ends at H6, while the file now has Other
    // as a seventh scheme.
    TempProgramFolder::Write(folder.ListPath(), now);
    Choose(6);
    ModalScript script;
    script.Then(ModalScript::Yes());
    ClickDelete();

    // Its lines and their breaks go; the break before them stays.
    QByteArray expected = now;
    // mid(1) keeps the LF before H6, which then ends the last line of H5; the CR LF after 100006
    // goes with the record, and Other follows at once.
    expected.replace(sixth.mid(1) + "\r\n", QByteArray());
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), expected);
    // The table and the box are read again from the file.
    EXPECT_EQ(Items(window.ComboBox1), (QStringList{Placeholder, "H1", "H2", "H3", "H4", "H5", "Other"}));
    EXPECT_EQ(window.SchemeTable()[6].colours[ColourPart::Highlight], QStringLiteral("ABCDEF"));
    EXPECT_FALSE(window.SpeedButton9->isEnabled());
}

TEST_F(SchemeStore, DeletingASchemeNoLongerInTheFileSaysSoAndWritesNothing)
{
    QByteArray sixth;
    const QByteArray list = HandMadeList(&sixth);
    Start(list);
    Choose(6);
    QByteArray changed = list;
    // Takes H6 out together with the LF before it, so H5 is followed by the final CR LF and the
    // file is a proper list of five.
    changed.replace(sixth, QByteArray());
    TempProgramFolder::Write(folder.ListPath(), changed);
    ModalScript script;
    script.Then(ModalScript::Yes()).Then(ModalScript::Ok());
    ClickDelete();

    ASSERT_EQ(script.Titles(), (QStringList{QStringLiteral("删除"), QStringLiteral("提示：")}));
    EXPECT_EQ(script.seen()[1].text, QStringLiteral("方案“H6”已不在方案列表文件中，没有删除。"));
    // The bytes are those put there after the window started, so the command wrote nothing; the
    // box is nevertheless read again and no longer offers H6.
    EXPECT_EQ(TempProgramFolder::Read(folder.ListPath()), changed);
    EXPECT_EQ(Items(window.ComboBox1), (QStringList{Placeholder, "H1", "H2", "H3", "H4", "H5"}));
    EXPECT_FALSE(window.SpeedButton9->isEnabled());
}

TEST_F(SchemeStore, SaveAsAppendsToTheFileAsItIsNowAndKeepsEveryByte)
{
    QByteArray sixth;
    const QByteArray list = HandMadeList(&sixth) + "Short\r\n"; // a last scheme of one line
    Start(list);
    // The file has one line break more than when the window read it. The scheme Short has a name
    // only, so the new record must be kept clear of its seven colour lines, or ZZ would be read as
    // a colour of Short.
    const QByteArray now = list + "\r\n";
    TempProgramFolder::Write(folder.ListPath(), now);
    window.Edit1->SetText(QStringLiteral("ABCDEF"));
    ModalScript script;
    script.Then(ModalScript::Type(QStringLiteral("ZZ")));
    ClickSaveAs();
    const QByteArray after = TempProgramFolder::Read(folder.ListPath());
    EXPECT_TRUE(after.startsWith(now));
    const QList<SchemeRecord> read = ParseSchemeList(after);
    ASSERT_EQ(read.size(), 8);
    EXPECT_EQ(read[6].name, QStringLiteral("Short"));
    EXPECT_EQ(read[7].name, QStringLiteral("ZZ"));
    EXPECT_EQ(Items(window.ComboBox1).last(), QStringLiteral("ZZ"));
}

TEST_F(SchemeStore, AListThatIsNoListFileIsReportedAndOffersNothing)
{
    // One byte over the limit. The script must be ready before Start(), because the message comes
    // up while FormCreate reads the list.
    TempProgramFolder::Write(folder.ListPath(), QByteArray(MaxSchemeListBytes + 1, '\n'));
    ModalScript script;
    script.Then(ModalScript::Ok());
    Start();
    ASSERT_EQ(script.seen().size(), 1);
    EXPECT_TRUE(script.seen()[0].text.contains(QStringLiteral("超过"))) << script.seen()[0].text.toStdString();
    EXPECT_EQ(window.ComboBox1->count(), 1);
}

} // namespace
