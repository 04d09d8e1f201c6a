// Colour text and screen colour: any text either converts or throws the
// conversion error, never anything else; what converts comes back as its
// first six characters; every colour comes back as itself.
#include "FuzzSupport.h"

#include "base/HexColour.h"

#include <cstring>

namespace {

// A screen colour as a field shows it.
QString FieldHex(TColor colour)
{
    return HexColourText(RgbOf(colour), QLatin1String());
}

bool IsDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        bool valid = text.size() >= 6;
        for (qsizetype i = 0; valid && i < 6; ++i)
            valid = IsDigit(text[i]);
        try {
            const TColor colour = HexToColour(text);
            FUZZ_CHECK(valid, "converted: " + fuzz::Shown(text));
            FUZZ_CHECK((colour >> 24) == 0 && FieldHex(colour) == text.left(6), fuzz::Shown(text));
        } catch (const EConvertError &error) {
            FUZZ_CHECK(!valid, "refused: " + fuzz::Shown(text));
            FUZZ_CHECK(std::strlen(error.what()) > 0, fuzz::Shown(text));
        }
        for (int pair = 1; pair <= 3; ++pair) {
            try {
                const int value = HexPairValue(text, pair);
                FUZZ_CHECK(value >= 0 && value <= 255, fuzz::Shown(text));
            } catch (const EConvertError &) {
            }
        }
    }

    // The other way: four bytes as a screen colour, the top byte ignored.
    TColor colour = 0;
    std::memcpy(&colour, data, std::min<size_t>(size, sizeof colour));
    const QString text = FieldHex(colour);
    FUZZ_CHECK(text.size() == 6 && HexToColour(text) == (colour & 0xFFFFFF), fuzz::Shown(text));
    FUZZ_CHECK(RGBColour(RedOf(colour), GreenOf(colour), BlueOf(colour)) == (colour & 0xFFFFFF), fuzz::Shown(text));
    return 0;
}
