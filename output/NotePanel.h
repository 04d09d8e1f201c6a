#pragma once
// The pale note panel at the top of the code window and the manual insertion
// window: a lowered panel in the tooltip colour with a line or three of
// plain text, the second of which says which browsers show the block.

#include "base/ColourParts.h"
#include "base/StylesheetForm.h"

#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class TPanel;

TPanel *NewNotePanel(QWidget *owner, const QRect &bounds);

// A plain-text line on the panel; a red one for what must catch the eye.
enum class NoteColour { Plain, Red };
QLabel *NewNoteLine(TPanel *panel, const QString &text, NoteColour colour = NoteColour::Plain);

// The note on which browsers show the stylesheet in this form.
QString BrowserNote(StylesheetForm form);

// The slots whose text goes into the stylesheet as it stands (six characters
// or more) but is not a colour, six hexadecimal digits: a mistyped digit the
// field kept after its error box, or a line of a page opened as a scheme.
// Slots 1 to 7 in window order, and the base colour with `withBase`.
QList<int> SlotsHoldingNoColour(const SlotTexts &texts, bool withBase);

// A slot's caption as the main window shows it, without colon or blanks.
QString SlotName(int slot);

// The code window's red line naming those slots; empty when there are none.
QString NoColourNote(const QList<int> &noColour);
