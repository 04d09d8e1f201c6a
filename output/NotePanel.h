#pragma once
// The pale note panel at the top of the code window and the manual insertion
// window: a lowered panel in the tooltip colour with a line or three of
// plain text, the second of which says which browsers show the block.

#include "base/StylesheetForm.h"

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
