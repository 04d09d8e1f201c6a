#include "base/ProgramFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString &TestProgramFile()
{
    static QString path;
    return path;
}
} // namespace

QString SettingsPathFor(const QString &executablePath)
{
    // Only the file name's own dot counts: "/opt/v1.5/tavrel" has no extension.
    const qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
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

QString SettingsFilePath()
{
    return SettingsPathFor(ProgramFilePath());
}

QString SchemeListPath()
{
    return ProgramFolder() + QStringLiteral("/type.lis");
}

void SetProgramFilePathForTesting(const QString &executablePath)
{
    TestProgramFile() = executablePath;
}
