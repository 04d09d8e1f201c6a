#include "output/PageEncoding.h"

#include <QStringDecoder>

#include <iconv.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

const unsigned char *Bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char *>(view.data());
}

// Undecodable bytes travel through the text as lone low surrogates.
constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

// GBK as glibc's iconv defines it, tabulated once: the decoder and encoder
// then need no iconv state, and an unmapped sequence is known per character
// rather than by where a bulk conversion stopped. Every mapped sequence
// round-trips (glibc's GBK table is one-to-one).
class GbkTables {
public:
    static const GbkTables &Get()
    {
        static const GbkTables tables;
        return tables;
    }

    // 0 when the byte or pair has no character.
    char16_t Single(unsigned char b) const { return m_single[b - 0x80]; }
    char16_t Pair(unsigned char lead, unsigned char trail) const
    {
        return m_pair[(lead - 0x81) * TrailCount + (trail - 0x40)];
    }
    // 0 when GBK has no such character; below 0x100 one byte, else lead << 8 | trail.
    std::uint16_t Encode(char16_t c) const { return m_encode[c]; }

private:
    static constexpr int TrailCount = 0xFE - 0x40 + 1;

    GbkTables()
        : m_pair((0xFE - 0x81 + 1) * TrailCount)
        , m_encode(0x10000)
    {
        iconv_t cd = iconv_open("UTF-16LE", "GBK");
        // Without the converter every non-ASCII byte is escaped: pages still
        // round-trip, they only show their Chinese as escapes.
        if (cd == iconv_t(-1))
            return;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const unsigned char in[1] = {static_cast<unsigned char>(b)};
            if (char16_t c = Convert(cd, in, 1)) {
                m_single[b - 0x80] = c;
                m_encode[c] = std::uint16_t(b);
            }
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (!IsGbkTrail(trail))
                    continue;
                const unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                char16_t c = Convert(cd, in, 2);
                // Keep a mapping only if it is the sole way to write its
                // character, so decoding then encoding gives the bytes back.
                if (c && !m_encode[c]) {
                    m_pair[(lead - 0x81) * TrailCount + (trail - 0x40)] = c;
                    m_encode[c] = std::uint16_t(lead << 8 | trail);
                }
            }
        }
        iconv_close(cd);
    }

    // The one BMP character (not ASCII, not a surrogate) that the bytes make, or 0.
    static char16_t Convert(iconv_t cd, const unsigned char *in, std::size_t size)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        unsigned char out[8];
        char *inPtr = reinterpret_cast<char *>(const_cast<unsigned char *>(in));
        char *outPtr = reinterpret_cast<char *>(out);
        std::size_t inLeft = size, outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0
            || sizeof out - outLeft != 2)
            return 0;
        char16_t c = char16_t(out[0] | out[1] << 8);
        if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return c;
    }

    std::array<char16_t, 0x80> m_single{};
    std::vector<char16_t> m_pair;
    std::vector<std::uint16_t> m_encode;
};

char16_t Escape(unsigned char b)
{
    return char16_t(EscapeBase + b);
}

QString DecodeGbk(QByteArrayView bytes)
{
    const GbkTables &gbk = GbkTables::Get();
    const unsigned char *p = Bytes(bytes);
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out[o++] = b;
            ++i;
        } else if (IsGbkLead(b) && i + 1 < n && IsGbkTrail(p[i + 1])) {
            // A pair counts as one character even when unmapped, as in the
            // page search, so both agree on where characters begin.
            const unsigned char trail = p[i + 1];
            if (char16_t c = gbk.Pair(b, trail)) {
                out[o++] = c;
            } else {
                out[o++] = Escape(b);
                out[o++] = trail < 0x80 ? char16_t(trail) : Escape(trail);
            }
            i += 2;
        } else {
            char16_t c = gbk.Single(b);
            out[o++] = c ? c : Escape(b);
            ++i;
        }
    }
    text.truncate(o);
    return text;
}

QByteArray EncodeGbk(QStringView text, qsizetype *unencodable)
{
    const GbkTables &gbk = GbkTables::Get();
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    qsizetype missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Outside the BMP: GBK has nothing there.
            bytes += '?';
            ++missing;
            ++i;
        } else if (c >= EscapeFirst && c <= EscapeLast) {
            bytes += char(c - EscapeBase);
        } else if (std::uint16_t code = gbk.Encode(c)) {
            if (code > 0xFF)
                bytes += char(code >> 8);
            bytes += char(code & 0xFF);
        } else {
            bytes += '?';
            ++missing;
        }
    }
    if (unencodable)
        *unencodable = missing;
    return bytes;
}

