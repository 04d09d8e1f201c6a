// The "vars" format: the modern stylesheet with the parts' colours as custom
// properties, so that a page can set one again in a later rule of its own.
#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/ScrollbarStyle.h"

namespace {

const QLatin1String VariablePrefix("--tavrel-");

// The pseudo-elements without an element before them reach every bar of the
// page, the root's included; a scope puts its selectors before them.
QStringList RuleSelectors(const FormatColours &in)
{
    return in.scope.isEmpty() ? QStringList{QString()} : in.scope;
}

QString ScopeSelector(const FormatColours &in)
{
    return in.scope.isEmpty() ? QStringLiteral(":root") : in.scope.join(u',');
}

QString Declarations(const ClassicScrollbarColours &colours)
{
    QString text;
    for (const DrawingPart &part : DrawingParts()) {
        if (!text.isEmpty())
            text += u';';
        text += VariablePrefix + QLatin1String(part.cssName) + u':' + HexColourText(DrawingPartColour(colours, part));
    }
    return text;
}

} // namespace

QStringList CssVariableLines(const FormatColours &in)
{
    const ClassicScrollbarColours colours = ResolveSlotColours(in.colours);
    const QString scope = ScopeSelector(in);
    QStringList lines{QStringLiteral("/* Scroll-bar colours as custom properties: a later rule that sets one "
                                     "recolours the bars */"),
                      scope + u'{' + Declarations(colours) + u'}'};

    const QStringList rules = ScrollbarRulesWithVariables(RuleSelectors(in), colours, VariablePrefix);
    bool told = false;
    for (const QString &rule : rules) {
        if (!told && HoldsLiteralColours(rule)) {
            lines << QStringLiteral("/* The arrows (and a checkered track) are SVG pictures in data addresses, "
                                    "which cannot read a custom property: their colours are written in them */");
            told = true;
        }
        lines << rule;
    }
    // As in the modern stylesheet: Firefox alone gets the two colours.
    lines << QLatin1String("@supports not selector(::-webkit-scrollbar-thumb){") + scope
                 + QLatin1String("{scrollbar-color:var(--tavrel-face) var(--tavrel-track)}}");
    lines << FormatContrastComment(in.colours, false);

    if (in.dark) {
        const ClassicScrollbarColours dark = ResolveSlotColours(*in.dark);
        lines << QStringLiteral("@media (prefers-color-scheme: dark){");
        lines << scope + u'{' + Declarations(dark) + u'}';
        // The variables carry the rest; only rules whose colours are their
        // own (or that a checkered track changes) are written again.
        const QStringList darkRules = ScrollbarRulesWithVariables(RuleSelectors(in), dark, VariablePrefix);
        for (qsizetype i = 0; i < darkRules.size(); ++i) {
            if (i >= rules.size() || darkRules[i] != rules[i])
                lines << darkRules[i];
        }
        lines << QStringLiteral("}");
        lines << FormatContrastComment(*in.dark, true);
    }
    return lines;
}
