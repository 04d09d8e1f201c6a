// Colour entry: the change handling of every slot, the key filter and what
// arrives other than by typing, the colour dialog and base-colour mode.
#include "ColourEditorFixture.h"

#include "platform/Platform.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>

#include <algorithm>
#include <vector>

using namespace colourtest;

namespace {

using Label = TColourLabel *TForm1::*;

// Every part of the drawn scroll bar, for telling which ones a change touched.
const Label allParts[] = {&TForm1::Label23, &TForm1::Label10, &TForm1::Label11, &TForm1::Label12, &TForm1::Label13,
                          &TForm1::Label14, &TForm1::Label15, &TForm1::Label16, &TForm1::Label17, &TForm1::Label18,
                          &TForm1::Label19, &TForm1::Label20, &TForm1::Label21, &TForm1::Label22};

// Colours of allParts, in that order.
using PartColourList = std::vector<TColor>;

// Takes a snapshot in the order of allParts, so two snapshots can be compared whole and an
// unexpected repaint of any part shows up.
PartColourList PartColours(const TForm1 &window)
{
    PartColourList colours;
    for (Label part : allParts)
        colours.push_back((window.*part)->Color());
    return colours;
}

// For a label missing from allParts the result is 14, one past the end. The callers index with
// at(), so such a mistake throws instead of changing some other entry.
std::size_t IndexOf(Label part)
{
    return std::size_t(std::find(std::begin(allParts), std::end(allParts), part) - std::begin(allParts));
}

// ---------------------------------------------------------------------------
// The change table

struct PaintedPart {
    Label label;
    // A function rather than a value: the colour is looked up while the test runs, not while this
    // static table is being initialised. The lambdas capture nothing and so convert to the plain
    // pointer type.
    TColor (*unset)();
};
struct ChangeRow {
    const char *name;
    int slot;
    std::vector<PaintedPart> parts;
};

// Says which parts each slot paints and what each part falls back to. Face and Base overlap on
// Label14 and Label21, so there the later change wins. Label23 is in no row, so a change that
// repaints it fails in every row.
const ChangeRow changeRows[] = {
    {"Highlight", 1, {{&TForm1::Label13, WindowColour}, {&TForm1::Label20, WindowColour}}},
    {"Arrow",
     2,
     {{&TForm1::Label15, [] { return Black; }},
      {&TForm1::Label16, [] { return Black; }},
      {&TForm1::Label17, [] { return Black; }}}},
    {"DarkShadow", 3, {{&TForm1::Label10, [] { return Black; }}}},
    {"Face", 4, {{&TForm1::Label14, FaceColour}, {&TForm1::Label21, FaceColour}}},
    {"Light3D", 5, {{&TForm1::Label11, FaceColour}, {&TForm1::Label18, FaceColour}}},
    {"Shadow", 6, {{&TForm1::Label12, [] { return Grey; }}, {&TForm1::Label19, [] { return Grey; }}}},
    {"Track", 7, {{&TForm1::Label22, [] { return Silver; }}}},
    {"Base",
     8,
     {{&TForm1::Label14, FaceColour}, {&TForm1::Label21, FaceColour}, {&TForm1::Label22, [] { return Silver; }}}},
};

class ChangeTable : public ::testing::TestWithParam<ChangeRow> {
protected:
    // Starts from the earlier snapshot and overwrites just the parts of the current row, so the
    // comparison covers the untouched parts as well as the painted ones.
    void ExpectOnlyTheseParts(const PartColourList &before, TColor colour, const char *when)
    {
        const ChangeRow &row = GetParam();
        PartColourList expected = before;
        for (const PaintedPart &part : row.parts)
            expected.at(IndexOf(part.label)) = colour;
        EXPECT_EQ(PartColours(window), expected) << when;
    }

