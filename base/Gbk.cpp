#include "base/Gbk.h"

#include <QList>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char *Utf16 = "UTF-16LE";
#else
constexpr const char *Utf16 = "UTF-16BE";
#endif

// An iconv descriptor for one direction, opened once per thread: opening one
// costs far more than converting a short line, and the list reader converts
// a line at a time.
// A multiple of every character size in play (UCS-4 included).
constexpr size_t PieceBytes = 4096;

class Converter {
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != iconv_t(-1); }

    // Converts as much as it can; returns false with errno set at a stop.
    // The input goes to iconv a piece at a time so that no call costs more
    // than a piece, however many stops there are (the sanitizers' iconv
    // checks all of the input it is given, at every call).
    bool run(char **in, size_t *inLeft, char **out, size_t *outLeft)
    {
        while (*inLeft > 0) {
            const size_t piece = std::min(*inLeft, PieceBytes);
            size_t pieceLeft = piece;
            const bool done = iconv(m_cd, in, &pieceLeft, out, outLeft) != size_t(-1);
            *inLeft -= piece - pieceLeft;
            // A character cut by the piece's end starts the next piece.
            if (!done && !(errno == EINVAL && pieceLeft < *inLeft))
                return false;
        }
        return true;
    }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

static_assert(sizeof(wchar_t) == sizeof(uint), "glibc's wide characters are UCS-4");

Converter &Encoder()
{
    static thread_local Converter converter("GBK", "WCHAR_T");
    return converter;
}

Converter &Decoder()
{
    static thread_local Converter converter(Utf16, "GBK");
    return converter;
}

// Eight bytes at a time (eight of UTF-8, four characters of UTF-16): every
// line of a list file and of a settings file is looked at here.
template <typename Unit> bool AllAscii(const Unit *p, qsizetype n, std::uint64_t highBits)
{
    constexpr qsizetype perWord = qsizetype(8 / sizeof(Unit));
    qsizetype i = 0;
    for (; i + perWord <= n; i += perWord) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word & highBits)
            return false;
    }
    for (; i < n; ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, sizeof(Unit));
        if (word & highBits)
            return false;
    }
    return true;
}

bool IsAscii(const QByteArray &bytes)
{
    return AllAscii(bytes.constData(), bytes.size(), 0x8080808080808080ull);
}

bool IsAscii(const QString &text)
{
    return AllAscii(reinterpret_cast<const char16_t *>(text.constData()), text.size(), 0xFF80FF80FF80FF80ull);
}

// Makes room for at least `need` more bytes after *out in `buffer`.
template <typename Buffer> void Grow(Buffer &buffer, qsizetype unitSize, char **out, size_t *outLeft, size_t need)
{
    if (*outLeft >= need)
        return;
    char *base = reinterpret_cast<char *>(buffer.data());
    const qsizetype used = *out - base;
    const qsizetype units = buffer.size() * 2 + qsizetype(need / unitSize) + 16;
    buffer.resize(units);
    base = reinterpret_cast<char *>(buffer.data());
    *out = base + used;
    *outLeft = size_t(units * unitSize - used);
}

} // namespace

QByteArray ToGbk(const QString &text, bool *ok)
{
    bool allEncoded = true;
    QByteArray result;
    if (IsAscii(text)) {
        result = text.toLatin1();
    } else if (Converter &converter = Encoder(); !converter.valid()) {
        // Without the system's GBK tables only ASCII can be written.
        result.reserve(text.size());
        for (QChar c : text) {
            allEncoded = allEncoded && c.unicode() < 0x80;
            result.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        }
    } else {
        // ASCII is the same in GBK: only the runs of other characters go
        // through iconv, so that a long stylesheet with a Chinese note does
        // not pass whole through the converter.
        result.resize(text.size() * 2); // a character gives at most two bytes
        char *out = result.data();
        size_t outLeft = size_t(result.size());
        const QChar *chars = text.constData();
        for (qsizetype i = 0; i < text.size();) {
            qsizetype end = i;
            while (end < text.size() && chars[end].unicode() < 0x80)
                ++end;
            if (end > i) {
                Grow(result, 1, &out, &outLeft, size_t(end - i));
                for (qsizetype k = i; k < end; ++k)
                    *out++ = char(chars[k].unicode());
                outLeft -= size_t(end - i);
                i = end;
                continue;
            }
            end = i + 1;
            while (end < text.size() && chars[end].unicode() >= 0x80)
                ++end;
            converter.reset();
            // From code points, one iconv step: from UTF-16 glibc goes through a
            // second step, which re-converts its whole buffer at every character
            // GBK lacks. A lone surrogate arrives as U+FFFD, which GBK lacks too.
            const QList<uint> points = QStringView(chars + i, end - i).toUcs4();
            i = end;
            char *in = reinterpret_cast<char *>(const_cast<uint *>(points.constData()));
            size_t inLeft = size_t(points.size()) * sizeof(uint);
            while (!converter.run(&in, &inLeft, &out, &outLeft)) {
                if (errno == E2BIG) {
                    Grow(result, 1, &out, &outLeft, outLeft + 16);
                    continue;
                }
                allEncoded = false;
                Grow(result, 1, &out, &outLeft, 1);
                *out++ = '?';
                --outLeft;
                in += sizeof(uint);
                inLeft -= sizeof(uint);
                converter.reset();
            }
        }
        result.resize(out - result.data());
    }
    if (ok)
        *ok = allEncoded;
    return result;
}

QString FromGbk(const QByteArray &bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    Converter &converter = Decoder();
    if (!converter.valid()) {
        QString result;
        result.reserve(bytes.size());
        for (char c : bytes)
            result.append(static_cast<unsigned char>(c) < 0x80 ? QChar(QLatin1Char(c))
                                                               : QChar(QChar::ReplacementCharacter));
        return result;
    }
    converter.reset();
    // Every byte, valid or not, gives at most one UTF-16 unit.
    QString result(bytes.size(), Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(result.data());
    size_t outLeft = size_t(result.size()) * 2;
    while (!converter.run(&in, &inLeft, &out, &outLeft)) {
        if (errno == E2BIG) {
            Grow(result, 2, &out, &outLeft, outLeft + 16);
            continue;
        }
        Grow(result, 2, &out, &outLeft, 2);
        // EILSEQ or EINVAL (a lead byte at the end): drop one byte only, so a
        // valid character right after a bad byte is still read.
        qToUnaligned(char16_t(QChar::ReplacementCharacter), out);
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        converter.reset();
    }
    result.resize((out - reinterpret_cast<char *>(result.data())) / 2);
    return result;
}

bool IsGbkEncodable(const QString &text)
{
    if (IsAscii(text))
        return true;
    bool ok = false;
    ToGbk(text, &ok);
    return ok;
}
