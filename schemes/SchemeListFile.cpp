#include "schemes/SchemeListFile.h"

#include "base/Gbk.h"
#include "base/HexColour.h"

#include <QFile>

#include <cstring>

namespace {

const QByteArray LineBreak = QByteArrayLiteral("\r\n");

QByteArray LineBytes(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return ToGbk(text);
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ToGbk(oneLine);
}

QString ListColour(const QString &text)
{
    return text.isEmpty() ? QString::fromLatin1(NullColour) : text.left(CompleteLength);
}

} // namespace

bool IsNullColour(const QString &colour)
{
    return colour.compare(QLatin1String(NullColour), Qt::CaseInsensitive) == 0;
}

SlotTexts ChosenSchemeTexts(const SlotTexts &listColours)
{
    SlotTexts texts;
    for (ColourPart part : ListFileParts) {
        const QString &colour = listColours[part];
        texts[part] = IsNullColour(colour) ? QString() : colour.left(CompleteLength).toUpper();
    }
    return texts;
}

bool TextLineReader::next(QByteArray *line)
{
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return false;
    const char *start = m_bytes.constData() + m_pos;
    const void *lf = std::memchr(start, '\n', size_t(size - m_pos));
    const qsizetype end = lf ? static_cast<const char *>(lf) - m_bytes.constData() : size;
    qsizetype textEnd = end;
    if (lf && textEnd > m_pos && m_bytes[textEnd - 1] == '\r')
        --textEnd;
    *line = m_bytes.mid(m_pos, textEnd - m_pos);
    m_pos = lf ? end + 1 : size;
    return true;
}

QList<SchemeRecord> ParseSchemeList(const QByteArray &bytes)
{
    QList<SchemeRecord> records;
    TextLineReader reader(bytes);
    QByteArray line;
    if (!reader.next(&line))
        return records;
    int field = 0; // 0 the name, then the parts' colours
    while (reader.next(&line)) {
        if (field == 0) {
            records.append({FromGbk(line), {}});
            records.last().fromFile = true;
        } else {
            records.last().colours[ListFileParts[std::size_t(field - 1)]] = FromGbk(line);
        }
        records.last().lineBytes[std::size_t(field)] = line;
        field = (field + 1) % ListRecordLines;
    }
    return records;
}

QByteArray RecordBytes(const QString &name, const SlotTexts &texts)
{
    QByteArray bytes = LineBreak + LineBytes(name);
    for (ColourPart part : ListFileParts)
        bytes += LineBreak + LineBytes(ListColour(texts[part]));
    return bytes;
}

QByteArray RecordBytes(const SchemeRecord &record)
{
    if (!record.fromFile)
        return RecordBytes(record.name, record.colours);
    QByteArray bytes = LineBreak + record.lineBytes[0];
    for (std::size_t k = 0; k < ListFileParts.size(); ++k) {
        const QByteArray &line = record.lineBytes[k + 1];
        const qsizetype characters = FromGbk(line).size();
        bytes += LineBreak
                 + (characters >= 1 && characters <= 6 && !line.contains('\r')
                        ? line
                        : LineBytes(ListColour(record.colours[ListFileParts[k]])));
    }
    return bytes;
}

QByteArray SerializeSchemeList(const QList<SchemeRecord> &records)
{
    QByteArray bytes;
    for (const SchemeRecord &record : records)
        bytes += RecordBytes(record);
    return bytes;
}

NameProblem CheckSchemeName(const QString &name)
{
    bool encodable = false;
    const QByteArray bytes = ToGbk(name, &encodable);
    if (!encodable || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return NameProblem::NotEncodable;
    if (bytes.size() > MaxSchemeNameBytes)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QByteArray AppendRecord(const QByteArray &list, const QString &name, const SlotTexts &texts)
{
    const QByteArray record = RecordBytes(name, texts);
    qsizetype lines = 0;
    TextLineReader reader(list);
    for (QByteArray line; reader.next(&line);)
        ++lines;
    if (lines == 0)
        return record; // its leading line break is the ignored first line
    // A last scheme short of lines gets empty ones, which read as the empty
    // colours it already stood for, so that the new one starts a whole record.
    const qsizetype missing = (lines - 1) % ListRecordLines == 0 ? 0 : ListRecordLines - (lines - 1) % ListRecordLines;
    QByteArray bytes = list;
    for (qsizetype i = 0; i < missing; ++i)
        bytes += LineBreak;
    if (list.endsWith('\n'))
        return bytes + record.mid(LineBreak.size());
    return bytes + record;
}

std::optional<QByteArray> RemoveRecord(const QByteArray &list, qsizetype index, const SchemeRecord &expected)
{
    // Where each line of the file starts and where its text ends.
    QList<qsizetype> starts, textEnds;
    for (qsizetype at = 0; at < list.size();) {
        const qsizetype lf = list.indexOf('\n', at);
        const qsizetype end = lf < 0 ? list.size() : lf;
        starts.append(at);
        textEnds.append(end > at && lf >= 0 && list[end - 1] == '\r' ? end - 1 : end);
        at = lf < 0 ? list.size() : lf + 1;
    }
    const QList<SchemeRecord> records = ParseSchemeList(list);
    const auto same = [&](qsizetype i) { return records[i].lineBytes == expected.lineBytes; };
    qsizetype found = index - 1;
    if (found < 0 || found >= records.size() || !same(found)) {
        found = -1;
        for (qsizetype i = 0; i < records.size() && found < 0; ++i) {
            if (same(i))
                found = i;
        }
    }
    if (found < 0)
        return std::nullopt;
    const qsizetype first = 1 + ListRecordLines * found;
    const qsizetype last = qMin(first + ListRecordLines - 1, starts.size() - 1);
    qsizetype from = starts[first];
    qsizetype to = last + 1 < starts.size() ? starts[last + 1] : list.size();
    if (last + 1 == starts.size()) {
        // The last record: the line before it becomes the last, ending as
        // the file did (without a break, or with the file's own final one),
        // unless its text ends in a CR that a lone LF would then swallow.
        const qsizetype before = textEnds[first - 1];
        const bool endsInCr = before > starts[first - 1] && list[before - 1] == '\r';
        if (!(endsInCr && list.mid(textEnds[last]) == "\n")) {
            from = before;
            to = textEnds[last];
        }
    }
    return list.left(from) + list.mid(to);
}

std::optional<QList<SchemeRecord>> ReadSchemeListFile(const QString &path, OpenProblem *problem)
{
    const ReadResult read = ReadRegularFile(path, MaxSchemeListBytes);
    if (problem)
        *problem = read.problem;
    if (!read)
        return std::nullopt;
    return ParseSchemeList(read.bytes);
}
