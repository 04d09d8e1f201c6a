#include "base/ProfileText.h"

#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/SafeFile.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

const QByteArray LineBreak = QByteArrayLiteral("\r\n");

// One line of the file: [start, end) is its text, `next` the start of the
// line after its line break (CR LF, LF or a lone CR).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

class LineScanner {
public:
    explicit LineScanner(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    bool next(Line *line)
    {
        const qsizetype size = m_bytes.size();
        if (m_pos >= size)
            return false;
        line->start = m_pos;
        const char *data = m_bytes.constData();
        // The next LF is looked for once and kept, so that a file of lone CRs
        // stays linear; a CR is looked for only up to it. (memchr: every read
        // of a key scans the file up to it.)
        if (m_lf < m_pos) {
            const void *lf = std::memchr(data + m_pos, '\n', size_t(size - m_pos));
            m_lf = lf ? static_cast<const char *>(lf) - data : size;
        }
        const void *cr = std::memchr(data + m_pos, '\r', size_t(m_lf - m_pos));
        qsizetype i = cr ? static_cast<const char *>(cr) - data : m_lf;
        line->end = i;
        if (i < size)
            i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        line->next = m_pos = i;
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_lf = -1; // the next LF at or after m_pos, or the size
};

// Blank bytes lie below 0x40, where no GBK trail byte does, so trimming the
// bytes never cuts a character in two. Looked up, not compared six times:
// every read of a key trims every line before it.
constexpr auto BlankBytes = [] {
    std::array<bool, 256> blank{};
    for (unsigned char c : {' ', '\t', '\v', '\f', '\r', '\n'})
        blank[c] = true;
    return blank;
}();

bool IsBlank(char c)
{
    return BlankBytes[static_cast<unsigned char>(c)];
}
bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

void Trim(const QByteArray &bytes, qsizetype *start, qsizetype *end)
{
    while (*start < *end && IsBlank(bytes[*start]))
        ++*start;
    while (*end > *start && IsBlank(bytes[*end - 1]))
        --*end;
}

// The first `c` in [start, end), or end. Never looks past the line, so that
// a file of many lines without the character stays linear.
qsizetype FindIn(const QByteArray &bytes, char c, qsizetype start, qsizetype end)
{
    const void *hit = std::memchr(bytes.constData() + start, c, size_t(end - start));
    return hit ? static_cast<const char *>(hit) - bytes.constData() : end;
}

enum class Kind { Other, Section, Key };

// What a line is; for a section its name, for a key its name, its value and
// where its "=" is.
struct Parsed {
    Kind kind = Kind::Other;
    qsizetype nameStart = 0, nameEnd = 0;
    qsizetype valueStart = 0, valueEnd = 0;
    qsizetype rawValueStart = 0; // the value's first byte, quotes included
};

// [start, end) is the line's text without its blanks (Trim).
Parsed Parse(const QByteArray &bytes, const Line &line, qsizetype start, qsizetype end)
{
    Parsed p;
    if (start == end || bytes[start] == ';')
        return p;
    if (bytes[start] == '[') {
        const qsizetype close = FindIn(bytes, ']', start + 1, end);
        p.kind = Kind::Section;
        p.nameStart = start + 1;
        p.nameEnd = close;
        Trim(bytes, &p.nameStart, &p.nameEnd);
        return p;
    }
    const qsizetype equals = FindIn(bytes, '=', start, end);
    if (equals == end)
        return p;
    p.kind = Kind::Key;
    p.nameStart = start;
    p.nameEnd = equals;
    Trim(bytes, &p.nameStart, &p.nameEnd);
    // An empty value starts after every blank of its line, so that a value
    // written over it keeps the blanks after "=" each time alike.
    p.valueStart = equals + 1;
    while (p.valueStart < line.end && IsBlank(bytes[p.valueStart]))
        ++p.valueStart;
    p.valueEnd = std::max(end, p.valueStart);
    p.rawValueStart = p.valueStart;
    if (p.valueEnd - p.valueStart >= 2 && IsQuote(bytes[p.valueStart])
        && bytes[p.valueStart] == bytes[p.valueEnd - 1]) {
        ++p.valueStart;
        --p.valueEnd;
    }
    return p;
}

bool SameName(const QByteArray &bytes, qsizetype start, qsizetype end, const QString &name)
{
    // A name in ASCII reads the same in GBK: it is compared where it lies,
    // without a copy (every key of every line is compared at each read).
    const QByteArrayView raw(bytes.constData() + start, end - start);
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QLatin1StringView(raw).compare(name, Qt::CaseInsensitive) == 0;
    return FromGbk(raw.toByteArray()).compare(name, Qt::CaseInsensitive) == 0;
}

// Where section/key stands in the file.
struct Location {
    std::optional<Line> keyLine; // the key's first line in its section
    Parsed key;
    std::optional<qsizetype> sectionEnd; // after the last non-blank line of the section
};

Location Find(const QByteArray &file, const QString &section, const QString &key)
{
    Location where;
    bool inSection = false;
    bool firstSection = false;
    LineScanner scanner(file);
    Line line;
    while (scanner.next(&line)) {
        qsizetype start = line.start, end = line.end;
        Trim(file, &start, &end);
        // Outside the section only a section's line counts: the others are
        // passed over unparsed (a read scans the file up to its key).
        if (!inSection && (start == end || file[start] != '['))
            continue;
        const Parsed p = Parse(file, line, start, end);
        if (p.kind == Kind::Section) {
            inSection = SameName(file, p.nameStart, p.nameEnd, section);
            firstSection = inSection && !where.sectionEnd;
            if (firstSection)
                where.sectionEnd = line.next;
            continue;
        }
        if (!inSection)
            continue;
        if (p.kind == Kind::Key && SameName(file, p.nameStart, p.nameEnd, key)) {
            where.keyLine = line;
            where.key = p;
            return where;
        }
        if (firstSection && start < end)
            where.sectionEnd = line.next;
    }
    return where;
}

QByteArray ValueBytes(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes = ToGbk(text);
    if (bytes.isEmpty())
        return bytes;
    const bool blankAtEnd = IsBlank(bytes.front()) || IsBlank(bytes.back());
    const bool quoted = bytes.size() >= 2 && IsQuote(bytes.front()) && bytes.front() == bytes.back();
    if (blankAtEnd || quoted)
        bytes = '"' + bytes + '"';
    return bytes;
}

bool EndsInLineBreak(const QByteArray &bytes)
{
    return bytes.endsWith('\n') || bytes.endsWith('\r');
}

} // namespace

QString ReadProfileString(const QByteArray &file, const QString &section, const QString &key, const QString &def)
{
    const Location where = Find(file, section, key);
    if (where.keyLine)
        return FromGbk(file.mid(where.key.valueStart, where.key.valueEnd - where.key.valueStart));
    qsizetype end = def.size();
    while (end > 0 && (def[end - 1] == QLatin1Char(' ') || def[end - 1] == QLatin1Char('\t')))
        --end;
    return def.left(end);
}

QByteArray WriteProfileString(const QByteArray &file, const QString &section, const QString &key, const QString &value)
{
    const Location where = Find(file, section, key);
    QByteArray result;
    if (where.keyLine) {
        // The name, the "=" and the blanks around it stay as they were.
        const qsizetype keep = where.key.rawValueStart;
        result.reserve(file.size() + value.size() * 2 + 2);
        result.append(file.constData(), keep);
        result.append(ValueBytes(value));
        result.append(file.constData() + where.keyLine->end, file.size() - where.keyLine->end);
        return result;
    }
    const QByteArray keyLine = ToGbk(key) + '=' + ValueBytes(value) + LineBreak;
    if (where.sectionEnd) {
        const qsizetype at = *where.sectionEnd;
        result = file.left(at);
        if (!result.isEmpty() && !EndsInLineBreak(result))
            result.append(LineBreak);
        result.append(keyLine);
        result.append(file.constData() + at, file.size() - at);
        return result;
    }
    result = file;
    if (!result.isEmpty() && !EndsInLineBreak(result))
        result.append(LineBreak);
    result.append('[' + ToGbk(section) + ']' + LineBreak);
    result.append(keyLine);
    return result;
}

QString GetProfileString(const QString &path, const QString &section, const QString &key, const QString &def)
{
    // Not a pipe or a device either: those read as a missing file.
    constexpr qint64 Limit = qint64(64) << 20;
    return ReadProfileString(ReadRegularFile(path, Limit).bytes, section, key, def);
}

void SetProfileString(const QString &path, const QString &section, const QString &key, const QString &value,
                      const FileFault *fault)
{
    const std::optional<QByteArray> old = ReadContentsForUpdate(path);
    if (!old || !SaveFile(path, WriteProfileString(*old, section, key, value), fault))
        throw EPlatformError::WithPath("Unable to write to %s", path);
}
