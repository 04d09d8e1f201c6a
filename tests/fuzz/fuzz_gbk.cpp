// GBK, the code page of the settings, list and scheme files: decoding never
// fails and costs one character at most per byte; valid GBK comes back byte
// for byte; a text reported as encodable comes back as itself.
#include "FuzzSupport.h"

#include "base/Gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = FromGbk(bytes);
    FUZZ_CHECK(text.size() <= bytes.size(), fuzz::Shown(bytes));
    bool ok = false;
    const QByteArray back = ToGbk(text, &ok);
    if (!text.contains(QChar::ReplacementCharacter))
        FUZZ_CHECK(ok && back == bytes, fuzz::Shown(bytes) + " came back as " + fuzz::Shown(back));

    // The bytes as UTF-8 text, written as GBK.
    const QString utf8 = QString::fromUtf8(bytes);
    const QByteArray gbk = ToGbk(utf8, &ok);
    FUZZ_CHECK(ok == IsGbkEncodable(utf8), fuzz::Shown(bytes));
    if (ok)
        FUZZ_CHECK(FromGbk(gbk) == utf8, fuzz::Shown(bytes) + " as GBK " + fuzz::Shown(gbk));
    else
        FUZZ_CHECK(gbk.contains('?'), fuzz::Shown(gbk));
    return 0;
}