    TForm1 window;
};

TEST_P(ChangeTable, CompleteUnsetAndInvalidTexts)
{
    const ChangeRow &row = GetParam();
    TEdit *field = window.Field(row.slot);
    // The starting colours are recorded rather than assumed, since a part may start with a colour
    // that differs from its unset one, as Label11 does.
    const auto start = PartColours(window);

    // Complete: the slot's parts, and only they, take the colour; the field follows.
    field->SetText(QStringLiteral("3366cc"));
    // The digits were given in lower case, so this also shows that the conversion accepts them.
    const TColor colour = RGBColour(0x33, 0x66, 0xCC);
    ExpectOnlyTheseParts(start, colour, "complete");
    EXPECT_EQ(field->Color(), colour);

    // Unset: each part its own unset colour, the field the window colour.
    field->SetText(QStringLiteral("3366C"));
    // Five characters are one short of a colour, which counts as unset and not as an error. The
    // expectation is built from `start` again because parts outside the row must still have their
    // first colours.
    PartColourList unset = start;
    for (const PaintedPart &part : row.parts)
        unset.at(IndexOf(part.label)) = part.unset();
    EXPECT_EQ(PartColours(window), unset);
    EXPECT_EQ(field->Color(), WindowColour());

    // Invalid: the conversion failure escapes and nothing is repainted.
    field->SetText(QStringLiteral("ABCDEF"));
    // A valid colour goes in first. Were the fields left unset, a failed change that wrongly reset
    // the parts could not be told from one that painted nothing.
    const TColor valid = RGBColour(0xAB, 0xCD, 0xEF);
    EXPECT_THROW(field->SetText(QStringLiteral("ABCDEG")), EConvertError);
    ExpectOnlyTheseParts(start, valid, "after the invalid text");
    EXPECT_EQ(field->Color(), valid);
    // The text is already stored when the conversion fails, so the field shows ABCDEG while its
    // background still shows ABCDEF.
    EXPECT_EQ(field->Text(), QStringLiteral("ABCDEG"));
}

INSTANTIATE_TEST_SUITE_P(EverySlot, ChangeTable, ::testing::ValuesIn(changeRows),
                         [](const auto &info) { return std::string(info.param.name); });

// 12345678 is read as 12, 34, 56 and the trailing 78 is ignored for the colour. Text set by the
// program is kept whole; the limit of six applies to typing and pasting.
TEST(ChangeHandling, LongTextConvertsByItsFirstSixCharacters)
{
    TForm1 window;
    window.Edit7->SetText(QStringLiteral("12345678"));
    EXPECT_EQ(window.Label22->Color(), RGBColour(0x12, 0x34, 0x56));
    EXPECT_EQ(window.Edit7->Text(), QStringLiteral("12345678"));
}

TEST(ChangeHandling, FaceSlotRepaintsThePartsTheBaseColourPaintedLast)
{
    TForm1 window;
    // Slot 8 paints Label14, Label21 and Label22 with 112233. Slot 4 then repaints only the first
    // two, so Label22 keeps the base colour.
    window.Edit8->SetText(QStringLiteral("112233"));
    window.Edit4->SetText(QStringLiteral("445566"));
    EXPECT_EQ(window.Label14->Color(), RGBColour(0x44, 0x55, 0x66));
    EXPECT_EQ(window.Label21->Color(), RGBColour(0x44, 0x55, 0x66));
    EXPECT_EQ(window.Label22->Color(), RGBColour(0x11, 0x22, 0x33));
}

TEST(ChangeHandling, ResetAndClearFieldEndsUnsetEvenWhenAlreadyEmpty)
{
    TForm1 window;
    QSignalSpy changes(window.Edit5, &TEdit::Change);
    window.ResetAndClearField(5);
    // The field is empty before and after, yet two changes are signalled. A plain write of an
    // equal text might signal none, and then the parts would keep their start colours.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(window.Edit5->Text().isEmpty());
    EXPECT_EQ(window.Label11->Color(), FaceColour()); // no longer the start colour D3D0C8
    EXPECT_EQ(window.Label18->Color(), FaceColour());
    EXPECT_EQ(window.Edit5->Color(), WindowColour());
}

// ---------------------------------------------------------------------------
// Typing

class Typing : public ShownMainWindow {};

// The filter is one range of character codes, '0' (0x30) to 'f' (0x66), not a test for hex digits.
// That lets through ':' to '@', G to Z and '[' to '`', while '/' (0x2F) and 'g' (0x67) fall just
// outside. Characters let through that are no digits are caught only when six of them are
// converted.
TEST_F(Typing, KeyFilterPassesExactlyTheCodesFromZeroToSmallF)
{
    struct Key {
        QString typed;
        bool passes;
    };
    const Key keys[] = {
        {"0", true},  {"9", true},  {":", true},  {"?", true},  {"@", true},   {"A", true},  {"G", true},  {"Z", true},
        {"[", true},  {"_", true},  {"`", true},  {"a", true},  {"f", true},   {"g", false}, {"z", false}, {" ", false},
        {"#", false}, {"/", false}, {"{", false}, {"~", false}, {"中", false}, {"é", false},
    };
    TEdit *field = window.Edit3;
    for (const Key &key : keys) {
        // Emptied for each key, so the text never nears the six-character limit and a single
        // character stays unset, without a conversion that could fail.
        field->SetText(QString());
        // The event is built by hand so that any character can be sent, 中 included. With an
        // unknown key code, the event's text is all the filter can go by.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key.typed);
        QApplication::sendEvent(field, &press);
        // Characters that pass are stored in upper case: 'a' arrives as A, while '[' has no
        // capital and stays as it is.
        EXPECT_EQ(field->Text(), key.passes ? key.typed.toUpper() : QString()) << key.typed.toStdString();
    }
}

TEST_F(Typing, SixDigitsPaintAtTheSixthAndBackspaceUnsetsAgain)
{
    TEdit *field = window.Edit4;
    QTest::keyClicks(field, QStringLiteral("3366c"));
    EXPECT_EQ(window.Label14->Color(), FaceColour()) << "each shorter text is a change to unset";
    EXPECT_EQ(field->Color(), WindowColour());
    // The sixth character completes 3366CC, so this one change takes both face parts and the field
    // from unset to the colour.
    QTest::keyClick(field, Qt::Key_C);
    EXPECT_EQ(field->Text(), QStringLiteral("3366CC"));
    EXPECT_EQ(window.Label14->Color(), RGBColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(window.Label21->Color(), RGBColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(field->Color(), RGBColour(0x33, 0x66, 0xCC));

    QTest::keyClick(field, '7'); // a seventh character is not taken
    EXPECT_EQ(field->Text(), QStringLiteral("3366CC"));

    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), QStringLiteral("3366C"));
    EXPECT_EQ(window.Label14->Color(), FaceColour());
    EXPECT_EQ(field->Color(), WindowColour());
}

// Errors raised while typing do not reach the caller as they do with SetText. They are reported
// through the application, so the test collects them and waits for each.
TEST_F(Typing, InvalidTextBringsOneErrorPerChangeAndRepaintsNothing)
{
    ErrorBoxes errors;
    TEdit *field = window.Edit6;
    QTest::keyClicks(field, QStringLiteral("123456"));
    QTest::keyClick(field, Qt::Key_Backspace);
    // G passes the key filter and becomes the sixth character, so it is the first thing here to
    // make the conversion fail.
    QTest::keyClicks(field, QStringLiteral("G"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.reported.count() == 1; }));
    EXPECT_EQ(field->Text(), QStringLiteral("12345G"));
    // The unset colour from the backspace stays: the failed change painted nothing.
    EXPECT_EQ(window.Label12->Color(), Grey);
    EXPECT_EQ(field->Color(), WindowColour());

