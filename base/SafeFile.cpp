#include "base/SafeFile.h"

#include "base/FileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <csignal>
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

const char CopyMark[] = ".tavrel-";
const char CopySuffix[] = ".bak";
// A copy being written: never the only whole version, since the file is
// touched only after the copy is whole and renamed to its final name.
const char PartialSuffix[] = ".part";

// The save's acted-out crash: its writes so far, and the one to die at.
int KillAtWrite = 0;
int WritesSoFar = 0;

void BeforeWrite()
{
    if (KillAtWrite > 0 && ++WritesSoFar >= KillAtWrite)
        ::kill(::getpid(), SIGKILL);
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
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteFd(int fd, const char *data, qint64 size, int *error)
{
    qint64 done = 0;
    while (done < size) {
        BeforeWrite();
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
        BeforeWrite();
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
QString MarkedBase(const QString &fileName)
{
    const QByteArray name = Native(fileName);
    if (name.size() <= MaxMarkedNameBytes)
        return fileName;
    return QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex());
}

FileIdentity IdentityOf(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A copy that a save in place of the file left behind: whole (under its
// final name) or still being written.
struct LeftCopy {
    QString path;
    bool whole;
};

// The copies that saves in place of `target` left beside it or in the cache
// folder: this process's own (kept after a failed put-back, or from an
// earlier process of the same id) and those of processes that no longer run.
std::vector<LeftCopy> LeftCopies(const QString &target)
{
    std::vector<LeftCopy> found;
    for (const QString &pattern : {InPlaceCopyName(target, 0), InPlaceCacheCopyName(target, 0)}) {
        const QFileInfo patternInfo(pattern);
        const QString name = patternInfo.fileName();
        // Compared as bytes: a file name may hold characters that a name
        // filter would take for wildcards, and bytes that are not UTF-8.
        const QByteArray prefix =
            Native(name.left(name.indexOf(QLatin1String(CopyMark)) + qsizetype(sizeof CopyMark - 1)));
        const QString folder = patternInfo.absolutePath();
        DIR *dir = ::opendir(Native(folder).constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray candidate(entry->d_name);
            if (!candidate.startsWith(prefix))
                continue;
            for (const char *suffix : {CopySuffix, PartialSuffix}) {
                const qsizetype suffixLength = qsizetype(std::strlen(suffix));
                if (!candidate.endsWith(suffix) || candidate.size() <= prefix.size() + suffixLength)
                    continue;
                const QByteArray number = candidate.mid(prefix.size(), candidate.size() - prefix.size() - suffixLength);
                bool isNumber = std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
                const qint64 pid = number.toLongLong(&isNumber);
                if (isNumber && (pid == ::getpid() || !ProcessRuns(pid)))
                    found.push_back({folder + u'/' + FileNameFromBytes(candidate), suffix == CopySuffix});
            }
        }
        ::closedir(dir);
    }
    return found;
}

// Whether two open files of `size` bytes hold the same bytes.
bool SameBytes(int a, int b, qint64 size)
{
    std::vector<char> left(1 << 16), right(1 << 16);
    for (qint64 at = 0; at < size;) {
        const size_t want = size_t(qMin<qint64>(size - at, qint64(left.size())));
        const ssize_t n = ::pread(a, left.data(), want, at);
        const ssize_t m = n > 0 ? ::pread(b, right.data(), size_t(n), at) : -1;
        if (n <= 0 || m != n || std::memcmp(left.data(), right.data(), size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

FileResult KeptCopy(const QString &copy, int error)
{
    FileResult result = FileResult::Failed(
        QStringLiteral("an interrupted save left the file's old contents in %1, and they cannot be put back (%2)")
            .arg(copy, qt_error_string(error)));
    result.keptCopy = copy;
    return result;
}

// Before a save: each copy that an interrupted save in place left behind
// may be the only whole version of the file. One that the file matches is
// no longer needed; otherwise its bytes are put back into the file (the
// save that changed the file never finished), and only then is it removed.
// A copy that cannot be read or put back stays, and the save is refused.
FileResult SettleLeftCopies(const QString &target)
{
    for (const LeftCopy &copy : LeftCopies(target)) {
        const QByteArray copyName = Native(copy.path);
        const QString copyFolder = QFileInfo(copy.path).absolutePath();
        if (!copy.whole) {
            // Killed while copying: the file itself was never touched.
            ::unlink(copyName.constData());
            continue;
        }
        const int copyFd = ::open(copyName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (copyFd < 0)
            return KeptCopy(copy.path, errno);
        const auto closeCopy = qScopeGuard([&] { ::close(copyFd); });
        const int fd = ::open(Native(target).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return KeptCopy(copy.path, errno);
        const auto closeFd = qScopeGuard([&] { ::close(fd); });
        struct stat copyStat, fileStat;
        if (::fstat(copyFd, &copyStat) != 0 || ::fstat(fd, &fileStat) != 0)
            return KeptCopy(copy.path, errno);
        if (!S_ISREG(copyStat.st_mode) || !S_ISREG(fileStat.st_mode))
            return KeptCopy(copy.path, EINVAL);
        const qint64 size = copyStat.st_size;
        if (fileStat.st_size != size || !SameBytes(copyFd, fd, size)) {
            int error = 0;
            if (::lseek(fd, 0, SEEK_SET) != 0)
                error = errno;
            else if (!CopyFd(copyFd, 0, size, fd, true, &error))
                ;
            else if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
                error = errno;
            if (error)
                return KeptCopy(copy.path, error);
        }
        ::unlink(copyName.constData());
        SyncFolder(copyFolder);
    }
    return FileResult();
}

} // namespace

FileResult FileResult::Failed(int error)
{
    FileResult result;
    result.ok = false;
    result.errorText = qt_error_string(error);
    return result;
}

FileResult FileResult::Failed(const QString &text)
{
    FileResult result;
    result.ok = false;
    result.errorText = text;
    return result;
}

SaveSink::SaveSink(int fd, int oldFd, const FileIdentity &old, bool inPlace, const FileFault *fault)
    : m_fd(fd)
    , m_oldFd(oldFd)
    , m_oldSize(old.size)
    , m_old(old)
    , m_inPlace(inPlace)
    , m_fault(fault)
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

qint64 SaveSink::writeData(const char *data, qint64 size)
{
    if (m_error)
        return -1;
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
    for (;;) {
        BeforeWrite();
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
    if (m_fault && m_fault->failAfterBytes >= 0)
        end = qMin(end, from + qMax<qint64>(0, m_fault->failAfterBytes - m_written));
    int error = 0;
    if (!CopyFd(m_oldFd, from, end, m_fd, !(m_fault && m_fault->noKernelCopy), &error))
        return Fail(error);
    m_written += end - from;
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
        if (!HasWriteBit(st.st_mode) || ::access(Native(m_target).constData(), W_OK) != 0)
            return FileResult::Failed(EACCES);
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
    if (m_exists) {
        if (FileResult settled = SettleLeftCopies(m_target); !settled)
            return settled;
        // A copy put back changed the file's size and time.
        if (::stat(Native(m_target).constData(), &m_old) != 0)
            return FileResult::Failed(errno);
    }

    FileResult result;
    if (!NewFileKeepsIdentity() || ByRename(&result) == Outcome::CannotKeep)
        result = InPlace();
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

// The new contents of a file that a rename replaces: an unnamed file in the
// folder, given a name only when it is whole, so that a save killed half-way
// leaves nothing behind; where the file system has no unnamed files, a
// marked temporary name that a failure removes. Every name is bytes, so any
// file name the system holds can be saved.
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
        if (!m_name.isEmpty() && !m_committed)
            ::unlink(m_name.constData());
    }

    bool Open(int *error)
    {
        m_fd = ::open(Native(m_folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            m_fd = CreateNamed(&m_name);
        }
        if (m_fd < 0)
            *error = errno;
        return m_fd >= 0;
    }
    int Fd() const { return m_fd; }

    bool Commit(int *error)
    {
        QByteArray name = m_name;
        if (name.isEmpty()) {
            // Named beside the target first: a link never replaces a file.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            for (int attempt = 0; attempt < 100 && name.isEmpty(); ++attempt) {
                const QByteArray candidate = TemporaryName();
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0)
                    name = candidate;
                else if (errno != EEXIST) {
                    *error = errno;
                    return false;
                }
            }
            if (name.isEmpty()) {
                *error = EEXIST;
                return false;
            }
        }
        if (::rename(name.constData(), Native(m_target).constData()) != 0) {
            *error = errno;
            ::unlink(name.constData());
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    QByteArray TemporaryName() const
    {
        return Native(m_folder + QStringLiteral("/.") + MarkedBase(QFileInfo(m_target).fileName())
                      + QLatin1String(CopyMark) + QStringLiteral("new-")
                      + QString::number(QRandomGenerator::global()->generate64(), 36));
    }
    int CreateNamed(QByteArray *name) const
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate = TemporaryName();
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
    QByteArray m_name; // empty for an unnamed file
    bool m_committed = false;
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
    else if (::fsync(fd) != 0)
        error = errno;
    else if (m_fault && m_fault->failRename)
        error = m_fault->error;
    if (error) {
        *result = WriterFailed(target, error);
        return Outcome::Failed;
    }
    if (!file.Commit(&error)) {
        *result = FileResult::Failed(error);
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

    // The copy of the old bytes: beside the file, or in the cache folder
    // when the folder takes no new file.
    // It is written under a name of its own and takes its final name only
    // when whole, so that a copy under that name can always be put back.
    QString copyPath = InPlaceCopyName(m_target, ::getpid());
    auto partial = [](const QString &name) {
        return Native(name.left(name.size() - qsizetype(sizeof CopySuffix - 1)) + QLatin1String(PartialSuffix));
    };
    auto create = [&](const QString &name) {
        ::unlink(partial(name).constData()); // this process's own, from a reused id
        return ::open(partial(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
        ::unlink(named ? Native(copyPath).constData() : partial(copyPath).constData());
        SyncFolder(copyFolder);
    };

    const bool kernel = !(m_fault && m_fault->noKernelCopy);
    int error = 0;
    if (m_fault && m_fault->failBackup)
        error = m_fault->error;
    else if (!CopyFd(fd, 0, oldSize, copy, kernel, &error))
        ;
    else if (::fsync(copy) != 0)
        error = errno;
    else if (::rename(partial(copyPath).constData(), Native(copyPath).constData()) != 0)
        error = errno;
    else
        named = true;
    if (error) {
        dropCopy();
        return FileResult::Failed(error);
    }
    SyncFolder(copyFolder);

    // Only now is the file itself touched.
    SaveSink target(fd, copy, IdentityOf(now), true, m_fault);
    if (!m_write(target))
        error = target.Error() ? target.Error() : EIO;
    else if (::ftruncate(fd, target.m_written) != 0)
        error = errno;
    else if (m_fault && m_fault->failSync)
        error = m_fault->error;
    else if (::fsync(fd) != 0)
        error = errno;
    if (!error) {
        BeforeWrite(); // a crash before the copy is gone leaves it too
        dropCopy();
        return FileResult();
    }

    // Put the old bytes back from the copy.
    int putBackError = 0;
    if (m_fault && m_fault->failPutBack)
        putBackError = m_fault->error;
    else if (::lseek(fd, 0, SEEK_SET) != 0)
        putBackError = errno;
    else if (!CopyFd(copy, 0, oldSize, fd, kernel, &putBackError))
        ;
    else if (::ftruncate(fd, oldSize) != 0 || ::fsync(fd) != 0)
        putBackError = errno;
    if (putBackError) {
        // The copy is then the only whole one: it stays, and the report says where.
        FileResult kept =
            FileResult::Failed(qt_error_string(error) + QStringLiteral(" (the old contents are in %1)").arg(copyPath));
        kept.keptCopy = copyPath;
        return kept;
    }
    dropCopy();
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
