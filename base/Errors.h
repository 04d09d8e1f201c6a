#pragma once
// The program's failures. The window layer lets them escape to the
// application's error box, which shows what().

#include "base/FileNames.h"

#include <QString>
#include <stdexcept>

// A colour text that does not convert. The message is shown to the user as is.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the platform's services (files, the settings file).
class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The message is kept as UTF-8, the form what() is shown in; a file
    // name in it keeps its own bytes (see FileNames.h).
    explicit EPlatformError(const QString &message)
        : std::runtime_error(FileNameBytes(message).toStdString())
    {}

    // One of the platform's file messages ("Cannot create file %s" and its
    // sisters) with the path in place of %s.
    static EPlatformError WithPath(const char *pattern, const QString &path)
    {
        return EPlatformError(QString::fromUtf8(pattern).replace(QLatin1String("%s"), path));
    }

    // A pipe, a device or another special file chosen where a file is read.
    static EPlatformError NotRegularFile(const QString &path)
    {
        return EPlatformError(QStringLiteral("“%1”不是普通文件，无法打开。").arg(path));
    }
};
