/*
 * Maps each colour format to its name and extension through one table, and turns a format's
 * generated lines into file bytes. FormatColourList supplies named colours from a resolved
 * drawing, while ColourFormatText picks the generator and joins its lines.
 */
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
    // A format without a row falls back to the first one, css, so that row's place matters.
    return FormatRows[0];
}

} // namespace

const char *ColourFormatName(ColourFormat format)
{
    return RowOf(format).name;
}

std::optional<ColourFormat> ColourFormatNamed(QStringView name)
{
    // The comparison is exact and case-sensitive: "gpl" is found, "GPL" gives nothing.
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

// The member pointer selects which name column is read, so one loop serves several formats. A part
// with a null name in that column is left out.
QList<FormatColour> FormatColourList(const BarDrawing &drawing, const char *ColourPartInfo::*name)
{
    QList<FormatColour> list;
    list.reserve(qsizetype(std::size(FormatPartOrder)));
    for (ColourPart part : FormatPartOrder) {
        const ColourPartInfo &info = InfoOf(part);
        if (!(info.*name))
            continue;
        std::optional<Rgb> colour = drawing.colours[part];
        // The only part of the classic drawing that a resolved drawing
        // leaves unset is a checkered track.
        if (info.window == PartWindow::Main && !colour)
            colour = FlatTrackColour(drawing.colours);
        // A part still without a colour here is skipped, so the list can be shorter than
        // FormatPartOrder.
        if (colour)
            list << FormatColour{part, info.*name, *colour};
    }
    return list;
}

QByteArray ColourFormatText(ColourFormat format, const FormatColours &colours)
{
    QStringList lines;
    switch (format) {
    // The stylesheet is not made here; css yields empty bytes.
    case ColourFormat::Css: return {};
    case ColourFormat::Vars: lines = CssVariableLines(colours); break;
    case ColourFormat::Dtcg: lines = DesignTokenLines(colours); break;
    case ColourFormat::Tailwind: lines = TailwindLines(colours); break;
    case ColourFormat::Gpl: lines = GimpPaletteLines(colours); break;
    }
    // One extra character a line is for its line feed, the last line's included: "a" and "b" give
    // "a\nb\n", size 4.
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

