#include "schemes/SchemeFile.h"

#include "editor/HexColour.h"
#include "platform/Gbk.h"
#include "platform/PlatformError.h"
#include "schemes/SchemeListFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The start of a file up to the end of its seventh line: the rest is never
// used, and a large file picked by mistake is not read whole.
QByteArray ReadFirstLines(QFile &file, int lines)
{
    constexpr qint64 Chunk = 4096;
    QByteArray bytes;
    int seen = 0;
    while (seen < lines) {
        const QByteArray chunk = file.read(Chunk);
        if (chunk.isEmpty())
            break;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == '\n' && ++seen == lines) {
                bytes += chunk.left(i + 1);
                return bytes;
            }
        }
        bytes += chunk;
    }
    return bytes;
}

// Spaces and control characters: everything up to and including " ".
bool IsTrimmed(QChar c) { return c.unicode() <= 0x20; }

QString FileLine(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && IsTrimmed(text[start]))
        ++start;
    while (end > start && IsTrimmed(text[end - 1]))
        --end;
    QString line = text.mid(start, end - start).left(CompleteLength);
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

QByteArray SchemeFileBytes(const std::array<QString, 7> &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += ToGbk(FileLine(text)) + "\r\n";
    return bytes;
}

QByteArray SchemeFileBytes(const SlotTexts &texts)
{
    std::array<QString, 7> seven;
    for (int slot = 1; slot <= 7; ++slot)
        seven[slot - 1] = texts[slot];
    return SchemeFileBytes(seven);
}

std::array<QString, 7> ParseSchemeFile(const QByteArray &bytes)
{
    std::array<QString, 7> texts;
    TextLineReader reader(bytes);
    QByteArray line;
    for (QString &text : texts) {
        if (!reader.next(&line))
            break;
        text = FromGbk(line).left(CompleteLength);
    }
    return texts;
}

std::array<QString, 7> ReadSchemeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
        throw EPlatformError::WithPath("Cannot open file %s", path);
    return ParseSchemeFile(ReadFirstLines(file, 7));
}
