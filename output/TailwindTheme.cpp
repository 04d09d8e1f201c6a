// The "tailwind" format: a fragment for a Tailwind CSS v4 stylesheet. The
// colours are theme variables (so that utilities such as bg-tavrel-face
// exist too), and the utility class scrollbar-tavrel draws the bars of the
// element that carries it, the page's own bars when that is <html>.
#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/ScrollbarStyle.h"

namespace {

const QLatin1String UtilityName("scrollbar-tavrel");
// The element's own names for the colours, which a dark setting points
// elsewhere without touching the theme.
const QLatin1String LocalPrefix("--tavrel-");

void AppendThemeVariables(QStringList &lines, const QList<FormatColour> &colours, const char *group)
{
    for (const FormatColour &colour : colours)
        lines << QStringLiteral("  --color-%1-%2: %3;")
                     .arg(QLatin1String(group), QLatin1String(colour.cssName), HexColourText(colour.colour));
}

void AppendLocalVariables(QStringList &lines, const QList<FormatColour> &colours, const char *group,
                          const char *indent)
{
    for (const FormatColour &colour : colours)
        lines << QStringLiteral("%1%2%3: var(--color-%4-%3);")
                     .arg(QLatin1String(indent), LocalPrefix, QLatin1String(colour.cssName), QLatin1String(group));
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
    const ClassicScrollbarColours colours = ResolveSlotColours(in.colours);
    const QList<FormatColour> list = FormatColourList(colours, in.style);
    QStringList lines{QStringLiteral("/* Scroll-bar colours for Tailwind CSS v4: the class scrollbar-tavrel draws "
                                     "the bars of its element (of the page when on <html>) */"),
                      QStringLiteral("@theme {")};
    AppendThemeVariables(lines, list, "tavrel");
    std::optional<ClassicScrollbarColours> dark;
    QList<FormatColour> darkList;
    if (in.style.dark) {
        dark = ResolveSlotColours(*in.style.dark);
        darkList = FormatColourList(*dark, in.style);
        AppendThemeVariables(lines, darkList, "tavrel-dark");
    }
    lines << QStringLiteral("}");

    const ModernStyle style = OnTheElement(in.style);
    lines << QStringLiteral("@utility %1 {").arg(UtilityName);
    AppendLocalVariables(lines, list, "tavrel", "  ");
    const QStringList rules = ModernRulesWithVariables(colours, style, LocalPrefix);
    bool told = false;
    for (const QString &rule : rules) {
        if (!told && HoldsLiteralColours(rule)) {
            lines << QStringLiteral("  /* The arrows (and a checkered track) are SVG pictures, which cannot read a "
                                    "variable: their colours are written in them */");
            told = true;
        }
        lines << QStringLiteral("  ") + rule;
    }
    if (dark) {
        lines << QStringLiteral("  @media (prefers-color-scheme: dark) {");
        AppendLocalVariables(lines, darkList, "tavrel-dark", "    ");
        for (const QString &rule : TwinRedraws(rules, ModernRulesWithVariables(*dark, style, LocalPrefix)))
            lines << QStringLiteral("    ") + rule;
        lines << QStringLiteral("  }");
    }
    lines << QStringLiteral("}");
    lines += FormatContrastComments(in.colours, in.style, false);
    if (in.style.dark)
        lines += FormatContrastComments(*in.style.dark, in.style, true);
    return lines;
}
