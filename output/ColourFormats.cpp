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

// Stand-ins for the colours while the rules are made, one a colour, so that
// each place a colour goes can be found in the text afterwards whatever the
// real colours are (two parts often share one). Their last bytes are 0x10
// apart, so that the two-colour form's mix of highlight (0x10) and face
// (0x40) for a checkered track is one of its own, 0x28.
constexpr Rgb StandInBase = 0x0A7E00;
constexpr int HoverStandIn = 8;
constexpr int PressedStandIn = 9;
constexpr Rgb CheckerMixStandIn = StandInBase + 0x28;

constexpr Rgb StandIn(int index)
{
    return StandInBase + Rgb(index) * 0x10;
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

QList<FormatColour> FormatColourList(const ClassicScrollbarColours &colours, const ModernStyle &style)
{
    QList<FormatColour> list;
    for (const DrawingPart &part : DrawingParts())
        list << FormatColour{part.cssName, part.label, DrawingPartColour(colours, part)};
    if (style.hover)
        list << FormatColour{"hover", "hover", *style.hover};
    if (style.pressed)
        list << FormatColour{"pressed", "pressed", *style.pressed};
    return list;
}

QStringList ModernRulesWithVariables(const ClassicScrollbarColours &colours, const ModernStyle &style,
                                     const QString &prefix)
{
    // Each stand-in's two forms: its variable, and its real colour as a
    // data address writes it ("#" as "%23").
    QString variable[16];
    QString literal[16];
    for (const DrawingPart &part : DrawingParts()) {
        variable[part.slot] = QLatin1String("var(") + prefix + QLatin1String(part.cssName) + u')';
        literal[part.slot] = HexColourText(RealColour(colours, part.slot)).mid(1);
    }
    ModernStyle standInStyle = style;
    // The formats write the twin themselves, as variables set again.
    standInStyle.dark.reset();
    if (style.hover) {
        standInStyle.hover = StandIn(HoverStandIn);
        variable[HoverStandIn] = QLatin1String("var(") + prefix + QLatin1String("hover)");
        literal[HoverStandIn] = HexColourText(*style.hover).mid(1);
    }
    if (style.pressed) {
        standInStyle.pressed = StandIn(PressedStandIn);
        variable[PressedStandIn] = QLatin1String("var(") + prefix + QLatin1String("pressed)");
        literal[PressedStandIn] = HexColourText(*style.pressed).mid(1);
    }
    const QString trackVariable = QLatin1String("var(") + prefix + QLatin1String("track)");
    const QString standIn = HexColourText(StandInBase).mid(1, 4); // the four digits all stand-ins share

    QStringList rules;
    for (const QString &rule : ModernRuleLines(StandIns(colours), standInStyle)) {
        if (rule.startsWith(QLatin1String("/*")))
            continue; // the comments speak of the stand-ins
        QString out;
        out.reserve(rule.size() + 64);
        qsizetype done = 0;
        for (qsizetype at = rule.indexOf(standIn); at >= 0; at = rule.indexOf(standIn, at + 6)) {
            if (at + 6 > rule.size())
                break;
            bool ok = false;
            const int low = QStringView(rule).sliced(at + 4, 2).toInt(&ok, 16);
            const bool checkerMix = low == int(CheckerMixStandIn & 0xFF);
            const int index = low / 0x10;
            if (!ok || (!checkerMix && (low % 0x10 != 0 || index < 1 || variable[index].isEmpty())))
                continue;
            if (at >= 1 && rule[at - 1] == u'#') {
                out += QStringView(rule).sliced(done, at - 1 - done);
                out += checkerMix ? trackVariable : variable[index];
            } else if (!checkerMix && at >= 3 && QStringView(rule).sliced(at - 3, 3) == QLatin1String("%23")) {
                out += QStringView(rule).sliced(done, at - done);
                out += literal[index];
            } else {
                continue;
            }
            done = at + 6;
        }
        out += QStringView(rule).sliced(done);
        rules << out;
    }
    return rules;
}

QStringList TwinRedraws(const QStringList &mainRules, const QStringList &twinRules)
{
    QStringList out;
    QStringList open; // the blocks around the line, outermost first
    int written = 0; // how many of them `out` has opened
    for (qsizetype i = 0; i < twinRules.size(); ++i) {
        const QString &rule = twinRules[i];
        if (rule.endsWith(u'{') && !rule.contains(u'}')) {
            open << rule;
            continue;
        }
        if (rule == QLatin1String("}")) {
            if (written == open.size() && written > 0) {
                out << rule;
                --written;
            }
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        if (i < mainRules.size() && mainRules[i] == rule)
            continue;
        for (; written < open.size(); ++written)
            out << open[written];
        out << rule;
    }
    return out;
}

bool HoldsLiteralColours(const QString &rule)
{
    return rule.contains(QLatin1String("data:image/svg+xml"));
}

QStringList FormatContrastComments(const SlotTexts &texts, const ModernStyle &style, bool dark)
{
    QStringList comments = ModernCommentLines(ResolveSlotColours(texts), style);
    if (dark) {
        // "/* Thumb against track ..." becomes "/* Dark scheme: thumb against track ...".
        for (QString &comment : comments)
            comment = QLatin1String("/* Dark scheme: ") + comment.at(3).toLower() + comment.mid(4);
    }
    return comments;
}
