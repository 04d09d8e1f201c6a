#include "schemes/SchemeListFile.h"

#include "base/Gbk.h"
#include "base/HexColour.h"

#include <QFile>

#include <cstring>
#include <vector>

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

bool TextLineReader::advance(qsizetype *start, qsizetype *textEnd)
{
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return false;
    const void *lf = std::memchr(m_bytes.constData() + m_pos, '\n', size_t(size - m_pos));
    const qsizetype end = lf ? static_cast<const char *>(lf) - m_bytes.constData() : size;
    *start = m_pos;
    *textEnd = end;
    if (lf && end > m_pos && m_bytes[end - 1] == '\r')
        --*textEnd;
    m_pos = lf ? end + 1 : size;
    return true;
}

bool TextLineReader::next(QByteArray *line)
{
    qsizetype start = 0, textEnd = 0;
    if (!advance(&start, &textEnd))
        return false;
    *line = m_bytes.mid(start, textEnd - start);
    return true;
}

bool TextLineReader::skip()
{
    qsizetype start = 0, textEnd = 0;
    return advance(&start, &textEnd);
}

QList<SchemeRecord> ParseSchemeList(const QByteArray &bytes)
{
    QList<SchemeRecord> records;
    // Room for every record at once: a record is large to move.
    records.reserve(bytes.count('\n') / ListRecordLines + 1);
    TextLineReader reader(bytes);
    if (!reader.skip())
        return records;
    int field = 0; // 0 the name, then the parts' colours
    SchemeRecord *record = nullptr;
    QByteArray line;
    while (reader.next(&line)) {
        if (field == 0) {
            record = &records.emplace_back();
            record->name = FromGbk(line);
            record->fromFile = true;
        } else {
            record->colours[ListFileParts[std::size_t(field - 1)]] = FromGbk(line);
        }
        record->lineBytes[std::size_t(field)] = std::move(line);
        field = (field + 1) % ListRecordLines;
    }
    return records;
}

namespace {

// LineBytes(ListColour(text)) after the bytes: a colour is most often
// empty or ASCII, and then goes in as it stands, without a copy.
void AppendColour(QByteArray &bytes, const QString &text)
{
    if (text.isEmpty()) {
        bytes += NullColour;
        return;
    }
    const QStringView colour = QStringView(text).left(CompleteLength);
    for (QChar c : colour) {
        if (c.unicode() >= 0x80 || c == u'\r' || c == u'\n') {
            bytes += LineBytes(ListColour(text));
            return;
        }
    }
    for (QChar c : colour)
        bytes += char(c.unicode());
}

void WriteRecord(QByteArray &bytes, const QString &name, const SlotTexts &texts)
{
    bytes += LineBreak;
    bytes += LineBytes(name);
    for (ColourPart part : ListFileParts) {
        bytes += LineBreak;
        AppendColour(bytes, texts[part]);
    }
}

// How many characters a line of the file reads as (ASCII: one a byte).
qsizetype Characters(const QByteArray &line)
{
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return FromGbk(line).size();
    }
    return line.size();
}

void WriteRecord(QByteArray &bytes, const SchemeRecord &record)
{
    if (!record.fromFile)
        return WriteRecord(bytes, record.name, record.colours);
    bytes += LineBreak;
    bytes += record.lineBytes[0];
    for (std::size_t k = 0; k < ListFileParts.size(); ++k) {
        const QByteArray &line = record.lineBytes[k + 1];
        const qsizetype characters = Characters(line);
        bytes += LineBreak;
        if (characters >= 1 && characters <= 6 && !line.contains('\r'))
            bytes += line;
        else
            AppendColour(bytes, record.colours[ListFileParts[k]]);
    }
}

// A record's size as the file holds it, near enough to reserve room.
qsizetype RecordSize(const SchemeRecord &record)
{
    qsizetype size = ListRecordLines * (LineBreak.size() + CompleteLength) + record.name.size() * 2;
    for (const QByteArray &line : record.lineBytes)
        size += line.size();
    return size;
}

} // namespace

