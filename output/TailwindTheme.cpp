// The "tailwind" format: a fragment for a Tailwind CSS v4 stylesheet. The
// colours are theme variables (so that utilities such as bg-tavrel-face
// exist too), and the utility class scrollbar-tavrel draws the bars of the
// element that carries it, the page's own bars when that is <html>.
#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/Stylesheet.h"

namespace {

const QLatin1String UtilityName("scrollbar-tavrel");
// The element's own names for the colours, which a dark setting points
// elsewhere without touching the theme.
const QLatin1String LocalPrefix("--tavrel-");

void AppendThemeVariables(QStringList &lines, const QList<FormatColour> &colours, const char *group)
{
    for (const FormatColour &colour : colours)
        lines << QStringLiteral("  --color-%1-%2: %3;")
                     .arg(QLatin1String(group), QLatin1String(colour.name), HexColourText(colour.colour));
}

void AppendLocalVariables(QStringList &lines, const QList<FormatColour> &colours, const char *group,
                          const char *indent)
{
    for (const FormatColour &colour : colours)
        lines << QStringLiteral("%1%2%3: var(--color-%4-%5);")
                     .arg(QLatin1String(indent), LocalPrefix, QLatin1String(InfoOf(colour.part).variable),
                          QLatin1String(group), QLatin1String(colour.name));
}

// The rules on the element that carries the class: "&" stands for it.
ModernStyle OnTheElement(ModernStyle style)
{
    style.scope = QStringLiteral("&");
    return style;
}

} // namespace

QStringList TailwindLines(const FormatColours &in)
{
    const ModernDrawing drawing = ResolveModernDrawing(in.colours, in.style);
    const QList<FormatColour> list = FormatColourList(drawing.main, &ColourPartInfo::tailwindKey);
    QStringList lines{QStringLiteral("/* Scroll-bar colours for Tailwind CSS v4: the class scrollbar-tavrel draws "
                                     "the bars of its element (of the page when on <html>) */"),
                      QStringLiteral("@theme {")};
    AppendThemeVariables(lines, list, "tavrel");
    QList<FormatColour> darkList;
    if (drawing.dark) {
        darkList = FormatColourList(*drawing.dark, &ColourPartInfo::tailwindKey);
        AppendThemeVariables(lines, darkList, "tavrel-dark");
    }
    lines << QStringLiteral("}");

    const ModernStyle style = OnTheElement(in.style);
    lines << QStringLiteral("@utility %1 {").arg(UtilityName);
    AppendLocalVariables(lines, list, "tavrel", "  ");
    const QStringList rules = ModernRulesWithVariables(drawing.main, style, LocalPrefix);
    bool told = false;
    for (const QString &rule : rules) {
        if (!told && HoldsLiteralColours(rule)) {
            lines << QStringLiteral("  /* The arrows (and a checkered track) are SVG pictures, which cannot read a "
                                    "variable: their colours are written in them */");
            told = true;
        }
        lines << QStringLiteral("  ") + rule;
    }
    if (drawing.dark) {
        lines << QStringLiteral("  @media (prefers-color-scheme: dark) {");
        AppendLocalVariables(lines, darkList, "tavrel-dark", "    ");
        for (const QString &rule : TwinRedraws(rules, ModernRulesWithVariables(*drawing.dark, style, LocalPrefix)))
            lines << QStringLiteral("    ") + rule;
        lines << QStringLiteral("  }");
    }
    lines << QStringLiteral("}");
    lines += FormatContrastComments(drawing.main, false);
    if (drawing.dark)
        lines += FormatContrastComments(*drawing.dark, true);
    return lines;
}
