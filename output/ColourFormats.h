#pragma once
// The drawing's colours in the formats that authors' tools read, beside the
// stylesheet file: CSS custom properties, a design-token file, a Tailwind CSS
// fragment and a GIMP palette. Every format carries the modern drawing's
// colours (ResolveSlotColours: base colour and system colours resolved), so
// none needs the modern form to be chosen; each can carry a dark twin, drawn
// where the reader's setting is dark.

#include "base/ColourParts.h"
#include "base/ModernStyle.h"
#include "output/ScrollbarColours.h"
#include "output/ScrollbarStyle.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class ColourFormat { Css, Vars, Dtcg, Tailwind, Gpl };

// Every format, in the order the help and the save dialog list them.
inline constexpr ColourFormat ColourFormats[] = {ColourFormat::Css, ColourFormat::Vars, ColourFormat::Dtcg,
                                                 ColourFormat::Tailwind, ColourFormat::Gpl};

// "css", "vars", "dtcg", "tailwind", "gpl": the command line's names.
const char *ColourFormatName(ColourFormat format);
std::optional<ColourFormat> ColourFormatNamed(QStringView name);

// The file name extension a file of the format takes, without the dot
// ("css", "css", "json", "css", "gpl"; design-token files are often named
// ".tokens.json", which ends in it too).
const char *ColourFormatExtension(ColourFormat format);

// What a format is made from.
struct FormatColours {
    SlotTexts colours;
    // The modern drawing's choices: states, width, the elements whose bars
    // are drawn (the custom properties sit on them; on ":root" for the whole
    // page), the gutter, and the dark twin, a second scheme for pages read
    // with a dark setting, drawn the same way.
    ModernStyle style;
    // The palette's name; empty gives "Tavrel".
    QString name;
};

// A colour that a format names: its part, whose row of the colour table
// gives the format's name for it (`name`: &ColourPartInfo::variable,
// ::token or ::tailwindKey), and its colour in the drawing. Every part of the
// classic drawing that the format names (the track of a checkered drawing as
// the even mix of highlight and face that the two-colour form uses), then
// the modern style window's parts that are chosen; in FormatPartOrder.
struct FormatColour {
    ColourPart part;
    const char *name;
    Rgb colour;
};
QList<FormatColour> FormatColourList(const BarDrawing &drawing, const char *ColourPartInfo::*name);

// The file of a format other than css, as UTF-8 with LF line ends.
QByteArray ColourFormatText(ColourFormat format, const FormatColours &colours);

// The generators, one text a line.
QStringList CssVariableLines(const FormatColours &colours);
QStringList DesignTokenLines(const FormatColours &colours);
QStringList TailwindLines(const FormatColours &colours);
QStringList GimpPaletteLines(const FormatColours &colours);

// A GIMP palette read back: its name and its rows.
struct PaletteRow {
    Rgb colour = 0;
    QString name;
    bool operator==(const PaletteRow &) const = default;
};
struct Palette {
    QString name;
    QList<PaletteRow> rows;
};
// Nothing when the bytes are not a palette (no "GIMP Palette" first line, a
// row without three channels of 0..255).
std::optional<Palette> ReadGimpPalette(const QByteArray &bytes);
