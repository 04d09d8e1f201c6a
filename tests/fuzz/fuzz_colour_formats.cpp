// The other formats from any field texts (main and twin), any selector a
// named theme may take (the main texts as its colours) and any scheme
// name: the design tokens are JSON with one token a colour, the palette is
// read back by our reader row for row, and in the CSS formats every colour
// is a variable except in the declarations and the SVG addresses, whose
// colours are those of the drawing.
// An input frees at most some 0.2 MB (the texts it takes are cut short).
#define FUZZ_QUARANTINE_MB 4
#include "FuzzSupport.h"

#include "output/ColourFormats.h"
#include "output/Contrast.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Whether the line holds "#" and six upper-case hex digits (a colour
// written out), looked for by hand: a pattern match allocates at every line.
bool HasHexColour(const QString &line)
{
    auto hex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); };
    for (qsizetype i = 0; i + 6 < line.size(); ++i) {
        if (line[i] != u'#')
            continue;
        qsizetype n = 0;
        while (n < 6 && hex(line[i + 1 + n]))
            ++n;
        if (n == 6)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Parts parts = fuzz::SplitFirstLine(data, size);
    const fuzz::Parts second = fuzz::SplitFirstLine(reinterpret_cast<const uint8_t *>(parts.rest.constData()),
                                                    size_t(parts.rest.size()));
    FormatColours in;
    in.colours = fuzz::FieldTexts(parts.head);
    if (!second.head.isEmpty())
        in.style.dark = fuzz::FieldTexts(second.head);
    const fuzz::Parts third = fuzz::SplitFirstLine(reinterpret_cast<const uint8_t *>(second.rest.constData()),
                                                   size_t(second.rest.size()));
    const QString selector = QString::fromUtf8(third.head.left(64));
    if (!selector.trimmed().isEmpty() && !CheckScope(selector))
        in.style.themes << SiteTheme{selector, in.colours, {}, {}};
    in.name = QString::fromUtf8(third.rest.left(64));
    // Written out only for a failure's message.
    auto shown = [&] { return fuzz::ShownBytes(QByteArrayView(data, qsizetype(size))); };

    const QJsonDocument tokens = QJsonDocument::fromJson(ColourFormatText(ColourFormat::Dtcg, in));
    FUZZ_CHECK(tokens.isObject() && tokens.object().size() == (in.style.dark ? 2 : 1) + in.style.themes.size(), shown());

    const QByteArray gpl = ColourFormatText(ColourFormat::Gpl, in);
    const std::optional<Palette> palette = ReadGimpPalette(gpl);
    FUZZ_CHECK(palette.has_value(), shown());
    FUZZ_CHECK(gpl.count('\n') == 2 + palette->rows.size(), shown());
    FUZZ_CHECK(!gpl.contains('\r'), shown());

    const QStringList vars = CssVariableLines(in);
    for (qsizetype i = 0; i < vars.size(); ++i) {
        const QString &line = vars[i];
        const bool declarations = line.contains(QLatin1String("{--tavrel-"));
        if (!declarations && !line.startsWith(QLatin1String("/*")))
            FUZZ_CHECK(!HasHexColour(line), shown() + " line " + line.toStdString());
    }
    FUZZ_CHECK(!TailwindLines(in).isEmpty(), shown());
    return 0;
}
