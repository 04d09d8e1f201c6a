#pragma once
// Saving for the windows and the command-line tool: SaveFile, failing the way the program reports
// file failures, as an EPlatformError with the path.

#include "base/SafeFile.h"

#include <QByteArrayView>
#include <QString>

// The platform's texts for a failed save.
inline constexpr char CannotCreateFile[] = "Cannot create file %s";
inline constexpr char UnableToWrite[] = "Unable to write to %s";
inline constexpr char CannotOpenFile[] = "Cannot open file %s";

// Throws `failure` with the path when the save failed; when the save kept
// the only whole copy of the old contents, the message says where it is.
void ThrowIfFailed(const FileResult &result, const char *failure, const QString &path);

// Saves bytes as the file's whole contents (see SaveFile: a failure leaves
// the old file as it was); throws `failure` with the path when it cannot.
void SaveOrThrow(const QString &path, QByteArrayView bytes, const char *failure = CannotCreateFile,
                 const FileFault *fault = nullptr);
void SaveWithOrThrow(const QString &path, const ContentsWriter &write, const char *failure = CannotCreateFile,
                     const FileFault *fault = nullptr);
