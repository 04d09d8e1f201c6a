// The list file "type.lis": any bytes read without harm; a list the program
// writes reads back to the same records; save as adds one scheme at the end
// and moves none before it.
// An input frees at most some 3.3 MB (4 KB of line breaks: 512 records,
// read seven times).
#define FUZZ_QUARANTINE_MB 8
#include "FuzzSupport.h"

#include "base/Gbk.h"
#include "schemes/SchemeListFile.h"

namespace {

// A text the list file holds as it is: one line, all of it GBK.
bool KeptWhole(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && IsGbkEncodable(text);
}

bool Same(const SchemeRecord &a, const SchemeRecord &b)
{
    return a.name == b.name && a.colours == b.colours;
}

bool Same(const QList<SchemeRecord> &a, const QList<SchemeRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

std::string Describe(const SchemeRecord &r)
{
    std::string out = fuzz::Shown(r.name);
    for (ColourPart part : ListFileParts)
        out += " | " + fuzz::Shown(r.colours[part]);
    return out;
}

qsizetype LineCount(const QByteArray &bytes)
{
    TextLineReader reader(bytes);
    qsizetype lines = 0;
    while (reader.skip())
        ++lines;
    return lines;
}

void CheckWritten(const QList<SchemeRecord> &records)
{
    const QByteArray written = SerializeSchemeList(records);
    const QList<SchemeRecord> back = ParseSchemeList(written);
    FUZZ_CHECK(back.size() == records.size(),
               std::to_string(records.size()) + " written, " + std::to_string(back.size()) + " read");
    if (!records.isEmpty()) {
        FUZZ_CHECK(written.startsWith("\r\n") && !written.endsWith('\n'), fuzz::Shown(written));
        FUZZ_CHECK(LineCount(written) == 1 + ListRecordLines * records.size(), fuzz::Shown(written));
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const SchemeRecord &r = records[i];
        const SchemeRecord &b = back[i];
        if (KeptWhole(r.name))
            FUZZ_CHECK(b.name == r.name, Describe(r) + " read back as " + Describe(b));
        for (ColourPart part : ListFileParts) {
            const QString &colour = r.colours[part];
            // An empty field is kept as "(null)"; a colour as its first six characters.
            if (colour.isEmpty())
                FUZZ_CHECK(IsNullColour(b.colours[part]), Describe(r) + " read back as " + Describe(b));
            else if (KeptWhole(colour.left(6)))
                FUZZ_CHECK(b.colours[part] == colour.left(6), Describe(r) + " read back as " + Describe(b));
            FUZZ_CHECK(b.colours[part].size() <= 6, Describe(b));
        }
    }
    // What was read back is written the same way again.
    FUZZ_CHECK(SerializeSchemeList(back) == written, fuzz::Shown(written));
}

void CheckAppend(const QByteArray &list, const QList<SchemeRecord> &records, const SchemeRecord &added)
{
    const QByteArray appended = AppendRecord(list, added.name, added.colours);
    const QList<SchemeRecord> back = ParseSchemeList(appended);
    FUZZ_CHECK(back.size() == records.size() + 1, fuzz::Shown(appended));
    const QList<SchemeRecord> alone = ParseSchemeList(RecordBytes(added.name, added.colours));
    FUZZ_CHECK(alone.size() == 1 && Same(back.last(), alone.first()), Describe(back.last()));

    // Every byte the list held stays before the new record (a last scheme
    // short of lines only gets the empty lines it lacks), and the schemes
    // before the new one are those it held.
    FUZZ_CHECK(appended.startsWith(list), fuzz::Shown(list));
    FUZZ_CHECK(Same(back.first(records.size()), records), fuzz::Shown(list));
}

// Deleting takes out that record alone: the others read back as they were,
// and every byte before its place stays.
void CheckRemove(const QByteArray &list, const QList<SchemeRecord> &records, qsizetype index)
{
    const std::optional<QByteArray> kept = RemoveRecord(list, index + 1, records[index]);
    FUZZ_CHECK(kept.has_value(), fuzz::Shown(list));
    QList<SchemeRecord> expected = records;
    expected.removeAt(index);
    FUZZ_CHECK(Same(ParseSchemeList(*kept), expected), fuzz::Shown(list) + " without " + std::to_string(index));
    FUZZ_CHECK(kept->size() < list.size() || list.isEmpty(), fuzz::Shown(list));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray list(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<SchemeRecord> records = ParseSchemeList(list);
    // After the ignored first line, ListRecordLines lines to a scheme.
    const qsizetype lines = LineCount(list);
    FUZZ_CHECK(records.size() == (lines <= 1 ? 0 : (lines - 1 + ListRecordLines - 1) / ListRecordLines),
               fuzz::Shown(list));

    CheckWritten(records);
    SchemeRecord added{QStringLiteral("新方案"), {}};
    added.colours[ListFileParts[0]] = QStringLiteral("FFFFFF");
    added.colours[ListFileParts[2]] = QStringLiteral("FFF");
    if (!records.isEmpty())
        added = records.first();
    CheckAppend(list, records, added);
    if (!records.isEmpty()) {
        // The first, the last and one chosen by the input; each once, where
        // they fall on the same record.
        const qsizetype last = records.size() - 1, chosen = qsizetype(size % size_t(records.size()));
        CheckRemove(list, records, 0);
        if (last != 0)
            CheckRemove(list, records, last);
        if (chosen != 0 && chosen != last)
            CheckRemove(list, records, chosen);
    }
    return 0;
}
