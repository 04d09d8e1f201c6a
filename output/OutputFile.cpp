#include "output/OutputFile.h"

#include "platform/PlatformError.h"
#include "platform/SafeFile.h"

void ReplaceWholeFile(const QString &path, const QByteArray &bytes)
{
    if (!ReplaceFileContents(path, bytes))
        throw EPlatformError::WithPath("Cannot create file %s", path);
}
