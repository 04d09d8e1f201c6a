#include "output/PageFile.h"

#include "platform/PlatformError.h"
#include "platform/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool WriteBytes(int fd, QByteArrayView bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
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

// The copy goes in pieces of this size, each handed to the disk as soon as
// it is written, so that the flush before the rename finds little left to do.
constexpr qsizetype CopyPiece = qsizetype(8) << 20;

void StartWriteBack(int target, off_t upTo)
{
    // Only a head start for the flush that follows; nothing depends on it.
    ::sync_file_range(target, 0, upTo, SYNC_FILE_RANGE_WRITE);
}

// Copies [from, to) of the source file in the kernel, as cp does; where the
// system cannot (another file system, an old kernel), writes it from `bytes`.
bool CopyRange(int source, QByteArrayView bytes, qsizetype from, qsizetype to, int target, int *error)
{
    off_t at = from;
    while (at < to) {
        const ssize_t n = ::copy_file_range(source, &at, target, nullptr, size_t(qMin(to - at, CopyPiece)), 0);
        if (n > 0) {
            StartWriteBack(target, ::lseek(target, 0, SEEK_CUR));
            continue;
        }
        if (n == 0) {
            // The page got shorter since it was read: what was searched is
            // not what would be written.
            *error = EIO;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
            return WriteBytes(target, bytes.sliced(at, to - at), error);
        *error = errno;
        return false;
    }
    return true;
}

} // namespace

PageFile::PageFile(const QString &path)
    : m_path(path)
    , m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw EPlatformError::WithPath("Cannot open file %s", path);
    const qint64 size = m_file.size();
    if (size > 0)
        m_map = m_file.map(0, size, QFileDevice::MapPrivateOption);
    if (m_map) {
        // The whole page is about to be searched: one call that maps every
        // page costs less than a fault on each. Older systems just fault.
#ifdef MADV_POPULATE_READ
        ::madvise(m_map, size_t(size), MADV_POPULATE_READ);
#endif
        m_bytes = QByteArrayView(m_map, size);
        return;
    }
    // Not a file that maps (empty, or a device or special file): read it.
    m_read = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError)
        throw EPlatformError::WithPath("Cannot open file %s", path);
    m_bytes = m_read;
}

PageFile::~PageFile()
{
    if (m_map)
        m_file.unmap(m_map);
}

void PageFile::ReplaceRange(qsizetype from, qsizetype length, QByteArrayView replacement)
{
    const int source = m_map ? m_file.handle() : -1;
    const QByteArrayView bytes = m_bytes;
    const qsizetype rest = from + length;
    const bool written = ReplaceFileContentsWith(m_path, [&](int target, int *error) {
        if (source < 0)
            return WriteBytes(target, bytes.first(from), error) && WriteBytes(target, replacement, error)
                   && WriteBytes(target, bytes.sliced(rest), error);
        return CopyRange(source, bytes, 0, from, target, error) && WriteBytes(target, replacement, error)
               && CopyRange(source, bytes, rest, bytes.size(), target, error);
    });
    if (!written)
        throw EPlatformError::WithPath("Cannot create file %s", m_path);
}
