/*
 * Derives the program's file locations afresh on each call from two static strings, the test
 * executable path and the chosen folder, both empty at first. A path fetched before SetFilesFolder
 * therefore still names the old folder. SettingsPathFor and UserStoreFor use nothing but their
 * arguments.
 */
#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// A function-local static is built at its first use, so static initialisers elsewhere can already
// call in.
QString &TestProgramFile()
{
    static QString path;
    return path;
}
QString &ChosenFilesFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString SettingsPathFor(const QString &executablePath)
{
    // Only the file name's own dot counts: "/opt/v1.5/tavrel" has no extension.
    const qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
    // For "/opt/v1.5/tavrel" dot is 7 and nameStart 10, so the suffix is appended; a path without
    // a dot gives -1 and ends the same way.
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart) // a leading dot marks a hidden file, not an extension
        return executablePath + QStringLiteral(".INI");
    return executablePath.left(dot) + QStringLiteral(".INI");
}

QString ProgramFilePath()
{
    if (!TestProgramFile().isEmpty())
        return TestProgramFile();
    return QCoreApplication::applicationFilePath();
}

QString ProgramFolder()
{
    return QFileInfo(ProgramFilePath()).absolutePath();
}

QString FilesFolder()
{
    return ChosenFilesFolder().isEmpty() ? ProgramFolder() : ChosenFilesFolder();
}

void SetFilesFolder(const QString &folder)
{
    ChosenFilesFolder() = folder;
}

QString SettingsFilePath()
{
    const QString besideProgram = SettingsPathFor(ProgramFilePath());
    if (ChosenFilesFolder().isEmpty())
        return besideProgram;
    // Only the file name moves: "/opt/tavrel/tavrel" with the folder "/data" gives
    // "/data/tavrel.INI".
    return ChosenFilesFolder() + QLatin1Char('/') + QFileInfo(besideProgram).fileName();
}

QString SchemeListPath()
{
    return FilesFolder() + QStringLiteral("/type.lis");
}

QString DefaultPreviewPagePath()
{
    return FilesFolder() + QStringLiteral("/preview/preview.htm");
}

QString UserStoreFor(const QString &xdgDataHome, const QString &home)
{
    QString data = xdgDataHome;
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return QString();
        data = home + QStringLiteral("/.local/share");
    }
    // Cleaning folds a doubled slash, so "/data/" gives "/data/tavrel".
    return QDir::cleanPath(data + QStringLiteral("/tavrel"));
}

void SetProgramFilePathForTesting(const QString &executablePath)
{
    TestProgramFile() = executablePath;
    ChosenFilesFolder().clear();
}