    // Replacing the G with another bad character is another change, another report.
    QTest::keyClick(field, Qt::Key_Backspace);
    // ':' also lies in the filter's range without being a hex digit. The text is 12345: and fails
    // in the same way.
    QTest::keyClick(field, ':');
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.reported.count() == 2; }));
    // Keeps the event loop running a little longer, so that a surplus third report would have
    // arrived before the count is checked again.
    QTest::qWait(20);
    EXPECT_EQ(errors.reported.count(), 2) << "one report per change, none for the backspace";
}

TEST_F(Typing, ClipboardShortcutsDoNothingInAField)
{
    QApplication::clipboard()->setText(QStringLiteral("ABCDEF"));
    TEdit *field = window.Edit2;
    QTest::keyClicks(field, QStringLiteral("123"));
    QSignalSpy changes(field, &TEdit::Change);
    // With the text selected, every shortcut would leave a trace if it worked: paste would replace
    // 123, cut would remove it, and copy would overwrite ABCDEF on the clipboard.
    field->selectAll();
    for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_C, Qt::Key_Z, Qt::Key_A})
        QTest::keyClick(field, key, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("123"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(Typing, AltWithALetterIsLeftToTheWindow)
{
    TEdit *field = window.Edit2;
    // The event's text "f" would pass the filter on its own, so only the Alt modifier can be what
    // keeps it out of the field.
    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(field, &altF);
    EXPECT_TRUE(field->Text().isEmpty());
}

TEST_F(Typing, NavigationAndDeleteStillWork)
{
    TEdit *field = window.Edit2;
    // 1234 loses its first character at Home and becomes 234. End and Left put the cursor before
    // the 4, where the typed a lands as A: 23A4.
    QTest::keyClicks(field, QStringLiteral("1234"));
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, 'a');
    EXPECT_EQ(field->Text(), QStringLiteral("23A4"));
}

// ---------------------------------------------------------------------------
// Text that arrives other than by typing

struct FitRow {
    const char *name;
    QString before;
    QString after;
    int cursor; // where the field left the cursor
    QString fitted;
    int fittedCursor;
};

// Exercises the static fitting function alone, without a window. It gets the text before and after
// an edit and the cursor, and moves the cursor along with what it cuts.
class FitEdit : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitEdit, KeepsFirstLineAndWhatFits)
{
    const FitRow &row = GetParam();
    int cursor = row.cursor;
    EXPECT_EQ(TEdit::FitEdit(row.before, row.after, 6, &cursor), row.fitted);
    EXPECT_EQ(cursor, row.fittedCursor);
}

