#include "base/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const FileFault *activeFault = nullptr;

// A link chain longer than this is taken for a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

// Room for ".", ".tmp" and the random part within a file name's 255 bytes.
constexpr qsizetype MaxMarkedNameBytes = 255 - 32;

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

bool Fail(QString *errorText, int error)
{
    if (errorText)
        *errorText = qt_error_string(error);
    return false;
}

bool Fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

// The file that a write to `path` really changes: the end of its chain of
// symbolic links, which need not exist yet.
bool ResolveLinks(const QString &path, QString *target, int *error)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(Native(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == MaxLinkHops) {
            *error = ELOOP;
            return false;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = readlink(Native(current).constData(), link.data(), link.size());
        if (length < 0) {
            *error = errno;
            return false;
        }
        link.truncate(length);
        // A relative link is relative to the folder that holds it.
        current = QFileInfo(current).dir().absoluteFilePath(QFile::decodeName(link));
    }
    *target = current;
    return true;
}

bool HasWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Writes all of `bytes` to fd, with the test's failures acted out.
bool WriteAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qint64 written = 0;
    const qint64 total = bytes.size();
    while (written < total) {
        qint64 chunk = total - written;
        if (activeFault) {
            if (activeFault->failAfterBytes >= 0) {
                if (written >= activeFault->failAfterBytes) {
                    *error = activeFault->error;
                    return false;
                }
                chunk = qMin(chunk, activeFault->failAfterBytes - written);
            }
            if (activeFault->maxChunk > 0)
                chunk = qMin(chunk, activeFault->maxChunk);
        }
        const ssize_t n = ::write(fd, data + written, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        written += n;
    }
    return true;
}

// Opens a new, empty file of a name no one else uses in `folder`.
int CreateTemporary(const QString &folder, const QString &name, mode_t mode, QString *tempPath, int *error)
{
    // The target's name marks a left-over temporary file, unless the name is
    // so long that the marked one would pass the system's limit.
    const QString base = QFile::encodeName(name).size() > MaxMarkedNameBytes ? QStringLiteral("tavrel") : name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QLatin1String("/.") + base + QLatin1String(".tmp")
                                  + QString::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(Native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

void SyncFolder(const QString &folder)
{
    // Makes the rename itself last through a crash; a folder that cannot be
    // flushed still holds the new file, so a failure here is not reported.
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReplaceFileContents(const QString &path, const QByteArray &bytes, QString *errorText)
{
    return ReplaceFileContentsWith(
        path, [&bytes](int fd, int *error) { return WriteAll(fd, bytes, error); }, errorText);
}

bool ReplaceFileContentsWith(const QString &path, const ContentsWriter &write, QString *errorText)
{
    if (path.isEmpty())
        return Fail(errorText, ENOENT);
    QString target;
    int error = 0;
    if (!ResolveLinks(path, &target, &error))
        return Fail(errorText, error);

    struct stat old;
    const bool exists = ::stat(Native(target).constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Fail(errorText, errno);
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return Fail(errorText, EISDIR);
        if (!S_ISREG(old.st_mode))
            return Fail(errorText, QStringLiteral("Not a regular file"));
        if (!HasWriteBit(old.st_mode) || ::access(Native(target).constData(), W_OK) != 0)
            return Fail(errorText, EACCES);
    }

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    struct stat folderStat;
    if (::stat(Native(folder).constData(), &folderStat) != 0)
        return Fail(errorText, errno);
    if (!S_ISDIR(folderStat.st_mode))
        return Fail(errorText, ENOTDIR);
    if (!HasWriteBit(folderStat.st_mode))
        return Fail(errorText, EACCES);

    // A new file gets the usual 0666 less the umask; an old one's bits are
    // copied below, once the temporary file is ours alone.
    QString tempPath;
    const int fd = CreateTemporary(folder, targetInfo.fileName(), exists ? 0600 : 0666, &tempPath, &error);
    if (fd < 0)
        return Fail(errorText, error);

    bool ok = true;
    if (exists) {
        // Owner first: changing it may clear set-id bits that fchmod then restores.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Only a privileged user may give a file away; otherwise the new
            // file stays ours, as any file this user saves would be.
            [[maybe_unused]] const int given = ::fchown(fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            error = errno;
            ok = false;
        }
    }
    ok = ok && write(fd, &error);
    // A fault at a byte offset stops a caller's writer too, whose writes (a
    // copy inside the kernel, say) cannot be cut short from here: what lies
    // past the offset is taken back and the write fails there.
    if (ok && activeFault && activeFault->failAfterBytes >= 0) {
        struct stat written;
        if (::fstat(fd, &written) == 0 && written.st_size > activeFault->failAfterBytes) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, activeFault->failAfterBytes);
            error = activeFault->error;
            ok = false;
        }
    }
    if (ok && activeFault && activeFault->failSync) {
        error = activeFault->error;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && activeFault && activeFault->failRename) {
        error = activeFault->error;
        ok = false;
    }
    if (ok && ::rename(Native(tempPath).constData(), Native(target).constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(Native(tempPath).constData());
        return Fail(errorText, error);
    }
    SyncFolder(folder);
    return true;
}

std::optional<QByteArray> ReadContentsForUpdate(const QString &path, QString *errorText)
{
    struct stat st;
    if (::stat(Native(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return QByteArray(); // also a link that points nowhere yet
        Fail(errorText, errno);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        Fail(errorText, EISDIR);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(errorText, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Fail(errorText, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

const FileFault *ActiveFileFault() { return activeFault; }

ScopedFileFault::ScopedFileFault(const FileFault &fault) : fault_(fault), previous_(activeFault)
{
    activeFault = &fault_;
}

ScopedFileFault::~ScopedFileFault() { activeFault = previous_; }
