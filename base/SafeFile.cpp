#include "base/SafeFile.h"

#include "base/FileNames.h"

#include <QCryptographicHash>
#include <QList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A link chain longer than this is taken for a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

// Room for the marks of a copy's name within a file name's 255 bytes.
constexpr qsizetype MaxMarkedNameBytes = 255 - 40;
// The new file's name carries its record (five numbers) as well.
constexpr qsizetype MaxNewNameBytes = 255 - 100;

// A left copy or file is read whole to be judged; one larger than this is
// left as it is, and named.
constexpr qint64 LargestJudged = qint64(512) << 20;

const char CopyMark[] = ".tavrel-";
const char CopySuffix[] = ".bak";
const char NewMark[] = "new-";
// A copy being written, where the file system has no unnamed files: never
// the only whole version, since the file is touched only after the copy is
// whole and renamed to its final name.
const char PartialSuffix[] = ".part";

// The save's acted-out crash: its calls so far, and the one to die at.
int KillAtWrite = 0;
int WritesSoFar = 0;

// Before every call of a save that changes a file.
void KillPoint()
{
    if (KillAtWrite > 0 && ++WritesSoFar >= KillAtWrite)
        ::kill(::getpid(), SIGKILL);
}

int Fsync(int fd)
{
    KillPoint();
    return ::fsync(fd);
}

int Unlink(const QByteArray &name)
{
    KillPoint();
    return ::unlink(name.constData());
}

int Truncate(int fd, qint64 size)
{
    KillPoint();
    return ::ftruncate(fd, off_t(size));
}

// Swaps the files at two names in one step.
int Exchange(const QByteArray &a, const QByteArray &b)
{
    KillPoint();
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
}

bool PwriteAll(int fd, const char *data, qint64 size, qint64 at, int *error)
{
    while (size > 0) {
        KillPoint();
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

// All of fd's `size` bytes; nullopt when it holds fewer or cannot be read.
std::optional<QByteArray> ReadFd(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 got = 0; got < size;) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
}

QByteArray Native(const QString &path)
{
    return FileNameBytes(path);
}

// The chain of links from `current` read link by link, for a chain that
// ends nowhere yet (the kernel has already let each of its links be followed).
bool WalkLinks(QString current, QString *target, int *error)
{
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
        current = QFileInfo(current).dir().absoluteFilePath(FileNameFromBytes(link));
    }
    *target = current;
    return true;
}

// The file that a write to `path` really changes: the end of its chain of
// symbolic links, which need not exist yet. The links are followed by the
// kernel's own open, so that every rule it applies to them holds here too
// (fs.protected_symlinks refuses another user's link in a shared sticky
// folder); the file it opened is then named by its real path.
bool ResolveLinks(const QString &path, QString *target, int *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = Native(absolute);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = absolute;
        return true;
    }
    const int fd = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return WalkLinks(absolute, target, error); // a link to a file yet to be made
        *error = errno;
        return false;
    }
    const auto closeFd = qScopeGuard([&] { ::close(fd); });
    QByteArray real(PATH_MAX, '\0');
    const ssize_t length = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), real.data(), real.size());
    struct stat opened, named;
    if (length <= 0 || real[0] != '/' || ::fstat(fd, &opened) != 0) {
        *error = length <= 0 ? errno : ENOENT;
        return false;
    }
    real.truncate(length);
    // The name must still lead to the file that was opened.
    if (::stat(real.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        *error = ENOENT;
        return false;
    }
    *target = FileNameFromBytes(real);
    return true;
}

bool HasWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

void SyncFolder(const QString &folder)
{
    // Makes a rename or a removal last through a crash; a folder that cannot
    // be flushed still holds the saved file, so a failure here is not reported.
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        Fsync(fd);
        ::close(fd);
    }
}

bool WriteFd(int fd, const char *data, qint64 size, int *error)
{
    qint64 done = 0;
    while (done < size) {
        KillPoint();
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        done += n;
    }
    return true;
}

// Copies source[from, to) to target's current offset: in the kernel where
// the system can, as cp does, else through a buffer. Fails with EIO when the
// source ends early.
bool CopyFd(int source, qint64 from, qint64 to, int target, bool kernel, int *error)
{
    off_t at = from;
    while (kernel && at < to) {
        KillPoint();
        const ssize_t n = ::copy_file_range(source, &at, target, nullptr, size_t(to - at), 0);
        if (n > 0)
            continue;
        if (n == 0) {
            *error = EIO;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
            break; // the buffered copy below takes over from here
        *error = errno;
        return false;
    }
    std::vector<char> buffer;
    while (at < to) {
        if (buffer.empty())
            buffer.resize(1 << 20);
        const ssize_t n = ::pread(source, buffer.data(), size_t(qMin<qint64>(to - at, buffer.size())), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n == 0 ? EIO : errno;
            return false;
        }
        if (!WriteFd(target, buffer.data(), n, error))
            return false;
        at += n;
    }
    return true;
}

// The extended attributes of a file, to give a new file the same.
struct Attribute {
    QByteArray name;
    QByteArray value;
};

bool ReadAttributes(int fd, std::vector<Attribute> *attributes)
{
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // a file system without attributes: none to keep
    QByteArray names(size, '\0');
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got < 0)
        return false;
    names.truncate(got);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, '\0');
        const ssize_t read = ::fgetxattr(fd, name.constData(), value.data(), value.size());
        if (read < 0)
            return false;
        value.truncate(read);
        attributes->push_back({name, value});
    }
    return true;
}

bool ProcessRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

