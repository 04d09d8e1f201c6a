#pragma once
// A web page of a given size for the insertion measurements: a head with a
// block from an earlier insertion (so every run is the replace case and the
// page keeps its size), then ordinary body text, some of it Chinese, none of
// it "SCROLLBAR". Written in pieces so the writer never holds the page.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

inline bool WriteInsertionPage(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head = "<html>\r\n<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
                            "SCROLLBAR-FACE-COLOR:#000000;\r\n}\r\n</STYLE>\r\n<!--end insert tavrel-->\r\n"
                            "<title>A long page</title>\r\n</head>\r\n<body>\r\n";
    const QByteArray tail = "</body>\r\n</html>\r\n";
    const QByteArray line = QStringLiteral("<p class=\"note\">Ordinary text of a long page, with a link "
                                           "<a href=\"next.htm\">onwards</a> and 一些中文文字。</p>\r\n")
                                .toUtf8();
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk += line;
    if (file.write(head) != head.size())
        return false;
    qint64 left = size - head.size() - tail.size();
    while (left > 0) {
        const qint64 n = qMin<qint64>(left, chunk.size());
        if (file.write(chunk.constData(), n) != n)
            return false;
        left -= n;
    }
    return file.write(tail) == tail.size();
}
