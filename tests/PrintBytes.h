#pragma once
// Byte strings in GoogleTest failure messages: line ends and bytes outside
// printable ASCII spelled out, so a CR LF or an encoding fault shows.

#include <QByteArray>

#include <ostream>

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"';
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == '\r')
            *out << "\\r";
        else if (b == '\n')
            *out << "\\n";
        else if (b < 0x20 || b >= 0x7F)
            *out << "\\x"
                 << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
        else
            *out << c;
    }
    *out << '"';
}
