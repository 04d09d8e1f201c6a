#pragma once
// The frame's size rules and its border-drag arithmetic, kept apart from the
// widgets so that they can be checked on plain numbers.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace frame {

// Smaller than this a frame window cannot show its title band and borders.
inline constexpr int MinimumWidth = 200;
inline constexpr int MinimumHeight = 60;

// The size a window may take when `wanted` is asked for: nothing when it is
// too small (the change is refused as a whole), otherwise `wanted` cut to the
// work area. An empty work area (no screen known) cuts nothing.
std::optional<QSize> AllowedSize(QSize wanted, QSize workArea);

// The six border pictures that resize a frame window.
enum class BorderPart { Left, Right, Top, BottomCenter, BottomLeft, BottomRight };

// New window bounds while `part` is dragged: `cursor` is the pointer on the
// screen, `down` the press position inside the picture, `picture` the
// picture part's size. The edges that the part does not move stay put.
QRect DraggedBounds(BorderPart part, const QRect &bounds, QPoint cursor, QPoint down, QSize picture);

// A window's first place: `wanted` itself where the whole of it lies on
// `screen`, else moved just enough to lie on it (to its top-left corner when
// it is larger). An empty screen (none known) moves nothing.
QRect WholeOnScreen(const QRect &wanted, const QRect &screen);

} // namespace frame
