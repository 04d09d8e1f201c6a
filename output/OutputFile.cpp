/*
 * Turns a false result from the save functions into an EPlatformError built from the caller's
 * message and the path; success returns quietly.
 */
#include "output/OutputFile.h"

#include "platform/PlatformError.h"

void SaveOrThrow(const QString &path, QByteArrayView bytes, const char *failure, const FileFault *fault)
{
    if (!SaveFile(path, bytes, fault))
        throw EPlatformError::WithPath(failure, path);
}

void SaveWithOrThrow(const QString &path, const ContentsWriter &write, const char *failure, const FileFault *fault)
{
    if (!SaveFileWith(path, write, fault))
        throw EPlatformError::WithPath(failure, path);
}
