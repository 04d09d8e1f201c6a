/*
 * Converts the colour texts to and from the bytes of a scheme file. Writing trims, cuts and
 * flattens each text to one line; reading takes lines back by position alone, so both directions
 * must walk SchemeFileParts in the same order.
 */
#include "schemes/SchemeFile.h"

#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/HexColour.h"
#include "base/SafeFile.h"
#include "schemes/SchemeListFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Spaces and control characters: everything up to and including " ".
bool IsTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

QString FileLine(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && IsTrimmed(text[start]))
        ++start;
    while (end > start && IsTrimmed(text[end - 1]))
        --end;
    QString line = text.mid(start, end - start).left(CompleteLength);
    // Each break becomes one space, so the cut length holds: "AB\r\nCD" gives AB, two spaces, CD.
    // Left in, a break would push the later colours down a line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

QByteArray SchemeFileBytes(const SlotTexts &texts)
{
    QByteArray bytes;
    for (ColourPart part : SchemeFileParts)
        bytes += ToGbk(FileLine(texts[part])) + "\r\n";
    return bytes;
}

SlotTexts ParseSchemeFile(const QByteArray &bytes)
{
    SlotTexts texts;
    TextLineReader reader(bytes);
    QByteArray line;
    for (ColourPart part : SchemeFileParts) {
        if (!reader.next(&line))
            break;
        // Cut after decoding, so the limit counts characters, not GBK bytes; blanks at the ends
        // stay.
        texts[part] = FromGbk(line).left(CompleteLength);
    }
    return texts;
}

SlotTexts ReadSchemeFile(const QString &path)
{
    const ReadResult read = ReadRegularFile(path, MaxSchemeFileBytes);
    if (read.problem == OpenProblem::NotRegular)
        throw EPlatformError::NotRegularFile(path);
    // The shift turns the limit into whole megabytes for the message: 1 << 20 bytes shows as 1.
    if (read.problem == OpenProblem::TooLarge)
        throw EPlatformError(QStringLiteral("“%1”超过 %2 MB，不是方案文件（方案文件只有七行颜色）。")
                                 .arg(path)
                                 .arg(MaxSchemeFileBytes >> 20));
    if (!read)
        throw EPlatformError::WithPath("Cannot open file %s", path);
    return ParseSchemeFile(read.bytes);
}
