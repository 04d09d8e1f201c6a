/*
 * Works out window sizes and positions from plain rectangles, without touching a widget or keeping
 * state.
 */
#include "frame/FrameGeometry.h"

#include <algorithm>

namespace frame {

std::optional<QSize> AllowedSize(QSize wanted, QSize workArea)
{
    // The minimum is tested on the wanted size, before the cut: 150 x 500 is refused, while 3000 x
    // 500 in a work area of 1920 x 1040 becomes 1920 x 500.
    if (wanted.width() < MinimumWidth || wanted.height() < MinimumHeight)
        return std::nullopt;
    if (workArea.isEmpty())
        return wanted;
    return QSize(std::min(wanted.width(), workArea.width()), std::min(wanted.height(), workArea.height()));
}

QRect DraggedBounds(BorderPart part, const QRect &bounds, QPoint cursor, QPoint down, QSize picture)
{
    // Edges as the screen counts them: right and bottom lie one past the
    // last pixel, so a picture's far edge is its near edge plus its size.
    int left = bounds.left();
    int top = bounds.top();
    int right = bounds.left() + bounds.width();
    int bottom = bounds.top() + bounds.height();
    // Subtracting the press position keeps the grabbed pixel under the pointer. With the cursor at
    // x 500, pressed at 2 in a picture 4 wide, the right edge becomes 498 + 4 = 502.
    const int pictureLeft = cursor.x() - down.x();
    const int pictureTop = cursor.y() - down.y();
    switch (part) {
    case BorderPart::Left: left = pictureLeft; break;
    case BorderPart::Right: right = pictureLeft + picture.width(); break;
    case BorderPart::Top: top = pictureTop; break;
    case BorderPart::BottomCenter: bottom = pictureTop + picture.height(); break;
    case BorderPart::BottomLeft:
        left = pictureLeft;
        bottom = pictureTop + picture.height();
        break;
    case BorderPart::BottomRight:
        right = pictureLeft + picture.width();
        bottom = pictureTop + picture.height();
        break;
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect WholeOnScreen(const QRect &wanted, const QRect &screen)
{
    if (screen.isEmpty())
        return wanted;
    QRect place = wanted;
    if (place.right() > screen.right())
        place.moveRight(screen.right());
    if (place.bottom() > screen.bottom())
        place.moveBottom(screen.bottom());
    // Left and top come last so that they win. On a screen 800 wide, a window of 1000 at x 50
    // first moves to -200, then to 0.
    if (place.left() < screen.left())
        place.moveLeft(screen.left());
    if (place.top() < screen.top())
        place.moveTop(screen.top());
    return place;
}

} // namespace frame