QByteArray RecordBytes(const QString &name, const SlotTexts &texts)
{
    QByteArray bytes;
    bytes.reserve(ListRecordLines * (LineBreak.size() + CompleteLength) + name.size() * 2);
    WriteRecord(bytes, name, texts);
    return bytes;
}

QByteArray RecordBytes(const SchemeRecord &record)
{
    QByteArray bytes;
    bytes.reserve(RecordSize(record));
    WriteRecord(bytes, record);
    return bytes;
}

QByteArray SerializeSchemeList(const QList<SchemeRecord> &records)
{
    qsizetype size = 0;
    for (const SchemeRecord &record : records)
        size += RecordSize(record);
    QByteArray bytes;
    bytes.reserve(size);
    for (const SchemeRecord &record : records)
        WriteRecord(bytes, record);
    return bytes;
}

NameProblem CheckSchemeName(const QString &name)
{
    bool encodable = false;
    const QByteArray bytes = ToGbk(name, &encodable);
    if (!encodable || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return NameProblem::NotEncodable;
    // The limit is in bytes, not characters: five Chinese characters at two bytes each just fit.
    if (bytes.size() > MaxSchemeNameBytes)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QByteArray AppendRecord(const QByteArray &list, const QString &name, const SlotTexts &texts)
{
    const QByteArray record = RecordBytes(name, texts);
    qsizetype lines = 0;
    TextLineReader reader(list);
    while (reader.skip())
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
    std::vector<qsizetype> starts, textEnds;
    const std::size_t lineCount = std::size_t(list.count('\n')) + 1;
    starts.reserve(lineCount);
    textEnds.reserve(lineCount);
    for (qsizetype at = 0; at < list.size();) {
        const qsizetype lf = list.indexOf('\n', at);
        const qsizetype end = lf < 0 ? list.size() : lf;
        starts.push_back(at);
        textEnds.push_back(end > at && lf >= 0 && list[end - 1] == '\r' ? end - 1 : end);
        at = lf < 0 ? list.size() : lf + 1;
    }
    const qsizetype lines = qsizetype(starts.size());
    // The records are compared where their lines lie, as ParseSchemeList
    // would read them: after the first line, ListRecordLines lines to a
    // record, the lines a last record lacks empty.
    const qsizetype records = lines <= 1 ? 0 : (lines - 2) / ListRecordLines + 1;
    const auto same = [&](qsizetype i) {
        for (qsizetype k = 0; k < ListRecordLines; ++k) {
            const qsizetype at = 1 + ListRecordLines * i + k;
            const QByteArray &want = expected.lineBytes[std::size_t(k)];
            const qsizetype size = at < lines ? textEnds[at] - starts[at] : 0;
            if (want.size() != size
                || (size > 0 && std::memcmp(want.constData(), list.constData() + starts[at], size_t(size)) != 0))
                return false;
        }
        return true;
    };
    qsizetype found = index - 1;
    if (found < 0 || found >= records || !same(found)) {
        found = -1;
        for (qsizetype i = 0; i < records && found < 0; ++i) {
            if (same(i))
                found = i;
        }
    }
    if (found < 0)
        return std::nullopt;
    const qsizetype first = 1 + ListRecordLines * found;
    const qsizetype last = qMin(first + ListRecordLines - 1, lines - 1);
    qsizetype from = starts[first];
    qsizetype to = last + 1 < lines ? starts[last + 1] : list.size();
    if (last + 1 == lines) {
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
    QByteArray kept;
    kept.reserve(from + list.size() - to);
    kept.append(QByteArrayView(list).first(from));
    kept.append(QByteArrayView(list).sliced(to));
    return kept;
}

std::optional<QList<SchemeRecord>> ReadSchemeListFile(const QString &path, OpenProblem *problem)
{
    const ReadResult read = ReadRegularFile(path, MaxSchemeListBytes);
    // Set on success as well, so the caller's variable always reflects this read.
    if (problem)
        *problem = read.problem;
    if (!read)
        return std::nullopt;
    return ParseSchemeList(read.bytes);
}
