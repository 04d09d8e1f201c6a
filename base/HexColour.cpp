#include "base/HexColour.h"

#include <cmath>

namespace {

int DigitValue(const QString &text, qsizetype position, const QString &whole)
{
    if (position >= text.size())
        throw EConvertError(QStringLiteral("'%1' 不是有效的颜色值").arg(whole).toStdString());
    const int digit = HexDigitValue(text.at(position).unicode(), false);
    if (digit >= 0)
        return digit;
    throw EConvertError(QStringLiteral("'%1' 不是有效的颜色值").arg(whole).toStdString());
}

} // namespace

int HexPairValue(const QString &text, int pair)
{
    const qsizetype high = 2 * pair - 2;
    return 16 * DigitValue(text, high, text) + DigitValue(text, high + 1, text);
}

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
        text[2 * i] = QLatin1Char(digits[channels[i] >> 4]);
        text[2 * i + 1] = QLatin1Char(digits[channels[i] & 0xF]);
    }
    return text;
}

std::optional<Rgb> ParseHexColour(QStringView value)
{
    value = value.trimmed();
    if (value.size() != 4 && value.size() != 7)
        return std::nullopt;
    if (value.front() != u'#')
        return std::nullopt;
    Rgb colour = 0;
    for (QChar c : value.mid(1)) {
        const int digit = HexDigitValue(c.unicode(), true);
        if (digit < 0)
            return std::nullopt;
        colour = colour << (value.size() == 4 ? 8 : 4) | Rgb(value.size() == 4 ? digit * 0x11 : digit);
    }
    return colour;
}

namespace {

int UnitChannel(double value)
{
    if (!(value > 0)) // also NaN
        return 0;
    if (value >= 1)
        return 255;
    return int(std::lround(value * 255));
}

} // namespace

TColor ColourFromUnitRgb(double red, double green, double blue)
{
    return RGBColour(UnitChannel(red), UnitChannel(green), UnitChannel(blue));
}

std::optional<Rgb> SlotColour(const QString &text)
{
    if (text.size() != CompleteLength)
        return std::nullopt;
    Rgb colour = 0;
    for (QChar c : text) {
        const int digit = HexDigitValue(c.unicode(), true);
        if (digit < 0)
            return std::nullopt;
        colour = colour << 4 | Rgb(digit);
    }
    return colour;
}

QString HexColourText(Rgb colour)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    char text[7] = {'#'};
    for (int i = 0; i < 6; ++i)
        text[i + 1] = Digits[(colour >> (20 - 4 * i)) & 0xF];
    return QLatin1String(text, 7);
}
