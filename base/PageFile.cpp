#include "base/PageFile.h"

#include <QCryptographicHash>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Starts the disk writes of what the copy has written so far, every few
// milliseconds on a thread of its own, so that they overlap the copy and the
// flush before the rename finds little left to do. Only a head start for
// that flush; nothing depends on it.
class WriteBehind {
public:
    explicit WriteBehind(int target)
        : m_target(target)
        , m_thread([this] { Run(); })
    {}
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

} // namespace

OpenProblem PageFile::Open(const QString &path)
{
    m_path = path;
    m_bytes.clear();
    OpenedFile file = OpenRegularFile(path);
    if (!file)
        return file.problem == OpenProblem::NotRegular ? OpenProblem::NotRegular : OpenProblem::CannotOpen;
    m_size = file.size;
    m_modifiedNs = file.modifiedNs;
    m_identity = file.Identity();
    m_file = std::move(file);
    if (m_size > m_readWholeUpTo)
        return ReadUpTo(qMin(m_size, m_headBytes)) ? OpenProblem::None : OpenProblem::CannotOpen;
    // A page of ordinary size is read as far as the system said it reaches,
    // and one byte further: a page that holds more (one that another program
    // is still writing, or a file of the system's own that reports no size)
    // is not the page that was measured, and is refused.
    if (!ReadUpTo(m_size))
        return OpenProblem::CannotOpen;
    char more = 0;
    for (;;) {
        const ssize_t n = ::pread(m_file.fd, &more, 1, m_size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 0) {
            m_bytes.clear();
            return OpenProblem::CannotOpen;
        }
        break;
    }
    return OpenProblem::None;
}

bool PageFile::ReadUpTo(qint64 size)
{
    qint64 got = m_bytes.size();
    m_bytes.resize(size);
    while (got < size) {
        const ssize_t n = ::pread(m_file.fd, m_bytes.data() + got, size_t(size - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A read error, or a page that got shorter since it was opened.
            m_bytes.truncate(got);
            return false;
        }
        got += n;
    }
    return true;
}

bool PageFile::ReadRest()
{
    return ReadUpTo(m_size);
}

PageStamp PageFile::Stamp() const
{
    return {m_size, m_modifiedNs, QCryptographicHash::hash(m_bytes, QCryptographicHash::Sha256)};
}

std::optional<PageStamp> StampOfFile(const QString &path)
{
    PageFile page(std::numeric_limits<qint64>::max());
    if (page.Open(path) != OpenProblem::None)
        return std::nullopt;
    return page.Stamp();
}

FileResult PageFile::ReplaceRange(qsizetype from, qsizetype length, QByteArrayView replacement,
                                  const FileFault *fault) const
{
    const QByteArrayView bytes = m_bytes;
    const qint64 size = m_size;
    const qsizetype rest = from + length;
    const FileIdentity identity = m_identity;
    const int readFrom = m_file.fd;
    return SaveFileWith(
        m_path,
        [&](SaveSink &target) {
            // What was searched must be what is written around the block:
            // the file at the path must still be the one that was read,
            // unchanged, and its rest is copied from that same open file.
            if (!target.RequireUnchanged(identity))
                return false;
            target.CopyOldFrom(readFrom);
            if (bytes.size() == size)
                return target.WriteAll(bytes.first(from)) && target.WriteAll(replacement)
                       && target.WriteAll(bytes.sliced(rest));
            // The part read is written from memory, the rest copied by the system.
            const WriteBehind behind(target.Handle());
            return target.WriteAll(bytes.first(from)) && target.WriteAll(replacement)
                   && target.WriteAll(bytes.sliced(rest)) && target.CopyOld(bytes.size(), size);
        },
        fault);
}
