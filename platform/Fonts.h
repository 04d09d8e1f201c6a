#pragma once
// The interface fonts by the names the windows use: "宋体" (SimSun) maps to a
// Song-style CJK face, "MS Sans Serif" to a plain sans face.

#include <QFont>

void InstallFontSubstitutes();

// "宋体" at the given character height in pixels (12 for the interface).
QFont SongFont(int pixelHeight = 12);
// "MS Sans Serif" at the given height in pixels (11 for code boxes).
QFont SansSerifFont(int pixelHeight = 11);

// Loads the system's font configuration on a thread of its own, so that the
// first text the windows lay out does not wait for it: started first thing
// in main, while the application object connects to the display, and
// finished (joined) before the first window is made. Finishing without a
// start does nothing.
void StartFontWarmUp();
void FinishFontWarmUp();
