#pragma once
// How a web page's bytes become text for the manual insertion window and back.
// A page that is valid UTF-8 is read as UTF-8; any other page as GBK, the
// code page such pages were traditionally written in. Bytes that GBK cannot
// decode come through as the lone surrogates U+DC80..U+DCFF (one per byte)
// and are written back as the same bytes, so text the user did not edit is
// saved exactly as it was read.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class PageCodec { Utf8, Gbk };

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(QByteArrayView bytes);

PageCodec DetectPageCodec(QByteArrayView page);

// "UTF-16" or "UTF-32" for a page in one of those (a byte order mark, or no
// mark and a NUL in every other byte of its start, or a start whose first
// "<" and the letter after it, after any blank space, come with NULs), else
// null. Such a page is
// neither UTF-8 nor GBK: read as either it would be garbled, and bytes of
// another encoding written into it would break it.
const char *WideUnicodeEncoding(QByteArrayView page);

QString DecodePage(QByteArrayView bytes, PageCodec codec);

// Characters the codec cannot write become "?"; their number goes to
// *unencodable, so the caller can warn before saving.
QByteArray EncodePage(QStringView text, PageCodec codec, qsizetype *unencodable = nullptr);

// The position in DecodePage(page, codec) of the character that starts at
// byteOffset, which must lie on a character boundary (as the offsets that
// InsertIntoPage reports do).
qsizetype TextPosition(QByteArrayView page, PageCodec codec, qsizetype byteOffset);

// GBK structure, shared with the page search: a lead byte followed by a
// trail byte is one double-byte character.
constexpr bool IsGbkLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
constexpr bool IsGbkTrail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}
