#pragma once
// The whole-file write of the output commands, failing the way the program
// reports file failures: an EPlatformError with the path.

#include <QByteArray>
#include <QString>

// Makes bytes the file's whole contents through a temporary file renamed
// over it, so a failure leaves the old file as it was; "Cannot create file
// %s" when it cannot be written.
void ReplaceWholeFile(const QString &path, const QByteArray &bytes);
