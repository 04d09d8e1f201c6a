#include "output/OutputFile.h"

#include "platform/PlatformError.h"
#include "platform/SafeFile.h"

#include <QFile>

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPlatformError::WithPath("Cannot open file %s", path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EPlatformError::WithPath("Cannot open file %s", path);
    return bytes;
}

void ReplaceWholeFile(const QString &path, const QByteArray &bytes)
{
    if (!ReplaceFileContents(path, bytes))
        throw EPlatformError::WithPath("Cannot create file %s", path);
}
