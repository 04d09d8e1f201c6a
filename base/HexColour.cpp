/*
 * Converts between hexadecimal text and the two colour layouts. The strict path goes through
 * HexPairValue and throws on a bad or absent digit, while the stylesheet and slot parsers take
 * either case and return nothing instead.
 */
#include "base/HexColour.h"

#include <cmath>

namespace {

// A position past the end throws like a bad digit, so a short text is never read out of bounds.
// `whole` serves only the message.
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
    // Pairs count from 1: in "3366CC" pair 2 starts at index 2 and gives 16 * 6 + 6 = 102.
    const qsizetype high = 2 * pair - 2;
    return 16 * DigitValue(text, high, text) + DigitValue(text, high + 1, text);
}

TColor HexToColour(const QString &text)
{
    // Characters after the sixth are not looked at, so a longer text converts by its first six.
    const int red = HexPairValue(text, 1);
    const int green = HexPairValue(text, 2);
    const int blue = HexPairValue(text, 3);
    return RGBColour(red, green, blue);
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
        // In the short form each digit is doubled by 0x11 and fills a whole byte: "#36C" gives
        // 0x3366CC.
        colour = colour << (value.size() == 4 ? 8 : 4) | Rgb(value.size() == 4 ? digit * 0x11 : digit);
    }
    return colour;
}

namespace {

int UnitChannel(double value)
{
    // Written as a negation because every comparison with NaN is false; NaN must not reach lround,
    // whose result for it is unspecified.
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
    // Stricter than IsComplete, which also accepts longer texts.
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

QString HexColourText(Rgb colour, QLatin1String prefix)
{
    // Built by hand: a modern stylesheet holds some thirty of them and is
    // made afresh at every command.
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString text(prefix.size() + CompleteLength, Qt::Uninitialized);
    QChar *out = text.data();
    for (QChar c : prefix)
        *out++ = c;
    // The shift falls from 20 to 0, so the highest digit comes first. Both loops together must
    // fill the text exactly, as it starts uninitialized.
    for (int i = 0; i < CompleteLength; ++i)
        *out++ = QLatin1Char(Digits[(colour >> (20 - 4 * i)) & 0xF]);
    return text;
}
