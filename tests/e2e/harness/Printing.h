#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

// Readable GoogleTest failure messages for the Qt value types the harness
// uses (found by argument-dependent lookup, hence the global namespace).
void PrintTo(const QPoint &point, std::ostream *out);
void PrintTo(const QSize &size, std::ostream *out);
void PrintTo(const QRect &rect, std::ostream *out);
void PrintTo(const QColor &color, std::ostream *out);
