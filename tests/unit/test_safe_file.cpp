#include "platform/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// SaveFile with the reason put into *error.
bool ReplaceFileContents(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         const FileFault *fault = nullptr)
{
    const FileResult result = SaveFile(path, bytes, fault);
    if (error)
        *error = result.errorText;
    return bool(result);
}

class SafeFile : public testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    static void put(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static mode_t modeOf(const QString &file)
    {
        struct stat st;
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        return st.st_mode & 07777;
    }

    // Everything in the folder, below it too: a failed replace must leave no
    // temporary file anywhere.
    QStringList names() const
    {
        QStringList all;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(QDir(dir.path()).relativeFilePath(it.next()));
        all.sort();
        return all;
    }

    QTemporaryDir dir;
};

TEST_F(SafeFile, CreatesANewFileWithTheUsualPermissions)
{
    const mode_t mask = ::umask(022);
    QString error;
    EXPECT_TRUE(ReplaceFileContents(path("new.tvf"), "FFFFFF\r\n", &error)) << error.toStdString();
    ::umask(mask);
    EXPECT_EQ(contents(path("new.tvf")), "FFFFFF\r\n");
    EXPECT_EQ(modeOf(path("new.tvf")), mode_t(0644));
    EXPECT_EQ(names(), QStringList{"new.tvf"});
}

TEST_F(SafeFile, ReplacesTheContentsAndKeepsThePermissionBits)
{
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0666)}) {
        put(path("type.lis"), "old contents, longer than the new");
        ASSERT_EQ(::chmod(QFile::encodeName(path("type.lis")).constData(), mode), 0);
        ASSERT_TRUE(ReplaceFileContents(path("type.lis"), "new"));
        EXPECT_EQ(contents(path("type.lis")), "new");
        EXPECT_EQ(modeOf(path("type.lis")), mode) << std::oct << mode;
    }
    ASSERT_TRUE(ReplaceFileContents(path("type.lis"), QByteArray()));
    EXPECT_EQ(contents(path("type.lis")), QByteArray());
    EXPECT_EQ(names(), QStringList{"type.lis"});
}

TEST_F(SafeFile, ANameAtTheSystemsLimitIsReplacedToo)
{
    const QString name = QString(80, QChar(0x84DD)) + ".css"; // 244 bytes in UTF-8
    put(path(name), "old");
    ASSERT_TRUE(ReplaceFileContents(path(name), "new"));
    EXPECT_EQ(contents(path(name)), "new");
    EXPECT_EQ(names(), QStringList{name});
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    put(path("real/blue.tvf"), "old");
    // A relative link, reached through a second link: the chain is followed to its end.
    ASSERT_EQ(::symlink("real/blue.tvf", QFile::encodeName(path("first")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("first")).constData(), QFile::encodeName(path("second")).constData()), 0);

    ASSERT_TRUE(ReplaceFileContents(path("second"), "new"));
    EXPECT_TRUE(QFileInfo(path("second")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("first")).isSymLink());
    EXPECT_EQ(contents(path("real/blue.tvf")), "new");
    EXPECT_EQ(names(), (QStringList{"first", "real", "real/blue.tvf", "second"}));
}

TEST_F(SafeFile, ALinkToNothingCreatesItsTarget)
{
    ASSERT_EQ(::symlink("made.css", QFile::encodeName(path("link.css")).constData()), 0);
    ASSERT_TRUE(ReplaceFileContents(path("link.css"), "BODY {\r\n"));
    EXPECT_TRUE(QFileInfo(path("link.css")).isSymLink());
    EXPECT_EQ(contents(path("made.css")), "BODY {\r\n");
}

struct RefusedCase {
    const char *label;
    std::function<QString(const QString &folder)> setUp; // returns the path to write
};

class SafeFileRefuses : public SafeFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SafeFileRefuses, ReportsAndChangesNothing)
{
    const QString target = GetParam().setUp(dir.path());
    const QStringList before = names();
    QByteArray old;
    const bool existed = QFileInfo(target).isFile();
    if (existed)
        old = contents(target);

    QString error;
    EXPECT_FALSE(ReplaceFileContents(target, "new", &error));
    EXPECT_FALSE(error.isEmpty());
    if (existed)
        EXPECT_EQ(contents(target), old);
    EXPECT_EQ(names(), before);
    // Let the temporary folder clean itself up.
    ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0755);
}

