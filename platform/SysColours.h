#pragma once
// The system colours the editor paints with, taken from the application
// palette at the moment they are asked for.

#include "base/HexColour.h"

#include <QColor>

enum SysColourIndex { COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15 };

TColor GetSysColor(SysColourIndex index);

inline QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline TColor FromQColor(const QColor &c) { return RGBColour(c.red(), c.green(), c.blue()); }
