// Scheme files through the main window: new, open and save, the save path
// rule with its replace question, and the shared file dialogs.
#include "ModalScript.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include "editor/Unit1.h"
#include "platform/Platform.h"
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

// A scheme file's lines, in file order.
SlotTexts Lines(const QStringList &lines)
{
    return LinesOf(SchemeFileParts, lines);
}

// The blank second entry becomes an empty line in ExampleBytes, so the lines after it keep their
// positions. ExampleTexts is built from this list at start-up and must stay below it.
const QStringList ExampleLines{"FFFFFF", "", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"};
const SlotTexts ExampleTexts = Lines(ExampleLines);
const QByteArray ExampleBytes("FFFFFF\r\n\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0\r\n");
const QByteArray OldBytes("old\r\n");

// FormCreate and show run in the constructor, so each test starts with a visible window and no
// scheme list file. A test that needs a list has to write it and have it read again.
class SchemeFiles : public ::testing::Test {
protected:
    SchemeFiles()
    {
        window.FormCreate();
        window.show();
    }
    void SetFields(const SlotTexts &texts)
    {
        for (ColourPart part : SchemeFileParts)
            window.Field(part)->SetText(texts[part]);
    }
    // The fields of a scheme file's parts, in file order.
    QStringList FieldTexts() const
    {
        QStringList texts;
        for (ColourPart part : SchemeFileParts)
            texts << window.Field(part)->Text();
        return texts;
    }
    QString Path(const QString &name) const { return folder.Path(name); }
    // The files of the test folder other than the program's own.
    QStringList Files() const
    {
        // Lists only the top level, folders included, so a file saved inside old.tvf/ does not
        // show up here. The explicit sort gives the same order as the one applied to the expected
        // list, which lets the two be compared directly.
        QStringList files = QDir(folder.Path(QString())).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        files.sort();
        return files;
    }
    // The dialogs run inside the click: the tests read files and titles right after it returns.
    // The ModalScript with the answers must therefore exist before the click.
    void ClickSave() { QTest::mouseClick(window.ToolButton6, Qt::LeftButton); }
    void ClickOpen() { QTest::mouseClick(window.ToolButton8, Qt::LeftButton); }
    void ClickNew() { QTest::mouseClick(window.ToolButton9, Qt::LeftButton); }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // window starts and outlives it.
    TempProgramFolder folder;
    TForm1 window;
    // Built before the constructor body runs, so an error raised by FormCreate is counted too.
    QSignalSpy errors{Application, &TApplication::Exception};
};

// --- Save: where the file goes -------------------------------------------------

struct PathCase {
    const char *label;
    const char *chosen;
    QStringList existing; // each holds OldBytes; a name ending in "/" is a folder
    const char *answer; // to the replace question; nullptr: no question
    const char *written; // nullptr: nothing written
};

void PrintTo(const PathCase &c, std::ostream *out)
{
    *out << c.label;
}

class SavePath : public SchemeFiles, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SavePath, FollowsTheRuleAndAsksBeforeReplacing)
{
    const PathCase &c = GetParam();
    for (const QString &name : c.existing) {
        if (name.endsWith(u'/'))
            QDir().mkpath(Path(name));
        else
            TempProgramFolder::Write(Path(name), OldBytes);
    }
    const QStringList filesBefore = Files();
    SetFields(ExampleTexts);
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path(QString::fromUtf8(c.chosen))));
    QStringList titles{QStringLiteral("另存为")};
    if (c.answer) {
        script.Then(ModalScript::Press(QString::fromUtf8(c.answer)));
        titles << QStringLiteral("文件已存在");
    }

    ClickSave();

    EXPECT_EQ(script.Titles(), titles);
    if (c.answer)
        EXPECT_EQ(script.seen()[1].text, QStringLiteral("文件已存在，是否替换？"));
    for (const QString &name : c.existing) {
        // The target is left out because it now holds the new content. When nothing is written the
        // comparison is with an empty name, which no case uses, so each existing file is checked.
        if (!name.endsWith(u'/') && name != QString::fromUtf8(c.written ? c.written : ""))
            EXPECT_EQ(TempProgramFolder::Read(Path(name)), OldBytes) << name.toStdString();
    }
    QStringList expectedFiles = filesBefore;
    if (c.written) {
        EXPECT_EQ(TempProgramFolder::Read(Path(QString::fromUtf8(c.written))), ExampleBytes);
        // Files() sees only top-level names: for old.tvf/blue.tvf this gives old.tvf, which is
        // already listed, while blue.tvf gives itself and is added if new.
        const QString top = QString::fromUtf8(c.written).section(u'/', 0, 0);
        if (!expectedFiles.contains(top))
            expectedFiles << top;
    }
    expectedFiles.sort();
    EXPECT_EQ(Files(), expectedFiles);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(window.RichEdit1.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SavePath,
    testing::Values(PathCase{"NameWithoutExtension", "blue", {}, nullptr, "blue.tvf"},
                    PathCase{"ExtensionAddedAndReplacedOnYes", "blue", {"blue.tvf"}, "是", "blue.tvf"},
                    PathCase{"ExtensionAddedAndKeptOnNo", "blue", {"blue.tvf"}, "否", nullptr},
                    PathCase{"NameWithExtension", "blue.tvf", {}, nullptr, "blue.tvf"},
                    PathCase{"ReplacedOnYes", "blue.tvf", {"blue.tvf"}, "是", "blue.tvf"},
                    PathCase{"SecondExtensionOnNo", "blue.tvf", {"blue.tvf"}, "否", "blue.tvf.tvf"},
                    PathCase{"NothingWhenBothExist", "blue.tvf", {"blue.tvf", "blue.tvf.tvf"}, "否", nullptr},
                    PathCase{"UpperCaseExtensionIsNoExtension", "BLUE.TVF", {}, nullptr, "BLUE.TVF.tvf"},
                    PathCase{"OnlyTheNameCounts", "old.tvf/blue", {"old.tvf/"}, nullptr, "old.tvf/blue.tvf"}),
    [](const auto &info) { return std::string(info.param.label); });

