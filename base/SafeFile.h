#pragma once
// Replacing a file's contents so that a failure part-way (a full disk, a
// crash, a refused rename) never leaves half a file: the new contents go to
// a temporary file beside the target, are flushed to the disk and are then
// renamed over the target in one step.

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <optional>

// Makes `bytes` the whole contents of the file at `path`, creating it when it
// does not exist. On success the file keeps its old permission bits (and
// owner, where allowed); a symbolic link stays a link and the file it points
// to is replaced. On failure returns false, puts the reason into *errorText
// and leaves the old file byte for byte as it was (or absent if it was).
//
// A file without any write permission bit, or a folder without any, is
// refused as read-only even for a user whom the system would let through, so
// that a read-only file is never replaced behind its owner's back. Other
// links to the same file (hard links) keep the old contents.
bool ReplaceFileContents(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// The same, with the new contents put into the open temporary file by
// `write` itself (for instance copied in ranges from another file, without
// holding them in memory). It returns false with *error set to an errno
// value when it cannot write them all.
using ContentsWriter = std::function<bool(int fd, int *error)>;
bool ReplaceFileContentsWith(const QString &path, const ContentsWriter &write, QString *errorText = nullptr);

// The contents of a file that is about to be rewritten from them: an empty
// array when the file does not exist, nothing (with *errorText) when it exists
// and cannot be read, since writing then would lose what it holds.
std::optional<QByteArray> ReadContentsForUpdate(const QString &path, QString *errorText = nullptr);

// Failures that ReplaceFileContents acts out while a ScopedFileFault lives,
// so that tests can prove that no step's failure loses the old file.
struct FileFault {
    qint64 failAfterBytes = -1; // bytes from this offset on cannot be written (`error`), by any writer; -1: no limit
    qint64 maxChunk = -1;       // each write takes at most this many bytes, as a short write does
    bool failSync = false;      // flushing to the disk fails
    bool failRename = false;    // the final rename fails
    bool noKernelCopy = false;  // the system offers no copying between files in the kernel, as on older ones
    int error = ENOSPC;
};

// The fault a ScopedFileFault acts out at the moment, or null.
const FileFault *ActiveFileFault();

class ScopedFileFault {
public:
    explicit ScopedFileFault(const FileFault &fault);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault &) = delete;
    ScopedFileFault &operator=(const ScopedFileFault &) = delete;

private:
    FileFault fault_;
    const FileFault *previous_;
};
