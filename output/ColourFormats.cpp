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

QList<FormatColour> FormatColourList(const BarDrawing &drawing, const char *ColourPartInfo::*name)
{
    QList<FormatColour> list;
    for (ColourPart part : FormatPartOrder) {
        const ColourPartInfo &info = InfoOf(part);
        if (!(info.*name))
            continue;
        std::optional<Rgb> colour = drawing.colours[part];
        // The only part of the classic drawing that a resolved drawing
        // leaves unset is a checkered track.
        if (info.window == PartWindow::Main && !colour)
            colour = FlatTrackColour(drawing.colours);
        if (colour)
            list << FormatColour{part, info.*name, *colour};
    }
    return list;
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

// Stand-ins for the colours while the rules are made, one a part, so that
// each place a colour goes can be found in the text afterwards whatever the
// real colours are (two parts often share one). Their last bytes are the
// part's number times 0x10, so that the two-colour form's mix of highlight
// (0x10) and face (0x40) for a checkered track is one of its own, 0x28.
constexpr Rgb StandInBase = 0x0A7E00;
constexpr Rgb CheckerMixStandIn = StandInBase + 0x28;
static_assert(ColourPartCount < 16, "a part's stand-in is its number in the colour's last hexadecimal digit but one");
static_assert(int(ColourPart::Highlight) == 1 && int(ColourPart::Face) == 4, "the checker mix's stand-in is 0x28");

constexpr Rgb StandIn(ColourPart part)
{
    return StandInBase + Rgb(int(part)) * 0x10;
}

} // namespace

QStringList ModernRulesWithVariables(const BarDrawing &drawing, const ModernStyle &style, const QString &prefix)
{
    // Each stand-in's two forms: its variable, and its real colour as a
    // data address writes it ("#" as "%23").
    QString variable[ColourPartCount + 1];
    QString literal[ColourPartCount + 1];
    BarDrawing standIns{drawing.thickness, {}};
    for (const ColourPartInfo &info : ColourParts) {
        if (!info.variable || !drawing.colours[info.part])
            continue;
        standIns.colours[info.part] = StandIn(info.part);
        variable[int(info.part)] = QLatin1String("var(") + prefix + QLatin1String(info.variable) + u')';
        literal[int(info.part)] = HexColourText(*drawing.colours[info.part], QLatin1String());
    }
    const QString trackVariable =
        QLatin1String("var(") + prefix + QLatin1String(InfoOf(ColourPart::Track).variable) + u')';
    const QString standIn = HexColourText(StandInBase, QLatin1String()).left(4); // the four digits all stand-ins share

    QStringList rules;
    // The formats write the twin themselves, as variables set again.
    for (const QString &rule : ModernRuleLines(ModernDrawing{standIns, std::nullopt}, style)) {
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
            if (!ok
                || (!checkerMix && (low % 0x10 != 0 || index < 1 || index > ColourPartCount || variable[index].isEmpty())))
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

QStringList FormatContrastComments(const BarDrawing &drawing, bool dark)
{
    QStringList comments = ModernCommentLines(drawing);
    if (dark) {
        // "/* Thumb against track ..." becomes "/* Dark scheme: thumb against track ...".
        for (QString &comment : comments)
            comment = QLatin1String("/* Dark scheme: ") + comment.at(3).toLower() + comment.mid(4);
    }
    return comments;
}