// Only inserted characters are cut, from their end, and the inserted run ends at the cursor. In
// CutInTheMiddle, abcd went into 1234 and the text is 8 long, so cd goes and the cursor moves from
// 6 to 4. Equal characters leave the place of insertion open, and the cursor settles it: from 5 to
// 9 characters with the cursor at 4, three are cut and it ends at 1. A deletion inserts nothing,
// so ABCDEFG stays at seven.
const FitRow fitRows[] = {
    {"FitsUnchanged", "123", "12ab3", 4, "12ab3", 4},
    {"CutAtTheEnd", "", "12345678", 8, "123456", 6},
    {"CutInTheMiddle", "1234", "12abcd34", 6, "12ab34", 4},
    {"ReplacingASelection", "123456", "1abcd456", 5, "1ab456", 3},
    {"FullFieldTakesNothing", "123456", "123456x", 7, "123456", 7},
    {"SecondLineDropped", "", "AB\r\nCD", 6, "AB", 2},
    {"DeletingFromALongProgramText", "ABCDEFGH", "ABCDEFG", 7, "ABCDEFG", 7},
    {"RepeatedCharactersPlacedByTheCursor", "AAAAA", "AAAAAAAAA", 4, "AAAAAA", 1},
};
INSTANTIATE_TEST_SUITE_P(Paste, FitEdit, ::testing::ValuesIn(fitRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The first line becomes AB:G12345 and is cut to AB:G12. The g would have been refused as a typed
// key, so pasting goes round the key filter; at six characters the text is then converted and
// fails.
TEST_F(Typing, ShiftInsertPastesUnfilteredUpperCasedAndCut)
{
    ErrorBoxes errors;
    TEdit *field = window.Edit1;
    QApplication::clipboard()->setText(QStringLiteral("ab:g12345\nsecond line"));
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("AB:G12"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.reported.count() == 1; })) << "the change handling ran and failed";
    EXPECT_EQ(field->Color(), WindowColour());

    // Emptied first, because a full field takes nothing from a paste unless text is selected.
    field->SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("ffcc00"));
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("FFCC00"));
    EXPECT_EQ(window.Label13->Color(), RGBColour(0xFF, 0xCC, 0x00));
}

