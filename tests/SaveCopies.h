#pragma once
// The copies that saves in place keep of a file's old bytes, for the tests:
// the old bytes a copy holds after its record, and a copy made as an
// interrupted save of this program leaves it, for a test to plant.

#include "base/SaveRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <sys/stat.h>

// The old bytes in a copy's file; nullopt when it holds no record.
inline std::optional<QByteArray> OldBytesInCopy(const QString &copy)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::optional<SaveRecord> record = ParseSaveRecord(bytes);
    if (!record)
        return std::nullopt;
    return bytes.sliced(record->DataOffset());
}

// The bytes of a copy of `original` for a save of `page` (as it is on disk
// now: its device and inode) to `result` by the process `pid`.
inline QByteArray RecordedCopy(const QString &page, const QByteArray &original, const QByteArray &result, qint64 pid)
{
    struct stat st {};
    ::stat(QFile::encodeName(page).constData(), &st);
    SaveRecord record;
    record.pid = pid;
    record.device = quint64(st.st_dev);
    record.inode = quint64(st.st_ino);
    record.originalSize = original.size();
    record.resultSize = result.size();
    record.originalHashes = ChunkHashes(original);
    record.resultHashes = ChunkHashes(result);
    return record.Encode() + original;
}
