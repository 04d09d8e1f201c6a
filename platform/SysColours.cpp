/*
 * Translates the three listed indexes into roles of the application's palette, read anew at each
 * call; any other value gives 0.
 */
#include "platform/Platform.h"

#include <QApplication>
#include <QPalette>

TColor GetSysColor(SysColourIndex index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return FromQColor(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQColor(palette.color(QPalette::WindowText));
    case COLOR_BTNFACE: return FromQColor(palette.color(QPalette::Button));
    }
    return 0;
}
