// The "dtcg" format: a design-token file of the Design Tokens Community
// Group's format (the 2025.10 release): one colour token a part (and a state
// that the modern style sets), as an sRGB
// colour object with its hex form, in a group "tavrel" and for a dark twin a
// second group "tavrel-dark"; each named theme a group "tavrel-theme-N" in
// the order given, its selector the group's description. JSON holds no
// comments, so the contrast comment stays out.
#include "output/ColourFormats.h"

#include "output/Contrast.h"
#include "output/Stylesheet.h"

#include <array>

namespace {

// A channel 0..1 to six significant digits: enough to come back as the same
// byte. The 256 texts are made once.
const QString &Component(int channel)
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> made;
        for (int c = 0; c < 256; ++c)
            made[std::size_t(c)] = QString::number(c / 255.0, 'g', 6);
        return made;
    }();
    return texts[std::size_t(channel & 0xFF)];
}

// A JSON string's inside: a selector may hold quotes and backslashes (an
// accepted one holds no control character).
QString JsonText(QString text)
{
    return text.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
}

void AppendGroup(QStringList &lines, const QString &name, const QString &description,
                 const QList<FormatColour> &colours, bool last)
{
    lines << QStringLiteral("  \"%1\": {").arg(name);
    lines << QStringLiteral("    \"$type\": \"color\",");
    lines << QStringLiteral("    \"$description\": \"%1\",").arg(JsonText(description));
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const Rgb rgb = colours[i].colour;
        lines << QStringLiteral("    \"%1\": {").arg(QLatin1String(colours[i].name));
        lines << QStringLiteral("      \"$value\": {\"colorSpace\": \"srgb\", \"components\": [%1, %2, %3], "
                                "\"hex\": \"#%4\"}")
                     .arg(Component(RedOfRgb(rgb)), Component(GreenOfRgb(rgb)), Component(BlueOfRgb(rgb)),
                          HexColourText(rgb, QLatin1String()).toLower());
        lines << (i + 1 < colours.size() ? QStringLiteral("    },") : QStringLiteral("    }"));
    }
    lines << (last ? QStringLiteral("  }") : QStringLiteral("  },"));
}

} // namespace

QStringList DesignTokenLines(const FormatColours &in)
{
    const ModernDrawing drawing = ResolveModernDrawing(in.colours, in.style);
    QStringList lines{QStringLiteral("{")};
    AppendGroup(lines, QStringLiteral("tavrel"), QStringLiteral("The scroll bar's colours"),
                FormatColourList(drawing.main, &ColourPartInfo::token), !drawing.dark && drawing.themes.isEmpty());
    if (drawing.dark)
        AppendGroup(lines, QStringLiteral("tavrel-dark"),
                    QStringLiteral("The scroll bar's colours where the reader's setting is dark"),
                    FormatColourList(*drawing.dark, &ColourPartInfo::token), drawing.themes.isEmpty());
    for (qsizetype i = 0; i < drawing.themes.size(); ++i)
        AppendGroup(lines, QStringLiteral("tavrel-theme-%1").arg(i + 1), drawing.themes[i].selector,
                    FormatColourList(drawing.themes[i].drawing, &ColourPartInfo::token), i + 1 == drawing.themes.size());
    lines << QStringLiteral("}");
    return lines;
}
