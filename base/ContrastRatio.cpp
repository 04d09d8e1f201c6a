#include "base/ContrastRatio.h"

#include <algorithm>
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

} // namespace

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = Luminance(a & 0xFFFFFF), lb = Luminance(b & 0xFFFFFF);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString ContrastText(double ratio)
{
    // The small allowance keeps a ratio that is exactly 21 or 4.5 in decimal
    // from dropping a hundredth through binary rounding.
    const double hundredths = std::floor(ratio * 100 + 1e-7);
    QString text = QString::number(hundredths / 100, 'f', 2);
    return text.append(QLatin1String(":1"));
}
