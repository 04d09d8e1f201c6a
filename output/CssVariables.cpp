// The "vars" format: the modern stylesheet with its colours as custom
// properties, so that a page can set one again in a later rule of its own.
#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/Stylesheet.h"

namespace {

const QLatin1String VariablePrefix("--tavrel-");

// The elements the variables sit on: the root for the whole page, else the
// scope's, whose bars inherit them.
QString VariableScope(const ModernStyle &style)
{
    const QStringList selectors = ScopeSelectors(style.scope);
    return selectors.isEmpty() ? QStringLiteral(":root") : selectors.join(u',');
}

QString Declarations(const BarDrawing &drawing)
{
    QString text;
    for (const FormatColour &colour : FormatColourList(drawing, &ColourPartInfo::variable)) {
        if (!text.isEmpty())
            text += u';';
        text += VariablePrefix + QLatin1String(colour.name) + u':' + HexColourText(colour.colour);
    }
    return text;
}

} // namespace

QStringList CssVariableLines(const FormatColours &in)
{
    const ModernDrawing drawing = ResolveModernDrawing(in.colours, in.style);
    const QString scope = VariableScope(in.style);
    QStringList lines{QStringLiteral("/* Scroll-bar colours as custom properties: a later rule that sets one "
                                     "recolours the bars */"),
                      scope + u'{' + Declarations(drawing.main) + u'}'};

    const QStringList rules = ModernRulesWithVariables(drawing.main, in.style, VariablePrefix);
    bool told = false;
    for (const QString &rule : rules) {
        if (!told && HoldsLiteralColours(rule)) {
            lines << QStringLiteral("/* The arrows (and a checkered track) are SVG pictures in data addresses, "
                                    "which cannot read a custom property: their colours are written in them */");
            told = true;
        }
        lines << rule;
    }
    lines += FormatContrastComments(drawing.main, false);

    if (drawing.dark) {
        lines << QStringLiteral("@media (prefers-color-scheme: dark){");
        lines << scope + u'{' + Declarations(*drawing.dark) + u'}';
        // The variables carry the rest; only rules whose colours are their
        // own (or that a checkered track changes) are written again.
        lines += TwinRedraws(rules, ModernRulesWithVariables(*drawing.dark, in.style, VariablePrefix));
        lines << QStringLiteral("}");
        lines += FormatContrastComments(*drawing.dark, true);
    }
    return lines;
}
