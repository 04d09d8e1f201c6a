#include "base/PageFile.h"

#include "base/Errors.h"
#include "base/SafeFile.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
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

// Starts the disk writes of what the copy has written so far, every few
// milliseconds on a thread of its own, so that they overlap the copy and the
// flush before the rename finds little left to do. Only a head start for
// that flush; nothing depends on it.
class WriteBehind {
public:
    explicit WriteBehind(int target)
        : m_target(target)
        , m_thread([this] { Run(); })
    {
    }
    ~WriteBehind()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(4), [&] { return m_done; })) {
            lock.unlock();
            ::sync_file_range(m_target, 0, 0, SYNC_FILE_RANGE_WRITE);
            lock.lock();
        }
    }

    const int m_target;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// Copies [from, to) of the source file in the kernel, as cp does; where the
// system cannot (another file system, an old kernel), writes it from `bytes`.
bool CopyRange(int source, QByteArrayView bytes, qsizetype from, qsizetype to, int target, int *error)
{
    off_t at = from;
    while (at < to) {
        const FileFault *fault = ActiveFileFault();
        const ssize_t n = fault && fault->noKernelCopy
            ? (errno = ENOSYS, -1)
            : ::copy_file_range(source, &at, target, nullptr, size_t(to - at), 0);
        if (n > 0)
            continue;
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

PageFile::PageFile(const QString &path, qint64 mapFrom)
    : m_path(path)
    , m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EPlatformError::WithPath("Cannot open file %s", path);
    // A page of ordinary size is read into memory: that costs little, and
    // while a file is mapped, another program cutting it short would crash
    // this one. A large page is mapped, so that it is neither held in memory
    // nor read past what the search needs: the search usually stops in the
    // head, and the rest is copied by the system without being read.
    const qint64 size = m_file.size();
    if (size >= mapFrom && size > 0)
        m_map = m_file.map(0, size, QFileDevice::MapPrivateOption);
    if (m_map) {
        m_bytes = QByteArrayView(m_map, size);
        return;
    }
    // Read, also when the file does not map (a device or special file).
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
        const WriteBehind behind(target);
        return CopyRange(source, bytes, 0, from, target, error) && WriteBytes(target, replacement, error)
               && CopyRange(source, bytes, rest, bytes.size(), target, error);
    });
    if (!written)
        throw EPlatformError::WithPath("Cannot create file %s", m_path);
}
