#pragma once
// How well two colours stand apart by the non-text contrast rule of the
// web's accessibility guidelines.

#include "base/HexColour.h"

#include <QString>

// The ratio (L1 + 0.05) / (L2 + 0.05) of the relative luminances, the
// lighter first: 1 for equal colours, 21 for black on white. An alpha byte
// is ignored.
double ContrastRatio(Rgb a, Rgb b);

// The least contrast that a component's edge needs. It is not rounded:
// 2.99:1 fails.
inline constexpr double MinimumNonTextContrast = 3.0;

// The ratio rounded down to two decimals, as "1.18:1", so that a pair
// never shows as passing when it fails.
QString ContrastText(double ratio);
