// The record of a save in place and the decision it allows after a crash:
// the copy goes back only when it is provably ours and the file holds a
// state that the interrupted write can leave.
#include "base/SaveRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The file states below are built from multiples of this size, because the record keeps hashes by
// chunk and a stopped save is judged by them.
constexpr qint64 C = SaveChunk;

QByteArray Filled(qint64 size, char c)
{
    return QByteArray(size, c);
}

// The ids are arbitrary, but device 7 and inode 99 come again in the facts below and have to match
// there. Sizes and hashes are kept for the old and the new contents, so a half-written file can be
// compared with both.
SaveRecord RecordOf(const QByteArray &original, const QByteArray &result)
{
    SaveRecord record;
    record.pid = 4242;
    record.device = 7;
    record.inode = 99;
    record.originalSize = original.size();
    record.resultSize = result.size();
    record.originalHashes = ChunkHashes(original);
    record.resultHashes = ChunkHashes(result);
    return record;
}

TEST(SaveRecord, ComesBackFromItsBytesAndRefusesATornOrAlteredOne)
{
    // Neither size is a multiple of C: 3 * C + 5 ends in a chunk of 5 bytes and C - 1 does not
    // fill even one, so short chunks are recorded too.
    const SaveRecord record = RecordOf(Filled(3 * C + 5, 'o'), Filled(C - 1, 'n'));
    const QByteArray bytes = record.Encode() + "old bytes";
    // The old bytes follow the record directly, so the offset must equal the encoded length; one
    // byte off would shift what is restored.
    ASSERT_EQ(qint64(record.Encode().size()), record.DataOffset());
    const std::optional<SaveRecord> back = ParseSaveRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->inode, 99u);
    EXPECT_EQ(back->originalHashes, record.originalHashes);
    EXPECT_EQ(back->resultHashes, record.resultHashes);
    EXPECT_EQ(bytes.sliced(back->DataOffset()), "old bytes");

    // Cut anywhere inside the record, or any byte of it changed: no record.
    const QByteArray encoded = record.Encode();
    for (qsizetype cut = 0; cut < encoded.size(); ++cut)
        EXPECT_FALSE(ParseSaveRecord(encoded.first(cut))) << "cut at " << cut;
    // Bytes 0, 7, 14 and so on are tried, each with only its lowest bit flipped, the smallest
    // change there is.
    for (qsizetype at = 0; at < encoded.size(); at += 7) {
        QByteArray altered = encoded;
        altered[at] = char(altered[at] ^ 0x01);
        EXPECT_FALSE(ParseSaveRecord(altered)) << "byte " << at;
    }
    EXPECT_FALSE(ParseSaveRecord("ATTACKER CONTENT"));
}

TEST(SaveRecord, TheDecisionRestoresOnlyWhatTheInterruptedWriteCanLeave)
{
    // The old contents are three full chunks and a short one of 4 bytes. The longer result reaches
    // 100 bytes into a fifth chunk, and the shorter one ends 10 bytes into the second.
    const QByteArray original = Filled(3 * C, 'o') + "tail";
    const QByteArray longer = Filled(4 * C + 100, 'n');
    const QByteArray shorter = Filled(C + 10, 'n');
    struct Case {
        const char *name;
        QByteArray result;
        // Builds the file as found after the crash from the new contents, which the table passes
        // in, and the old ones, which the lambdas capture.
        std::function<QByteArray(const QByteArray &result)> file;
        Recovery expected;
        std::function<void(RecoveryFacts &)> facts = nullptr;
    };
    // The earlier cases vary the bytes of the file. The later ones, which give a facts function,
    // keep the file of the first case, where restoring is right, and change one fact each, so that
    // this fact alone turns the answer into Keep.
    const Case cases[] = {
        {"the first chunk written", longer, [&](const QByteArray &r) { return r.first(C) + original.sliced(C); },
         Recovery::Restore},
        {"chunks written out of order, as a crash can leave them", longer,
         [&](const QByteArray &r) { return original.first(C) + r.sliced(C, C) + original.sliced(2 * C); },
         Recovery::Restore},
        {"all written, growing past the old end", longer,
         [&](const QByteArray &r) { return r.first(3 * C + 4 + 8); }, Recovery::Keep}, // mid-chunk: never a write's edge
        {"a shorter result written, the old end not yet cut", shorter,
         [&](const QByteArray &r) { return r + original.sliced(r.size()); }, Recovery::Restore},
        {"the save finished", longer, [](const QByteArray &r) { return r; }, Recovery::Discard},
        {"never touched", longer, [&](const QByteArray &) { return original; }, Recovery::Discard},
        {"edited since: one byte of an old chunk", longer,
         [&](const QByteArray &r) {
             // The first case again, except for byte 17 of the second chunk. That chunk is then
             // neither the old nor the new one, and restoring would lose the edit.
             QByteArray f = r.first(C) + original.sliced(C);
             f[C + 17] = 'E';
             return f;
         },
         Recovery::Keep},
        {"edited since: appended to", longer,
         [&](const QByteArray &r) { return r + "<!-- edited -->"; }, Recovery::Keep},
        {"emptied", longer, [](const QByteArray &) { return QByteArray(); }, Recovery::Keep},
        {"cut short inside the old bytes", longer, [&](const QByteArray &) { return original.first(C); },
         Recovery::Keep},
        {"another user's copy", longer, [&](const QByteArray &r) { return r.first(C) + original.sliced(C); },
         Recovery::Keep, [](RecoveryFacts &f) { f.copyOwnedByUs = false; }},
        {"the saving process still runs", longer,
         [&](const QByteArray &r) { return r.first(C) + original.sliced(C); }, Recovery::Keep,
         [](RecoveryFacts &f) { f.savingProcessRuns = true; }},
        {"the copy of another file", longer, [&](const QByteArray &r) { return r.first(C) + original.sliced(C); },
         Recovery::Keep, [](RecoveryFacts &f) { f.fileInode = 100; }},
        {"no record", longer, [&](const QByteArray &r) { return r.first(C) + original.sliced(C); },
         Recovery::Keep, [](RecoveryFacts &f) { f.record = nullptr; }},
        {"a copy whose bytes are not the recorded ones", longer,
         [&](const QByteArray &r) { return r.first(C) + original.sliced(C); }, Recovery::Keep,
         [&](RecoveryFacts &f) { f.copyData = f.copyData.first(f.copyData.size() - 1); }},
    };
    for (const Case &c : cases) {
        // The facts hold a pointer to this record, so it has to live until the decision is made.
        const SaveRecord record = RecordOf(original, c.result);
        const QByteArray file = c.file(c.result);
        RecoveryFacts facts;
        facts.record = &record;
        // The values from here on describe a copy that may be restored; device and inode repeat
        // those in RecordOf.
        facts.copyOwnedByUs = true;
        facts.fileDevice = 7;
        facts.fileInode = 99;
        facts.copyData = original;
        facts.file = file;
        // Applied after the defaults, which would otherwise overwrite the case's change.
        if (c.facts)
            c.facts(facts);
        EXPECT_EQ(DecideRecovery(facts), c.expected) << c.name;
    }
}

} // namespace
