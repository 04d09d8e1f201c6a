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
#include <QToolBar>
#include <QToolButton>

void TForm1::HandleChange(int slot)
{
    const SlotDesign &design = DesignOf(slot);
    TEdit *field = Field(slot);
    const QString text = field->Text();
    if (!IsComplete(text)) {
        field->SetColor(GetSysColor(COLOR_WINDOW));
        for (const PaintedPart &part : design.Parts())
            (this->*part.label)->SetColor(UnsetColour(part.unset));
        return;
    }
    // Converted before anything is painted: an invalid text throws out of the
    // handler to the application's error report and leaves every colour as it was.
    const TColor colour = HexToColour(text);
    for (const PaintedPart &part : design.Parts())
        (this->*part.label)->SetColor(colour);
    field->SetColor((this->*design.parts[0].label)->Color());
}

void TForm1::ChooseColour(int slot)
{
    if (slot != BaseSlot && m_baseColourMode)
        return;
    TEdit *field = Field(slot);
    // The field's background is the slot's colour when it is valid, the
    // window colour when it is unset, and after an invalid text the colour
    // it had before.
    ColorDialog1->Color = field->Color();
    if (!ColorDialog1->Execute())
        return;
    field->SetText(HexColourText(RgbOf(ColorDialog1->Color), QLatin1String()));
}

// The scheme commands that a single base colour cannot serve.
void TForm1::EnableSchemeCommands(bool on)
{
    ComboBox1->setEnabled(on);
    ToolButton1->setEnabled(on);
    N15->setEnabled(on);
}

void TForm1::EnterBaseColourMode()
{
    for (int k = 1; k <= SlotCount; ++k) {
        if (k == BaseSlot)
            continue;
        TEdit *field = Field(k);
        if (field->Text().isEmpty())
            HandleChange(k); // an empty field fires no change, yet its parts must end unset too
        else
            field->SetText(QString());
    }
    for (int k = 1; k <= SlotCount; ++k) {
        Field(k)->setEnabled(k == BaseSlot);
        DialogButton(k)->setEnabled(k == BaseSlot);
    }
    EnableSchemeCommands(false);
    SpeedButton9->setEnabled(false);
    // Shows "no scheme" without choosing it: activated() is not emitted.
    ComboBox1->setCurrentIndex(0);
    m_baseColourMode = true;
    m_currentSlot = BaseSlot;
}

void TForm1::LeaveBaseColourMode()
{
    for (int k = 1; k <= SlotCount; ++k) {
        Field(k)->setEnabled(k != BaseSlot);
        DialogButton(k)->setEnabled(k != BaseSlot);
    }
    // The delete button waits until a scheme is chosen again.
    EnableSchemeCommands(true);
    ResetAndClearField(BaseSlot);
    Label22->SetColor(UnsetColour(Unset::Silver));
    m_baseColourMode = false;
    m_currentSlot = 0;
}

void ColourFieldKeyFilter(QChar &key)
{
    // Backspace, and the codes from "0" to "f": digits, the signs : ; < = > ?
    // @, all capitals, [ \ ] ^ _ ` and the small letters a to f. Anything
    // else, the control codes of Ctrl+C/X/V/Z among them, never reaches the field.
    const char16_t code = key.unicode();
    if (!(code == 8 || (code >= 48 && code <= 102)))
        key = QChar();
}

void TForm1::Edit1KeyPress(TEdit *, QChar &key)
{
    ColourFieldKeyFilter(key);
}

void TForm1::Edit1Click()
{
    m_currentSlot = 1;
    Edit1->selectAll();
}
void TForm1::Edit2Click()
{
    m_currentSlot = 2;
    Edit2->selectAll();
}
void TForm1::Edit3Click()
{
    m_currentSlot = 3;
    Edit3->selectAll();
}
void TForm1::Edit4Click()
{
    m_currentSlot = 4;
    Edit4->selectAll();
}
void TForm1::Edit5Click()
{
    m_currentSlot = 5;
    Edit5->selectAll();
}
void TForm1::Edit6Click()
{
    m_currentSlot = 6;
    Edit6->selectAll();
}
void TForm1::Edit7Click()
{
    m_currentSlot = 7;
    Edit7->selectAll();
}

void TForm1::Edit1Change()
{
    HandleChange(1);
}
void TForm1::Edit2Change()
{
    HandleChange(2);
}
void TForm1::Edit3Change()
{
    HandleChange(3);
}
void TForm1::Edit4Change()
{
    HandleChange(4);
}
void TForm1::Edit5Change()
{
    HandleChange(5);
}
void TForm1::Edit6Change()
{
    HandleChange(6);
}
void TForm1::Edit7Change()
{
    HandleChange(7);
}
void TForm1::Edit8Change()
{
    HandleChange(8);
}

void TForm1::SpeedButton1Click()
{
    ChooseColour(1);
}
void TForm1::SpeedButton2Click()
{
    ChooseColour(2);
}
void TForm1::SpeedButton3Click()
{
    ChooseColour(3);
}
void TForm1::SpeedButton4Click()
{
    ChooseColour(4);
}
void TForm1::SpeedButton5Click()
{
    ChooseColour(5);
}
void TForm1::SpeedButton6Click()
{
    ChooseColour(6);
}
void TForm1::SpeedButton7Click()
{
    ChooseColour(7);
}
void TForm1::SpeedButton8Click()
{
    ChooseColour(8);
}

void TForm1::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    if (on == m_baseColourMode)
        return;
    if (on)
        EnterBaseColourMode();
    else
        LeaveBaseColourMode();
}

void TForm1::ResetAndClearField(int slot)
{
    // The field changes twice, so the change handling runs last with the
    // empty text even when the field was empty already.
    TEdit *field = Field(slot);
    field->SetText(QString::fromLatin1(InfoOf(PartAt(slot)).resetText));
    field->SetColor(GetSysColor(COLOR_WINDOW));
    field->SetText(QString());
}
