#include "base/UserStore.h"

#include "base/ProgramFiles.h"
#include "base/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QStringList SeededFiles(const QString &settingsName)
{
    return {QStringLiteral("type.lis"), QStringLiteral("preview/1.GIF"), QStringLiteral("preview/ad.GIF"),
            settingsName};
}

bool FolderWritable(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(native.constData(), W_OK | X_OK) == 0;
}

namespace {
// A copy that appears whole or not at all, with the user's own permissions
// rather than those of the read-only original.
void SeedFile(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
        return;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return;
    QDir().mkpath(QFileInfo(to).absolutePath());
    SaveFile(to, bytes); // a seed that cannot be copied is simply not there: the program starts without it
}
} // namespace

QString ChooseFilesFolder(const QString &programFolder, const QString &settingsName, const QString &store)
{
    if (store.isEmpty() || FolderWritable(programFolder))
        return programFolder;
    if (!QDir().mkpath(store) || !FolderWritable(store))
        return programFolder;
    // A seed that fails leaves the file missing, which reads as it would in
    // a new program folder; the next start tries again.
    for (const QString &file : SeededFiles(settingsName))
        SeedFile(programFolder + QLatin1Char('/') + file, store + QLatin1Char('/') + file);
    QDir().mkpath(store + QStringLiteral("/preview"));
    return store;
}

void UseUserStoreWhereNeeded()
{
    const QString program = ProgramFolder();
    const QString settingsName = QFileInfo(SettingsPathFor(ProgramFilePath())).fileName();
    const QString store = UserStoreFor(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
    const QString chosen = ChooseFilesFolder(program, settingsName, store);
    SetFilesFolder(chosen == program ? QString() : chosen);
}
