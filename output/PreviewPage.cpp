#include "output/PreviewPage.h"

#include "base/ProgramFiles.h"
#include "base/ProfileText.h"

#include <QDir>

namespace {
QString DefaultPage()
{
    return ProgramFolder() + QStringLiteral("/preview/preview.htm");
}
} // namespace

QString PreviewPagePath(const QString &configured)
{
    if (configured.isEmpty())
        return DefaultPage();
    // A relative path belongs to the program folder, as the default does,
    // not to whatever folder the program was started from.
    return QDir::isRelativePath(configured) ? QDir(ProgramFolder()).filePath(configured) : configured;
}

QString ReadPreviewPagePath(const QString &settingsFile)
{
    const QString section = QStringLiteral("path");
    return PreviewPagePath(GetProfileString(settingsFile, section, section, QString()));
}
