#include "output/PreviewPage.h"

#include "base/ProfileText.h"
#include "base/ProgramFiles.h"

#include <QDir>

QString PreviewPagePath(const QString &configured)
{
    if (configured.isEmpty())
        return DefaultPreviewPagePath();
    // A relative path belongs to the folder of the program's own files, as
    // the default page does, not to whatever folder the program was started
    // from.
    return QDir::isRelativePath(configured) ? QDir(FilesFolder()).filePath(configured) : configured;
}

QString ReadPreviewPagePath(const QString &settingsFile)
{
    const QString section = QStringLiteral("path");
    return PreviewPagePath(GetProfileString(settingsFile, section, section, QString()));
}
