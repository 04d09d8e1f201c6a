#pragma once
// A web page file as the insert command works on it: its bytes read in place
// (mapped where the system allows, so that a large page is neither copied
// into memory nor held twice), and the page written back with one range
// replaced, the unchanged parts copied from the file by the system.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

class PageFile {
public:
    // "Cannot open file %s" when the page cannot be read.
    explicit PageFile(const QString &path);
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
    QByteArray m_read; // the bytes when the file cannot be mapped
    QByteArrayView m_bytes;
};
