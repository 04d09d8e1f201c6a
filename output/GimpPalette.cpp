// The "gpl" format: a GIMP palette of the parts that are set, one row a
// colour ("R G B", each right-aligned in three places as GIMP writes them,
// a tab, the name), the modern style's states, and the dark twin's after them
// (" (dark)"), then each named theme's, marked with its selector.
#include "output/ColourFormats.h"

#include "output/Contrast.h"

namespace {

void AppendRows(QStringList &lines, const SlotTexts &texts, const ModernStyle &style, const QString &suffix)
{
    // "%3d %3d %3d\t" and the name, written into one string.
    auto row = [&](Rgb rgb, const char *label) {
        const QLatin1String name(label);
        QString line;
        line.reserve(12 + name.size() + suffix.size());
        for (int channel : {RedOfRgb(rgb), GreenOfRgb(rgb), BlueOfRgb(rgb)}) {
            line += QLatin1Char(channel >= 100 ? char('0' + channel / 100) : ' ');
            line += QLatin1Char(channel >= 10 ? char('0' + channel / 10 % 10) : ' ');
            line += QLatin1Char(char('0' + channel % 10));
            line += line.size() < 11 ? u' ' : u'\t';
        }
        line += name;
        line += suffix;
        lines << line;
    };
    // The main window's parts as their fields give them, the modern style
    // window's as chosen.
    for (ColourPart part : FormatPartOrder) {
        const ColourPartInfo &info = InfoOf(part);
        const std::optional<Rgb> colour =
            info.window == PartWindow::Main ? SlotColour(texts[part]) : style.colours[part];
        if (info.paletteRow && colour)
            row(*colour, info.paletteRow);
    }
}

} // namespace

QStringList GimpPaletteLines(const FormatColours &in)
{
    // A name ends at its line; a line break in it would start a row.
    QString name = in.name.isEmpty() ? QStringLiteral("Tavrel") : in.name;
    name.replace(u'\r', u' ').replace(u'\n', u' ');
    QStringList lines{QStringLiteral("GIMP Palette"), QStringLiteral("Name: ") + name};
    AppendRows(lines, in.colours, in.style, QString());
    // A second scheme's rows: its own states only; the others are the main
    // scheme's, given above.
    auto ownStates = [](const PartColours &colours) {
        ModernStyle states;
        for (ColourPart part : ModernStyleParts) {
            if (IsStatePart(part))
                states.colours[part] = colours[part];
        }
        return states;
    };
    if (in.style.dark)
        AppendRows(lines, *in.style.dark, ownStates(in.style.darkColours), QStringLiteral(" (dark)"));
    for (const SiteTheme &theme : in.style.themes) {
        // A name ends at its line (an accepted selector holds no line break).
        QString selector = ScopeSelectors(theme.selector).join(u',');
        selector.replace(u'\r', u' ').replace(u'\n', u' ');
        AppendRows(lines, theme.texts, ownStates(theme.colours), QLatin1String(" (") + selector + u')');
    }
    return lines;
}

std::optional<Palette> ReadGimpPalette(const QByteArray &bytes)
{
    // The lines are looked at where they lie, each without its CR.
    QList<QByteArrayView> lines;
    lines.reserve(bytes.count('\n') + 1);
    for (qsizetype at = 0;;) {
        const qsizetype lf = bytes.indexOf('\n', at);
        QByteArrayView line = QByteArrayView(bytes).sliced(at, (lf < 0 ? bytes.size() : lf) - at);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        if (lf < 0)
            break;
        at = lf + 1;
    }
    if (lines.first() != "GIMP Palette")
        return std::nullopt;
    Palette palette;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (line.startsWith("Name:")) {
            palette.name = QString::fromUtf8(line.sliced(5).trimmed());
            continue;
        }
        if (line.startsWith("Columns:"))
            continue;
        // Three channels, then the name after blanks or a tab.
        int channel[3];
        qsizetype at = 0;
        for (int &value : channel) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            const qsizetype from = at;
            while (at < line.size() && line[at] >= '0' && line[at] <= '9')
                ++at;
            // One to three digits, at most 255.
            if (at == from || at - from > 3)
                return std::nullopt;
            value = 0;
            for (qsizetype k = from; k < at; ++k)
                value = value * 10 + (line[k] - '0');
            if (value > 255)
                return std::nullopt;
        }
        if (at < line.size() && line[at] != ' ' && line[at] != '\t')
            return std::nullopt;
        palette.rows << PaletteRow{Rgb(channel[0]) << 16 | Rgb(channel[1]) << 8 | Rgb(channel[2]),
                                   QString::fromUtf8(line.sliced(at).trimmed())};
    }
    return palette;
}
