// The colour fields as the model: what a program write does and when the
// slot's change handling runs.
#include "editor/Unit1.h"
#include "widgets/Edit.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Writes text into the colour fields of a real TForm1 and into bare TEdit objects, then checks the
// text held, the Change signal and the OnChange call. The fixture gives each test a new window, so
// no text or connection carries over. The tests named Field do without it: they set case and
// typing limit on lone fields, then check that the main window gives its own slots the same
// settings.
class FieldWrite : public ::testing::Test {
protected:
    TForm1 window;
};

TEST_F(FieldWrite, EqualTextDoesNothingAtAll)
{
    TEdit *field = window.Edit4;
    field->SetText(QStringLiteral("FFFFFF"));
    // The spy is attached after the first write, so the count covers the second write alone.
    QSignalSpy changes(field, &TEdit::Change);
    field->SetText(QStringLiteral("FFFFFF"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(FieldWrite, CaseOnlyDifferenceStillRunsTheChangeHandling)
{
    TEdit *field = window.Edit4;
    field->SetText(QStringLiteral("FFFFFF"));
    QSignalSpy changes(field, &TEdit::Change);
    // The new text is compared before it is put in upper case: "ffffff" differs from the held
    // "FFFFFF", so Change runs once although the field ends with the same text.
    field->SetText(QStringLiteral("ffffff"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(field->Text(), QStringLiteral("FFFFFF"));
}

TEST_F(FieldWrite, LettersAreHeldUpperCaseAndLongTextsKeptWhole)
{
    // Seven letters and digits, one more than the typing limit of 6 on these fields: the limit
    // does not cut a program write.
    window.Edit1->SetText(QStringLiteral("abcdef1"));
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("ABCDEF1"));
}

TEST_F(FieldWrite, ChangeRunsInsideTheWrite)
{
    QString seen;
    // The lambda is called directly from the signal, so `seen` is filled before SetText returns,
    // with no event loop run.
    QObject::connect(window.Edit2, &TEdit::Change, [&] { seen = window.Edit2->Text(); });
    window.Edit2->SetText(QStringLiteral("00ff00"));
    EXPECT_EQ(seen, QStringLiteral("00FF00"));
}

TEST_F(FieldWrite, SlotsStartEmptyWithOnlyTheBaseColourDisabled)
{
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(window.Field(k)->Text().isEmpty()) << k;
    for (int k = 1; k <= 7; ++k) {
        EXPECT_TRUE(window.Field(k)->isEnabled()) << k;
        EXPECT_TRUE(window.DialogButton(k)->isEnabled()) << k;
    }
    EXPECT_FALSE(window.Edit8->isEnabled());
    EXPECT_FALSE(window.SpeedButton8->isEnabled());
    EXPECT_EQ(window.CurrentSlot(), 0);
    EXPECT_FALSE(window.BaseColourMode());
}

TEST_F(FieldWrite, LayoutPutsTheSlotsWhereTheWindowExpectsThem)
{
    EXPECT_EQ(window.geometry(), QRect(238, 88, 409, 438));
    EXPECT_EQ(window.GroupBox1->geometry(), QRect(144, 80, 249, 233));
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(window.Field(k)->geometry(), QRect(114, 16 + 24 * (k - 1), 80, 20)) << k;
        EXPECT_EQ(window.DialogButton(k)->geometry(), QRect(208, 16 + 24 * (k - 1), 23, 22)) << k;
    }
    // This rectangle lies wholly inside that of GroupBox1 (x 144 to 392, y 80 to 312), which is
    // why the stacking order checked below matters.
    EXPECT_EQ(window.Panel1->geometry(), QRect(156, 272, 229, 33));
    EXPECT_EQ(window.Edit8->geometry(), QRect(100, 4, 80, 20));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("强阴影颜色 ："));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("凸出部分颜色： "));
    // The panel of the base colour lies over the group box.
    EXPECT_GT(window.children().indexOf(static_cast<QObject *>(window.Panel1)),
              window.children().indexOf(static_cast<QObject *>(window.GroupBox1)));
}

// The field itself has no colour rule: case and typing limit are its owner's.
TEST(Field, KeepsCaseAndLengthUntilItsOwnerSetsThem)
{
    struct Case {
        const char *name;
        TEdit::TCharCase charCase;
        // 0 means no limit, as the eight characters of the first two rows show.
        int maxLength;
        const char *typed;
        const char *held;
    };
    const Case cases[] = {
        {"bare field", TEdit::TCharCase::Normal, 0, "abcdef12", "abcdef12"},
        {"upper case", TEdit::TCharCase::UpperCase, 0, "abcdef12", "ABCDEF12"},
        {"limited", TEdit::TCharCase::Normal, 3, "abcdef", "abc"},
        {"as the main window sets it", TEdit::TCharCase::UpperCase, 6, "abcdef12", "ABCDEF"},
    };
    for (const Case &c : cases) {
        TEdit field;
        field.CharCase = c.charCase;
        field.MaxLength = c.maxLength;
        field.show();
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field.Text(), QString::fromLatin1(c.held)) << c.name;
    }
    TForm1 window;
    for (int k = 1; k <= SlotCount; ++k) {
        EXPECT_EQ(window.Field(k)->CharCase, TEdit::TCharCase::UpperCase) << k;
        EXPECT_EQ(window.Field(k)->MaxLength, 6) << k;
    }
}

// A program write calls the owner's change handling itself, so its failure
// comes back to the writer; observers of Change have heard of it first.
TEST(Field, ProgramWriteCallsTheChangeHandlingAndPassesItsFailureBack)
{
    TEdit field;
    QStringList order;
    QObject::connect(&field, &TEdit::Change, [&] { order << QStringLiteral("observer"); });
    field.OnChange = [&] {
        order << QStringLiteral("handler:") + field.Text();
        throw std::runtime_error("refused");
    };
    EXPECT_THROW(field.SetText(QStringLiteral("x")), std::runtime_error);
    // The handler already reads the new text, and its exception does not undo the write.
    EXPECT_EQ(order, (QStringList{QStringLiteral("observer"), QStringLiteral("handler:x")}));
    EXPECT_EQ(field.Text(), QStringLiteral("x"));
}

} // namespace