// paste() is called here outside any event handling. The text is fitted and capitalised at once,
// but the change signal and the repaint come only when the event loop runs, hence the wait.
TEST_F(Typing, ContextMenuPasteRunsTheChangeHandlingOnceBackInTheLoop)
{
    ErrorBoxes errors;
    TEdit *field = window.Edit7;
    QSignalSpy changes(field, &TEdit::Change);
    QApplication::clipboard()->setText(QStringLiteral("a0b0c0"));
    field->paste(); // what the context menu's paste item runs
    EXPECT_EQ(field->Text(), QStringLiteral("A0B0C0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }));
    EXPECT_EQ(window.Label22->Color(), RGBColour(0xA0, 0xB0, 0xC0));

    // A failing paste is reported through the application like a typed one.
    field->SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("zzzzzz"));
    field->paste();
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.reported.count() == 1; }));
    // Emptying the field above turned Label22 from A0B0C0 back to silver, and the failed paste
    // left it so.
    EXPECT_EQ(window.Label22->Color(), Silver);
}

// ---------------------------------------------------------------------------
// Focus and clicks

TEST_F(Typing, FieldsOneAndEightSelectOnFocusByKeyboardOrProgramOnly)
{
    window.CheckBox1->click(); // field 8 is enabled in base-colour mode only
    window.Edit8->SetText(QStringLiteral("123456"));

    // Focus is moved away before each case, since setFocus on a widget that already has it brings
    // no new focus event and so no selection.
    window.CheckBox1->setFocus(Qt::OtherFocusReason);
    window.Edit8->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window.Edit8->selectedText(), QStringLiteral("123456"));

    window.CheckBox1->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(window.Edit8, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(window.Edit8->hasFocus());
    EXPECT_FALSE(window.Edit8->hasSelectedText()) << "field 8 has no click handling";
    EXPECT_EQ(window.CurrentSlot(), 8);

    // Leaving the mode empties the fields and enables slots 1 to 7 again, so their texts can only
    // be set after this.
    window.CheckBox1->click();
    window.Edit1->SetText(QStringLiteral("ABCDEF"));
    window.Edit2->SetText(QStringLiteral("ABCDEF"));
    window.CheckBox1->setFocus(Qt::OtherFocusReason);
    window.Edit1->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(window.Edit1->selectedText(), QStringLiteral("ABCDEF"));
    window.Edit2->setFocus(Qt::TabFocusReason);
    // Field 2 holds the same text as field 1 and got the focus by Tab, so the missing selection
    // comes from the field itself.
    EXPECT_FALSE(window.Edit2->hasSelectedText());
}

