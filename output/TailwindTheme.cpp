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

void AppendThemeVariables(QStringList &lines, const ClassicScrollbarColours &colours, const char *group)
{
    for (const DrawingPart &part : DrawingParts())
        lines << QStringLiteral("  --color-%1-%2: %3;")
                     .arg(QLatin1String(group), QLatin1String(part.cssName),
                          HexColourText(DrawingPartColour(colours, part)));
}

void AppendLocalVariables(QStringList &lines, const char *group, const char *indent)
{
    for (const DrawingPart &part : DrawingParts())
        lines << QStringLiteral("%1%2%3: var(--color-%4-%3);")
                     .arg(QLatin1String(indent), LocalPrefix, QLatin1String(part.cssName), QLatin1String(group));
}

} // namespace

QStringList TailwindLines(const FormatColours &in)
{
    const ClassicScrollbarColours colours = ResolveSlotColours(in.colours);
    QStringList lines{QStringLiteral("/* Scroll-bar colours for Tailwind CSS v4: the class scrollbar-tavrel draws "
                                     "the bars of its element (of the page when on <html>) */"),
                      QStringLiteral("@theme {")};
    AppendThemeVariables(lines, colours, "tavrel");
    std::optional<ClassicScrollbarColours> dark;
    if (in.dark) {
        dark = ResolveSlotColours(*in.dark);
        AppendThemeVariables(lines, *dark, "tavrel-dark");
    }
    lines << QStringLiteral("}");

    lines << QStringLiteral("@utility %1 {").arg(UtilityName);
    AppendLocalVariables(lines, "tavrel", "  ");
    const QStringList rules = ScrollbarRulesWithVariables({QStringLiteral("&")}, colours, LocalPrefix);
    bool told = false;
    for (const QString &rule : rules) {
        if (!told && HoldsLiteralColours(rule)) {
            lines << QStringLiteral("  /* The arrows (and a checkered track) are SVG pictures, which cannot read a "
                                    "variable: their colours are written in them */");
            told = true;
        }
        lines << QStringLiteral("  ") + rule;
    }
    lines << QStringLiteral("  @supports not selector(::-webkit-scrollbar-thumb) {");
    lines << QStringLiteral("    scrollbar-color: var(--tavrel-face) var(--tavrel-track);");
    lines << QStringLiteral("  }");
    if (dark) {
        lines << QStringLiteral("  @media (prefers-color-scheme: dark) {");
        AppendLocalVariables(lines, "tavrel-dark", "    ");
        const QStringList darkRules = ScrollbarRulesWithVariables({QStringLiteral("&")}, *dark, LocalPrefix);
        for (qsizetype i = 0; i < darkRules.size(); ++i) {
            if (i >= rules.size() || darkRules[i] != rules[i])
                lines << QStringLiteral("    ") + darkRules[i];
        }
        lines << QStringLiteral("  }");
    }
    lines << QStringLiteral("}");
    lines << FormatContrastComment(in.colours, false);
    if (in.dark)
        lines << FormatContrastComment(*in.dark, true);
    return lines;
}
