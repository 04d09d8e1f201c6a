#pragma once
// The colours that meet in the drawn scroll bar once the field texts are
// resolved (base-colour derivation, then the classic system colours for
// what is still missing), and how well each pair stands apart by the
// non-text contrast rule of the web's accessibility guidelines.

#include "base/ColourParts.h"
#include "base/ContrastRatio.h"
#include "base/ModernStyle.h"
#include "output/ScrollbarColours.h"

#include <QList>
#include <QString>

// A colour as 0xRRGGBB. It is the type of a QRgb; an alpha byte is ignored.
using QRgb = Rgb;

// The one colour a two-colour scroll bar gets for the track: the track
// colour, or for the checkerboard of highlight and face their even mix.
Rgb FlatTrackColour(const ClassicScrollbarColours &colours);

struct ContrastPair {
    QString name; // short, ASCII: "thumb-edge", "arrow", "thumb"
    QRgb first = 0; // the part's colour
    QRgb second = 0; // what it stands against
    double ratio = 1;
    // For a line of the thumb's boundary (its face and its two outer edge
    // lines against the track): the best ratio of the three, which decides,
    // as the thumb stands out when any of them does; 0 for a pair judged
    // alone.
    double boundary = 0;
    bool Passes() const { return (boundary > 0 ? boundary : ratio) >= MinimumNonTextContrast; }
};

// Each pair that meets in the drawing of a bar `thickness` pixels thick, in
// this order:
//   thumb-edge           the thumb's dark-shadow outline (bottom-right) against the track
//   thumb-edge-top-left  its top-left outline (3D light; highlight on the thin bar) against the track
//   arrow                the arrow against the button face, where the bar has buttons
//   thumb                the thumb (face) against the track in the two-colour form
// The two outlines are judged with the face as the thumb's boundary: each
// carries the best ratio of the three, and passes when that reaches 3:1.
QList<ContrastPair> DrawingContrastPairs(const SlotTexts &texts);
QList<ContrastPair> DrawingContrastPairs(const ClassicScrollbarColours &colours, int thickness = ClassicBarWidth);

// For a two-colour thumb that fails against the track: the one of the four
// edge colours with the most contrast against the track, when that passes
// (on a tie the first of dark shadow, shadow, 3D light, highlight). Its name
// is "dark shadow", "shadow", "3D light" or "highlight".
struct EdgeSuggestion {
    const char *name = nullptr;
    Rgb colour = 0;
    double ratio = 1;
};
std::optional<EdgeSuggestion> PassingEdgeColour(const ClassicScrollbarColours &colours);
