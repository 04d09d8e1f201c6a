#pragma once
// Colour text (six hexadecimal digits RRGGBB, upper case, no "#") and the
// screen colour, a 32-bit value with red in the low byte.

#include <QString>
#include <cstdint>
#include <stdexcept>

using TColor = std::uint32_t;

constexpr TColor RGBColour(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int RedOf(TColor c) { return int(c & 0xFF); }
constexpr int GreenOf(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return int((c >> 16) & 0xFF); }

// A colour text that does not convert. The message is shown to the user as is.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A slot is complete (and so converted) from six characters on.
constexpr int CompleteLength = 6;
inline bool IsComplete(const QString &text) { return text.size() >= CompleteLength; }

// One channel, 0..255, of pair 1 (red), 2 (green) or 3 (blue). Only "0"-"9"
// and the capitals "A"-"F" are digits; anything else throws EConvertError.
int HexPairValue(const QString &text, int pair);

// The screen colour of a complete text; throws EConvertError at the first bad pair.
TColor HexToColour(const QString &text);

// Exactly six upper-case digits; bits 24-31 are ignored.
QString ColourToHex(TColor colour);

// A colour given as red, green and blue from 0 to 1 (as desktop services
// report sRGB), each rounded to the nearest of 0..255. Values outside 0..1
// are clamped; a value that is not a number counts as 0.
TColor ColourFromUnitRgb(double red, double green, double blue);
