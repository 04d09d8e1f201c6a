// The screen colour picker: press on the swatch and drag over the screen.
// Every tick of Timer1 takes one sample of the pixel under the pointer into
// the current slot's field, which repaints the drawn scroll bar. Where the
// screen can be read, a loupe beside the pointer shows the pixels around it;
// the arrow keys move the pointer pixel by pixel and Escape goes back. Where
// it cannot (a Wayland session), the desktop's portal picks the colour.
#include "editor/Unit1.h"

#include "editor/Loupe.h"
#include "editor/SlotDesigns.h"
#include "platform/Platform.h"
#include "widgets/Edit.h"
#include "widgets/Shape.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

void TForm1::Shape1MouseDown(Qt::MouseButton button)
{
    if (IsWaylandSession()) {
        // The desktop shows its own picking; a second press while it does starts nothing.
        ColourPortal->Pick(winId());
        return;
    }
    m_pickButton = button;
    if (!Timer1->isActive())
        BeginPicking();
    Timer1->start();
}

// The swatch reports only releases that end the picking (see TShape).
void TForm1::Shape1MouseUp(Qt::MouseButton)
{
    EndPicking();
}

void TForm1::BeginPicking()
{
    m_pickTarget = m_currentSlot == 0 ? 1 : m_currentSlot;
    m_pickUndoText = Field(m_pickTarget)->Text();
    m_pickUndoFill = Shape1->BrushColor();
    Shape1->CaptureKeyboard(true);
    const QScreen *screen = Shape1->screen();
    const qreal rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    m_loupeFrameMilliseconds = std::max(1, int(1000 / rate));
    // The loupe passes over this window at every move; the server can put
    // back what it covered without asking the program to repaint it.
    if (LoupeShown())
        KeepWindowContentsOnServer(window(), true);
}

void TForm1::EndPicking()
{
    Timer1->stop();
    LoupeTimer->stop();
    Loupe->Hide();
    KeepWindowContentsOnServer(window(), false);
    Shape1->CaptureKeyboard(false);
}

bool TForm1::LoupeShown() const
{
    return m_useLoupe && ScreenBlocksReadable();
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

    std::optional<TColor> colour;
    if (LoupeShown()) {
        // The pointer came where the loupe is or just was: the loupe moves
        // away, and the pixel is read at the next tick, when the screen there
        // shows its own pixels again.
        if (!Loupe->Clear(ScreenBlock::Around(position))) {
            Loupe->MoveBeside(position);
            return;
        }
        m_lastSamplePos = position;
        const std::optional<ScreenBlock> block = ReadScreenBlock(position);
        if (block) {
            // Only a loupe that changed counts against the frame: the tick
            // after a move mostly finds it showing that very place already,
            // and the next move need not wait for it.
            if (Loupe->Show(position, *block))
                m_loupeClock.start();
            colour = block->Centre();
        }
    } else {
        m_lastSamplePos = position;
        colour = ReadScreenPixel(position);
    }
    if (!colour)
        return;
    Shape1->SetBrushColor(*colour);
    // No slot chosen yet (0) means the first one.
    Field(m_currentSlot == 0 ? 1 : m_currentSlot)->SetText(HexColourText(RgbOf(*colour), QLatin1String()));
}

void TForm1::Shape1MouseMove(QPoint position)
{
    if (!Timer1->isActive() || !LoupeShown())
        return;
    // The move's own position: no round trip to ask the server again.
    m_loupePointer = position;
    // At most one update a frame: moves within a frame wait for its end.
    if (m_loupeClock.isValid() && m_loupeClock.elapsed() < m_loupeFrameMilliseconds) {
        if (!LoupeTimer->isActive())
            LoupeTimer->start(int(m_loupeFrameMilliseconds - m_loupeClock.elapsed()));
        return;
    }
    LoupeFollow();
}

void TForm1::LoupeFollow()
{
    if (!Timer1->isActive() || !LoupeShown())
        return;
    const QPoint position = m_loupePointer;
    if (Loupe->IsVisible() && Loupe->ShownAt() == position)
        return;
    m_loupeClock.start();
    if (!Loupe->Clear(ScreenBlock::Around(position))) {
        Loupe->MoveBeside(position);
        LoupeTimer->start(m_loupeFrameMilliseconds);
        return;
    }
    if (const std::optional<ScreenBlock> block = ReadScreenBlock(position))
        Loupe->Show(position, *block);
}

void TForm1::Shape1KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!Timer1->isActive()) {
        // The swatch reached by F6: Enter or Space presses it, for the slot
        // of the field the focus came from, as a click into that field would.
        if ((enter || key == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
            event->accept();
            if (const int slot = PaneReturnSlot(); slot != 0 && !m_baseColourMode) {
                if (void (TForm1::*click)() = DesignOf(slot).click)
                    (this->*click)();
            }
            Shape1MouseDown(Qt::NoButton);
        }
        return;
    }
    if (enter) {
        // Takes the pixel under the pointer now, as a release takes the last sample.
        event->accept();
        Timer1Timer();
        EndPicking();
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        EndPicking();
        Shape1->SetBrushColor(m_pickUndoFill);
        Field(m_pickTarget)->SetText(m_pickUndoText);
        return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left: by = {-step, 0}; break;
    case Qt::Key_Right: by = {step, 0}; break;
    case Qt::Key_Up: by = {0, -step}; break;
    case Qt::Key_Down: by = {0, step}; break;
    default: return;
    }
    event->accept();
    // A real move: the next tick samples it, the loupe follows it.
    SetCursorPos(GetCursorPos() + by);
}

void TForm1::ColourPortalPicked(TColor colour)
{
    Shape1->SetBrushColor(colour);
    Field(m_currentSlot == 0 ? 1 : m_currentSlot)->SetText(HexColourText(RgbOf(colour), QLatin1String()));
}

void TForm1::ColourPortalFailed()
{
    MessageBox(QStringLiteral("此桌面不向程序提供屏幕取色，无法取色。"), QStringLiteral("屏幕取色"),
               MB_OK | MB_ICONWARNING, this);
}
