#pragma once
// Saving a file so that a failure part-way (a full disk, a crash, a refused
// rename) never loses its old contents, and so that the saved file keeps its
// identity: owner and group, mode, extended attributes and other hard links.
//
// Where a new file can keep all of that, the contents go to a QSaveFile (an
// unnamed temporary file beside the target, flushed to the disk and renamed
// over it in one step). Where it cannot (another user's file, a second hard
// link, attributes that cannot be copied, a folder that cannot take a new
// file), the file is rewritten in place: a full copy of the old bytes, with
// a record of the save, is flushed to the disk first, beside the file or in
// the user's cache folder, the file is overwritten in whole chunks and
// flushed, and the copy is removed. If any step fails, or another program
// changed the file meanwhile, the old bytes are put back. A rename swaps
// the new file in and swaps back when what it took out is not the file
// that was read.
//
// Every writer of the program (pages, the settings file, the list file,
// scheme files, stylesheets, the preview page) saves through here.

#include "base/SaveRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <optional>

// The outcome of a save or a read: ok, or the reason in the system's words.
struct FileResult {
    bool ok = true;
    QString errorText;
    // The file was no longer the one that was read, so nothing was written.
    bool changedSinceRead = false;
    // Where the only whole copy of the file's old contents now is, when a
    // save could not put it back; empty otherwise.
    QString keptCopy;
    // Copies and leftovers that the save found and left as they are (not
    // provably this program's, or of a file that has changed since): for
    // the user to see; the save went on.
    QStringList warnings;
    // An interrupted save's copy was put back into the file: it was written.
    bool restored = false;
    // The system's error number behind a failure, where there is one.
    int error = 0;

    explicit operator bool() const { return ok; }
    static FileResult Failed(int error);
    static FileResult Failed(const QString &text);
};

// Failures that a save acts out, so that tests can prove that no step's
// failure loses the old file. Passed in by the caller; null in the program.
struct FileFault {
    qint64 failAfterBytes = -1; // bytes from this offset on cannot be written (`error`), by any writer; -1: no limit
    qint64 maxChunk = -1; // each write takes at most this many bytes, as a short write does
    bool failSync = false; // flushing the new contents to the disk fails
    bool failRename = false; // the final rename fails
    bool noKernelCopy = false; // the system offers no copying between files in the kernel, as on older ones
    bool inPlace = false; // take the in-place path even where a new file could keep everything
    bool failBackup = false; // the copy of the old bytes cannot be written (in place)
    bool failPutBack = false; // putting the old bytes back fails too (in place)
    int error = ENOSPC;
    // n > 0: the process kills itself (SIGKILL) before the save's nth call that changes a file (a create, write,
    // copy, flush, link, rename, truncate or removal), as a crash does
    int killAtWrite = 0;
    bool refuseExchange = false; // the file system cannot swap two names in one step (EINVAL)
    std::function<void()> beforeSave; // runs as the save begins: another program's change at the worst moment
    // runs once the new contents are written, before they replace the file (before the rename, or before the
    // truncation in place): another program's change while the save writes
    std::function<void()> beforeCommit;
};

// What tells one file from another, and a changed file from the one seen.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// Where a writer puts the new contents: a device that takes its bytes, and
// that can copy ranges of the file's old contents without reading them into
// memory (in the kernel where the system can). Every write and copy meets
// the fault that the save was given.
class SaveSink : public QIODevice {
public:
    // Writes all of `bytes`, looping over short writes.
    bool WriteAll(QByteArrayView bytes);
    // Appends the old contents' bytes [from, to). Fails with EIO when the old
    // file holds fewer bytes than that (another program shortened it).
    bool CopyOld(qint64 from, qint64 to);

    int Error() const { return m_error; }
    // Ends the save with this error, for a writer that finds it cannot go on.
    bool Refuse(int error) { return Fail(error); }
    // The descriptor the bytes go to, for hints to the system (never for writes).
    int Handle() const { return m_fd; }
    // The size of the old contents when the save began; -1 for a new file.
    qint64 OldSize() const { return m_oldSize; }
    // The file that the save found at the path and replaces.
    const FileIdentity &Old() const { return m_old; }
    // Ends the save because the file is not the one the writer read.
    bool RefuseChanged()
    {
        m_changed = true;
        return Fail(EIO);
    }
    // For a writer that makes the new contents from what it read: refuses
    // unless the file is still `read`, and has the save look again as it
    // replaces the file (the rename swaps the two and swaps back if the file
    // changed meanwhile; in place, the file is checked before and after).
    bool RequireUnchanged(const FileIdentity &read)
    {
        m_expected = read;
        return m_old == read || RefuseChanged();
    }
    const std::optional<FileIdentity> &Expected() const { return m_expected; }
    bool Changed() const { return m_changed; }
    // CopyOld then copies from `fd`, the writer's own open old file, where
    // that file stays untouched by the save (not when writing in place).
    void CopyOldFrom(int fd)
    {
        if (!m_inPlace)
            m_oldFd = fd;
    }

protected:
    // Direct: bytes go to fd as they come. Hash: nothing is written, the
    // chunk hashes of the contents are taken (before a write in place).
    // Chunks: written in place at chunk offsets, whole chunks at a time, so
    // that a crash leaves each chunk old or new.
    enum class Mode { Direct, Hash, Chunks };
    SaveSink(int fd, int oldFd, const FileIdentity &old, bool inPlace, const FileFault *fault,
             Mode mode = Mode::Direct, qint64 oldBase = 0);
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend class SaveRun;
    bool Fail(int error);
    bool Put(QByteArrayView bytes); // Hash and Chunks modes
    bool FlushChunks(bool all);