// Fields 1 to 7 select their text when clicked, which field 8 does not. Two characters are too few
// to convert, so no colour is involved.
TEST_F(Typing, ClickIntoAFieldSetsTheSlotAndSelectsItsText)
{
    for (int k = 1; k <= 7; ++k) {
        window.Field(k)->SetText(QStringLiteral("12"));
        QTest::mouseClick(window.Field(k), Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_EQ(window.CurrentSlot(), k);
        EXPECT_EQ(window.Field(k)->selectedText(), QStringLiteral("12")) << k;
    }
}

TEST_F(Typing, TextColourStaysTheWindowTextColourOnAnyBackground)
{
    // Read before the background changes, to have something to compare with. On 000000 the text
    // colour would have to differ if it were adapted to the background.
    const QColor text = window.Edit3->palette().color(QPalette::Text);
    window.Edit3->SetText(QStringLiteral("000000"));
    EXPECT_EQ(window.Edit3->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(window.Edit3->palette().color(QPalette::Text), text);
    EXPECT_EQ(text, ToQColor(GetSysColor(COLOR_WINDOWTEXT)));
}

// ---------------------------------------------------------------------------
// The colour dialog

class ColourDialog : public ShownMainWindow {};

TEST_F(ColourDialog, UnsetSlotOffersTheWindowColourAndConfirmWritesCapitals)
{
    // The answer must exist before the click, because the dialog opens and closes within it.
    auto answer = ColourDialogAnswer::Choose(QColor(0x0A, 0xBC, 0xDE));
    window.SpeedButton3->click();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_EQ(answer.offered, ToQColor(WindowColour()));
    // Each component is written with two digits, so a red of 0x0A keeps its leading zero.
    EXPECT_EQ(window.Edit3->Text(), QStringLiteral("0ABCDE"));
    EXPECT_EQ(window.Label10->Color(), RGBColour(0x0A, 0xBC, 0xDE));
}

TEST_F(ColourDialog, CancelChangesNothing)
{
    window.Edit5->SetText(QStringLiteral("102030"));
    // Created after the text is set, so that change is not counted.
    QSignalSpy changes(window.Edit5, &TEdit::Change);
    ColourDialogAnswer answer([](QColorDialog *dialog) {
        // Picks a colour before rejecting, so the test shows that a colour merely selected in the
        // dialog is not taken over.
        dialog->setCurrentColor(Qt::red);
        dialog->reject();
    });
    window.SpeedButton5->click();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_EQ(answer.offered, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(window.Edit5->Text(), QStringLiteral("102030"));
    EXPECT_EQ(changes.count(), 0);
}

// The confirmed colour gives the text A1B2C3, which the field already holds, and writing an equal
// text is no change.
TEST_F(ColourDialog, SameColourAsBeforeRunsNoChangeHandling)
{
    window.Edit6->SetText(QStringLiteral("A1B2C3"));
    QSignalSpy changes(window.Edit6, &TEdit::Change);
    auto answer = ColourDialogAnswer::Choose(QColor(0xA1, 0xB2, 0xC3));
    window.SpeedButton6->click();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_EQ(changes.count(), 0);
}

// The dialog starts from the field's background colour and not from its text. 11223Z could not be
// converted and left the background at 112233, so that is what is offered.
TEST_F(ColourDialog, AfterAnInvalidTextOffersTheColourTheFieldHadBefore)
{
    window.Edit1->SetText(QStringLiteral("112233"));
    EXPECT_THROW(window.Edit1->SetText(QStringLiteral("11223Z")), EConvertError);
    ColourDialogAnswer answer(ColourDialogAnswer::Cancel());
    window.SpeedButton1->click();
    EXPECT_EQ(answer.offered, QColor(0x11, 0x22, 0x33));
}

// The dialog's own custom colours are in Qt's store only while it is open. Afterwards they are
// kept in CustomColours() and the store again holds what it held before.
TEST_F(ColourDialog, OneDialogWhoseCustomColoursAreSharedAndNeverLeftInQtsStore)
{
    // Whatever Qt's process-wide store (saved in the user's Qt settings) holds
    // is neither shown by us nor overwritten.
    const QColor shared(0x12, 0x34, 0x56);
    QColorDialog::setCustomColor(0, shared);
    TColorDialog &dialog = *window.ColorDialog1;

    {
        // Lives in its own block, so this answer is gone before the one for the second opening is
        // created.
        ColourDialogAnswer addCustom([](QColorDialog *open) {
            EXPECT_TRUE(open->testOption(QColorDialog::DontUseNativeDialog));
            EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::white)) << "custom colours start empty";
            QColorDialog::setCustomColor(0, QColor(Qt::red)); // as "add to custom colours" does
            open->reject();
        });
        window.SpeedButton2->click();
    }
    QColorDialog *first = dialog.Dialog();
    EXPECT_EQ(QColorDialog::customColor(0), shared);
    EXPECT_EQ(dialog.CustomColours()[0], QColor(Qt::red));

    QColor seenInSecond;
    ColourDialogAnswer look([&](QColorDialog *open) {
        // Has to be read inside the answer: once the dialog has closed, the store holds the shared
        // colour again.
        seenInSecond = QColorDialog::customColor(0);
        open->reject();
    });
    window.SpeedButton7->click();
    EXPECT_EQ(dialog.Dialog(), first) << "one dialog object for every slot";
    EXPECT_EQ(seenInSecond, QColor(Qt::red)) << "another slot's dialog sees the same custom colours";
    EXPECT_EQ(QColorDialog::customColor(0), shared);
}

// ---------------------------------------------------------------------------
// Base-colour mode

class BaseColourMode : public ShownMainWindow {
protected:
    // Sets up a state in which every effect of the mode can be seen: a scheme other than the first
    // is selected, SpeedButton9 is enabled, each slot has a colour of its own, and the current
    // slot is neither 8 nor 0. The index is set by the program, which does not emit
    // QComboBox::activated.
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        window.ComboBox1->addItem(QStringLiteral("蓝色"));
        window.ComboBox1->setCurrentIndex(1);
        window.SpeedButton9->setEnabled(true);
        const char *texts[7] = {"111111", "222222", "333333", "444444", "555555", "666666", "777777"};
        for (int k = 1; k <= 7; ++k)
            window.Field(k)->SetText(QString::fromLatin1(texts[k - 1]));
        window.Edit3Click(); // slot 3 is the current one
    }

    // Covers the thirteen parts that slots 1 to 7 paint, with the same fallback colours as
    // changeRows. Label23 is left out, since no slot paints it.
    void ExpectPartsOfSlotsOneToSevenUnset()
    {
        EXPECT_EQ(window.Label13->Color(), WindowColour());
        EXPECT_EQ(window.Label20->Color(), WindowColour());
        for (TColourLabel *arrow : {window.Label15, window.Label16, window.Label17, window.Label10})
            EXPECT_EQ(arrow->Color(), Black);
        for (TColourLabel *face : {window.Label14, window.Label21, window.Label11, window.Label18})
            EXPECT_EQ(face->Color(), FaceColour());
        EXPECT_EQ(window.Label12->Color(), Grey);
        EXPECT_EQ(window.Label19->Color(), Grey);
        EXPECT_EQ(window.Label22->Color(), Silver);
    }
};

