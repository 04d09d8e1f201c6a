// The settings file beside the executable: the last seven colours and the
// preview path read when the main window is created, the colours written
// when it closes.
#include "ModalScript.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include "base/Gbk.h"
#include "base/ProfileText.h"
#include "editor/Unit1.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString Colour(const QByteArray &ini, int slot)
{
    return ReadProfileString(ini, QStringLiteral("Form"), QStringLiteral("Edit%1").arg(slot), QStringLiteral("<none>"));
}

class SettingsFile : public ::testing::Test {
protected:
    TempProgramFolder folder;
    TForm1 window;
};

TEST_F(SettingsFile, FirstRunStartsEmptyAndCreatesNoFile)
{
    window.FormCreate();
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(window.Field(k)->Text(), QString()) << k;
    EXPECT_EQ(window.PreviewPath(), QString());
    EXPECT_FALSE(TempProgramFolder::Exists(folder.SettingsPath()));
    EXPECT_EQ(window.ComboBox1->count(), 1);
}

TEST_F(SettingsFile, CreationReadsPathAndColoursWhateverTheCaseOfTheNames)
{
    // Hand-edited: section and keys in other cases, a lower-case and a short
    // value, a key of another section that must not be taken.
    TempProgramFolder::Write(
        folder.SettingsPath(),
        ToGbk(QStringLiteral(
            "[PATH]\r\nPath=/home/用户/预览.htm\r\n[form]\r\nedit1=FFFFFF\r\nEDIT3=abc\r\nEdit7=C0C0C0\r\n"
            "[Other]\r\nEdit2=123456\r\n")));
    QSignalSpy unchanged(window.Edit2, &TEdit::Change);
    QSignalSpy changed(window.Edit1, &TEdit::Change);

    window.FormCreate();

    EXPECT_EQ(window.PreviewPath(), QStringLiteral("/home/用户/预览.htm"));
    const QStringList expected{"FFFFFF", "", "ABC", "", "", "", "C0C0C0"};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(window.Field(k)->Text(), expected[k - 1]) << k;
    // An empty value into a field that is still empty changes nothing.
    EXPECT_EQ(unchanged.count(), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsFile, RefusedColourIsReportedWithoutStoppingTheStart)
{
    TempProgramFolder::Write(folder.SettingsPath(), QByteArrayLiteral("[Form]\r\nEdit2=GGGGGG\r\nEdit5=00FF00\r\n"));
    TempProgramFolder::Write(folder.ListPath(), QByteArrayLiteral("\r\nmine\r\nFFFFFF"));
    QSignalSpy errors(Application, &TApplication::Exception);
    ModalScript script;
    script.Then(ModalScript::Ok());

    window.FormCreate();

    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(window.Edit2->Text(), QStringLiteral("GGGGGG"));
    EXPECT_EQ(window.Edit5->Text(), QStringLiteral("00FF00"));
    EXPECT_EQ(window.ComboBox1->count(), 2);
}

TEST_F(SettingsFile, ClosingWritesTheSevenTextsAndKeepsTheRestOfTheFile)
{
    const QByteArray before = ToGbk(QStringLiteral(
        "; 手写的注释\r\n[path]\r\npath=/srv/预览.htm\r\n\r\n[Form]\r\nEdit2=111111\r\nEdit8=ABCDEF\r\n"));
    TempProgramFolder::Write(folder.SettingsPath(), before);
    window.FormCreate();
    const QStringList texts{"FFFFFF", "", "40404", "D4D0C8", "", "808080", "c0c0c0"};
    for (int k = 1; k <= 7; ++k)
        window.Field(k)->SetText(texts[k - 1]);
    window.CheckBox1->setChecked(true);
    window.Edit8->SetText(QStringLiteral("123456"));

    window.show();
    window.close();

    const QByteArray after = TempProgramFolder::Read(folder.SettingsPath());
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Colour(after, k), texts[k - 1].toUpper()) << k;
    EXPECT_TRUE(after.startsWith(ToGbk(QStringLiteral("; 手写的注释\r\n[path]\r\npath=/srv/预览.htm\r\n"))));
    // The base colour is never stored: the old entry stays as it was.
    EXPECT_EQ(Colour(after, 8), QStringLiteral("ABCDEF"));
}

TEST_F(SettingsFile, ColoursComeBackAtTheNextStart)
{
    window.FormCreate();
    window.Edit4->SetText(QStringLiteral("3366CC"));
    window.Edit6->SetText(QStringLiteral("12"));
    window.show();
    window.close();

    TForm1 next;
    next.FormCreate();
    EXPECT_EQ(next.Edit4->Text(), QStringLiteral("3366CC"));
    EXPECT_EQ(next.Edit6->Text(), QStringLiteral("12"));
    EXPECT_EQ(next.Edit1->Text(), QString());
}

TEST_F(SettingsFile, FailedWriteAtClosingIsReportedAndTheWindowStillCloses)
{
    // A folder where the file should be: no user, root included, can replace it.
    ASSERT_TRUE(QDir().mkpath(folder.SettingsPath()));
    window.FormCreate();
    window.Edit1->SetText(QStringLiteral("FFFFFF"));
    window.show();
    QSignalSpy errors(Application, &TApplication::Exception);
    QSignalSpy closed(&window, &TForm::Closed);
    ModalScript script;
    script.Then(ModalScript::Ok());

    window.close();

    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Unable to write to ") + folder.SettingsPath());
    EXPECT_EQ(script.Titles(), QStringList{QStringLiteral("Tavrel")});
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
