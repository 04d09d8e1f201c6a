/*
 * Turns a failed FileResult into an exception: both save functions hand their result straight to
 * ThrowIfFailed, which returns quietly on success.
 */
#include "base/SaveOrThrow.h"

#include "base/Errors.h"

void ThrowIfFailed(const FileResult &result, const char *failure, const QString &path)
{
    // Tested before the plain failure below, which would match too and drop errorText.
    if (!result && !result.keptCopy.isEmpty()) {
        // The user must learn where the only whole copy of the old file is.
        throw EPlatformError(EPlatformError::WithPath(failure, path).what() + QStringLiteral(": ")
                             + result.errorText);
    }
    if (!result)
        throw EPlatformError::WithPath(failure, path);
}

void SaveOrThrow(const QString &path, QByteArrayView bytes, const char *failure, const FileFault *fault)
{
    ThrowIfFailed(SaveFile(path, bytes, fault), failure, path);
}

void SaveWithOrThrow(const QString &path, const ContentsWriter &write, const char *failure, const FileFault *fault)
{
    ThrowIfFailed(SaveFileWith(path, write, fault), failure, path);
}
