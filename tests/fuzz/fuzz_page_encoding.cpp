// How a page's bytes are read: a page is taken for UTF-8 exactly when it is
// valid UTF-8; either way decoding and encoding again gives back every byte,
// so text the user did not edit is saved as it was read.
#include "FuzzSupport.h"

#include "base/Gbk.h"
#include "output/PageEncoding.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page(reinterpret_cast<const char *>(data), qsizetype(size));
    const PageCodec codec = DetectPageCodec(page);
    // Qt's converter as the second opinion: it reports an error for any
    // byte that is not part of a valid UTF-8 sequence.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(page);
    const bool utf8 = !decoder.hasError();
    FUZZ_CHECK((codec == PageCodec::Utf8) == utf8, fuzz::Shown(page));
    if (utf8)
        FUZZ_CHECK(DecodePage(page, PageCodec::Utf8) == decoded, fuzz::Shown(page));

    for (PageCodec c : {PageCodec::Gbk, PageCodec::Utf8}) {
        if (c == PageCodec::Utf8 && !utf8)
            continue;
        const QString text = DecodePage(page, c);
        FUZZ_CHECK(text.size() <= page.size(), fuzz::Shown(page));
        qsizetype unencodable = -1;
        const QByteArray back = EncodePage(text, c, &unencodable);
        FUZZ_CHECK(back == page && unencodable == 0, std::string(c == PageCodec::Gbk ? "GBK" : "UTF-8") + ": "
                                                         + fuzz::Shown(page) + " came back as " + fuzz::Shown(back));
        FUZZ_CHECK(TextPosition(page, c, 0) == 0 && TextPosition(page, c, page.size()) == text.size()
                       && TextPosition(page, c, -1) == -1,
                   fuzz::Shown(page));
    }

    // Where the page is plain GBK, the page decoder and the one the program's
    // own files go through read the same text.
    const QString viaFiles = FromGbk(page);
    bool plain = !viaFiles.contains(QChar::ReplacementCharacter);
    for (QChar ch : viaFiles)
        plain = plain && !ch.isSurrogate();
    if (plain)
        FUZZ_CHECK(DecodePage(page, PageCodec::Gbk) == viaFiles, fuzz::Shown(page));
    return 0;
}
