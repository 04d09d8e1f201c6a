#pragma once
// A temporary program folder for one test: the settings file and the scheme
// list are looked for there, as if the executable were <folder>/tavrel.

#include "base/ProgramFiles.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempProgramFolder {
public:
    TempProgramFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        SetProgramFilePathForTesting(m_dir.filePath(QStringLiteral("tavrel")));
    }
    ~TempProgramFolder() { SetProgramFilePathForTesting(QString()); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QString ListPath() const { return SchemeListPath(); }
    QString SettingsPath() const { return SettingsFilePath(); }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The file's bytes; a missing file reads as a null array.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray bytes = file.readAll();
        if (bytes.isNull())
            bytes = QByteArray("");
        return bytes;
    }
    static bool Exists(const QString &path) { return QFile::exists(path); }

private:
    QTemporaryDir m_dir;
};
