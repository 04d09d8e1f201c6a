// Scheme files (".tvf"): any bytes read without harm into one text of at
// most six characters a part; a file the program writes holds one CR LF line
// a part and reads back to the same texts.
#include "FuzzSupport.h"

#include "base/Gbk.h"
#include "schemes/SchemeFile.h"

namespace {

constexpr auto Lines = qsizetype(SchemeFileParts.size());

std::string Describe(const SlotTexts &texts)
{
    std::string out;
    for (ColourPart part : SchemeFileParts)
        out += "[" + fuzz::Shown(texts[part]) + "]";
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

void CheckWritten(const SlotTexts &texts)
{
    const QByteArray written = SchemeFileBytes(texts);
    // One line a part, each ended by CR LF, and no other line break.
    FUZZ_CHECK(written.count("\r\n") == Lines && written.count('\n') == Lines && written.count('\r') == Lines
                   && written.endsWith("\r\n"),
               fuzz::Shown(written));
    const SlotTexts back = ParseSchemeFile(written);
    for (ColourPart part : SchemeFileParts) {
        if (KeptWhole(texts[part]))
            FUZZ_CHECK(back[part] == texts[part], Describe(texts) + " read back as " + Describe(back));
    }
    // One more save and open changes nothing further.
    const QByteArray again = SchemeFileBytes(back);
    FUZZ_CHECK(SchemeFileBytes(ParseSchemeFile(again)) == again, fuzz::Shown(again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const SlotTexts texts = ParseSchemeFile(file);
    for (const QString &text : texts.value)
        FUZZ_CHECK(text.size() <= 6, Describe(texts));
    CheckWritten(texts);

    // Field texts of any length, as a settings file can leave in a field.
    const fuzz::Parts parts = fuzz::SplitFirstLine(data, size);
    CheckWritten(fuzz::FieldTexts(parts.head));
    return 0;
}
