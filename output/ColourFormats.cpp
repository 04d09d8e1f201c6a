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
    {ColourFormat::Dtcg, "dtcg", "json"}, {ColourFormat::Tailwind, "tailwind", "css"},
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
    // Each part's two forms: its variable, and its colour as a data address
    // writes it ("#" as "%23").
    QString variable[8];
    QString literal[8];
    for (const DrawingPart &part : DrawingParts()) {
        variable[part.slot] = QLatin1String("var(") + prefix + QLatin1String(part.cssName) + u')';
        literal[part.slot] = HexColourText(RealColour(colours, part.slot)).mid(1);
    }
    const QString standIn = HexColourText(StandInBase).mid(1, 5); // the five digits all stand-ins share

    QStringList rules = ScrollbarStyleRuleLines(selectors, StandIns(colours));
    for (QString &rule : rules) {
        QString out;
        out.reserve(rule.size() + 64);
        qsizetype done = 0;
        for (qsizetype at = rule.indexOf(standIn); at >= 0; at = rule.indexOf(standIn, at + 6)) {
            const int slot = at + 5 < rule.size() ? rule[at + 5].digitValue() : -1;
            if (slot < 1 || slot > 7)
                continue;
            if (at >= 1 && rule[at - 1] == u'#') {
                out += QStringView(rule).sliced(done, at - 1 - done);
                out += variable[slot];
            } else if (at >= 3 && QStringView(rule).sliced(at - 3, 3) == QLatin1String("%23")) {
                out += QStringView(rule).sliced(done, at - done);
                out += literal[slot];
            } else {
                continue;
            }
            done = at + 6;
        }
        out += QStringView(rule).sliced(done);
        rule = out;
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
