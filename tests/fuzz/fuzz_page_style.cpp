// The preview's reading of a page: its style elements and links, the cascade
// of the scroll-bar properties through imports and linked sheets, and the
// style made from them. Input: the page, then any number of stylesheets after
// lines "@@sheet", which the reader serves for every address in turn (so
// imports and links can nest and loop). The reading ends, asks only for
// valid addresses, finds each stylesheet as either a text or a link, and the
// style it makes is either empty or the bars' rules, never holding anything
// that could end a style element or open a comment.
#include "FuzzSupport.h"

#include "output/ScrollbarColours.h"
#include "output/ScrollbarStyle.h"

namespace {

QList<QByteArray> Split(const QByteArray &all)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = all.indexOf("\n@@sheet\n", from);
        if (at < 0)
            break;
        parts << all.mid(from, at - from);
        from = at + 9;
    }
    parts << all.mid(from);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = Split(all);
    const QByteArray &page = parts.front();
    const QList<QByteArray> sheets = parts.mid(1);

    int reads = 0;
    const StylesheetReader reader = [&](const QUrl &address) -> std::optional<QByteArray> {
        FUZZ_CHECK(address.isValid(), "asked for " + fuzz::Shown(address.toString()));
        ++reads;
        if (sheets.isEmpty())
            return std::nullopt;
        return sheets[(reads - 1) % sheets.size()];
    };
    const QUrl address(QStringLiteral("file:///pages/page.htm"));
    const QString style = PageScrollbarStyle(page, address, reader);
    for (const PageStylesheet &sheet : FindPageStylesheets(QString::fromUtf8(page)))
        FUZZ_CHECK(sheet.text.isEmpty() || sheet.href.isEmpty(), fuzz::Shown(page));
    if (style.isEmpty())
        FUZZ_CHECK(!style.contains(u'{'), fuzz::Shown(page));
    else
        FUZZ_CHECK(style.contains(QStringLiteral("::-webkit-scrollbar")), fuzz::Shown(style));
    for (const char *never : {"<", "/*", "-->"})
        FUZZ_CHECK(!style.contains(QLatin1String(never)), "style " + fuzz::Shown(style));

    // Every colour the parser accepts is a hash and three or six digits.
    for (const QByteArray &sheet : sheets) {
        const QString value = QString::fromUtf8(sheet.left(16));
        if (const std::optional<Rgb> colour = ParseHexColour(value)) {
            const QString trimmed = value.trimmed();
            FUZZ_CHECK((trimmed.size() == 4 || trimmed.size() == 7) && trimmed.front() == u'#', fuzz::Shown(value));
            FUZZ_CHECK(*colour <= 0xFFFFFF, fuzz::Shown(value));
        }
    }
    return 0;
}
