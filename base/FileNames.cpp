/*
 * Decoding walks the bytes, taking each valid UTF-8 sequence as its character and turning any
 * other byte into one low surrogate. Encoding undoes both cases, and the file comparison encodes
 * its names first so that stat gets the system's own bytes.
 */
#include "base/FileNames.h"

#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

// The length of the valid UTF-8 sequence at bytes[at], or 0.
int ValidSequence(QByteArrayView bytes, qsizetype at, char32_t *code)
{
    const auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    // The lead byte gives the length, and `least` is the smallest value that needs it: C0 80
    // decodes to 0, below 0x80, and is refused.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    *code = value;
    return length;
}

} // namespace

QString FileNameFromBytes(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = ValidSequence(bytes, at, &code);
        if (length == 0) {
            // A stray E9 becomes U+DCE9. Only one byte is consumed, so a valid sequence right
            // after a bad lead is still read.
            name.append(QChar(char16_t(EscapeBase + uchar(bytes[at]))));
            ++at;
            continue;
        }
        name.append(QString::fromUcs4(&code, 1));
        at += length;
    }
    return name;
}

QByteArray FileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = name[i].unicode();
        // A real pair must be tested before the escape range: U+1F480 is D83D DC80, and its second
        // half alone would pass for an escaped byte 80.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(name[i + 1].unicode())) {
            bytes += QStringView(name).sliced(i, 2).toUtf8();
            ++i;
        } else if (unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF) {
            bytes += char(unit - EscapeBase);
        } else {
            bytes += QStringView(name).sliced(i, 1).toUtf8();
        }
    }
    return bytes;
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    // Inode numbers are unique only within one device, so both fields must match.
    return ::stat(FileNameBytes(a).constData(), &first) == 0 && ::stat(FileNameBytes(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
