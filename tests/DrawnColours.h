#pragma once
// Sets of colours written out in a line: a resolved drawing's classic parts,
// and a modern style's choices, in the order the tests read them.
#include "base/ModernStyle.h"
#include "output/ScrollbarColours.h"

#include <optional>

// Face, highlight, shadow, 3D light, arrow, dark shadow, track (unset: checkered).
inline ClassicScrollbarColours Drawn(Rgb face, Rgb highlight, Rgb shadow, Rgb light3d, Rgb arrow, Rgb darkShadow,
                                     std::optional<Rgb> track)
{
    ClassicScrollbarColours c;
    c[ColourPart::Face] = face;
    c[ColourPart::Highlight] = highlight;
    c[ColourPart::Shadow] = shadow;
    c[ColourPart::Light3d] = light3d;
    c[ColourPart::Arrow] = arrow;
    c[ColourPart::DarkShadow] = darkShadow;
    c[ColourPart::Track] = track;
    return c;
}

// Hover, pressed, width, scope, gutter.
inline ModernStyle Style(std::optional<Rgb> hover, std::optional<Rgb> pressed, int width, const QString &scope = {},
                         bool gutter = false)
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = hover;
    style.colours[ColourPart::Pressed] = pressed;
    style.width = width;
    style.scope = scope;
    style.gutter = gutter;
    return style;
}
