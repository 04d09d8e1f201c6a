#pragma once
// The list file "type.lis": the named schemes, byte for byte as the program
// has always written them. After one ignored first line, each scheme takes
// ListRecordLines lines: its name, then the texts of ListFileParts. Each record the
// program writes begins with CR LF, so a written file starts with an empty
// line and ends without a line break. Text is GBK.

#include "base/ColourParts.h"
#include "base/SafeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// The colour of an empty field in the list file.
inline constexpr char NullColour[] = "(null)";

// A list colour stands for an empty field when it is "(null)" in any case.
bool IsNullColour(const QString &colour);

// The texts that choosing a scheme of the list puts into the fields: a
// "(null)" empty, any other colour's first six characters in upper case, as
// the fields show them.
SlotTexts ChosenSchemeTexts(const SlotTexts &listColours);

// A scheme's lines: its name, then one a part of ListFileParts.
inline constexpr int ListRecordLines = 1 + int(ListFileParts.size());

struct SchemeRecord {
    QString name;
    SlotTexts colours; // the texts of ListFileParts as read; the other parts empty
    // The record's lines' bytes as read from the file (name first), so that a
    // record written back stays byte for byte as it was, whatever its name
    // holds (bytes that are not GBK, a lone CR). Empty for a new record.
    std::array<QByteArray, ListRecordLines> lineBytes{};
    bool fromFile = false;
};

// The most a list file may hold. Its 99 schemes need a few kilobytes; a
// hand-made list of many more still reads (its first 99 are offered).
inline constexpr qint64 MaxSchemeListBytes = qint64(16) << 20;

// The lines of one of the program's text files: CR LF is one line break and
// a lone LF ends a line as well; a lone CR is part of the text. A line break
// at the very end adds no empty line. A line of any length is read whole.
class TextLineReader {
public:
    explicit TextLineReader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}
    bool next(QByteArray *line);
    // Passes over the next line without copying it; false at the end.
    bool skip();

private:
    // The next line's text [*start, *textEnd), and moves past it.
    bool advance(qsizetype *start, qsizetype *textEnd);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// The schemes of a list file, in file order. A final group of fewer than
// ListRecordLines lines still gives a scheme, the colours it does not reach empty.
// Invalid GBK reads as U+FFFD; NUL bytes are kept as U+0000.
QList<SchemeRecord> ParseSchemeList(const QByteArray &bytes);

// The schemes of the list file at `path`; nothing when it cannot be read
// (the program then shows an empty list). Only a regular file of at most
// MaxSchemeListBytes is read; *problem says why not.
std::optional<QList<SchemeRecord>> ReadSchemeListFile(const QString &path, OpenProblem *problem = nullptr);

// One record as the list file holds it: CR LF before each of its lines;
// the name exactly as typed; each colour cut to six characters, "(null)"
// when empty. A line break inside a text is written as a space, so a record
// always keeps its number of lines. Only the parts of ListFileParts count.
QByteArray RecordBytes(const QString &name, const SlotTexts &texts);

// A record read from the file as it was read: the name's bytes unchanged and
// each colour's too where it still is what the record form writes (one to
// six characters); the rest as RecordBytes writes them.
QByteArray RecordBytes(const SchemeRecord &record);

// The whole list file: its records one after the other.
QByteArray SerializeSchemeList(const QList<SchemeRecord> &records);

// The list file with one record added at its end (save as); every byte the
// file held stays. A file the program wrote just gets the record's bytes. A
// hand-made file that ends in a line break gets the record without its
// leading one, and one whose last scheme is short of lines first gets the
// empty lines it lacks: either way the new scheme reads back as the last, and
// no scheme before it shifts.
QByteArray AppendRecord(const QByteArray &list, const QString &name, const SlotTexts &texts);

// The list file without one record's eight lines and their line breaks;
// every other byte stays (a last record takes the break before it instead,
// so the file ends as it did). The record is the `index`th (from 1) when that
// one still holds the lines of `expected` as read, else the first that does:
// another copy of the program or a hand may have changed the file since it
// was read. Nothing when no record holds them any more.
std::optional<QByteArray> RemoveRecord(const QByteArray &list, qsizetype index, const SchemeRecord &expected);

// A line of the list file holds at most this many bytes.
inline constexpr int MaxSchemeNameBytes = 10;

// Why a name cannot be saved as given: longer than ten GBK bytes, or holding
// a character that GBK or a single line cannot hold.
enum class NameProblem { None, TooLong, NotEncodable };
NameProblem CheckSchemeName(const QString &name);
