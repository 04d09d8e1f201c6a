/*
 * Prints Qt strings, string lists and byte arrays in quotes in GoogleTest's failure messages,
 * which finds these overloads by the argument's type.
 */
#pragma once
// Readable failure messages for Qt's text types in GoogleTest.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : "");
        // Goes through the QString overload, so a list prints as {"a", "b"}.
        PrintTo(texts[i], out);
    }
    *out << '}';
}

// Bytes beyond letters, digits, -._~ and the listed punctuation print as %XX: a line feed shows as
// %0A.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toPercentEncoding(" !#$&'()*+,/:;=?@[]<>{}|^").toStdString() << '"';
}
