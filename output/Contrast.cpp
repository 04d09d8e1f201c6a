#include "output/Contrast.h"

#include <cmath>

namespace {

ContrastPair Pair(const char *name, Rgb part, Rgb against)
{
    return {QLatin1String(name), part & 0xFFFFFF, against & 0xFFFFFF, ContrastRatio(part, against)};
}

} // namespace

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
