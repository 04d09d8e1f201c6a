// The screen colour picker: press on the swatch and drag over the screen.
// Every tick of Timer1 takes one sample of the pixel under the pointer into
// the current slot's field, which repaints the drawn scroll bar.
#include "editor/Unit1.h"

#include "widgets/Edit.h"
#include "platform/Platform.h"
#include "widgets/Shape.h"

#include <QTimer>

void TForm1::Shape1MouseDown(Qt::MouseButton button)
{
    m_pickButton = button;
    Timer1->start();
}

// The swatch reports only releases that end the picking (see TShape).
void TForm1::Shape1MouseUp(Qt::MouseButton)
{
    Timer1->stop();
}

void TForm1::Timer1Timer()
{
    // A pointer at rest neither reads the screen nor rewrites the field.
    const QPoint position = GetCursorPos();
    // A tick can come before a release that is already on its way; the
    // pointer has left the place the user chose, so it is not sampled.
    if (m_pickButton == Qt::LeftButton && LeftButtonUpAtLastQuery())
        return;
    if (position == m_lastSamplePos)
        return;
    m_lastSamplePos = position;

    const std::optional<TColor> colour = ReadScreenPixel(position);
    if (!colour)
        return;
    Shape1->SetBrushColor(*colour);
    // No slot chosen yet (0) means the first one.
    Field(m_currentSlot == 0 ? 1 : m_currentSlot)->SetText(ColourToHex(*colour));
}
