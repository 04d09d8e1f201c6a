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

void AppendThemeVariables(QStringList &lines, const QList<PropertyValue> &values, const QString &group)
{
    for (const PropertyValue &v : values) {
        // The track's pattern is no colour: it stays on the element alone.
        if (v.name != QLatin1String(TrackPatternProperty))
            lines << QStringLiteral("  --color-%1-%2: %3;").arg(group, QStringView(v.name).mid(LocalPrefix.size()), v.value);
    }
}

void AppendLocalVariables(QStringList &lines, const QList<PropertyValue> &values, const QString &group,
                          const char *indent)
{
    for (const PropertyValue &v : values) {
        if (v.name == QLatin1String(TrackPatternProperty))
            lines << QStringLiteral("%1%2: %3;").arg(QLatin1String(indent), v.name, v.value);
        else
            lines << QStringLiteral("%1%2: var(--color-%3-%4);")
                         .arg(QLatin1String(indent), v.name, group, QStringView(v.name).mid(LocalPrefix.size()));
    }
}

// The rules on the element that carries the class: "&" stands for it.
ModernStyle OnTheElement(ModernStyle style)
{
    style.scope = QStringLiteral("&");
    return style;
}

// "A *, B *" for "A, B": the elements inside those the list matches.
QString DescendantsOf(const QString &selectors)
{
    QStringList inside;
    for (const QString &selector : ScopeSelectors(selectors))
        inside << selector + QLatin1String(" *");
    return inside.join(u',');
}

// "--tavrel-theme-face" for "--tavrel-face": a named theme's colour as its
// elements hold it for those inside.
QString NearestThemeName(const QString &property)
{
    const QLatin1String head("--tavrel-theme-");
    const QStringView rest = QStringView(property).mid(LocalPrefix.size());
    QString name;
    name.reserve(head.size() + rest.size());
    name += head;
    name += rest;
    return name;
}

// The theme colours of a named theme: "tavrel-theme-1" ...
QString ThemeGroup(qsizetype index)
{
    return QStringLiteral("tavrel-theme-%1").arg(index + 1);
}

} // namespace

QStringList TailwindLines(const FormatColours &in)
{
    const ModernDrawing drawing = ResolveModernDrawing(in.colours, in.style);
    const VariableDrawing variables = VariablesOf(drawing.Schemes());
    const QList<PropertyValue> main = PropertyValues(drawing.main, variables);
    QStringList lines{QStringLiteral("/* Scroll-bar colours for Tailwind CSS v4: the class scrollbar-tavrel draws "
                                     "the bars of its element (of the page when on <html>) */"),
                      QStringLiteral("@theme {")};
    AppendThemeVariables(lines, main, QStringLiteral("tavrel"));
    QList<PropertyValue> dark;
    if (drawing.dark) {
        dark = PropertyValues(*drawing.dark, variables);
        AppendThemeVariables(lines, dark, QStringLiteral("tavrel-dark"));
    }
    for (qsizetype i = 0; i < drawing.themes.size(); ++i)
        AppendThemeVariables(lines, PropertyValues(drawing.themes[i].drawing, variables), ThemeGroup(i));
    lines << QStringLiteral("}");

    // Each named theme's colours on its own elements, under names of their
    // own that the elements inside inherit.
    for (qsizetype i = 0; i < drawing.themes.size(); ++i) {
        lines << drawing.themes[i].selector + QStringLiteral(" {");
        for (const PropertyValue &v : PropertyValues(drawing.themes[i].drawing, variables)) {
            const QString value = v.name == QLatin1String(TrackPatternProperty)
                                      ? v.value
                                      : QStringLiteral("var(--color-%1-%2)").arg(ThemeGroup(i), QStringView(v.name).mid(LocalPrefix.size()));
            lines << QStringLiteral("  %1: %2;").arg(NearestThemeName(v.name), value);
        }
        lines << QStringLiteral("}");
    }

    const ModernStyle style = OnTheElement(in.style);
    lines << QStringLiteral("@utility %1 {").arg(UtilityName);
    AppendLocalVariables(lines, main, QStringLiteral("tavrel"), "  ");
    // Only the twin's properties go under the project's own dark variant
    // (a media query by default, a class or attribute where the project
    // says so); around a pseudo-element rule the variant would compile to a
    // selector that engines drop.
    if (drawing.dark) {
        lines << QStringLiteral("  @variant dark {");
        AppendLocalVariables(lines, dark, QStringLiteral("tavrel-dark"), "    ");
        lines << QStringLiteral("  }");
    }
    // Inside a named theme, after the twin: its element takes the colours
    // that its nearest themed ancestor (or itself) holds, so that themes
    // nest as in the plain stylesheet, whichever was given first.
    if (!drawing.themes.isEmpty()) {
        QStringList reach;
        for (const ModernDrawing::Theme &theme : drawing.themes)
            reach << theme.selector << DescendantsOf(theme.selector);
        lines << QStringLiteral("  &:where(%1) {").arg(reach.join(u','));
        for (const PropertyValue &v : main)
            lines << QStringLiteral("    %1: var(%2);").arg(v.name, NearestThemeName(v.name));
        lines << QStringLiteral("  }");
    }
    for (const QString &rule : ModernDrawingLines(drawing, style))
        lines << QStringLiteral("  ") + rule;
    lines << QStringLiteral("}");
    lines += ModernCommentLines(drawing);
    return lines;
}
