// The colour fields as the model: what a program write does and when the
// slot's change handling runs.
#include "editor/Unit1.h"
#include "widgets/Edit.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class FieldWrite : public ::testing::Test {
protected:
    TForm1 window;
};

TEST_F(FieldWrite, EqualTextDoesNothingAtAll)
{
    TEdit *field = window.Edit4;
    field->SetText(QStringLiteral("FFFFFF"));
    QSignalSpy changes(field, &TEdit::Change);
    field->SetText(QStringLiteral("FFFFFF"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(FieldWrite, CaseOnlyDifferenceStillRunsTheChangeHandling)
{
    TEdit *field = window.Edit4;
    field->SetText(QStringLiteral("FFFFFF"));
    QSignalSpy changes(field, &TEdit::Change);
    field->SetText(QStringLiteral("ffffff"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(field->Text(), QStringLiteral("FFFFFF"));
}

TEST_F(FieldWrite, LettersAreHeldUpperCaseAndLongTextsKeptWhole)
{
    window.Edit1->SetText(QStringLiteral("abcdef1"));
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("ABCDEF1"));
}

TEST_F(FieldWrite, ChangeRunsInsideTheWrite)
{
    QString seen;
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
    EXPECT_EQ(window.CurrentSlot, 0);
    EXPECT_FALSE(window.BaseColourMode);
}

TEST_F(FieldWrite, LayoutPutsTheSlotsWhereTheWindowExpectsThem)
{
    EXPECT_EQ(window.geometry(), QRect(238, 88, 409, 438));
    EXPECT_EQ(window.GroupBox1->geometry(), QRect(144, 80, 249, 233));
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(window.Field(k)->geometry(), QRect(114, 16 + 24 * (k - 1), 80, 20)) << k;
        EXPECT_EQ(window.DialogButton(k)->geometry(), QRect(208, 16 + 24 * (k - 1), 23, 22)) << k;
    }
    EXPECT_EQ(window.Panel1->geometry(), QRect(156, 272, 229, 33));
    EXPECT_EQ(window.Edit8->geometry(), QRect(100, 4, 80, 20));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("强阴影颜色 ："));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("凸出部分颜色： "));
    // The panel of the base colour lies over the group box.
    EXPECT_GT(window.children().indexOf(static_cast<QObject *>(window.Panel1)), window.children().indexOf(static_cast<QObject *>(window.GroupBox1)));
}

} // namespace
