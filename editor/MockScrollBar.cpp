// The drawn scroll bar as input: pointing at a part marks its slot's caption
// and, outside base-colour mode, takes the keyboard to the slot's field.
#include "editor/Unit1.h"

#include "platform/Platform.h"
#include "widgets/Edit.h"

#include <QLabel>

namespace {

constexpr TColor MarkColour = RGBColour(0x00, 0x00, 0xFF);

void SetCaptionColour(QLabel *caption, TColor colour)
{
    // Runs on every mouse move: repaint only a caption whose colour changes.
    const QColor wanted = ToQColor(colour);
    if (caption->palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, wanted);
    caption->setPalette(palette);
}

} // namespace

// Slot 0 marks none.
void TForm1::MarkSlot(int marked)
{
    const TColor text = GetSysColor(COLOR_WINDOWTEXT);
    for (int k = 1; k <= SlotCount; ++k) {
        if (QLabel *caption = Caption(k))
            SetCaptionColour(caption, k == marked ? MarkColour : text);
    }
}

void TForm1::PointAtSlot(int slot)
{
    MarkSlot(slot);
    if (m_baseColourMode)
        return;
    TEdit *field = Field(slot);
    field->setFocus();
    m_currentSlot = slot;
    if (IsComplete(field->Text()) && field->selectedText().size() != field->Text().size())
        field->selectAll();
}

void TForm1::Label13MouseMove()
{
    PointAtSlot(1);
}
void TForm1::Label15MouseMove()
{
    PointAtSlot(2);
}
void TForm1::Label10MouseMove()
{
    PointAtSlot(3);
}
void TForm1::Label14MouseMove()
{
    PointAtSlot(4);
}
void TForm1::Label11MouseMove()
{
    PointAtSlot(5);
}
void TForm1::Label12MouseMove()
{
    PointAtSlot(6);
}
void TForm1::Label22MouseMove()
{
    PointAtSlot(7);
}

void TForm1::FormMouseMove()
{
    MarkSlot(0);
}