QString CacheFolder()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    return (cache.startsWith(u'/') ? cache : QDir::homePath() + QStringLiteral("/.cache")) + QStringLiteral("/tavrel");
}

// The file's name in the name of its copy; a name too long for the marks
// around it stands in by a hash of itself, so copies of two such files
// never share a name.
QString MarkedBase(const QString &fileName, qsizetype limit = MaxMarkedNameBytes)
{
    const QByteArray name = Native(fileName);
    if (name.size() <= limit)
        return fileName;
    return QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex());
}

FileIdentity IdentityOf(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The record that a new file's name carries, for a rename killed before it
// removed the name: the saving process, the new file's inode, and the file
// it replaces as it was read (inode, size, modification time; 0 for none).
struct NewFileName {
    qint64 pid = 0;
    quint64 newInode = 0;
    quint64 oldInode = 0;
    qint64 oldSize = 0;
    qint64 oldModifiedNs = 0;

    QString Text() const
    {
        return QStringLiteral("%1.%2.%3.%4.%5")
            .arg(QString::number(pid, 36), QString::number(newInode, 36), QString::number(oldInode, 36),
                 QString::number(oldSize, 36), QString::number(oldModifiedNs, 36));
    }
    static std::optional<NewFileName> Parse(QByteArrayView text)
    {
        const QList<QByteArray> parts = text.toByteArray().split('.');
        if (parts.size() != 5)
            return std::nullopt;
        quint64 values[5];
        for (int k = 0; k < 5; ++k) {
            const QByteArray &part = parts[k];
            const bool digits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
            });
            bool ok = false;
            values[k] = digits ? part.toULongLong(&ok, 36) : 0;
            if (!ok)
                return std::nullopt;
        }
        return NewFileName{qint64(values[0]), values[1], values[2], qint64(values[3]), qint64(values[4])};
    }
};

QString NewFilePrefix(const QString &target)
{
    return QStringLiteral(".") + MarkedBase(QFileInfo(target).fileName(), MaxNewNameBytes) + QLatin1String(CopyMark)
           + QLatin1String(NewMark);
}

// What interrupted saves of `target` can leave beside it or in the cache
// folder: a copy of the old bytes (whole, under its final name, or still
// being written) and a new file given its name but never renamed.
enum class LeftKind { Copy, Partial, New };
struct Left {
    QString path;
    LeftKind kind;
    QByteArray mark; // the name's part between its marks
};

std::vector<Left> LeftFiles(const QString &target)
{
    std::vector<Left> found;
    auto scan = [&](const QString &folder, const QByteArray &prefix, auto &&take) {
        DIR *dir = ::opendir(Native(folder).constData());
        if (!dir)
            return;
        while (const dirent *entry = ::readdir(dir)) {
            // Compared as bytes: a file name may hold characters that a name
            // filter would take for wildcards, and bytes that are not UTF-8.
            const QByteArray candidate(entry->d_name);
            if (candidate.startsWith(prefix))
                take(folder + u'/' + FileNameFromBytes(candidate), candidate.sliced(prefix.size()));
        }
        ::closedir(dir);
    };
    auto copies = [&](const QString &path, const QByteArray &rest) {
        if (rest.startsWith(NewMark))
            return;
        for (const char *suffix : {CopySuffix, PartialSuffix}) {
            const qsizetype length = qsizetype(std::strlen(suffix));
            if (rest.endsWith(suffix) && rest.size() > length)
                found.push_back({path, suffix == CopySuffix ? LeftKind::Copy : LeftKind::Partial, rest.chopped(length)});
        }
    };
    for (const QString &pattern : {InPlaceCopyName(target, 0), InPlaceCacheCopyName(target, 0)}) {
        const QFileInfo patternInfo(pattern);
        const QString name = patternInfo.fileName();
        scan(patternInfo.absolutePath(),
             Native(name.left(name.indexOf(QLatin1String(CopyMark)) + qsizetype(sizeof CopyMark - 1))), copies);
    }
    scan(QFileInfo(target).absolutePath(), Native(NewFilePrefix(target)), [&](const QString &path, const QByteArray &rest) {
        found.push_back({path, LeftKind::New, rest});
    });
    return found;
}

FileResult KeptCopy(const QString &copy, qint64 offset, int error)
{
    FileResult result = FileResult::Failed(
        QStringLiteral("an interrupted save left the file's old contents in %1 (from byte %2 on), and they cannot be "
                       "put back (%3)")
            .arg(copy)
            .arg(offset)
            .arg(qt_error_string(error)));
    result.keptCopy = copy;
    return result;
}