// --- Save: what is written -------------------------------------------------------

TEST_F(SchemeFiles, SaveWritesOnlyTheSevenTrimmedLinesWhateverRanBefore)
{
    window.RichEdit1 = QStringList{"<html>", "left over", "by another command"};
    // Traced to the file: the blanks around ab go and it becomes AB, abcdef12 is cut to ABCDEF,
    // FFF stays short, and an empty field gives an empty line. Edit8 holds the base colour, which
    // has no line in a scheme file, so 123456 must not appear.
    SetFields(Lines({"  ab\t", "abcdef12", "", "FFF", "000000", "", "C0C0C0"}));
    window.Edit8->SetText(QStringLiteral("123456"));
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("mine.tvf")));
    ClickSave();
    EXPECT_EQ(TempProgramFolder::Read(Path("mine.tvf")),
              QByteArray("AB\r\nABCDEF\r\n\r\nFFF\r\n000000\r\n\r\nC0C0C0\r\n"));
    EXPECT_TRUE(window.RichEdit1.isEmpty());
}

TEST_F(SchemeFiles, CancelledSaveWritesNothing)
{
    SetFields(ExampleTexts);
    ModalScript script;
    script.Then(ModalScript::CancelFile());
    ClickSave();
    EXPECT_EQ(Files(), QStringList());
    EXPECT_TRUE(window.RichEdit1.isEmpty());
    EXPECT_EQ(FieldTexts(), ExampleLines);
}

TEST_F(SchemeFiles, FileThatCannotBeCreatedIsReported)
{
    // A folder of the target's name: the question comes, and Yes cannot replace it.
    QDir().mkpath(Path("taken.tvf"));
    SetFields(ExampleTexts);
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("taken"))).Then(ModalScript::Yes()).Then(ModalScript::Ok());

    ClickSave();

    EXPECT_EQ(script.Titles(), (QStringList{"另存为", "文件已存在", "Tavrel"}));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Cannot create file ") + Path("taken.tvf"));
    EXPECT_EQ(FieldTexts(), ExampleLines);
    EXPECT_TRUE(window.RichEdit1.isEmpty());
}

