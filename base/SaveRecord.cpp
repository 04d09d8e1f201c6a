/*
 * Writes and reads the checked header at the front of a save's copy, and judges from it what a
 * crash left behind. Encode puts the chunk hashes behind fixed-width text lines, and
 * ParseSaveRecord walks the same layout back, returning nothing when the check differs.
 * DecideRecovery then weighs a record against the copy's data and the file's bytes. Writer and
 * parser share Magic, Fields and the widths, which also fix the data offset.
 */
#include "base/SaveRecord.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

const QByteArray Magic = QByteArrayLiteral("tavrel save record 1\n");
const char *const Fields[] = {"pid", "device", "inode", "chunk", "original", "result"};
constexpr int FieldCount = 6;
// Twenty digits hold the largest quint64, 18446744073709551615, so each field's line has a fixed
// length.
constexpr int Digits = 20;
// "name " + 20 digits + "\n" for each field, then "check " + 32 hex + "\n".
constexpr qsizetype CheckLine = 6 + 2 * ChunkHashBytes + 1;

qsizetype FieldsSize()
{
    qsizetype size = 0;
    for (const char *name : Fields)
        size += qsizetype(qstrlen(name)) + 1 + Digits + 1;
    return size;
}

qint64 ChunkCount(qint64 size)
{
    // Rounds up: 0 bytes give 0 chunks, 4096 give 1 and 4097 give 2.
    return (size + SaveChunk - 1) / SaveChunk;
}

QByteArray Check(QByteArrayView head, QByteArrayView hashes)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(head);
    hash.addData(hashes);
    return hash.result().toHex();
}

// The length of chunk i of a file of `size` bytes (0 past its end).
qint64 ChunkLength(qint64 size, qint64 i)
{
    return std::clamp<qint64>(size - i * SaveChunk, 0, SaveChunk);
}

} // namespace

QByteArray ChunkHash(QByteArrayView chunk)
{
    return QCryptographicHash::hash(chunk, QCryptographicHash::Md5).left(ChunkHashBytes);
}

// Between calls m_pending holds less than one chunk, so the cuts fall at multiples of SaveChunk
// however the input is split. Adding 3000 bytes twice hashes 3000 + 1096 as one chunk and leaves
// 1904 pending.
void ChunkHasher::Add(QByteArrayView bytes)
{
    m_size += bytes.size();
    if (!m_pending.isEmpty()) {
        const qsizetype take = qMin(bytes.size(), qsizetype(SaveChunk) - m_pending.size());
        m_pending += bytes.first(take);
        bytes = bytes.sliced(take);
        // The input is used up here; going on would let the last line overwrite m_pending with
        // nothing.
        if (m_pending.size() < SaveChunk)
            return;
        m_hashes += ChunkHash(m_pending);
        m_pending.clear();
    }
    while (bytes.size() >= SaveChunk) {
        m_hashes += ChunkHash(bytes.first(SaveChunk));
        bytes = bytes.sliced(SaveChunk);
    }
    m_pending = bytes.toByteArray();
}

// Must come after the last Add: a short chunk hashed here ends the list, and bytes added later
// would start a chunk off the 4096 grid. Empty input gives an empty list.
QByteArray ChunkHasher::Finish()
{
    if (!m_pending.isEmpty())
        m_hashes += ChunkHash(m_pending);
    m_pending.clear();
    return m_hashes;
}

QByteArray ChunkHashes(QByteArrayView bytes)
{
    ChunkHasher hasher;
    hasher.Add(bytes);
    return hasher.Finish();
}

// Sizes 5000 and 4096 need 2 + 1 hashes: 21 + 165 + 39 + 48 = 273 bytes.
qint64 SaveRecordSize(qint64 originalSize, qint64 resultSize)
{
    return Magic.size() + FieldsSize() + CheckLine
           + (ChunkCount(originalSize) + ChunkCount(resultSize)) * ChunkHashBytes;
}

qint64 SaveRecord::DataOffset() const
{
    return SaveRecordSize(originalSize, resultSize);
}

QByteArray SaveRecord::Encode() const
{
    QByteArray head = Magic;
    // The order must match Fields, since the parser picks the values by index.
    const qint64 values[FieldCount] = {pid, qint64(device), qint64(inode), SaveChunk, originalSize, resultSize};
    for (int k = 0; k < FieldCount; ++k) {
        head += Fields[k];
        head += ' ';
        head += QByteArray::number(quint64(values[k])).rightJustified(Digits, '0');
        head += '\n';
    }
    const QByteArray hashes = originalHashes + resultHashes;
    return head + "check " + Check(head, hashes) + '\n' + hashes;
}

bool StartsWithSaveRecord(QByteArrayView bytes)
{
    return bytes.startsWith(Magic);
}

