#pragma once
// The record that a save in place writes at the start of its copy of the
// file's old bytes, and the decision it allows after a crash. A copy is put
// back only when the record proves two things: that this program made the
// copy for this very file (its device and inode), and that the file now holds
// a state that the interrupted write can leave: each chunk either the old
// bytes or the new ones, its size between the two. A file equal to the new
// contents is a save that finished. Anything else (a file edited since, a
// copy of another file, a copy with no record at all) is never overwritten.
//
// The copy's layout: the record's text lines, the chunk hashes (binary),
// then the old bytes, from DataOffset() on. The lines:
//   tavrel save record 1
//   pid, device, inode, chunk, original, result: one number each, 20 digits
//   check: the hash of everything before it and of the chunk hashes
// Pure logic on bytes, so that the decision can be tested and fuzzed alone.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The size of the chunks that are hashed. An interrupted write in place
// leaves whole chunks: the save writes them at chunk offsets, and the
// kernel stops a write that a signal kills only at a page's edge.
inline constexpr qint64 SaveChunk = 4096;
inline constexpr qsizetype ChunkHashBytes = 16;

// The hashes of bytes cut into SaveChunk pieces, fed in any pieces.
class ChunkHasher {
public:
    void Add(QByteArrayView bytes);
    // The hashes, the last (short) chunk's included.
    QByteArray Finish();
    qint64 Size() const { return m_size; }

private:
    QByteArray m_pending;
    QByteArray m_hashes;
    qint64 m_size = 0;
};

QByteArray ChunkHashes(QByteArrayView bytes);
QByteArray ChunkHash(QByteArrayView chunk);

struct SaveRecord {
    qint64 pid = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 originalSize = 0;
    qint64 resultSize = 0;
    QByteArray originalHashes; // ChunkHashBytes per chunk
    QByteArray resultHashes;

    // Where the old bytes start in the copy.
    qint64 DataOffset() const;
    // The record's bytes, as the copy begins.
    QByteArray Encode() const;
};

// The number of bytes a record of these sizes takes (the copy's data offset).
qint64 SaveRecordSize(qint64 originalSize, qint64 resultSize);

// Whether bytes begin as a record does (its first line).
bool StartsWithSaveRecord(QByteArrayView bytes);

// The record at the start of `bytes`; nullopt when there is none, or it is
// torn or altered (its check does not match). `bytes` must hold at least
// the whole record (more is fine).
std::optional<SaveRecord> ParseSaveRecord(QByteArrayView bytes);

enum class Recovery {
    Restore, // the save was interrupted: the copy's bytes go back into the file
    Discard, // the save finished, or never touched the file: the copy goes
    Keep, // not provably ours, or the file is not what the save can leave: leave both alone
};

// What is known of a left copy and of the file it was made from.
struct RecoveryFacts {
    const SaveRecord *record = nullptr; // null: the copy has no (valid) record
    bool copyOwnedByUs = false; // the copy's owner is the user who runs the program
    bool savingProcessRuns = false; // the record's process still runs: its save is not over
    quint64 fileDevice = 0;
    quint64 fileInode = 0;
    QByteArrayView copyData; // the copy's bytes after its record
    QByteArrayView file; // the file's bytes now
};

Recovery DecideRecovery(const RecoveryFacts &facts);

// Whether `file` is a state the interrupted write of `record` can leave,
// given the old bytes: each chunk the old or the new bytes, its size
// between the two sizes. Exposed for the fuzz target's own check.
bool IsInterruptedState(const SaveRecord &record, QByteArrayView original, QByteArrayView file);