void Write(const QString &file, const QByteArray &bytes, mode_t mode)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(file).constData(), mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileRefuses,
    testing::Values(
        RefusedCase{"EmptyPath", [](const QString &) { return QString(); }},
        RefusedCase{"FolderMissing", [](const QString &folder) { return folder + "/none/style.css"; }},
        RefusedCase{"PathIsAFolder",
                    [](const QString &folder) {
                        QDir(folder).mkdir("page.htm");
                        return folder + "/page.htm";
                    }},
        RefusedCase{"ReadOnlyFile",
                    [](const QString &folder) {
                        Write(folder + "/blue.tvf", "old", 0444);
                        return folder + "/blue.tvf";
                    }},
        RefusedCase{"ReadOnlyFileThroughALink",
                    [](const QString &folder) {
                        Write(folder + "/blue.tvf", "old", 0444);
                        ::symlink("blue.tvf", QFile::encodeName(folder + "/link").constData());
                        return folder + "/link";
                    }},
        RefusedCase{"NewFileInAFolderWithoutWriteBits",
                    [](const QString &folder) {
                        QDir(folder).mkdir("locked");
                        ::chmod(QFile::encodeName(folder + "/locked").constData(), 0555);
                        return folder + "/locked/type.lis";
                    }},
        RefusedCase{"LinkLoop",
                    [](const QString &folder) {
                        ::symlink("b", QFile::encodeName(folder + "/a").constData());
                        ::symlink("a", QFile::encodeName(folder + "/b").constData());
                        return folder + "/a";
                    }},
        RefusedCase{"NotARegularFile",
                    [](const QString &folder) {
                        ::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0644);
                        return folder + "/pipe";
                    }}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.label); });

TEST_F(SafeFile, AFailureAtAnyByteLeavesTheOldFileOrNone)
{
    const QByteArray old = "\r\n蓝色\r\nFFFFFF\r\n(null)";
    const QByteArray next = "\r\n绿色\r\n00FF00\r\n(null)\r\nC0C0C0";
    for (bool existed : {true, false}) {
        const QString target = path(existed ? "old.lis" : "absent.lis");
        if (existed)
            put(target, old);
        for (qint64 offset = 0; offset < next.size(); ++offset) {
            const FileFault fault{.failAfterBytes = offset, .maxChunk = 3};
            QString error;
            ASSERT_FALSE(ReplaceFileContents(target, next, &error, &fault)) << offset;
            EXPECT_EQ(error, qt_error_string(ENOSPC));
            if (existed)
                ASSERT_EQ(contents(target), old) << offset;
            else
                ASSERT_FALSE(QFileInfo::exists(target)) << offset;
            ASSERT_EQ(names().size(), existed ? 1 : 0) << offset;
        }
        // With room for every byte the write goes through, in short pieces.
        const FileFault fault{.failAfterBytes = next.size(), .maxChunk = 1};
        ASSERT_TRUE(ReplaceFileContents(target, next, nullptr, &fault));
        EXPECT_EQ(contents(target), next);
        QFile::remove(target);
    }
}

TEST_F(SafeFile, AFailedFlushOrRenameLeavesTheOldFile)
{
    put(path("tavrel.INI"), "[Form]\r\nEdit1=FFFFFF\r\n");
    for (FileFault f : {FileFault{.failSync = true, .error = EIO}, FileFault{.failRename = true, .error = EXDEV}}) {
        QString error;
        EXPECT_FALSE(ReplaceFileContents(path("tavrel.INI"), "[Form]\r\n", &error, &f));
        EXPECT_EQ(error, qt_error_string(f.error));
        EXPECT_EQ(contents(path("tavrel.INI")), "[Form]\r\nEdit1=FFFFFF\r\n");
        EXPECT_EQ(names(), QStringList{"tavrel.INI"});
    }
}

TEST_F(SafeFile, ReadsForUpdateTellAbsentFromUnreadable)
{
    EXPECT_EQ(ReadContentsForUpdate(path("absent")), QByteArray());
    put(path("type.lis"), "\r\nA");
    EXPECT_EQ(ReadContentsForUpdate(path("type.lis")), QByteArray("\r\nA"));
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path("dangling")).constData()), 0);
    EXPECT_EQ(ReadContentsForUpdate(path("dangling")), QByteArray());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QString error;
    EXPECT_FALSE(ReadContentsForUpdate(path("folder"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    put(path("file"), "x");
    EXPECT_FALSE(ReadContentsForUpdate(path("file/below")).has_value());
}

} // namespace