TEST_F(SchemeFiles, EachDialogStartsFromThePathLastChosenInIt)
{
    ModalScript script;
    // Four clicks meet five dialogs: save takes first, save is cancelled, open takes missing.tvf,
    // the error message is closed, open is cancelled. seen() therefore has the message at index 3
    // and the second open dialog at index 4. A path is remembered even though opening it failed.
    script.Then(ModalScript::ChooseFile(Path("first")))
        .Then(ModalScript::CancelFile())
        .Then(ModalScript::ChooseFile(Path("missing.tvf")))
        .Then(ModalScript::Ok())
        .Then(ModalScript::CancelFile());
    ClickSave();
    ClickSave();
    ClickOpen();
    ClickOpen();

    ASSERT_EQ(script.seen().size(), 5);
    // The chosen name comes back as typed: the dialog adds no extension.
    EXPECT_EQ(window.SaveDialog1->FileName, Path("first"));
    EXPECT_EQ(script.seen()[1].text, Path("first"));
    EXPECT_NE(script.seen()[2].text, Path("first")) << "the open dialog keeps a path of its own";
    EXPECT_EQ(script.seen()[4].text, Path("missing.tvf"));
}

TEST(FileDialogFilter, PatternsAreTakenAsGiven)
{
    EXPECT_EQ(TFileDialog::NameFilters(QStringLiteral("Tavrel Files (*.tvf)|*.tvf")),
              QStringList{QStringLiteral("Tavrel Files (*.tvf) (*.tvf)")});
    EXPECT_EQ(TFileDialog::NameFilters(QStringLiteral("网页文件|*.htm;*.html;*php|所有文件|*.*")),
              (QStringList{QStringLiteral("网页文件 (*.htm *.html *php)"), QStringLiteral("所有文件 (*.*)")}));
}

// --- Open ------------------------------------------------------------------------

struct OpenCase {
    const char *label;
    QByteArray file;
    QStringList fields;
};

void PrintTo(const OpenCase &c, std::ostream *out)
{
    *out << c.label;
}

class OpenFile : public SchemeFiles, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFile, PutsSixCharactersOfLinesOneToSevenIntoTheFields)
{
    TempProgramFolder::Write(Path("in.tvf"), GetParam().file);
    // Each field starts with a text of its own, so one that the open did not write, or wrote from
    // the wrong line, shows up.
    SetFields(Lines({"111111", "222222", "333333", "444444", "555555", "666666", "777777"}));
    window.Edit8->SetText(QStringLiteral("ABCDEF"));
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("in.tvf")));

    ClickOpen();

    EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("打开")});
    EXPECT_EQ(FieldTexts(), GetParam().fields);
    EXPECT_EQ(window.Edit8->Text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(errors.count(), 0);
}

// A short file empties the fields it has no line for. Of the nine lines in the long case the last
// two are ignored, and ABCDEF0123456789 gives ABCDEF. In the LF case the blank third line keeps
// its place, so cccccc lands in the fourth field. Texts shorter than six characters, such as 1,
// raise no error.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFile,
    testing::Values(OpenCase{"Example", ExampleBytes, ExampleLines},
                    OpenCase{"SingleLine", QByteArray("FFFFFF\r\n"), {"FFFFFF", "", "", "", "", "", ""}},
                    OpenCase{"LongLinesCutAndLaterLinesIgnored",
                             QByteArray("ABCDEF0123456789\r\nFFF\r\nc0c0c0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"),
                             {"ABCDEF", "FFF", "C0C0C0", "1", "2", "3", "4"}},
                    OpenCase{"LoneLineFeedsAndNoFinalBreak",
                             QByteArray("aaaaaa\nbbbbbb\n\ncccccc"),
                             {"AAAAAA", "BBBBBB", "", "CCCCCC", "", "", ""}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SchemeFiles, FileThatCannotBeOpenedLeavesTheFieldsEmptyAndIsReported)
{
    SetFields(ExampleTexts);
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("absent.tvf"))).Then(ModalScript::Ok());

    ClickOpen();

    EXPECT_EQ(script.Titles(), (QStringList{"打开", "Tavrel"}));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Cannot open file ") + Path("absent.tvf"));
    // Once a path is chosen the old colours go, even if nothing can be read; a cancelled dialog
    // leaves them.
    EXPECT_EQ(FieldTexts(), QStringList(7, QString()));
}

TEST_F(SchemeFiles, CancelledOpenChangesNothing)
{
    SetFields(ExampleTexts);
    ModalScript script;
    script.Then(ModalScript::CancelFile());
    ClickOpen();
    EXPECT_EQ(FieldTexts(), ExampleLines);
}

