#pragma once
// Colour text (six hexadecimal digits RRGGBB, upper case, no "#") and the
// screen colour, a 32-bit value with red in the low byte; and the colours of
// pages' stylesheets ("#RGB", "#RRGGBB"), kept as 0xRRGGBB.

#include "base/Errors.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

using TColor = std::uint32_t;

constexpr TColor RGBColour(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int RedOf(TColor c)
{
    return int(c & 0xFF);
}
constexpr int GreenOf(TColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c)
{
    return int((c >> 16) & 0xFF);
}

// A slot is complete (and so converted) from six characters on.
constexpr int CompleteLength = 6;
inline bool IsComplete(const QString &text)
{
    return text.size() >= CompleteLength;
}

// One channel, 0..255, of pair 1 (red), 2 (green) or 3 (blue). Only "0"-"9"
// and the capitals "A"-"F" are digits; anything else throws EConvertError.
int HexPairValue(const QString &text, int pair);

// The screen colour of a complete text; throws EConvertError at the first bad pair.
TColor HexToColour(const QString &text);


// The value of one hexadecimal digit, or -1. With `anyCase` false only "0"-"9"
// and "A"-"F" count, as in the program's own colour texts.
constexpr int HexDigitValue(char16_t c, bool anyCase)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (anyCase && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// A colour given as red, green and blue from 0 to 1 (as desktop services
// report sRGB), each rounded to the nearest of 0..255. Values outside 0..1
// are clamped; a value that is not a number counts as 0.
TColor ColourFromUnitRgb(double red, double green, double blue);

// A colour of a page's stylesheet as 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr int RedOfRgb(Rgb c)
{
    return int((c >> 16) & 0xFF);
}
constexpr int GreenOfRgb(Rgb c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOfRgb(Rgb c)
{
    return int(c & 0xFF);
}

// A value the scroll-bar properties accept: "#RGB" or "#RRGGBB" in either
// case, with blanks around it. Anything else (a partly typed "#3366C", a name,
// an empty value) gives nothing, so the declaration is dropped as CSS drops an
// invalid one and the part keeps its colour from elsewhere.
std::optional<Rgb> ParseHexColour(QStringView value);

// The one way a colour is written as text: six upper-case digits RRGGBB
// after `prefix` ("#" for CSS, "%23" inside a data address, none for a
// field's text); bits 24-31 are ignored.
QString HexColourText(Rgb colour, QLatin1String prefix = QLatin1String("#"));

// The screen colour and the stylesheet colour of the same red, green and
// blue: the one place where the two byte orders meet.
constexpr Rgb RgbOf(TColor c)
{
    return Rgb(RedOf(c)) << 16 | Rgb(GreenOf(c)) << 8 | Rgb(BlueOf(c));
}
constexpr TColor TColorOf(Rgb c)
{
    return RGBColour(RedOfRgb(c), GreenOfRgb(c), BlueOfRgb(c));
}

// The colour a field text stands for in today's engines: exactly six
// hexadecimal digits, either case. Anything else (a partly typed colour, a
// longer text a file put there) counts as not given.
std::optional<Rgb> SlotColour(const QString &text);
