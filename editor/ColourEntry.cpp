// Colour entry: the key filter, the change handling of each slot, the colour
// dialog and base-colour mode.
#include "editor/Unit1.h"

#include "editor/SlotDesigns.h"

#include "platform/Platform.h"
#include "widgets/ColourLabel.h"
#include "widgets/Edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QToolBar>

namespace {

void HandleChange(TForm1 &form, int slot)
{
    const SlotDesign &design = DesignOf(slot);
    TEdit *field = form.Field(slot);
    const QString text = field->Text();
    if (!IsComplete(text)) {
        field->SetColor(GetSysColor(COLOR_WINDOW));
        for (const PaintedPart &part : design.Parts())
            (form.*part.label)->SetColor(UnsetColour(part.unset));
        return;
    }
    // Converted before anything is painted: an invalid text throws out of the
    // handler to the application's error report and leaves every colour as it was.
    const TColor colour = HexToColour(text);
    for (const PaintedPart &part : design.Parts())
        (form.*part.label)->SetColor(colour);
    field->SetColor((form.*design.parts[0].label)->Color());
}

void ChooseColour(TForm1 &form, int slot)
{
    if (slot != BaseSlot && form.BaseColourMode)
        return;
    TEdit *field = form.Field(slot);
    // The field's background is the slot's colour when it is valid, the
    // window colour when it is unset, and after an invalid text the colour
    // it had before.
    form.ColorDialog1->Color = field->Color();
    if (!form.ColorDialog1->Execute())
        return;
    field->SetText(ColourToHex(form.ColorDialog1->Color));
}

// The scheme commands that a single base colour cannot serve.
void EnableSchemeCommands(TForm1 &form, bool on)
{
    form.ComboBox1->setEnabled(on);
    form.ToolButton1->setEnabled(on);
    form.N15->setEnabled(on);
}

void EnterBaseColourMode(TForm1 &form)
{
    for (int k = 1; k <= StoredSlotCount; ++k) {
        TEdit *field = form.Field(k);
        if (field->Text().isEmpty())
            HandleChange(form, k); // an empty field fires no change, yet its parts must end unset too
        else
            field->SetText(QString());
    }
    for (int k = 1; k <= StoredSlotCount; ++k) {
        form.Field(k)->setEnabled(false);
        form.DialogButton(k)->setEnabled(false);
    }
    form.Field(BaseSlot)->setEnabled(true);
    form.DialogButton(BaseSlot)->setEnabled(true);
    EnableSchemeCommands(form, false);
    form.SpeedButton9->setEnabled(false);
    // Shows "no scheme" without choosing it: activated() is not emitted.
    form.ComboBox1->setCurrentIndex(0);
    form.BaseColourMode = true;
    form.CurrentSlot = BaseSlot;
}

void LeaveBaseColourMode(TForm1 &form)
{
    for (int k = 1; k <= StoredSlotCount; ++k) {
        form.Field(k)->setEnabled(true);
        form.DialogButton(k)->setEnabled(true);
    }
    form.Field(BaseSlot)->setEnabled(false);
    form.DialogButton(BaseSlot)->setEnabled(false);
    // The delete button waits until a scheme is chosen again.
    EnableSchemeCommands(form, true);
    form.ResetAndClearField(BaseSlot);
    form.Label22->SetColor(UnsetColour(Unset::Silver));
    form.BaseColourMode = false;
    form.CurrentSlot = 0;
}

} // namespace

void TForm1::Edit1KeyPress(TEdit *, QChar &key)
{
    // Backspace, and the codes from "0" to "f": digits, the signs : ; < = > ?
    // @, all capitals, [ \ ] ^ _ ` and the small letters a to f. Anything
    // else, the control codes of Ctrl+C/X/V/Z among them, never reaches the field.
    const char16_t code = key.unicode();
    if (!(code == 8 || (code >= 48 && code <= 102)))
        key = QChar();
}

void TForm1::Edit1Click() { CurrentSlot = 1; Edit1->selectAll(); }
void TForm1::Edit2Click() { CurrentSlot = 2; Edit2->selectAll(); }
void TForm1::Edit3Click() { CurrentSlot = 3; Edit3->selectAll(); }
void TForm1::Edit4Click() { CurrentSlot = 4; Edit4->selectAll(); }
void TForm1::Edit5Click() { CurrentSlot = 5; Edit5->selectAll(); }
void TForm1::Edit6Click() { CurrentSlot = 6; Edit6->selectAll(); }
void TForm1::Edit7Click() { CurrentSlot = 7; Edit7->selectAll(); }

void TForm1::Edit1Change() { HandleChange(*this, 1); }
void TForm1::Edit2Change() { HandleChange(*this, 2); }
void TForm1::Edit3Change() { HandleChange(*this, 3); }
void TForm1::Edit4Change() { HandleChange(*this, 4); }
void TForm1::Edit5Change() { HandleChange(*this, 5); }
void TForm1::Edit6Change() { HandleChange(*this, 6); }
void TForm1::Edit7Change() { HandleChange(*this, 7); }
void TForm1::Edit8Change() { HandleChange(*this, 8); }

void TForm1::SpeedButton1Click() { ChooseColour(*this, 1); }
void TForm1::SpeedButton2Click() { ChooseColour(*this, 2); }
void TForm1::SpeedButton3Click() { ChooseColour(*this, 3); }
void TForm1::SpeedButton4Click() { ChooseColour(*this, 4); }
void TForm1::SpeedButton5Click() { ChooseColour(*this, 5); }
void TForm1::SpeedButton6Click() { ChooseColour(*this, 6); }
void TForm1::SpeedButton7Click() { ChooseColour(*this, 7); }
void TForm1::SpeedButton8Click() { ChooseColour(*this, 8); }

void TForm1::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    if (on == BaseColourMode)
        return;
    if (on)
        EnterBaseColourMode(*this);
    else
        LeaveBaseColourMode(*this);
}

void TForm1::ResetAndClearField(int slot)
{
    // The field changes twice, so the change handling runs last with the
    // empty text even when the field was empty already.
    TEdit *field = Field(slot);
    field->SetText(QString::fromLatin1(DesignOf(slot).resetText));
    field->SetColor(GetSysColor(COLOR_WINDOW));
    field->SetText(QString());
}
