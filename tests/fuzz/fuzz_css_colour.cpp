// Any CSS colour text: it gives a colour of six digits or a reason, never
// anything else; a colour read back from its own hex form is itself; a
// colour in sRGB syntax is never taken for one outside it.
#include "FuzzSupport.h"

#include "base/CssColour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const CssColourResult result = ParseCssColour(text);
        if (!result.ok) {
            FUZZ_CHECK(!result.error.isEmpty(), "no reason: " + fuzz::Shown(text));
            continue;
        }
        FUZZ_CHECK(result.error.isEmpty(), fuzz::Shown(text));
        FUZZ_CHECK(result.colour.rgb <= 0xFFFFFF, fuzz::Shown(text));
        const QString hex = QStringLiteral("#%1").arg(result.colour.rgb, 6, 16, QLatin1Char('0'));
        const CssColourResult again = ParseCssColour(hex);
        FUZZ_CHECK(again.ok && again.colour.rgb == result.colour.rgb && !again.colour.mapped, fuzz::Shown(text));
        const QString trimmed = text.trimmed().toLower();
        if (trimmed.startsWith(u'#') || trimmed.startsWith(QLatin1String("rgb")) || trimmed.startsWith(QLatin1String("hsl"))
            || trimmed.startsWith(QLatin1String("hwb")))
            FUZZ_CHECK(!result.colour.mapped, "sRGB syntax mapped: " + fuzz::Shown(text));
    }
    return 0;
}
