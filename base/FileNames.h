#pragma once
// File names as the system holds them: bytes, which need not be UTF-8. A
// name is carried in a QString with each byte that is not part of valid
// UTF-8 kept as one of the code units U+DC80 to U+DCFF (which valid UTF-8
// never gives on its own), so that every name comes back as the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QString FileNameFromBytes(QByteArrayView bytes);
QByteArray FileNameBytes(const QString &name);

// Whether two names reach the same file (its device and inode, links
// followed); false when either does not exist.
bool IsSameFile(const QString &a, const QString &b);
