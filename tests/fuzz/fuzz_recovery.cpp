// The decision on a copy that an interrupted save in place left: given a
// file, a copy and its record, the copy goes back only when it is ours (its
// owner, its record intact, its save's process gone, the file's inode) and
// the file holds a state the interrupted write can leave; a file equal to
// the new or the old contents is a finished or untouched save. The file is
// built from the old and new contents chunk by chunk, cut, or edited, and
// judged here by its bytes (the decision sees only hashes).
#include "FuzzSupport.h"

#include "base/SaveRecord.h"

#include <algorithm>

namespace {

constexpr qint64 C = SaveChunk;

// Bytes of `size` from the material, marked with `salt` so that two contents
// differ: the material and the salt repeated (by doubling, which is fast).
QByteArray Contents(QByteArrayView material, qint64 size, char salt)
{
    QByteArray bytes = material.first(std::min<qsizetype>(material.size(), 64)).toByteArray() + salt;
    while (bytes.size() < size)
        bytes += bytes;
    bytes.truncate(size);
    return bytes;
}

// The states a write of the new contents over the old, chunk by chunk, can leave.
bool InterruptedByBytes(const QByteArray &o, const QByteArray &r, const QByteArray &f)
{
    if (f.size() < std::min(o.size(), r.size()) || f.size() > std::max(o.size(), r.size()))
        return false;
    auto old = [&](qint64 from, qint64 to) { return to <= o.size() && f.mid(from, to - from) == o.mid(from, to - from); };
    for (qint64 from = 0; from < f.size(); from += C) {
        const qint64 to = std::min<qint64>(f.size(), from + C);
        if (old(from, to))
            continue;
        const qint64 length = std::clamp<qint64>(r.size() - from, 0, C);
        if (length == 0 || to - from < length || f.mid(from, length) != r.mid(from, length))
            return false;
        if (from + length < to && !old(from + length, to))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    const uint8_t flags = data[0];
    const qint64 o = (data[1] | data[2] << 8) % (3 * C + 9);
    const qint64 r = flags & 0x10 ? o : (data[3] | data[4] << 8) % (3 * C + 9);
    const uint8_t choices = data[5];
    const uint8_t shape = data[6];
    const QByteArrayView material(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8));
    const QByteArray original = Contents(material, o, 'o');
    const QByteArray result = flags & 0x20 ? original : Contents(material, r, 'n');

    // The file: each chunk old, new, or the material's own; then perhaps cut
    // or lengthened, or one byte edited.
    const qint64 longest = std::max(original.size(), result.size());
    QByteArray file;
    for (qint64 i = 0; i * C < longest; ++i) {
        switch ((choices >> (2 * (i % 4))) & 3) {
        case 0: file += original.mid(i * C, C); break;
        case 1: file += result.mid(i * C, C); break;
        case 2: file += Contents(material.sliced(std::min<qsizetype>(material.size(), i)), C, 'x'); break;
        case 3:
            file += result.mid(i * C, C);
            file += original.mid(file.size(), i * C + C - file.size());
            break;
        }
    }
    switch (shape % 4) {
    case 0: break;
    case 1: file.truncate(qint64(data[7]) * file.size() / 255); break;
    case 2: file += material.first(std::min<qsizetype>(material.size(), data[7])); break;
    case 3:
        if (!file.isEmpty())
            file[qint64(data[7]) * 131 % file.size()] ^= char(1 + (shape >> 2));
        break;
    }

    SaveRecord record;
    record.pid = 1234;
    record.device = 1;
    record.inode = 2;
    record.originalSize = original.size();
    record.resultSize = result.size();
    record.originalHashes = ChunkHashes(original);
    record.resultHashes = ChunkHashes(result);
    // The record as the copy holds it; perhaps altered, which must leave no record.
    QByteArray encoded = record.Encode();
    if (flags & 0x08)
        encoded[qint64(data[7]) * 97 % encoded.size()] ^= char(1 + (shape >> 4));
    const std::optional<SaveRecord> parsed = ParseSaveRecord(encoded + original);
    FUZZ_CHECK(!(flags & 0x08) == parsed.has_value(), "a record altered at one byte was taken, or an intact one refused");
    const QByteArray copy = flags & 0x40 && !original.isEmpty() ? original.chopped(1) + "!" : original;

    RecoveryFacts facts;
    facts.record = parsed ? &*parsed : nullptr;
    facts.copyOwnedByUs = flags & 0x01;
    facts.savingProcessRuns = flags & 0x02;
    facts.fileDevice = 1;
    facts.fileInode = flags & 0x04 ? 3 : 2;
    facts.copyData = copy;
    facts.file = file;
    const Recovery decision = DecideRecovery(facts);

    const bool ours = parsed && (flags & 0x01) && !(flags & 0x02) && !(flags & 0x04) && copy == original;
    const std::string shown = "old " + std::to_string(o) + ", new " + std::to_string(result.size()) + ", file "
                              + std::to_string(file.size()) + ", flags " + std::to_string(flags);
    if (decision == Recovery::Restore) {
        FUZZ_CHECK(ours, "restored a copy that is not provably ours: " + shown);
        FUZZ_CHECK(file != result, "restored over a finished save: " + shown);
        FUZZ_CHECK(InterruptedByBytes(original, result, file), "restored over a file the save cannot leave: " + shown);
    }
    if (decision == Recovery::Discard)
        FUZZ_CHECK(ours && (file == result || file == original), "discarded a copy still needed: " + shown);
    // And what is ours is decided exactly: back, gone, or left.
    if (ours) {
        const Recovery expected = file == result || file == original       ? Recovery::Discard
                                  : InterruptedByBytes(original, result, file) ? Recovery::Restore
                                                                               : Recovery::Keep;
        FUZZ_CHECK(decision == expected, "the decision missed what the file is: " + shown);
    } else {
        FUZZ_CHECK(decision == Recovery::Keep, "a copy not provably ours was not left alone: " + shown);
    }
    return 0;
}