    const int m_fd;
    int m_oldFd; // the old contents: the old file, or its copy when writing in place
    const qint64 m_oldSize;
    const FileIdentity m_old;
    const bool m_inPlace;
    const FileFault *m_fault;
    qint64 m_written = 0;
    int m_error = 0;
    bool m_changed = false;
    std::optional<FileIdentity> m_expected;
    const Mode m_mode;
    const qint64 m_oldBase; // where the old contents start in m_oldFd
    QByteArray m_pending; // Chunks: bytes not yet written, from m_flushed on
    qint64 m_flushed = 0;
    ChunkHasher m_hasher; // Hash and Chunks: what the contents hash to
};

// Puts the whole new contents into the target; false when it could not
// (the target's Error(), or the writer's own errorString()).
using ContentsWriter = std::function<bool(SaveSink &target)>;

// Makes `bytes` the whole contents of the file at `path`, creating it when it
// does not exist. A symbolic link stays a link and the file it points to is
// saved. On failure the old file is left byte for byte as it was (or absent
// if it was).
//
// A file without any write permission bit is refused as read-only even for
// a user whom the system would let through, so that a read-only file is
// never replaced behind its owner's back.
FileResult SaveFile(const QString &path, QByteArrayView bytes, const FileFault *fault = nullptr);

// The same, with the new contents put into the target by `write`. The
// writer may run twice (once more in place when a new file turns out unable
// to keep the old one's owner), so it must start afresh each time.
FileResult SaveFileWith(const QString &path, const ContentsWriter &write, const FileFault *fault = nullptr);

// The name of the copy of the old bytes that a save in place keeps beside
// `path` while it runs, marked with this program's name and the saving
// process's id; and the one in the cache folder for a folder that cannot
// take it. The copy begins with its record (base/SaveRecord.h), written
// and flushed with it before the file is touched, and takes that name only
// once it is whole. A copy whose process no longer runs (it was killed
// mid-save) may be the only whole version of the file. The next save
// decides by its record: the old bytes go back when the file holds what
// the interrupted write can leave, the copy goes when the save had
// finished, and otherwise (no record, another user's, another file's, a
// file edited since) copy and file are left as they are and the copy is
// named in FileResult::warnings. Where a copy cannot be put back, the save
// is refused and says where it is.
QString InPlaceCopyName(const QString &path, qint64 pid);
QString InPlaceCacheCopyName(const QString &path, qint64 pid);

// Before a file is read to be rewritten from what it holds: puts back the
// old contents that an interrupted save in place left in its copy (see
// above), so that the new contents are made from the whole file (with
// `restored`), and removes what interrupted saves left that is provably
// stale. Fails, with keptCopy, when a copy cannot be put back; names what
// it leaves alone in `warnings`.
FileResult RecoverInterruptedSave(const QString &path);

// The contents of a file that is about to be rewritten from them: an empty
// array when the file does not exist, nothing (with *errorText) when it exists
// and cannot be read, since writing then would lose what it holds.
std::optional<QByteArray> ReadContentsForUpdate(const QString &path, QString *errorText = nullptr);

// Opening a file that the program reads: without blocking (a named pipe would
// wait for a writer), and only a regular file after links are followed (a
// device such as /dev/zero would be read without end).
enum class OpenProblem { None, Missing, CannotOpen, NotRegular, TooLarge };

struct OpenedFile {
    int fd = -1;
    OpenProblem problem = OpenProblem::None;
    int error = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // the modification time, in nanoseconds
    quint64 device = 0;
    quint64 inode = 0;
    FileIdentity Identity() const { return {device, inode, size, modifiedNs}; }
    OpenedFile() = default;
    OpenedFile(OpenedFile &&other) noexcept;
    OpenedFile &operator=(OpenedFile &&other) noexcept;
    ~OpenedFile();
    explicit operator bool() const { return fd >= 0; }
};
OpenedFile OpenRegularFile(const QString &path);

// A file read whole, bounded: a file longer than maxBytes is TooLarge and
// not read. A missing file is Missing.
struct ReadResult {
    QByteArray bytes;
    OpenProblem problem = OpenProblem::None;
    int error = 0;
    explicit operator bool() const { return problem == OpenProblem::None; }
};
ReadResult ReadRegularFile(const QString &path, qint64 maxBytes);

// Writes all of `bytes` to any device, looping over short writes.
bool WriteAll(QIODevice &device, QByteArrayView bytes);