TEST_F(BaseColourMode, EnteringEmptiesAndLocksSlotsOneToSeven)
{
    // Qt emits activated only for a choice by the user. The count of zero below therefore shows
    // that going back to entry 0 did not pass as one.
    QSignalSpy schemeChosen(window.ComboBox1, &QComboBox::activated);
    // Aimed near the left edge because mouseClick otherwise hits the widget's centre, which can
    // lie outside the area where a check box takes clicks.
    QTest::mouseClick(window.CheckBox1, Qt::LeftButton, {}, QPoint(5, 8));
    // Stops the test if the click missed, as everything after it depends on the mode being on.
    ASSERT_TRUE(window.CheckBox1->isChecked());

    EXPECT_TRUE(window.BaseColourMode());
    EXPECT_EQ(window.CurrentSlot(), 8);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_TRUE(window.Field(k)->Text().isEmpty()) << k;
        EXPECT_FALSE(window.Field(k)->isEnabled()) << k;
        EXPECT_FALSE(window.DialogButton(k)->isEnabled()) << k;
        EXPECT_EQ(window.Field(k)->Color(), WindowColour()) << k;
    }
    ExpectPartsOfSlotsOneToSevenUnset();
    EXPECT_TRUE(window.Edit8->isEnabled());
    EXPECT_TRUE(window.SpeedButton8->isEnabled());
    EXPECT_FALSE(window.ComboBox1->isEnabled());
    EXPECT_FALSE(window.ToolButton1->isEnabled());
    EXPECT_FALSE(window.N15->isEnabled());
    EXPECT_FALSE(window.SpeedButton9->isEnabled());
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(schemeChosen.count(), 0) << "the scheme choice must not run";

    // The base colour now paints the face parts and the track, although their own slots are locked
    // and empty.
    window.Edit8->SetText(QStringLiteral("0000ff"));
    for (TColourLabel *part : {window.Label14, window.Label21, window.Label22})
        EXPECT_EQ(part->Color(), RGBColour(0, 0, 0xFF));
}

