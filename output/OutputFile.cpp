#include "output/OutputFile.h"

#include "base/Errors.h"
#include "base/SafeFile.h"

void ReplaceWholeFile(const QString &path, const QByteArray &bytes)
{
    if (!ReplaceFileContents(path, bytes))
        throw EPlatformError::WithPath("Cannot create file %s", path);
}