std::optional<SaveRecord> ParseSaveRecord(QByteArrayView bytes)
{
    if (!StartsWithSaveRecord(bytes))
        return std::nullopt;
    const qsizetype headSize = Magic.size() + FieldsSize();
    if (bytes.size() < headSize + CheckLine)
        return std::nullopt;
    quint64 values[FieldCount] = {};
    qsizetype at = Magic.size();
    for (int k = 0; k < FieldCount; ++k) {
        const QByteArrayView name(Fields[k]);
        const QByteArrayView line = bytes.sliced(at, name.size() + 1 + Digits + 1);
        if (!line.startsWith(name) || line[name.size()] != ' ' || line.back() != '\n')
            return std::nullopt;
        const QByteArrayView digits = line.sliced(name.size() + 1, Digits);
        // Tested separately because toULongLong alone would also take a plus sign or blanks.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        bool ok = false;
        values[k] = digits.toULongLong(&ok);
        // Twenty digits can still exceed 64 bits, as 99999999999999999999 does.
        if (!ok)
            return std::nullopt;
        at += line.size();
    }
    // Sizes the system cannot hold are no record of ours.
    constexpr quint64 Largest = quint64(1) << 50;
    // The size limit also keeps the chunk arithmetic below far from overflow; hashes cut at
    // another chunk size could not be compared.
    if (values[3] != quint64(SaveChunk) || values[4] > Largest || values[5] > Largest || values[0] > quint64(1) << 31)
        return std::nullopt;
    SaveRecord record;
    record.pid = qint64(values[0]);
    record.device = values[1];
    record.inode = values[2];
    record.originalSize = qint64(values[4]);
    record.resultSize = qint64(values[5]);
    const QByteArrayView checkLine = bytes.sliced(headSize, CheckLine);
    if (!checkLine.startsWith("check ") || checkLine.back() != '\n')
        return std::nullopt;
    const qint64 hashBytes = (ChunkCount(record.originalSize) + ChunkCount(record.resultSize)) * ChunkHashBytes;
    if (bytes.size() - headSize - CheckLine < hashBytes)
        return std::nullopt;
    const QByteArrayView hashes = bytes.sliced(headSize + CheckLine, hashBytes);
    if (checkLine.sliced(6, 2 * ChunkHashBytes) != Check(bytes.first(headSize), hashes))
        return std::nullopt;
    const qsizetype originalHashBytes = ChunkCount(record.originalSize) * ChunkHashBytes;
    record.originalHashes = hashes.first(originalHashBytes).toByteArray();
    record.resultHashes = hashes.sliced(originalHashBytes).toByteArray();
    return record;
}

// Needs one hash in resultHashes for each chunk of resultSize, as a parsed record has. With 10000
// old and 5000 new bytes, chunk 1 may hold 904 new bytes and then old ones from 5000 to 8192,
// while chunk 2 must be old.
bool IsInterruptedState(const SaveRecord &record, QByteArrayView original, QByteArrayView file)
{
    const qint64 size = file.size();
    const qint64 o = record.originalSize, r = record.resultSize;
    if (original.size() != o || size < qMin(o, r) || size > qMax(o, r))
        return false;
    // The old bytes at [from, to), compared with the copy's.
    auto old = [&](qint64 from, qint64 to) {
        return to <= o && file.sliced(from, to - from) == original.sliced(from, to - from);
    };
    for (qint64 i = 0; i * SaveChunk < size; ++i) {
        const qint64 from = i * SaveChunk;
        const qint64 to = qMin(size, from + SaveChunk);
        if (old(from, to))
            continue;
        // The new chunk, whole, and the old bytes after it where the new
        // contents end inside this chunk and the old ones go on.
        const qint64 length = ChunkLength(r, i);
        // Length 0 lies past the new contents, where only old bytes would do; a chunk shorter than
        // its new length was cut midway and matches neither side.
        if (length == 0 || to - from < length)
            return false;
        if (ChunkHash(file.sliced(from, length)) != QByteArrayView(record.resultHashes).sliced(i * ChunkHashBytes, ChunkHashBytes))
            return false;
        if (from + length < to && !old(from + length, to))
            return false;
    }
    return true;
}

Recovery DecideRecovery(const RecoveryFacts &facts)
{
    const SaveRecord *record = facts.record;
    if (!record || !facts.copyOwnedByUs || facts.savingProcessRuns)
        return Recovery::Keep;
    if (record->device != facts.fileDevice || record->inode != facts.fileInode)
        return Recovery::Keep;
    // The copy must hold the old bytes the record names, whole.
    if (facts.copyData.size() != record->originalSize || ChunkHashes(facts.copyData) != record->originalHashes)
        return Recovery::Keep;
    // Both Discard tests come before IsInterruptedState, which also accepts a finished or an
    // untouched file and would turn either into Restore.
    if (facts.file.size() == record->resultSize && ChunkHashes(facts.file) == record->resultHashes)
        return Recovery::Discard; // the save finished
    if (facts.file == facts.copyData)
        return Recovery::Discard; // the file was never touched
    return IsInterruptedState(*record, facts.copyData, facts.file) ? Recovery::Restore : Recovery::Keep;
}
