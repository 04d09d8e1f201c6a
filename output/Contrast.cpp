/*
 * Reduces the track to one colour, then measures the bar's other colours against it, and the arrow
 * against the face. FlatTrackColour underlies both the pair list and the edge suggestion, so the
 * two judge against the same track.
 */
#include "output/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

ContrastPair Pair(const char *name, Rgb part, Rgb against)
{
    return {QLatin1String(name), part & 0xFFFFFF, against & 0xFFFFFF, ContrastRatio(part, against)};
}

} // namespace

Rgb FlatTrackColour(const ClassicScrollbarColours &c)
{
    if (c[ColourPart::Track])
        return *c[ColourPart::Track];
    const Rgb highlight = c.At(ColourPart::Highlight), face = c.At(ColourPart::Face);
    // Each channel is averaged with halves rounded up: highlight FFFFFF and face D4D0C8 give
    // EAE8E4.
    auto mix = [&](int shift) { return Rgb((((highlight >> shift) & 0xFF) + ((face >> shift) & 0xFF) + 1) / 2) << shift; };
    return mix(16) | mix(8) | mix(0);
}

QList<ContrastPair> DrawingContrastPairs(const ClassicScrollbarColours &c, int thickness)
{
    const Rgb track = FlatTrackColour(c);
    const Rgb face = c.At(ColourPart::Face);
    const bool buttons = thickness >= ThinnestWithButtons;
    QList<ContrastPair> pairs{
        Pair("thumb-edge", c.At(ColourPart::DarkShadow), track),
        Pair("thumb-edge-top-left", c.At(buttons ? ColourPart::Light3d : ColourPart::Highlight), track)};
    const double boundary = std::max({pairs[0].ratio, pairs[1].ratio, ContrastRatio(face, track)});
    // Runs while the list holds only the two outlines; the arrow and thumb pairs added later keep
    // boundary 0 and are judged alone. With outlines at 1.5 and 2.0 and a face at 3.2, both
    // outlines carry 3.2.
    for (ContrastPair &edge : pairs)
        edge.boundary = boundary;
    if (buttons)
        pairs << Pair("arrow", c.At(ColourPart::Arrow), face);
    // Must stay last: ToolButton5Click takes the thumb's ratio from the list's end.
    pairs << Pair("thumb", face, track);
    return pairs;
}

QList<ContrastPair> DrawingContrastPairs(const SlotTexts &texts)
{
    return DrawingContrastPairs(ResolveSlotColours(texts));
}

std::optional<EdgeSuggestion> PassingEdgeColour(const ClassicScrollbarColours &c)
{
    const Rgb track = FlatTrackColour(c);
    std::optional<EdgeSuggestion> best;
    for (ColourPart part : {ColourPart::DarkShadow, ColourPart::Shadow, ColourPart::Light3d, ColourPart::Highlight}) {
        EdgeSuggestion edge{InfoOf(part).name, c.At(part), 0};
        edge.ratio = ContrastRatio(edge.colour, track);
        // The strict comparison keeps the earlier part on a tie; if none reaches the minimum, the
        // result is empty.
        if (edge.ratio >= MinimumNonTextContrast && (!best || edge.ratio > best->ratio))
            best = edge;
    }
    return best;
}
