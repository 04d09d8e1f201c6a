#pragma once
// A colour written in any syntax of CSS Color 4 that today's browsers take,
// brought to the six sRGB digits the drawing is made of: hex forms, the
// named colours, rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch() and
// color() with its predefined spaces. A colour outside sRGB is brought in by
// the CSS gamut mapping (OKLCH chroma reduction, deltaE OK against a JND of
// 0.02, then a clip). The drawing has no transparency, so a colour that is
// not opaque is refused, as are colours that are not fixed (currentcolor,
// system colours) and the syntaxes that compute from others (calc(),
// relative colours, color-mix(), light-dark()).

#include "base/HexColour.h"

#include <QString>
#include <QStringList>
#include <QStringView>

struct CssColour {
    Rgb rgb = 0;
    // The colour lay outside sRGB and `rgb` is where the mapping put it.
    bool mapped = false;
};

// A colour, or why the text is not one (a short English sentence without the
// text itself, for instance "the drawing has no transparency: alpha 0.5").
struct CssColourResult {
    bool ok = false;
    CssColour colour;
    QString error;
};

CssColourResult ParseCssColour(QStringView text);

// The named colours CSS knows, in lower case, in alphabetical order.
QStringList CssColourNames();

// A colour in linear-light or gamma-encoded sRGB, each channel nominally
// 0..1 but possibly outside when the colour lies outside sRGB.
struct SrgbValue {
    double r = 0, g = 0, b = 0;
};

// The CSS Color 4 gamut mapping of a gamma-encoded sRGB value into sRGB;
// `mapped` tells whether it had to move.
SrgbValue MapIntoSrgb(const SrgbValue &encoded, bool *mapped);