QByteArray EncodeUtf8(QStringView text, qsizetype *unencodable)
{
    // Only unpaired surrogates have no UTF-8 form; Qt writes them as "?".
    if (unencodable) {
        qsizetype missing = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
            else if (QChar::isSurrogate(c))
                ++missing;
        }
        *unencodable = missing;
    }
    return text.toUtf8();
}

// How far into a page without a mark blank space before its markup may reach.
constexpr qsizetype WideMarkupLook = qsizetype(64) << 10;

// What may follow "<" where a tag, a comment or a declaration begins.
bool OpensTag(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '!' || c == '/' || c == '?';
}

// Chinese text leaves few NULs, but a page begins with its markup: "<" and
// a letter, perhaps after blank space, each a code unit whose other bytes
// are NUL. Only the start counts: a block inserted further on moves what
// follows it, and an odd NUL there must not turn an 8-bit page wide.
const char *WideByItsMarkup(const unsigned char *p, qsizetype n)
{
    const struct {
        int width;
        bool bigEndian;
        const char *name;
    } forms[] = {{4, false, "UTF-32"}, {4, true, "UTF-32"}, {2, false, "UTF-16"}, {2, true, "UTF-16"}};
    for (const auto &form : forms) {
        // The ASCII character of the code unit at `at`, or -1 when it is none.
        const auto unit = [&](qsizetype at) {
            if (at + form.width > n)
                return -1;
            const qsizetype low = form.bigEndian ? at + form.width - 1 : at;
            for (qsizetype b = at; b < at + form.width; ++b) {
                if (b != low && p[b] != 0)
                    return -1;
            }
            return p[low] < 0x80 ? int(p[low]) : -1;
        };
        qsizetype at = 0;
        while (at < WideMarkupLook) {
            const int c = unit(at);
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                break;
            at += form.width;
        }
        const int next = unit(at + form.width);
        if (unit(at) == '<' && next > 0 && OpensTag(static_cast<unsigned char>(next)))
            return form.name;
    }
    return nullptr;
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes)
{
    // Qt's check is strict in the same way and skips ASCII with SIMD.
    return bytes.isValidUtf8();
}

PageCodec DetectPageCodec(QByteArrayView page)
{
    return IsValidUtf8(page) ? PageCodec::Utf8 : PageCodec::Gbk;
}

const char *WideUnicodeEncoding(QByteArrayView page)
{
    const unsigned char *p = Bytes(page);
    const qsizetype n = page.size();
    if (n >= 4
        && ((p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0)
            || (p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)))
        return "UTF-32";
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
        return "UTF-16";
    // Without a mark: ASCII text in either is a NUL in every other byte (in
    // UTF-32 three of every four). The start of the page is enough to tell;
    // a text file of one of the 8-bit encodings holds no NUL at all.
    const qsizetype look = qMin<qsizetype>(n, 4096) & ~qsizetype(3);
    if (look < 4)
        return nullptr;
    bool evenNul = true, oddNul = true, wideNul = true;
    for (qsizetype i = 0; i < look; i += 4) {
        evenNul = evenNul && p[i] == 0 && p[i + 2] == 0;
        oddNul = oddNul && p[i + 1] == 0 && p[i + 3] == 0;
        wideNul =
            wideNul
            && ((p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0) || (p[i + 1] == 0 && p[i + 2] == 0 && p[i + 3] == 0));
    }
    if (wideNul)
        return "UTF-32";
    if (evenNul || oddNul)
        return "UTF-16";
    return WideByItsMarkup(p, n);
}

QString DecodePage(QByteArrayView bytes, PageCodec codec)
{
    if (codec == PageCodec::Gbk)
        return DecodeGbk(bytes);
    // A byte order mark is kept as U+FEFF, so the page is written back with it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray EncodePage(QStringView text, PageCodec codec, qsizetype *unencodable)
{
    return codec == PageCodec::Utf8 ? EncodeUtf8(text, unencodable) : EncodeGbk(text, unencodable);
}

qsizetype TextPosition(QByteArrayView page, PageCodec codec, qsizetype byteOffset)
{
    if (byteOffset < 0)
        return -1;
    return DecodePage(page.first(qMin(byteOffset, page.size())), codec).size();
}
