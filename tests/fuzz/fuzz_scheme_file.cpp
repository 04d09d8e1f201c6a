// Scheme files (".tvf"): any bytes read without harm into seven texts of at
// most six characters; a file the program writes holds seven CR LF lines and
// reads back to the same seven texts.
#include "FuzzSupport.h"

#include "base/Gbk.h"
#include "schemes/SchemeFile.h"

#include <array>

namespace {

using Seven = std::array<QString, 7>;

std::string Describe(const Seven &texts)
{
    std::string out;
    for (const QString &t : texts)
        out += "[" + fuzz::Shown(t) + "]";
    return out;
}

// A text that the file holds as it is: no blank or control character at
// either end, nothing GBK lacks, at most six characters.
bool KeptWhole(const QString &text)
{
    if (text.size() > 6 || !IsGbkEncodable(text) || text.contains(u'\r') || text.contains(u'\n'))
        return false;
    return text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20);
}

void CheckWritten(const Seven &texts)
{
    const QByteArray written = SchemeFileBytes(texts);
    // Seven lines, each ended by CR LF, and no other line break.
    FUZZ_CHECK(written.count("\r\n") == 7 && written.count('\n') == 7 && written.count('\r') == 7
                   && written.endsWith("\r\n"),
               fuzz::Shown(written));
    const Seven back = ParseSchemeFile(written);
    for (int k = 0; k < 7; ++k) {
        if (KeptWhole(texts[k]))
            FUZZ_CHECK(back[k] == texts[k], Describe(texts) + " read back as " + Describe(back));
    }
    // One more save and open changes nothing further.
    const QByteArray again = SchemeFileBytes(back);
    FUZZ_CHECK(SchemeFileBytes(ParseSchemeFile(again)) == again, fuzz::Shown(again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const Seven texts = ParseSchemeFile(file);
    for (const QString &text : texts)
        FUZZ_CHECK(text.size() <= 6, Describe(texts));
    CheckWritten(texts);

    // Field texts of any length, as a settings file can leave in a field.
    const fuzz::Parts parts = fuzz::SplitFirstLine(data, size);
    const SlotTexts fields = fuzz::FieldTexts(parts.head);
    Seven seven;
    for (int slot = 1; slot <= 7; ++slot)
        seven[slot - 1] = fields[slot];
    CheckWritten(seven);
    return 0;
}
