#pragma once
// A web page file as the insert command works on it: its bytes read with
// ordinary reads (a large page only as far as the decision needs), and the
// page saved with one range replaced, the unread rest of a large page copied
// from the file by the system. Nothing is mapped: another program shortening
// a mapped file would crash this one.

#include "base/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// What tells whether a page on disk is still the one that was read.
struct PageStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray hash; // SHA-256 of the bytes
    bool operator==(const PageStamp &) const = default;
};

// The stamp of the file at `path` as it is now; nullopt when it cannot be read.
std::optional<PageStamp> StampOfFile(const QString &path);

class PageFile {
public:
    // Up to this size a page is read whole at once; a larger one first only
    // as far as HeadBytes.
    static constexpr qint64 ReadWholeUpTo = qint64(16) << 20;
    static constexpr qint64 HeadBytes = qint64(64) << 10;

    explicit PageFile(qint64 readWholeUpTo = ReadWholeUpTo, qint64 headBytes = HeadBytes)
        : m_readWholeUpTo(readWholeUpTo)
        , m_headBytes(headBytes)
    {}
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    // Opens the page (only a regular file, without waiting on a pipe) and
    // reads its start or all of it, never more than the size the system gave
    // when it was opened (a page that holds more is CannotOpen). NotRegular,
    // or CannotOpen for any other failure.
    OpenProblem Open(const QString &path);

    const QString &Path() const { return m_path; }
    // The bytes read so far: all of the page once IsWhole().
    QByteArrayView Bytes() const { return m_bytes; }
    qint64 Size() const { return m_size; }
    bool IsWhole() const { return m_bytes.size() == m_size; }
    // Reads the rest; false when that fails.
    bool ReadRest();
    // The page's stamp as it was read (its bytes must all be read).
    PageStamp Stamp() const;

    // Saves the page with its bytes [from, from + length) replaced (through
    // SaveFile, so a failure leaves it as it was). Writes nothing, with
    // changedSinceRead, when the file at the path is no longer the one that
    // was read (another device, inode, size or modification time).
    FileResult ReplaceRange(qsizetype from, qsizetype length, QByteArrayView replacement,
                            const FileFault *fault = nullptr) const;

private:
    bool ReadUpTo(qint64 size);

    qint64 m_readWholeUpTo;
    qint64 m_headBytes;
    QString m_path;
    OpenedFile m_file;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    FileIdentity m_identity;
    QByteArray m_bytes;
};
