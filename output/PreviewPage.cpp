#include "output/PreviewPage.h"

#include "app/ProgramFiles.h"
#include "platform/ProfileText.h"

QString PreviewPagePath(const QString &configured)
{
    return configured.isEmpty() ? DefaultPreviewPagePath() : configured;
}

QString ReadPreviewPagePath(const QString &settingsFile)
{
    const QString section = QStringLiteral("path");
    return PreviewPagePath(GetProfileString(settingsFile, section, section, QString()));
}
