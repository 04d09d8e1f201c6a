#include "output/PreviewPage.h"

#include "base/ProgramFiles.h"
#include "base/ProfileText.h"

namespace {
QString DefaultPage()
{
    return ProgramFolder() + QStringLiteral("/preview/preview.htm");
}
} // namespace

QString PreviewPagePath(const QString &configured)
{
    return configured.isEmpty() ? DefaultPage() : configured;
}

QString ReadPreviewPagePath(const QString &settingsFile)
{
    const QString section = QStringLiteral("path");
    return PreviewPagePath(GetProfileString(settingsFile, section, section, QString()));
}
