#pragma once
// The square of screen pixels around a point, for the picker's loupe: one
// read of 11 x 11 pixels from the screen that the pointer is on, never more.

#include "editor/HexColour.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

struct ScreenBlock {
    static constexpr int Radius = 5;
    static constexpr int Size = 2 * Radius + 1;

    // Row by row from the top left; nothing where the square leaves the screen.
    std::array<std::optional<TColor>, Size * Size> pixels{};

    std::optional<TColor> At(int column, int row) const { return pixels[row * Size + column]; }
    std::optional<TColor> Centre() const { return At(Radius, Radius); }
    // The square around `centre`, in screen coordinates.
    static QRect Around(QPoint centre) { return {centre - QPoint(Radius, Radius), QSize(Size, Size)}; }
};

// Nothing when the screen cannot be read at all (no display, the whole
// square off the screen).
std::optional<ScreenBlock> ReadScreenBlock(QPoint centre);

// What ReadScreenBlock does, for tests and measurements; empty puts the real one back.
using ScreenBlockFunction = std::function<std::optional<ScreenBlock>(QPoint)>;
void SetScreenBlockFunction(ScreenBlockFunction function);
std::optional<ScreenBlock> RealScreenBlock(QPoint centre);

// Whether blocks around the pointer can be read for a loupe: on X11, or
// wherever a stand-in for ReadScreenBlock is set.
bool ScreenBlocksReadable();