TEST_F(BaseColourMode, LeavingRestoresControlsButNotTheTexts)
{
    // The first click enters the mode and empties slots 1 to 7; the second leaves it and empties
    // slot 8 too. The texts from SetUp are not kept anywhere to be put back.
    window.CheckBox1->click();
    window.Edit8->SetText(QStringLiteral("0000FF"));
    window.CheckBox1->click();
    ASSERT_FALSE(window.CheckBox1->isChecked());

    EXPECT_FALSE(window.BaseColourMode());
    // Slots are numbered from 1, so 0 means that none is current.
    EXPECT_EQ(window.CurrentSlot(), 0);
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(window.Field(k)->Text().isEmpty()) << k;
    for (int k = 1; k <= 7; ++k) {
        EXPECT_TRUE(window.Field(k)->isEnabled()) << k;
        EXPECT_TRUE(window.DialogButton(k)->isEnabled()) << k;
    }
    EXPECT_FALSE(window.Edit8->isEnabled());
    EXPECT_FALSE(window.SpeedButton8->isEnabled());
    EXPECT_EQ(window.Edit8->Color(), WindowColour());
    ExpectPartsOfSlotsOneToSevenUnset();
    EXPECT_TRUE(window.ComboBox1->isEnabled());
    EXPECT_TRUE(window.ToolButton1->isEnabled());
    EXPECT_TRUE(window.N15->isEnabled());
    // SetUp had enabled this button, so leaving the mode does not bring back its earlier state,
    // unlike that of the other controls.
    EXPECT_FALSE(window.SpeedButton9->isEnabled()) << "stays off until a scheme is chosen";
}

// Uses a new window whose fields never held a text. Label11 and Label18 start with a colour that
// is not their unset one, so they come out right only if the change handling runs for fields that
// were empty already.
TEST(BaseColourModeFromStart, TickAndUntickOnEmptyFieldsLeavesEveryPartUnset)
{
    TForm1 window;
    window.CheckBox1->click();
    window.CheckBox1->click();
    EXPECT_EQ(window.Label11->Color(), FaceColour());
    EXPECT_EQ(window.Label18->Color(), FaceColour());
    EXPECT_EQ(window.Label14->Color(), FaceColour());
    EXPECT_EQ(window.Label22->Color(), Silver);
}

TEST_F(BaseColourMode, OnlyTheBaseColourDialogWorksInTheMode)
{
    window.CheckBox1->click();
    ColourDialogAnswer answer = ColourDialogAnswer::Choose(QColor(0x20, 0x40, 0x60));
    // The handlers are called directly, since click() on a disabled button does nothing. They must
    // check the mode themselves, because a click on a drawn part reaches them without the button.
    window.SpeedButton4Click(); // as a click on the face part would
    window.SpeedButton7Click();
    EXPECT_EQ(answer.opened, 0);
    EXPECT_TRUE(window.Edit4->Text().isEmpty());

    // The answer was not used up by the two refused calls, so it serves this first real opening.
    window.SpeedButton8->click();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_EQ(answer.offered, ToQColor(WindowColour()));
    EXPECT_EQ(window.Edit8->Text(), QStringLiteral("204060"));
    EXPECT_EQ(window.Label22->Color(), RGBColour(0x20, 0x40, 0x60));
}

} // namespace
