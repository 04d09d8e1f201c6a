/*
 * Writes Qt geometry and color values as short text, a rectangle as its size and then its top-left
 * corner: "30x20 at (5, 7)".
 */
#include "Printing.h"

void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

void PrintTo(const QSize &size, std::ostream *out)
{
    *out << size.width() << "x" << size.height();
}

void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.width() << "x" << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}

void PrintTo(const QColor &color, std::ostream *out)
{
    *out << color.name().toStdString();
}
