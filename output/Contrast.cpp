#include "output/Contrast.h"

#include <cmath>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c)
{
    return 0.2126 * Linear(RedOfRgb(c)) + 0.7152 * Linear(GreenOfRgb(c)) + 0.0722 * Linear(BlueOfRgb(c));
}

ContrastPair Pair(const char *name, Rgb part, Rgb against)
{
    return {QLatin1String(name), part & 0xFFFFFF, against & 0xFFFFFF, ContrastRatio(part, against)};
}

} // namespace

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a & 0xFFFFFF), lb = Luminance(b & 0xFFFFFF);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString ContrastText(double ratio)
{
    // The small allowance keeps a ratio that is exactly 21 or 4.5 in decimal
    // from dropping a hundredth through binary rounding.
    const double hundredths = std::floor(ratio * 100 + 1e-7);
    return QString::number(hundredths / 100, 'f', 2) + QLatin1String(":1");
}

Rgb FlatTrackColour(const ClassicScrollbarColours &c)
{
    if (c.track)
        return *c.track;
    auto mix = [&c](int shift) {
        return Rgb((((c.highlight >> shift) & 0xFF) + ((c.face >> shift) & 0xFF) + 1) / 2) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

QList<ContrastPair> DrawingContrastPairs(const ClassicScrollbarColours &c)
{
    const Rgb track = FlatTrackColour(c);
    return {Pair("thumb-edge", c.darkShadow, track), Pair("arrow", c.arrow, c.face), Pair("thumb", c.face, track)};
}

QList<ContrastPair> DrawingContrastPairs(const SlotTexts &texts)
{
    return DrawingContrastPairs(ResolveSlotColours(texts));
}

std::optional<EdgeSuggestion> PassingEdgeColour(const ClassicScrollbarColours &c)
{
    const Rgb track = FlatTrackColour(c);
    const EdgeSuggestion edges[] = {{InfoOf(ColourPart::DarkShadow).name, c.darkShadow, 0},
                                    {InfoOf(ColourPart::Shadow).name, c.shadow, 0},
                                    {InfoOf(ColourPart::Light3d).name, c.light3d, 0},
                                    {InfoOf(ColourPart::Highlight).name, c.highlight, 0}};
    std::optional<EdgeSuggestion> best;
    for (EdgeSuggestion edge : edges) {
        edge.ratio = ContrastRatio(edge.colour, track);
        if (edge.ratio >= MinimumNonTextContrast && (!best || edge.ratio > best->ratio))
            best = edge;
    }
    return best;
}
