#pragma once
// A web page file as the insert command works on it: its bytes read (a large
// page mapped, so that it is neither copied into memory nor held twice), and
// the page written back with one range replaced, the unchanged parts of a
// large page copied from the file by the system.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

class PageFile {
public:
    // From this size on a page is mapped rather than read.
    static constexpr qint64 MapFrom = qint64(16) << 20;

    // "Cannot open file %s" when the page cannot be read.
    explicit PageFile(const QString &path, qint64 mapFrom = MapFrom);
    ~PageFile();
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    const QString &Path() const { return m_path; }
    QByteArrayView Bytes() const { return m_bytes; }

    // Makes the file its own bytes with [from, from + length) replaced, through
    // a temporary file renamed over it; "Cannot create file %s" when that
    // fails, and the page is then left as it was.
    void ReplaceRange(qsizetype from, qsizetype length, QByteArrayView replacement);

private:
    QString m_path;
    QFile m_file;
    uchar *m_map = nullptr;
    QByteArray m_read; // the bytes when the file is not mapped
    QByteArrayView m_bytes;
};