// A copy still being written where the file system has no unnamed files:
// the file was never touched, and the copy goes once its process has gone
// (only this user's, named with a process's number).
void SettlePartial(const Left &left)
{
    struct stat st;
    const QByteArray name = Native(left.path);
    bool number = !left.mark.isEmpty() && std::all_of(left.mark.begin(), left.mark.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const qint64 pid = number ? left.mark.toLongLong(&number) : 0;
    if (number && pid > 0 && pid != ::getpid() && !ProcessRuns(pid) && ::lstat(name.constData(), &st) == 0
        && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(name.constData());
}

// A new file named for a rename that was killed before it removed the name:
// removed when provably this program's and stale (its process gone, and it
// is the new file itself, or the old file that a finished swap took out).
// Anything else under such a name may be the only copy of someone's work.
void SettleNew(const QString &target, const Left &left, FileResult *result)
{
    const std::optional<NewFileName> record = NewFileName::Parse(left.mark);
    struct stat st, page;
    const QByteArray name = Native(left.path);
    if (!record || ::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || record->pid == ::getpid() || ProcessRuns(record->pid))
        return;
    const bool newFile = record->newInode != 0 && quint64(st.st_ino) == record->newInode;
    const bool swappedOut = record->oldInode != 0 && quint64(st.st_ino) == record->oldInode
                            && qint64(st.st_size) == record->oldSize
                            && IdentityOf(st).modifiedNs == record->oldModifiedNs
                            && ::stat(Native(target).constData(), &page) == 0
                            && quint64(page.st_ino) == record->newInode;
    if (newFile || swappedOut) {
        ::unlink(name.constData());
        SyncFolder(QFileInfo(left.path).absolutePath());
        return;
    }
    result->warnings.append(QStringLiteral("%1 holds what was at %2 when a save of it was interrupted, and may be "
                                           "another program's version of it; it is left as it is")
                                .arg(left.path, target));
}

// A whole copy of an interrupted save in place: decided by its record (see
// DecideRecovery). Fails only where a copy that must go back cannot.
FileResult SettleCopy(const QString &target, const Left &left, FileResult *result)
{
    const QByteArray copyName = Native(left.path);
    auto leave = [&](const QString &why) {
        result->warnings.append(QStringLiteral("%1 %2; it is left as it is, and %3 is not changed from it")
                                    .arg(left.path, why, target));
        return FileResult();
    };
    const int copyFd = ::open(copyName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (copyFd < 0)
        return leave(QStringLiteral("cannot be read (%1)").arg(qt_error_string(errno)));
    const auto closeCopy = qScopeGuard([&] { ::close(copyFd); });
    struct stat copyStat;
    if (::fstat(copyFd, &copyStat) != 0 || !S_ISREG(copyStat.st_mode))
        return leave(QStringLiteral("is not a regular file"));
    const bool ours = copyStat.st_uid == ::geteuid();
    if (!ours)
        return leave(QStringLiteral("belongs to another user, and is no copy that this program made"));
    char head[64] = {};
    const ssize_t headSize = ::pread(copyFd, head, sizeof head, 0);
    if (headSize <= 0 || !StartsWithSaveRecord(QByteArrayView(head, headSize)))
        return leave(QStringLiteral("holds no record of a save by this program"));
    if (copyStat.st_size > LargestJudged)
        return leave(QStringLiteral("is too large to be checked"));
    const std::optional<QByteArray> copyBytes = ReadFd(copyFd, copyStat.st_size);
    const std::optional<SaveRecord> record = copyBytes ? ParseSaveRecord(*copyBytes) : std::nullopt;
    if (!record)
        return leave(QStringLiteral("holds no whole record of a save by this program"));
    // A save that still runs owns its copy.
    if (record->pid != ::getpid() && ProcessRuns(record->pid))
        return FileResult();
    const qint64 offset = qMin<qint64>(record->DataOffset(), copyBytes->size());

    const int fd = ::open(Native(target).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return leave(QStringLiteral("holds the old contents of an interrupted save (from byte %1 on), but the file "
                                    "cannot be opened (%2)")
                         .arg(offset)
                         .arg(qt_error_string(errno)));
    const auto closeFd = qScopeGuard([&] { ::close(fd); });
    struct stat fileStat;
    if (::fstat(fd, &fileStat) != 0 || !S_ISREG(fileStat.st_mode) || fileStat.st_size > LargestJudged)
        return leave(QStringLiteral("holds the old contents of an interrupted save, but the file cannot be checked"));
    const std::optional<QByteArray> file = ReadFd(fd, fileStat.st_size);
    if (!file)
        return leave(QStringLiteral("holds the old contents of an interrupted save, but the file cannot be read"));

    RecoveryFacts facts;
    facts.record = &*record;
    facts.copyOwnedByUs = ours;
    facts.fileDevice = quint64(fileStat.st_dev);
    facts.fileInode = quint64(fileStat.st_ino);
    facts.copyData = QByteArrayView(*copyBytes).sliced(offset);
    facts.file = *file;
    switch (DecideRecovery(facts)) {
    case Recovery::Keep:
        if (record->device != facts.fileDevice || record->inode != facts.fileInode)
            return leave(QStringLiteral("is the copy of another file"));
        return leave(QStringLiteral("holds the old contents of an interrupted save (from byte %1 on), but the file "
                                    "has changed since")
                         .arg(offset));
    case Recovery::Discard: break;
    case Recovery::Restore:
    {
        int error = 0;
        if (!PwriteAll(fd, facts.copyData.data(), facts.copyData.size(), 0, &error))
            ;
        else if (Truncate(fd, facts.copyData.size()) != 0 || Fsync(fd) != 0)
            error = errno;
        if (error)
            return KeptCopy(left.path, offset, error);
        result->restored = true;
        break;
    }
    }
    Unlink(copyName);
    SyncFolder(QFileInfo(left.path).absolutePath());
    return FileResult();
}

// Before a save: what interrupted saves of the file left behind.
FileResult SettleLeftCopies(const QString &target)
{
    FileResult result;
    for (const Left &left : LeftFiles(target)) {
        switch (left.kind) {
        case LeftKind::Partial: SettlePartial(left); break;
        case LeftKind::New: SettleNew(target, left, &result); break;
        case LeftKind::Copy:
            if (FileResult failed = SettleCopy(target, left, &result); !failed) {
                failed.warnings = result.warnings;
                failed.restored = result.restored;
                return failed;
            }
            break;
        }
    }
    return result;
}

} // namespace

FileResult FileResult::Failed(int error)
{
    FileResult result;
    result.ok = false;
    result.errorText = qt_error_string(error);
    result.error = error;
    return result;
}

FileResult FileResult::Failed(const QString &text)
{
    FileResult result;
    result.ok = false;
    result.errorText = text;
    return result;
}

SaveSink::SaveSink(int fd, int oldFd, const FileIdentity &old, bool inPlace, const FileFault *fault, Mode mode,
                   qint64 oldBase)
    : m_fd(fd)
    , m_oldFd(oldFd)
    , m_oldSize(old.size)
    , m_old(old)
    , m_inPlace(inPlace)
    , m_fault(fault)
    , m_mode(mode)
    , m_oldBase(oldBase)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SaveSink::Fail(int error)
{
    if (!m_error)
        m_error = error;
    setErrorString(qt_error_string(m_error));
    return false;
}

bool SaveSink::FlushChunks(bool all)
{
    const qint64 size = all ? m_pending.size() : m_pending.size() / SaveChunk * SaveChunk;
    // A short write, acted out, still ends at a chunk's edge, as the kernel's do at a page's.
    const qint64 piece = m_fault && m_fault->maxChunk > 0
                             ? (m_fault->maxChunk + SaveChunk - 1) / SaveChunk * SaveChunk
                             : size;
    for (qint64 done = 0; done < size;) {
        const qint64 n = qMin(piece, size - done);
        // Past the old end, another program's append would be overwritten
        // by ours unseen: the file must still end where our bytes or the old ones do.
        struct stat now;
        if (m_flushed + n > m_oldSize
            && (::fstat(m_fd, &now) != 0 || qint64(now.st_size) != qMax(m_oldSize, m_flushed)))
            return RefuseChanged();
        int error = 0;
        if (!PwriteAll(m_fd, m_pending.constData() + done, n, m_flushed, &error))
            return Fail(error);
        m_flushed += n;
        done += n;
    }
    m_pending.remove(0, size);
    return true;
}

bool SaveSink::Put(QByteArrayView bytes)
{
    m_hasher.Add(bytes);
    m_written += bytes.size();
    if (m_mode == Mode::Hash)
        return true;
    m_pending += bytes;
    return m_pending.size() < SaveChunk || FlushChunks(false);
}

qint64 SaveSink::writeData(const char *data, qint64 size)
{
    if (m_error)
        return -1;
    if (m_mode == Mode::Hash)
        return Put(QByteArrayView(data, size)) ? size : -1;
    qint64 chunk = size;
    if (m_fault) {
        if (m_fault->failAfterBytes >= 0) {
            if (m_written >= m_fault->failAfterBytes) {
                Fail(m_fault->error);
                return -1;
            }
            chunk = qMin(chunk, m_fault->failAfterBytes - m_written);
        }
        if (m_fault->maxChunk > 0)
            chunk = qMin(chunk, m_fault->maxChunk);
    }
    if (m_mode == Mode::Chunks)
        return Put(QByteArrayView(data, chunk)) ? chunk : -1;
    for (;;) {
        KillPoint();
        const ssize_t n = ::write(m_fd, data, size_t(chunk));
        if (n >= 0) {
            m_written += n;
            return n;
        }
        if (errno != EINTR) {
            Fail(errno);
            return -1;
        }
    }
}

bool SaveSink::WriteAll(QByteArrayView bytes)
{
    return ::WriteAll(*this, bytes);
}

bool SaveSink::CopyOld(qint64 from, qint64 to)
{
    if (m_error)
        return false;
    if (to <= from)
        return true;
    if (m_oldFd < 0)
        return Fail(EIO);
    // A fault at a byte offset stops the copy there too.
    qint64 end = to;
    if (m_fault && m_mode != Mode::Hash && m_fault->failAfterBytes >= 0)
        end = qMin(end, from + qMax<qint64>(0, m_fault->failAfterBytes - m_written));
    if (m_mode == Mode::Direct) {
        int error = 0;
        if (!CopyFd(m_oldFd, from, end, m_fd, !(m_fault && m_fault->noKernelCopy), &error))
            return Fail(error);
        m_written += end - from;
    } else {
        // Through memory, so that the bytes are hashed and written at chunk offsets.
        std::vector<char> buffer(1 << 20);
        for (qint64 at = from; at < end;) {
            const ssize_t n = ::pread(m_oldFd, buffer.data(), size_t(qMin<qint64>(end - at, buffer.size())),
                                      off_t(m_oldBase + at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Fail(n == 0 ? EIO : errno);
            if (!Put(QByteArrayView(buffer.data(), n)))
                return false;
            at += n;
        }
    }
    if (end < to)
        return Fail(m_fault->error);
    return true;
}

bool WriteAll(QIODevice &device, QByteArrayView bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QString InPlaceCopyName(const QString &path, qint64 pid)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + MarkedBase(info.fileName()) + QLatin1String(CopyMark)
           + QString::number(pid) + QLatin1String(CopySuffix);
}

QString InPlaceCacheCopyName(const QString &path, qint64 pid)
{
    const QFileInfo info(path);
    // The folder's path in the name keeps copies of same-named files apart.
    const QByteArray tag =
        QCryptographicHash::hash(Native(info.absoluteFilePath()), QCryptographicHash::Sha1).toHex().left(16);
    return CacheFolder() + u'/' + QString::fromLatin1(tag) + u'-' + MarkedBase(info.fileName())
           + QLatin1String(CopyMark) + QString::number(pid) + QLatin1String(CopySuffix);
}

// One save: the decision between a new file and a write in place, and each.
class SaveRun {
public:
    SaveRun(const QString &target, const ContentsWriter &write, const FileFault *fault)
        : m_target(target)
        , m_write(write)
        , m_fault(fault)
    {}

    FileResult Run();

private:
    enum class Outcome { Saved, Failed, CannotKeep };
    Outcome ByRename(FileResult *result);
    FileResult InPlace();
    bool NewFileKeepsIdentity() const;

    const QString m_target;
    const ContentsWriter &m_write;
    const FileFault *m_fault;
    bool m_exists = false;
    struct stat m_old {};
    QString m_folder;
    struct stat m_folderStat {};
};

bool SaveRun::NewFileKeepsIdentity() const
{
    if (!m_exists)
        return true;
    if (m_fault && m_fault->inPlace)
        return false;
    // Another name of the same file would keep the old contents.
    if (m_old.st_nlink != 1)
        return false;
    // A new file needs a folder that takes one and lets this user replace
    // the old one; the sticky bit lets only a file's or folder's owner do so.
    if (!HasWriteBit(m_folderStat.st_mode) || ::access(Native(m_folder).constData(), W_OK | X_OK) != 0)
        return false;
    const uid_t me = ::geteuid();
    if ((m_folderStat.st_mode & S_ISVTX) && me != 0 && m_old.st_uid != me && m_folderStat.st_uid != me)
        return false;
    return true;
}

FileResult SaveRun::Run()
{
    if (m_fault && m_fault->beforeSave)
        m_fault->beforeSave();
    struct stat st;
    m_exists = ::stat(Native(m_target).constData(), &st) == 0;
    if (!m_exists && errno != ENOENT)
        return FileResult::Failed(errno);
    if (m_exists) {
        if (S_ISDIR(st.st_mode))
            return FileResult::Failed(EISDIR);
        if (!S_ISREG(st.st_mode))
            return FileResult::Failed(QStringLiteral("Not a regular file"));
        if (!HasWriteBit(st.st_mode))
            return FileResult::Failed(EACCES);
        // The system's own reason, such as a read-only file system.
        if (::access(Native(m_target).constData(), W_OK) != 0)
            return FileResult::Failed(errno);
        m_old = st;
    }
    m_folder = QFileInfo(m_target).absolutePath();
    if (::stat(Native(m_folder).constData(), &m_folderStat) != 0)
        return FileResult::Failed(errno);
    if (!S_ISDIR(m_folderStat.st_mode))
        return FileResult::Failed(ENOTDIR);
    // A folder without any write bit takes no new file, even from a user whom
    // the system would let through; a file already in it can still be saved.
    if (!m_exists && !HasWriteBit(m_folderStat.st_mode))
        return FileResult::Failed(EACCES);

    KillAtWrite = m_fault ? m_fault->killAtWrite : 0;
    WritesSoFar = 0;
    const auto noMoreKills = qScopeGuard([] { KillAtWrite = 0; }); // recovery outside a save acts out none
    QStringList warnings;
    bool restored = false;
    if (m_exists) {
        FileResult settled = SettleLeftCopies(m_target);
        if (!settled)
            return settled;
        warnings = settled.warnings;
        restored = settled.restored;
        // A copy put back changed the file's size and time.
        if (::stat(Native(m_target).constData(), &m_old) != 0)
            return FileResult::Failed(errno);
    }

    FileResult result;
    if (!NewFileKeepsIdentity() || ByRename(&result) == Outcome::CannotKeep)
        result = InPlace();
    result.warnings = warnings + result.warnings;
    result.restored = result.restored || restored;
    return result;
}

// The failure of a writer: a file that is not the one it read, or its error.
static FileResult WriterFailed(const SaveSink &target, int error)
{
    FileResult result = FileResult::Failed(error);
    if (target.Changed()) {
        result.errorText = QStringLiteral("the file changed since it was read");
        result.changedSinceRead = true;
    }
    return result;
}

static FileResult ChangedSinceRead()
{
    FileResult result = FileResult::Failed(QStringLiteral("the file changed since it was read"));
    result.changedSinceRead = true;
    return result;
}

// Whether a call failed because the file system cannot do what was asked
// at all (rather than this time).
static bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// The new contents of a file that a rename replaces: an unnamed file in the
// folder, given a name only when it is whole, so that a save killed half-way
// leaves nothing behind; where the file system has no unnamed files, a
// marked name that a failure removes. The name carries the record that lets
// a later save remove it when a crash left it (see SettleNew). Every name is
// bytes, so any file name the system holds can be saved.
class NewFile {
public:
    NewFile(const QString &folder, const QString &target)
        : m_folder(folder)
        , m_target(target)
    {}
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }

    bool Open(int *error)
    {
        KillPoint();
        m_fd = ::open(Native(m_folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            m_fd = CreateNamed(&m_name);
        }
        if (m_fd < 0)
            *error = errno;
        return m_fd >= 0;
    }
    int Fd() const { return m_fd; }

    // Replaces the target by the new file. `old`: the file that the new one
    // must replace (null for none); where it is no longer at the target, the
    // target is left alone (*changed). `exchangeNeeded`: a file system that
    // cannot swap two names refuses the save rather than risk a blind rename.
    bool Commit(const FileIdentity *old, bool exchangeNeeded, const FileFault *fault, int *error, bool *changed,
                QString *kept)
    {
        struct stat self;
        if (::fstat(m_fd, &self) != 0) {
            *error = errno;
            return false;
        }
        NewFileName record{::getpid(), quint64(self.st_ino)};
        if (old)
            record = {::getpid(), quint64(self.st_ino), old->inode, old->size, old->modifiedNs};
        const QByteArray name = Native(m_folder + u'/' + NewFilePrefix(m_target) + record.Text());
        if (m_name.isEmpty()) {
            // Named beside the target first: a link never replaces a file.
            const QByteArray proc = "/proc/self/fd/" + QByteArray::number(m_fd);
            KillPoint();
            if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
                *error = errno;
                return false;
            }
        } else {
            KillPoint();
            if (::rename(m_name.constData(), name.constData()) != 0) {
                *error = errno;
                return false;
            }
        }
        m_name = name;
        // The name, with its record, lasts before the target is touched.
        SyncFolder(m_folder);
        const QByteArray target = Native(m_target);
        if (!old) {
            KillPoint();
            int done = ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
            if (done != 0 && Unsupported(errno))
                done = ::rename(name.constData(), target.constData());
            if (done != 0) {
                // Another program made the file meanwhile.
                *changed = errno == EEXIST;
                *error = errno;
                return false;
            }
            m_name.clear();
            return true;
        }
        int swapped = -1;
        if (fault && fault->refuseExchange)
            errno = EINVAL;
        else
            swapped = Exchange(name, target);
        if (swapped != 0) {
            if (!Unsupported(errno) || exchangeNeeded) {
                *error = errno;
                return false;
            }
            KillPoint();
            if (::rename(name.constData(), target.constData()) != 0) {
                *error = errno;
                return false;
            }
            m_name.clear();
            return true;
        }
        // The name now holds what was at the target: the file read, unless
        // another program replaced or changed it meanwhile.
        struct stat out;
        if (::lstat(name.constData(), &out) == 0 && S_ISREG(out.st_mode) && IdentityOf(out) == *old) {
            Unlink(name);
            m_name.clear();
            return true;
        }
        *changed = true;
        *error = EIO;
        if (Exchange(name, target) != 0) {
            // Their file waits under the new file's name; the target holds ours.
            *error = errno;
            *kept = FileNameFromBytes(name);
            m_name.clear();
            return false;
        }
        return false; // the destructor removes the new file
    }

private:
    int CreateNamed(QByteArray *name) const
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate =
                Native(m_folder + u'/' + NewFilePrefix(m_target)
                       + NewFileName{::getpid(), 0, QRandomGenerator::global()->generate64()}.Text());
            KillPoint();
            const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST) {
                if (fd >= 0)
                    *name = candidate;
                return fd;
            }
        }
        errno = EEXIST;
        return -1;
    }

    const QString m_folder;
    const QString m_target;
    int m_fd = -1;
    QByteArray m_name; // the new file's name while it has one of its own
};

SaveRun::Outcome SaveRun::ByRename(FileResult *result)
{
    NewFile file(m_folder, m_target);
    if (int error = 0; !file.Open(&error)) {
        *result = FileResult::Failed(error);
        return Outcome::Failed;
    }
    const int fd = file.Fd();
    int oldFd = -1;
    const auto closeOld = qScopeGuard([&] {
        if (oldFd >= 0)
            ::close(oldFd);
    });
    if (m_exists) {
        oldFd = ::open(Native(m_target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::vector<Attribute> attributes;
        // Owner first: changing it may clear set-id bits that fchmod then
        // restores. A file that the new one cannot match is written in place.
        bool keeps = oldFd >= 0 && ReadAttributes(oldFd, &attributes);
        if (keeps && (m_old.st_uid != ::geteuid() || m_old.st_gid != ::getegid()))
            keeps = ::fchown(fd, m_old.st_uid, m_old.st_gid) == 0;
        keeps = keeps && ::fchmod(fd, m_old.st_mode & 07777) == 0;
        for (const Attribute &a : attributes) {
            keeps = keeps && ::fsetxattr(fd, a.name.constData(), a.value.constData(), a.value.size(), 0) == 0;
        }
        if (!keeps)
            return Outcome::CannotKeep;
    }

    FileIdentity old;
    if (m_exists) {
        struct stat opened;
        old = IdentityOf(oldFd >= 0 && ::fstat(oldFd, &opened) == 0 ? opened : m_old);
    }
    SaveSink target(fd, oldFd, old, false, m_fault);
    int error = 0;
    if (!m_write(target))
        error = target.Error() ? target.Error() : EIO;
    else if (m_fault && m_fault->failSync)
        error = m_fault->error;
    else if (Fsync(fd) != 0)
        error = errno;
    else if (m_fault && m_fault->failRename)
        error = m_fault->error;
    if (error) {
        *result = WriterFailed(target, error);
        return Outcome::Failed;
    }
    if (m_fault && m_fault->beforeCommit)
        m_fault->beforeCommit();
    // The file the new one replaces: the one the writer read, or the one found.
    const FileIdentity expected = target.Expected().value_or(old);
    bool changed = false;
    QString kept;
    if (!file.Commit(m_exists ? &expected : nullptr, target.Expected().has_value(), m_fault, &error, &changed,
                     &kept)) {
        *result = changed && kept.isEmpty() ? ChangedSinceRead() : FileResult::Failed(error);
        if (!kept.isEmpty()) {
            result->errorText = QStringLiteral("the file changed while it was saved; its other version is in %1")
                                    .arg(kept);
            result->keptCopy = kept;
        }
        return Outcome::Failed;
    }
    SyncFolder(m_folder);
    *result = FileResult();
    return Outcome::Saved;
}

FileResult SaveRun::InPlace()
{
    const int fd = ::open(Native(m_target).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileResult::Failed(errno);
    const auto closeFd = qScopeGuard([&] { ::close(fd); });
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return FileResult::Failed(errno);
    if (!S_ISREG(now.st_mode))
        return FileResult::Failed(QStringLiteral("Not a regular file"));
    const qint64 oldSize = now.st_size;
    const FileIdentity before = IdentityOf(now);
    // Whether the path still leads to the file written, unchanged but for our writes.
    auto samePlace = [&] {
        struct stat named;
        return ::stat(Native(m_target).constData(), &named) == 0 && named.st_dev == now.st_dev
               && named.st_ino == now.st_ino;
    };

    // The new contents' hashes first: the record names them before the file
    // is touched. Nothing is written yet.
    SaveSink dry(-1, fd, before, true, nullptr, SaveSink::Mode::Hash);
    if (!m_write(dry))
        return WriterFailed(dry, dry.Error() ? dry.Error() : EIO);
    SaveRecord record;
    record.pid = ::getpid();
    record.device = quint64(now.st_dev);
    record.inode = quint64(now.st_ino);
    record.originalSize = oldSize;
    record.resultSize = dry.m_written;
    record.resultHashes = dry.m_hasher.Finish();
    const qint64 offset = record.DataOffset();

    // The copy of the old bytes, after its record: beside the file, or in
    // the cache folder when the folder takes no new file. It is made unnamed
    // (or under a name of its own) and takes its final name only when
    // whole, so that a copy under that name can always be judged.
    QString copyPath = InPlaceCopyName(m_target, ::getpid());
    QByteArray partName;
    auto create = [&](const QString &name) {
        const QString folder = QFileInfo(name).absolutePath();
        KillPoint();
        int copy = ::open(Native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (copy < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            partName = Native(name.left(name.size() - qsizetype(sizeof CopySuffix - 1)) + QLatin1String(PartialSuffix));
            ::unlink(partName.constData()); // this process's own, from a reused id
            copy = ::open(partName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        return copy;
    };
    int copy = create(copyPath);
    if (copy < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        copyPath = InPlaceCacheCopyName(m_target, ::getpid());
        QDir().mkpath(QFileInfo(copyPath).absolutePath());
        copy = create(copyPath);
    }
    if (copy < 0)
        return FileResult::Failed(errno);
    const auto closeCopy = qScopeGuard([&] { ::close(copy); });
    const QString copyFolder = QFileInfo(copyPath).absolutePath();
    bool named = false;
    auto dropCopy = [&] {
        if (named || !partName.isEmpty()) {
            Unlink(named ? Native(copyPath) : partName);
            SyncFolder(copyFolder);
        }
    };
    // Names a whole copy: its own, or one beside it where a kept copy has it.
    auto name = [&](int *error) {
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(copy);
        const QString base = copyPath.left(copyPath.size() - qsizetype(sizeof CopySuffix - 1));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate =
                attempt == 0 ? copyPath
                             : base + u'-' + QString::number(QRandomGenerator::global()->generate64(), 36)
                                   + QLatin1String(CopySuffix);
            KillPoint();
            const int done = partName.isEmpty() ? ::linkat(AT_FDCWD, proc.constData(), AT_FDCWD,
                                                           Native(candidate).constData(), AT_SYMLINK_FOLLOW)
                                                : ::renameat2(AT_FDCWD, partName.constData(), AT_FDCWD,
                                                              Native(candidate).constData(), RENAME_NOREPLACE);
            if (done == 0) {
                copyPath = candidate;
                partName.clear();
                return true;
            }
            if (errno != EEXIST) {
                *error = errno;
                return false;
            }
        }
        *error = EEXIST;
        return false;
    };

    int error = 0;
    {
        ChunkHasher original;
        std::vector<char> buffer(1 << 20);
        qint64 at = 0;
        if (m_fault && m_fault->failBackup)
            error = m_fault->error;
        while (!error && at < oldSize) {
            const ssize_t n = ::pread(fd, buffer.data(), size_t(qMin<qint64>(oldSize - at, buffer.size())), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                error = n == 0 ? EIO : errno;
            else if (PwriteAll(copy, buffer.data(), n, offset + at, &error)) {
                original.Add(QByteArrayView(buffer.data(), n));
                at += n;
            }
        }
        record.originalHashes = original.Finish();
    }
    if (error)
        ;
    else if (const QByteArray head = record.Encode(); !PwriteAll(copy, head.constData(), head.size(), 0, &error))
        ;
    else if (Fsync(copy) != 0)
        error = errno;
    else if (name(&error))
        named = true;
    if (error) {
        dropCopy();
        return FileResult::Failed(error);
    }
    SyncFolder(copyFolder);

    // Only now is the file itself touched, if it is still the one read.
    SaveSink target(fd, copy, before, true, m_fault, SaveSink::Mode::Chunks, offset);
    bool changed = false;
    struct stat check;
    if (::fstat(fd, &check) != 0 || IdentityOf(check) != before || !samePlace()) {
        dropCopy();
        return ChangedSinceRead();
    }
    if (!m_write(target) || !target.FlushChunks(true)) {
        error = target.Error() ? target.Error() : EIO;
        changed = target.Changed();
    }
    else if (target.m_hasher.Finish() != record.resultHashes)
        error = EIO; // the writer gave other bytes the second time
    if (!error && m_fault && m_fault->beforeCommit)
        m_fault->beforeCommit();
    // Another program's change while the bytes went in: the file grew
    // otherwise than by ours, or is another file now.
    // What another program appended past our bytes is theirs, and stays.
    QByteArray appended;
    const qint64 reach = qMax(oldSize, target.m_flushed);
    if (!error && (::fstat(fd, &check) != 0 || check.st_size != reach || !samePlace()))
        changed = true;
    if (changed && ::fstat(fd, &check) == 0 && check.st_size > reach && check.st_size - reach <= LargestJudged) {
        if (const std::optional<QByteArray> all = ReadFd(fd, check.st_size))
            appended = all->sliced(reach);
    }
    // The old end is cut off only where the new contents are shorter: what
    // another program appends from now on lands after our bytes, and stays.
    if (error || changed)
        ;
    else if (record.resultSize < oldSize && Truncate(fd, record.resultSize) != 0)
        error = errno;
    else if (m_fault && m_fault->failSync)
        error = m_fault->error;
    else if (Fsync(fd) != 0)
        error = errno;
    else if (const std::optional<QByteArray> written = ReadFd(fd, record.resultSize);
             !written || ChunkHashes(*written) != record.resultHashes || ::fstat(fd, &check) != 0
             || check.st_size < record.resultSize)
        changed = true; // and the bytes written are no longer all ours
    if (!error && !changed) {
        dropCopy();
        return FileResult();
    }

    // Put the old bytes back from the copy.
    int putBackError = 0;
    if (m_fault && m_fault->failPutBack)
        putBackError = m_fault->error;
    else if (::lseek(fd, 0, SEEK_SET) != 0)
        putBackError = errno;
    else if (!CopyFd(copy, offset, offset + oldSize, fd, false, &putBackError))
        ;
    else if (!PwriteAll(fd, appended.constData(), appended.size(), oldSize, &putBackError))
        ;
    else if (Truncate(fd, oldSize + appended.size()) != 0 || Fsync(fd) != 0)
        putBackError = errno;
    if (putBackError) {
        // The copy is then the only whole one: it stays, and the report says where.
        FileResult kept = FileResult::Failed(qt_error_string(error ? error : EIO)
                                             + QStringLiteral(" (the old contents are in %1, from byte %2 on)")
                                                   .arg(copyPath)
                                                   .arg(offset));
        kept.keptCopy = copyPath;
        return kept;
    }
    dropCopy();
    if (changed)
        return ChangedSinceRead();
    return WriterFailed(target, error);
}

FileResult SaveFile(const QString &path, QByteArrayView bytes, const FileFault *fault)
{
    return SaveFileWith(
        path, [bytes](SaveSink &target) { return target.WriteAll(bytes); }, fault);
}

FileResult SaveFileWith(const QString &path, const ContentsWriter &write, const FileFault *fault)
{
    if (path.isEmpty())
        return FileResult::Failed(ENOENT);
    QString target;
    int error = 0;
    if (!ResolveLinks(path, &target, &error))
        return FileResult::Failed(error);
    return SaveRun(target, write, fault).Run();
}

FileResult RecoverInterruptedSave(const QString &path)
{
    QString target;
    int error = 0;
    if (path.isEmpty() || !ResolveLinks(path, &target, &error))
        return FileResult(); // the read that follows reports it
    struct stat st;
    if (::stat(Native(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileResult();
    return SettleLeftCopies(target);
}

OpenedFile::OpenedFile(OpenedFile &&other) noexcept
    : fd(other.fd)
    , problem(other.problem)
    , error(other.error)
    , size(other.size)
    , modifiedNs(other.modifiedNs)
    , device(other.device)
    , inode(other.inode)
{
    other.fd = -1;
}

OpenedFile &OpenedFile::operator=(OpenedFile &&other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
        problem = other.problem;
        error = other.error;
        size = other.size;
        modifiedNs = other.modifiedNs;
        device = other.device;
        inode = other.inode;
    }
    return *this;
}

OpenedFile::~OpenedFile()
{
    if (fd >= 0)
        ::close(fd);
}

OpenedFile OpenRegularFile(const QString &path)
{
    OpenedFile file;
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        file.problem = errno == ENOENT ? OpenProblem::Missing : OpenProblem::CannotOpen;
        return file;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        file.problem = S_ISDIR(st.st_mode) ? OpenProblem::CannotOpen : OpenProblem::NotRegular;
        ::close(fd);
        return file;
    }
    // Reads of a regular file never wait; the flag only kept open() from it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.size = st.st_size;
    file.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    file.device = quint64(st.st_dev);
    file.inode = quint64(st.st_ino);
    return file;
}

ReadResult ReadRegularFile(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    const OpenedFile file = OpenRegularFile(path);
    if (!file) {
        result.problem = file.problem;
        result.error = file.error;
        return result;
    }
    if (file.size > maxBytes) {
        result.problem = OpenProblem::TooLarge;
        return result;
    }
    // One byte more than allowed tells a file that grew past the limit.
    QByteArray bytes(qMin(file.size, maxBytes) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                result.problem = OpenProblem::TooLarge;
                return result;
            }
            bytes.resize(qMin<qint64>(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.problem = OpenProblem::CannotOpen;
            result.error = errno;
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes) {
        result.problem = OpenProblem::TooLarge;
        return result;
    }
    bytes.truncate(got);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<QByteArray> ReadContentsForUpdate(const QString &path, QString *errorText)
{
    // A file that is rewritten whole is held whole; the limit only keeps a
    // device or a runaway file from being read without end.
    constexpr qint64 Limit = qint64(64) << 20;
    ReadResult read = ReadRegularFile(path, Limit);
    if (read.problem == OpenProblem::Missing)
        return QByteArray(); // also a link that points nowhere yet
    if (!read) {
        if (errorText)
            *errorText = read.problem == OpenProblem::TooLarge     ? QStringLiteral("File too large")
                         : read.problem == OpenProblem::NotRegular ? QStringLiteral("Not a regular file")
                                                                   : qt_error_string(read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}
