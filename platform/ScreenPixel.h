#pragma once
// The pointer position and the colour of one pixel of the screen, both in the
// device pixels of the screen that the pointer is on. Under X11 the pixel is
// read from that screen's root window, so it is what the display shows, the
// windows of other programs included.

#include "base/HexColour.h"

#include <QPoint>
#include <functional>
#include <optional>

// The pointer position on its screen.
QPoint GetCursorPos();

// True when the last GetCursorPos found the left button already up on the
// display, although its release may not have reached the program yet. False
// when it was held or could not be asked (a stand-in pointer, no X11).
bool LeftButtonUpAtLastQuery();

// The colour of the pixel at `position` on the screen that the pointer is on;
// nothing when the screen cannot be read (no display, a position off it).
std::optional<TColor> ReadScreenPixel(QPoint position);

// What the two functions above do, so that tests and measurements can stand
// in a pointer and a screen of their own, or count the reads. An empty
// function puts the real one back.
using CursorPosFunction = std::function<QPoint()>;
using ScreenPixelFunction = std::function<std::optional<TColor>(QPoint)>;
void SetCursorPosFunction(CursorPosFunction function);
void SetScreenPixelFunction(ScreenPixelFunction function);

// The real pointer and screen, whatever is set above.
QPoint RealCursorPos();
std::optional<TColor> RealScreenPixel(QPoint position);
