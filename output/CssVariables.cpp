// The "vars" format: the modern drawing alone, without the classic rule:
// its colours are custom properties, set on the root and again where each
// theme applies, so that a page can set one again in a later rule of its own.
#include "output/ColourFormats.h"

#include "output/Stylesheet.h"

QStringList CssVariableLines(const FormatColours &in)
{
    QStringList lines{QStringLiteral("/* Scroll-bar colours as custom properties: a later rule that sets one "
                                     "recolours the bars */")};
    lines += ModernRuleLines(ResolveModernDrawing(in.colours, in.style), in.style);
    return lines;
}
