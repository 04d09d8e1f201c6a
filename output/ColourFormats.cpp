#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"

namespace {

struct FormatRow {
    ColourFormat format;
    const char *name;
    const char *extension;
};

constexpr FormatRow FormatRows[] = {
    {ColourFormat::Css, "css", "css"},          {ColourFormat::Vars, "vars", "css"},
    {ColourFormat::Dtcg, "dtcg", "tokens.json"}, {ColourFormat::Tailwind, "tailwind", "css"},
    {ColourFormat::Gpl, "gpl", "gpl"},
};

const FormatRow &RowOf(ColourFormat format)
{
    for (const FormatRow &row : FormatRows) {
        if (row.format == format)
            return row;
    }
    return FormatRows[0];
}

} // namespace

const char *ColourFormatName(ColourFormat format)
{
    return RowOf(format).name;
}

std::optional<ColourFormat> ColourFormatNamed(QStringView name)
{
    for (const FormatRow &row : FormatRows) {
        if (name == QLatin1String(row.name))
            return row.format;
    }
    return std::nullopt;
}

const char *ColourFormatExtension(ColourFormat format)
{
    return RowOf(format).extension;
}

const QList<DrawingPart> &DrawingParts()
{
    // The order of the stylesheet's property rows.
    static const QList<DrawingPart> parts{
        {"face", "face", 4},   {"highlight", "highlight", 1}, {"shadow", "shadow", 6},
        {"3dlight", "3D light", 5}, {"arrow", "arrow", 2},     {"track", "track", 7},
        {"darkshadow", "dark shadow", 3},
    };
    return parts;
}

Rgb DrawingPartColour(const ClassicScrollbarColours &colours, const DrawingPart &part)
{
    switch (part.slot) {
    case 1: return colours.highlight;
    case 2: return colours.arrow;
    case 3: return colours.darkShadow;
    case 4: return colours.face;
    case 5: return colours.light3d;
    case 6: return colours.shadow;
    default: return FlatTrackColour(colours);
    }
}

QByteArray ColourFormatText(ColourFormat format, const FormatColours &colours)
{
    QStringList lines;
    switch (format) {
    case ColourFormat::Css: return {};
    case ColourFormat::Vars: lines = CssVariableLines(colours); break;
    case ColourFormat::Dtcg: lines = DesignTokenLines(colours); break;
    case ColourFormat::Tailwind: lines = TailwindLines(colours); break;
    case ColourFormat::Gpl: lines = GimpPaletteLines(colours); break;
    }
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    return text.toUtf8();
}

namespace {

// Stand-ins for the parts' colours while the rules are made, one a part, so
// that each place a part's colour goes can be found in the text afterwards
// whatever the real colours are (two parts often share one).
constexpr Rgb StandInBase = 0x0A7E50;

Rgb StandIn(int slot)
{
    return StandInBase + Rgb(slot);
}

ClassicScrollbarColours StandIns(const ClassicScrollbarColours &real)
{
    ClassicScrollbarColours c;
    c.highlight = StandIn(1);
    c.arrow = StandIn(2);
    c.darkShadow = StandIn(3);
    c.face = StandIn(4);
    c.light3d = StandIn(5);
    c.shadow = StandIn(6);
    if (real.track)
        c.track = StandIn(7);
    return c;
}

Rgb RealColour(const ClassicScrollbarColours &c, int slot)
{
    switch (slot) {
    case 1: return c.highlight;
    case 2: return c.arrow;
    case 3: return c.darkShadow;
    case 4: return c.face;
    case 5: return c.light3d;
    case 6: return c.shadow;
    default: return c.track.value_or(0);
    }
}

} // namespace

QStringList ScrollbarRulesWithVariables(const QStringList &selectors, const ClassicScrollbarColours &colours,
                                        const QString &prefix)
{
    QStringList rules = ScrollbarStyleRuleLines(selectors, StandIns(colours));
    for (QString &rule : rules) {
        for (const DrawingPart &part : DrawingParts()) {
            const QString hex = HexColourText(StandIn(part.slot)).mid(1);
            // In a data address "#" is written "%23".
            rule.replace(QLatin1String("%23") + hex, QLatin1String("%23") + HexColourText(RealColour(colours, part.slot)).mid(1));
            rule.replace(u'#' + hex, QLatin1String("var(") + prefix + QLatin1String(part.cssName) + u')');
        }
    }
    return rules;
}

bool HoldsLiteralColours(const QString &rule)
{
    return rule.contains(QLatin1String("data:image/svg+xml"));
}

QString FormatContrastComment(const SlotTexts &texts, bool dark)
{
    const QString comment = ContrastCommentLine(texts);
    if (!dark)
        return comment;
    // "/* Thumb against track ..." becomes "/* Dark scheme: thumb against track ...".
    return QLatin1String("/* Dark scheme: ") + comment.at(3).toLower() + comment.mid(4);
}