TEST_F(SchemeFiles, OpenInBaseColourModeFillsTheLockedFieldsAndKeepsTheBaseColour)
{
    TempProgramFolder::Write(Path("in.tvf"), ExampleBytes);
    window.CheckBox1->click();
    window.Edit8->SetText(QStringLiteral("0000FF"));
    ASSERT_TRUE(window.BaseColourMode());
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("in.tvf")));
    ClickOpen();
    EXPECT_EQ(FieldTexts(), ExampleLines);
    EXPECT_EQ(window.Edit8->Text(), QStringLiteral("0000FF"));
    EXPECT_TRUE(window.CheckBox1->isChecked());
}

TEST_F(SchemeFiles, InvalidLineOfAHandMadeFileIsReportedAfterEveryLineIsIn)
{
    // "(null)" means nothing in a scheme file: it goes into the field as it is.
    TempProgramFolder::Write(Path("bad.tvf"), QByteArray("FFFFFF\r\n(null)\r\n000000\r\n\r\n\r\n\r\nC0C0C0\r\n"));
    ModalScript script;
    script.Then(ModalScript::ChooseFile(Path("bad.tvf"))).Then(ModalScript::Ok());
    ClickOpen();
    // One message for the file, and C0C0C0 after the bad line is still taken. Blank lines are not
    // errors.
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(FieldTexts(), (QStringList{"FFFFFF", "(NULL)", "000000", "", "", "", "C0C0C0"}));
}

// --- New ---------------------------------------------------------------------------

TEST_F(SchemeFiles, NewEmptiesTheFieldsAndShowsThePlaceholderWithoutAChoice)
{
    TempProgramFolder::Write(folder.ListPath(),
                             SerializeSchemeList(QList<SchemeRecord>(6, {"S", LinesOf(ListFileParts, {"123456"})})));
    // FormCreate has already run in the fixture, before the list file existed. The box is put back
    // to its placeholder and the list is read again to get six schemes at items 1 to 6.
    window.ComboBox1->clear();
    window.ComboBox1->addItem(QStringLiteral("没有方案"));
    window.ReadSchemeList();
    // Set from code to item 5, then moved by key to item 6, because only the key press counts as
    // the user's choice and enables the button.
    window.ComboBox1->setCurrentIndex(5);
    QTest::keyClick(window.ComboBox1, Qt::Key_Down);
    ASSERT_TRUE(window.SpeedButton9->isEnabled());
    SetFields(ExampleTexts);
    window.Edit8->SetText(QStringLiteral("ABCDEF"));

    ClickNew();

    EXPECT_EQ(FieldTexts(), QStringList(7, QString()));
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0);
    // Showing the placeholder is not the same as choosing it: the scheme index stays at 6 and the
    // delete button stays enabled.
    EXPECT_EQ(window.CurrentSchemeIndex(), 6);
    EXPECT_TRUE(window.SpeedButton9->isEnabled());
    EXPECT_EQ(window.Edit8->Text(), QStringLiteral("ABCDEF"));
}

} // namespace

namespace {

// A pipe would block the window until someone wrote to it, a device would be
// read without end, and a huge file is no scheme file: each gets a message.
TEST_F(SchemeFiles, OpenRefusesPipesDevicesAndHugeFilesWithAMessage)
{
    const QString pipe = Path("pipe.tvf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // 8 + 1048576 bytes, just over 1 MB. The valid first line would show up in the fields if any
    // of the file were taken.
    TempProgramFolder::Write(Path("huge.tvf"), "FFFFFF\r\n" + QByteArray(1 << 20, ' '));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {pipe, QStringLiteral("“%1”不是普通文件，无法打开。").arg(pipe)},
        {QStringLiteral("/dev/zero"), QStringLiteral("“/dev/zero”不是普通文件，无法打开。")},
        {Path("huge.tvf"),
         QStringLiteral("“%1”超过 1 MB，不是方案文件（方案文件只有七行颜色）。").arg(Path("huge.tvf"))},
    };
    for (const auto &c : cases) {
        errors.clear();
        ModalScript script;
        script.Then(ModalScript::ChooseFile(c.path)).Then(ModalScript::Ok());
        ClickOpen();
        ASSERT_EQ(errors.count(), 1) << c.path.toStdString();
        EXPECT_EQ(errors[0][0].toString(), c.message);
        EXPECT_EQ(FieldTexts(), QStringList(7, QString()));
    }
}

} // namespace
