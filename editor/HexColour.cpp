/*
 * Converts between colour text and the packed screen colour. Text is read in pairs, and each digit
 * is checked as it is read, so a bad one throws before a colour exists. The error quotes the whole
 * text, not the failing digit.
 */
#include "editor/HexColour.h"

#include <cmath>

namespace {

int DigitValue(const QString &text, qsizetype position, const QString &whole)
{
    if (position >= text.size())
        throw EConvertError(QStringLiteral("'%1' 不是有效的颜色值").arg(whole).toStdString());
    const QChar c = text.at(position);
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    throw EConvertError(QStringLiteral("'%1' 不是有效的颜色值").arg(whole).toStdString());
}

} // namespace

int HexPairValue(const QString &text, int pair)
{
    // Pairs count from 1: pair 3 reads indexes 4 and 5.
    const qsizetype high = 2 * pair - 2;
    return 16 * DigitValue(text, high, text) + DigitValue(text, high + 1, text);
}

// Characters after the sixth are never read, so they cannot make the conversion fail.
TColor HexToColour(const QString &text)
{
    const int red = HexPairValue(text, 1);
    const int green = HexPairValue(text, 2);
    const int blue = HexPairValue(text, 3);
    return RGBColour(red, green, blue);
}

QString ColourToHex(TColor colour)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(6, u'0');
    const int channels[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    for (int i = 0; i < 3; ++i) {
        // High four bits first: 165 (0xA5) gives "A", then "5".
        text[2 * i] = QLatin1Char(digits[channels[i] >> 4]);
        text[2 * i + 1] = QLatin1Char(digits[channels[i] & 0xF]);
    }
    return text;
}

namespace {

int UnitChannel(double value)
{
    if (!(value > 0)) // also NaN
        return 0;
    if (value >= 1)
        return 255;
    // Halves round away from zero: 0.5 gives 127.5, hence 128.
    return int(std::lround(value * 255));
}

} // namespace

TColor ColourFromUnitRgb(double red, double green, double blue)
{
    return RGBColour(UnitChannel(red), UnitChannel(green), UnitChannel(blue));
}
