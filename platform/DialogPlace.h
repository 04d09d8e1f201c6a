#pragma once
// Where a dialog opens: centred over the window that opened it. Qt places a
// dialog by its own guess of the window frames, or leaves it to a window
// manager that may put it anywhere; the program's windows stand at fixed
// places, and a dialog belongs over the one it serves.

#include <QRect>

class QWidget;

// The top-left corner that centres a window of `size` over `owner` (a frame
// rectangle), kept inside `screen` where it fits.
QPoint CentredOver(const QRect &owner, const QSize &size, const QRect &screen);

// Moves `dialog`, about to be shown, over the window that opened it: its
// parent's window, else the active window, else the main window.
void CentreOverOwner(QWidget *dialog);
