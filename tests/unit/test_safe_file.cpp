/*
 * Saves files in a real temporary folder and checks what is on disk after a success, a refusal, an
 * injected failure or a killed process. The fixture owns the folder and has helpers to write, read
 * and list it; many tests compare whole listings, so a stray temporary file or copy shows as a
 * failure. Failures come from a fault value handed to the save, which makes it stop at a chosen
 * byte or step. A derived fixture prepares folders as the test's own user, runs saves as a second
 * one and gives the folders' modes back at the end.
 */
#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/SafeFile.h"
#include "base/SaveOrThrow.h"
#include "tests/SaveCopies.h"
#include "tests/SecondUser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// SaveFile with the reason put into *error.
bool ReplaceFileContents(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         const FileFault *fault = nullptr)
{
    const FileResult result = SaveFile(path, bytes, fault);
    // Set on success too, so a string used for several calls does not keep the reason of an
    // earlier one.
    if (error)
        *error = result.errorText;
    return bool(result);
}

// The framework builds a new fixture object for each test, so each starts with an empty folder and
// cannot meet names that another test left.
class SafeFile : public testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    // A failed open is reported with EXPECT because the fatal ASSERT works only in functions that
    // return void. The caller then gets an empty array and goes on.
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    // WriteOnly cuts the file to nothing first, so a second put under one name leaves no tail of
    // longer old bytes. The mode of a file that is already there stays as it was. The ASSERTs end
    // this helper only, not the test that called it.
    static void put(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The mask 07777 drops the file type and keeps the set-id and sticky bits along with the nine
    // permission bits, so a lost set-id bit is noticed too. stat follows links: for a link this is
    // the mode of its target.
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
        // Hidden brings in names with a leading dot, and System brings in pipes and links that
        // lead nowhere. Without these flags such leftovers would be missing from the list and the
        // comparisons would pass all the same.
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(QDir(dir.path()).relativeFilePath(it.next()));
        // The iterator promises no order; sorted names let the tests compare whole lists.
        all.sort();
        return all;
    }

    // Its destructor removes the folder with what it holds, which needs write access to the
    // folders inside. Tests that take that access away therefore give it back before they end.
    QTemporaryDir dir;
};

TEST_F(SafeFile, CreatesANewFileWithTheUsualPermissions)
{
    // The umask decides the mode of a new file: 0666 under 022 becomes 0644, the value checked
    // below. It belongs to the whole process, so the old one is put back straight after the save,
    // before any check.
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
    // 0666 has bits that a umask of 022 takes away from a new file, so it can only come out right
    // if the old mode is carried over. 0600 checks the other direction, that nothing is opened up.
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0666)}) {
        put(path("type.lis"), "old contents, longer than the new");
        ASSERT_EQ(::chmod(QFile::encodeName(path("type.lis")).constData(), mode), 0);
        ASSERT_TRUE(ReplaceFileContents(path("type.lis"), "new"));
        EXPECT_EQ(contents(path("type.lis")), "new");
        EXPECT_EQ(modeOf(path("type.lis")), mode) << std::oct << mode;
    }
    // No bytes at all is a valid save: the file stays, with length zero, and is neither refused
    // nor removed.
    ASSERT_TRUE(ReplaceFileContents(path("type.lis"), QByteArray()));
    EXPECT_EQ(contents(path("type.lis")), QByteArray());
    EXPECT_EQ(names(), QStringList{"type.lis"});
}

TEST_F(SafeFile, ANameAtTheSystemsLimitIsReplacedToo)
{
    // 80 characters of 3 bytes and 4 for the ending make 244. Common Linux file systems allow 255
    // bytes in a name, so a temporary name that added more than 11 bytes to this one would be
    // refused.
    const QString name = QString(80, QChar(0x84DD)) + ".css"; // 244 bytes in UTF-8
    put(path(name), "old");
    ASSERT_TRUE(ReplaceFileContents(path(name), "new"));
    EXPECT_EQ(contents(path(name)), "new");
    EXPECT_EQ(names(), QStringList{name});
}

TEST_F(SafeFile, ANameThatIsNotUtf8IsSavedUnderItsOwnBytes)
{
    // Kept as bytes so that the file can be opened below by its raw name, without the conversion
    // that is being tested.
    const QByteArray folder = QFile::encodeName(dir.path());
    // The last name is well-formed, with a four-byte and a three-byte character, and shows that
    // ordinary text survives the same round trip as the broken names.
    for (const QByteArray &name : {QByteArray("page\xff.html"), QByteArray("\xc0\xaf overlong"),
                                   QByteArray("\xed\xa0\x80 surrogate"), QByteArray("cut \xe4\xb8"),
                                   QByteArray("\x80\xbf lone"), QByteArray("\xf0\x9f\x98\x80 \xe4\xb8\xad ok")}) {
        const QString text = FileNameFromBytes(name);
        EXPECT_EQ(FileNameBytes(text), name) << name.toHex().constData();
        // The name also serves as the contents, so the bytes read back tell which file was
        // written.
        ASSERT_TRUE(SaveFile(dir.path() + u'/' + text, name)) << name.toHex().constData();
        // Opened by the system call with the original bytes. Going through the converted text
        // again could hide a mistake made the same way in both directions.
        const int fd = ::open((folder + '/' + name).constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << name.toHex().constData();
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        EXPECT_EQ(QByteArray(buffer, int(n)), name);
        // Removed by its bytes: the folder's own clean-up decodes names as text.
        EXPECT_EQ(::unlink((folder + '/' + name).constData()), 0);
    }
    // Valid UTF-8 reads as the text it is.
    EXPECT_EQ(FileNameFromBytes("\xe4\xb8\xad.htm"), QStringLiteral("中.htm"));
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    put(path("real/blue.tvf"), "old");
    // A relative link, reached through a second link: the chain is followed to its end.
    ASSERT_EQ(::symlink("real/blue.tvf", QFile::encodeName(path("first")).constData()), 0);
    // This link holds an absolute target while the first holds a relative one, which counts from
    // the folder the link is in and not from the working directory. Both kinds have to be resolved
    // in one chain.
    ASSERT_EQ(::symlink(QFile::encodeName(path("first")).constData(), QFile::encodeName(path("second")).constData()),
              0);

    ASSERT_TRUE(ReplaceFileContents(path("second"), "new"));
    EXPECT_TRUE(QFileInfo(path("second")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("first")).isSymLink());
    EXPECT_EQ(contents(path("real/blue.tvf")), "new");
    // The listing goes below "real" as well, since a temporary file could be left beside the
    // target instead of beside the links.
    EXPECT_EQ(names(), (QStringList{"first", "real", "real/blue.tvf", "second"}));
}

TEST_F(SafeFile, ALinkToNothingCreatesItsTarget)
{
    ASSERT_EQ(::symlink("made.css", QFile::encodeName(path("link.css")).constData()), 0);
    ASSERT_TRUE(ReplaceFileContents(path("link.css"), "BODY {\r\n"));
    // isSymLink looks at the link itself, so this fails if the save put a plain file in the link's
    // place, even one with the right contents.
    EXPECT_TRUE(QFileInfo(path("link.css")).isSymLink());
    EXPECT_EQ(contents(path("made.css")), "BODY {\r\n");
}

// setUp is a function because the table is built before a test has a folder; it runs in the test
// body with that folder's path. label ends up in the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct RefusedCase {
    const char *label;
    std::function<QString(const QString &folder)> setUp; // returns the path to write
};

// WithParamInterface adds only the parameter. SafeFile already derives from testing::Test, and
// TestWithParam would bring in that base a second time.
class SafeFileRefuses : public SafeFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SafeFileRefuses, ReportsAndChangesNothing)
{
    const QString target = GetParam().setUp(dir.path());
    // Listed after setUp and before the save, so what the case itself made is expected and only a
    // change by the save shows.
    const QStringList before = names();
    QByteArray old;
    // True for a regular file, also through a link, and false for a folder, a pipe, a loop or a
    // missing path. That keeps contents away from the pipe, where opening for reading would wait
    // for a writer.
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

// The mode goes on after the bytes are written and the file is closed; 0444 set earlier could stop
// the open for writing. It is a free function because the lambdas in the table below are outside
// the fixture and cannot call its protected put.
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
    testing::Values(RefusedCase{"EmptyPath", [](const QString &) { return QString(); }},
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
                                    // The refusal has to come from the mode of the file at the end
                                    // of the link, as the link has no permission bits of its own
                                    // that count.
                                    Write(folder + "/blue.tvf", "old", 0444);
                                    ::symlink("blue.tvf", QFile::encodeName(folder + "/link").constData());
                                    return folder + "/link";
                                }},
                    RefusedCase{"NewFileInAFolderWithoutWriteBits",
                                [](const QString &folder) {
                                    // 0555 lets the folder be listed and entered but no name be
                                    // added to it. The test body sets it back to 0755 so that the
                                    // temporary folder can be removed.
                                    QDir(folder).mkdir("locked");
                                    ::chmod(QFile::encodeName(folder + "/locked").constData(), 0555);
                                    return folder + "/locked/type.lis";
                                }},
                    RefusedCase{"LinkLoop",
                                [](const QString &folder) {
                                    ::symlink("b", QFile::encodeName(folder + "/a").constData());
                                    ::symlink("a", QFile::encodeName(folder + "/b").constData());
                                    // "a" leads to "b" and back to "a", so following the links has
                                    // to end in an error and not go round for ever.
                                    return folder + "/a";
                                }},
                    RefusedCase{"NotARegularFile",
                                [](const QString &folder) {
                                    ::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0644);
                                    // A plain open of a pipe for writing waits until someone reads
                                    // from it, so a save that does not look at the type first
                                    // would hang here.
                                    return folder + "/pipe";
                                }}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.label); });

TEST_F(SafeFile, AFailureAtAnyByteLeavesTheOldFileOrNone)
{
    // The Chinese characters take three bytes each and the loop below goes byte by byte, so the
    // cuts fall inside characters and between \r and \n as well as at line ends.
    const QByteArray old = "\r\n蓝色\r\nFFFFFF\r\n(null)";
    const QByteArray next = "\r\n绿色\r\n00FF00\r\n(null)\r\nC0C0C0";
    for (bool existed : {true, false}) {
        const QString target = path(existed ? "old.lis" : "absent.lis");
        if (existed)
            put(target, old);
        for (qint64 offset = 0; offset < next.size(); ++offset) {
            // With pieces of at most 3 bytes, offset 0 fails on the very first write, while offset
            // 4 fails after at least one piece has gone through.
            const FileFault fault{.failAfterBytes = offset, .maxChunk = 3};
            QString error;
            ASSERT_FALSE(ReplaceFileContents(target, next, &error, &fault)) << offset;
            // The fault names no error here, so this is the one it reports by default, a full
            // disk. The text has to reach the caller unchanged.
            EXPECT_EQ(error, qt_error_string(ENOSPC));
            if (existed)
                ASSERT_EQ(contents(target), old) << offset;
            else
                ASSERT_FALSE(QFileInfo::exists(target)) << offset;
            // Counts temporary files too: one name when the old file was there, and an empty
            // folder when it was not.
            ASSERT_EQ(names().size(), existed ? 1 : 0) << offset;
        }
        // With room for every byte the write goes through, in short pieces.
        const FileFault fault{.failAfterBytes = next.size(), .maxChunk = 1};
        // The limit equals the size, the edge next to the last failing offset, size - 1. Pieces of
        // one byte make the save go through the most partial writes possible.
        ASSERT_TRUE(ReplaceFileContents(target, next, nullptr, &fault));
        EXPECT_EQ(contents(target), next);
        // Leaves the folder empty, as the second round expects no names at all after a failure.
        QFile::remove(target);
    }
}

TEST_F(SafeFile, AFailedFlushOrRenameLeavesTheOldFile)
{
    put(path("tavrel.INI"), "[Form]\r\nEdit1=FFFFFF\r\n");
    // These faults strike after the bytes are written, at the flush and at the step that gives the
    // new file its final name. EIO and EXDEV differ from the default error, so the reported text
    // must be that of the fault.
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
    // An absent file gives an empty array, which is a value; a failed read gives no value. A
    // caller that changes a file can thus start from nothing when it is absent, without taking an
    // unreadable file for an empty one and overwriting it.
    EXPECT_EQ(ReadContentsForUpdate(path("absent")), QByteArray());
    put(path("type.lis"), "\r\nA");
    EXPECT_EQ(ReadContentsForUpdate(path("type.lis")), QByteArray("\r\nA"));
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path("dangling")).constData()), 0);
    // A link to nothing counts as absent, in step with the save, which creates the target of such
    // a link.
    EXPECT_EQ(ReadContentsForUpdate(path("dangling")), QByteArray());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QString error;
    EXPECT_FALSE(ReadContentsForUpdate(path("folder"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    put(path("file"), "x");
    // Looking below a plain file fails with "not a directory" and not with "no such file", so it
    // is an error and not an absent file.
    EXPECT_FALSE(ReadContentsForUpdate(path("file/below")).has_value());
}

} // namespace

namespace {

// --- A saved file keeps its identity ----------------------------------------

ino_t InodeOf(const QString &file)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    return st.st_ino;
}

TEST_F(SafeFile, KeepsHardLinksAttributesOwnerAndMode)
{
    // Another name of the same file sees the new contents.
    put(path("page.htm"), "old page");
    ASSERT_EQ(::link(QFile::encodeName(path("page.htm")).constData(), QFile::encodeName(path("other.htm")).constData()),
              0);
    // The inode number tells a write into the same file from a new file renamed over it. With a
    // rename, other.htm would go on showing the old page.
    const ino_t inode = InodeOf(path("page.htm"));
    ASSERT_TRUE(SaveFile(path("page.htm"), "new page"));
    EXPECT_EQ(contents(path("other.htm")), "new page");
    EXPECT_EQ(InodeOf(path("page.htm")), inode);

    // Extended attributes stay, where the file system has them.
    put(path("style.css"), "old");
    const QByteArray css = QFile::encodeName(path("style.css"));
    if (::setxattr(css.constData(), "user.tavrel.note", "kept", 4, 0) == 0) {
        ASSERT_TRUE(SaveFile(path("style.css"), "new"));
        // The attribute is stored as 4 bytes without an end mark; the zeroed buffer supplies the
        // one that the string comparison needs.
        char value[16] = {};
        EXPECT_EQ(::getxattr(css.constData(), "user.tavrel.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
        EXPECT_EQ(contents(path("style.css")), "new");
    }

    // Another user's file keeps its owner, group and mode bits, set-id ones too.
    if (::geteuid() == 0) {
        put(path("theirs.htm"), "old");
        const QByteArray theirs = QFile::encodeName(path("theirs.htm"));
        // Giving a file away needs root, hence the check above. The ids are bare numbers and need
        // no accounts behind them. chown may clear set-id bits, so the mode is set after it; 02664
        // is 0664 with the set-group-id bit.
        ASSERT_EQ(::chown(theirs.constData(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(theirs.constData(), 02664), 0);
        ASSERT_TRUE(SaveFile(path("theirs.htm"), "new"));
        struct stat st;
        ASSERT_EQ(::stat(theirs.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, uid_t(4321));
        EXPECT_EQ(st.st_gid, gid_t(4322));
        EXPECT_EQ(st.st_mode & 07777, mode_t(02664));
    }
    // No copy of old bytes and no temporary file is left.
    for (const QString &name : names())
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
}

// The cases that need another user than the one who owns the folder: run
// as a second, unprivileged user made for the test.
class SafeFileAsSecondUser : public SafeFile {
protected:
    void SetUp() override
    {
        std::string why;
        // Without a second user the skip leaves SetUp at once and the test body does not run.
        const std::optional<SecondUser> found = SecondUser::Get(&why);
        if (!found)
            GTEST_SKIP() << "no second user for the permission cases: " << why;
        // The temporary folder starts out open to its owner alone, so the 0755 set next is what
        // lets the second user reach the files in it.
        user = *found;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        cache = path("cache");
        QDir().mkpath(cache);
        // This is the one folder the second user owns. The runs are given it as the place for
        // copies that cannot be put beside the file.
        ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), user.uid, user.gid), 0);
    }

    // A folder of the test's owner with `mode`, holding `file` with `bytes`.
    QString Folder(const char *name, mode_t mode, const char *file, const QByteArray &bytes, mode_t fileMode,
                   gid_t group = 0)
    {
        // The order counts: the file is made first, then gets its group and then its mode, as
        // chown may change mode bits. The folder's mode comes last, so that one without write bits
        // is not in the way of making the file. The result is the path of the file, not of the
        // folder.
        const QString folder = path(name);
        QDir().mkpath(folder);
        put(folder + "/" + file, bytes);
        ::chown(QFile::encodeName(folder + "/" + file).constData(), 0, group);
        ::chmod(QFile::encodeName(folder + "/" + file).constData(), fileMode);
        ::chmod(QFile::encodeName(folder).constData(), mode);
        return folder + "/" + file;
    }

    std::string SaveAsUser(const QString &file, const QByteArray &bytes, const FileFault *fault = nullptr)
    {
        // The outcome comes back as text, empty for success, so a test compares it with "" and a
        // failure prints its reason.
        return user.Run(cache, [&] {
            const FileResult result = SaveFile(file, bytes, fault);
            return result ? std::string() : "not saved: " + result.errorText.toStdString();
        });
    }

    // Also runs after a skip or a failed test, when some of these folders were never made; chmod
    // then just fails and the result is ignored.
    void TearDown() override
    {
        for (const char *name : {"shared", "locked", "sticky"})
            ::chmod(QFile::encodeName(path(name)).constData(), 0755);
    }

    SecondUser user;
    QString cache;
};

TEST_F(SafeFileAsSecondUser, AnotherUsersGroupWritablePageKeepsItsOwner)
{
    // The folder lets the second user make files, but a new file would be
    // theirs: the page is written in place and stays its owner's.
    const QString page = Folder("shared", 0777, "page.htm", "old page", 0664, user.gid);
    // The second user gets at the page through its group: 0664 lets the group write, and the page
    // was given the user's group.
    EXPECT_EQ(SaveAsUser(page, "new page"), "");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(page).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(0));
    EXPECT_EQ(st.st_gid, user.gid);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
    EXPECT_EQ(contents(page), "new page");
    // Hidden names are listed because the copy of the old bytes kept during a write in place has a
    // name that begins with a dot.
    EXPECT_EQ(QDir(path("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"page.htm"});
}

TEST_F(SafeFileAsSecondUser, AWritableFileInAReadOnlyOrStickyFolderIsSaved)
{
    // In the 0555 folder the second user can make no file at all. In the 01777 one they can, but
    // the sticky bit forbids renaming over a file that belongs to someone else. Both leave only a
    // write into the file itself, which its mode 0666 permits.
    for (const auto &[name, mode] : {std::pair{"locked", mode_t(0555)}, std::pair{"sticky", mode_t(01777)}}) {
        SCOPED_TRACE(name);
        const QString file = Folder(name, mode, "type.lis", "\r\nold", 0666);
        EXPECT_EQ(SaveAsUser(file, "\r\nnew"), "");
        EXPECT_EQ(contents(file), "\r\nnew");
        EXPECT_EQ(QDir(path(name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"type.lis"});
    }
    // The read-only folder took no copy of the old bytes: it went to the
    // cache folder, and is gone again.
    QDirIterator it(cache, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed text is evaluated only when the check fails, so next is not called on an
    // iterator that has nothing left.
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    // A new file is still refused there.
    EXPECT_NE(SaveAsUser(path("locked") + "/new.lis", "x"), "");
}

TEST_F(SafeFileAsSecondUser, AFailureInPlaceAtAnyBytePutsTheOldBytesBack)
{
    const QByteArray old = "<html>\r\n<head>\r\n<title>old</title>\r\n</head>\r\n</html>\r\n";
    const QByteArray next = "<html>\r\n<head>\r\n<!--start insert tavrel-->\r\n</head>\r\n<body></body>\r\n</html>\r\n";
    const QString page = Folder("shared", 0777, "page.htm", old, 0664, user.gid);
    // The whole loop runs as the second user, and the first problem ends it and comes back as
    // text. An empty report means that all offsets passed, with the putting back working and
    // failing.
    const std::string report = user.Run(cache, [&]() -> std::string {
        for (qint64 offset = 0; offset < next.size(); ++offset) {
            for (const bool putBackFails : {false, true}) {
                // failPutBack makes the repair fail as well. Without it the page must hold the old
                // bytes and the copy must be gone; with it the page may be damaged, but the copy
                // must stay.
                const FileFault fault{.failAfterBytes = offset, .maxChunk = 5, .failPutBack = putBackFails};
                if (SaveFile(page, next, &fault))
                    return "saved despite a failure at byte " + std::to_string(offset);
                QFile file(page);
                const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                // The name of the copy holds the id of the saving process, which is the one
                // running this lambda, so the id is asked for here and not outside.
                const QString copy = InPlaceCopyName(page, ::getpid());
                if (!putBackFails && (now != old || QFileInfo::exists(copy)))
                    return "not put back at byte " + std::to_string(offset);
                if (putBackFails) {
                    // The copy holds the whole old file after its record, kept for the user.
                    if (OldBytesInCopy(copy) != old)
                        return "no whole copy kept at byte " + std::to_string(offset);
                    // The round is reset by hand: the next one requires that no copy is left and
                    // that the page starts from the old bytes again.
                    QFile::remove(copy);
                    // Opened and rewritten instead of made anew, so the page keeps its owner and
                    // mode for the following offsets. This local hides the fixture's put.
                    QFile put(page);
                    if (!put.open(QIODevice::WriteOnly) || put.write(old) != old.size())
                        return "cannot restore the page";
                }
            }
        }
        return std::string();
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(contents(page), old);
}

// The kernel's rule for links in shared sticky folders, set for a test and
// given its old value back after it; nothing when it cannot be set here.
class ProtectedLinks {
public:
    // With a value other than 0, Linux follows a link in a sticky folder that all may write into
    // only if the link belongs to the one following it or to the folder's owner.
    static constexpr const char *Path = "/proc/sys/fs/protected_symlinks";
    ProtectedLinks() { m_old = Get(); }
    // Runs after a failed ASSERT too, since that only returns from the test body, so this setting
    // of the whole machine does not stay changed.
    ~ProtectedLinks()
    {
        if (m_old)
            Set(*m_old);
    }
    // Empty for a file that cannot be opened and for text that is not a number, so a 0 really is
    // the value read and not a failed conversion.
    static std::optional<int> Get()
    {
        QFile file(QString::fromLatin1(Path));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bool ok = false;
        const int value = file.readAll().trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }
    static bool Set(int value)
    {
        QFile file(QString::fromLatin1(Path));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(value) + "\n") < 0)
            return false;
        // The bytes may wait in QFile's buffer until the close, so it has to come before the value
        // is read back. Reading it back shows whether the kernel took it.
        file.close();
        return Get() == value;
    }

private:
    std::optional<int> m_old;
};

TEST_F(SafeFileAsSecondUser, ALinkInASharedStickyFolderIsFollowedOnlyAsTheKernelWould)
{
    // The second user's links in a folder everyone may write into, to a
    // private file of the test's owner and to a file not made yet.
    const QString notes = path("notes.txt");
    const QString later = path("later.txt");
    const QString shared = path("sticky");
    QDir().mkpath(shared);
    // mkpath gives no sticky bit and its mode is cut by the umask, so the exact mode is set here.
    // The kernel's rule applies only to folders that are both sticky and writable by all.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString link = shared + "/scrollbars.css";
    const QString dangling = shared + "/new.css";
    // The links must be made by the second user: the rule compares a link's owner with the one who
    // follows it, and the saves below run as the test's own user.
    ASSERT_EQ(user.Run(cache,
                       [&]() -> std::string {
                           if (::symlink(QFile::encodeName(notes).constData(), QFile::encodeName(link).constData())
                                   != 0
                               || ::symlink(QFile::encodeName(later).constData(),
                                            QFile::encodeName(dangling).constData())
                                      != 0)
                               return "cannot make the links";
                           return std::string();
                       }),
              "");

    // Created before the first Set, so it remembers the machine's own value and not one from the
    // trial below.
    const ProtectedLinks setting;
    const std::optional<int> now = ProtectedLinks::Get();
    ASSERT_TRUE(now) << "fs.protected_symlinks cannot be read";
    // Where the rule cannot be changed, the test takes it as it is.
    const bool settable = ProtectedLinks::Set(1) && ProtectedLinks::Set(0);
    // Each round sets its value anew, as the trial above leaves 0 behind. If setting failed, the
    // only round uses the value read before the trial.
    for (const int value : settable ? std::vector<int>{1, 0} : std::vector<int>{*now}) {
        if (settable)
            ASSERT_TRUE(ProtectedLinks::Set(value));
        // Both targets are put back to their starting state, so a round does not depend on what
        // the one before it wrote.
        put(notes, "my private notes");
        QFile::remove(later);
        const FileResult onLink = SaveFile(link, "BODY {}\r\n");
        const FileResult onDangling = SaveFile(dangling, "BODY {}\r\n");
        if (value != 0) {
            // The kernel refuses to follow them, and so does the save.
            EXPECT_FALSE(onLink) << "protected_symlinks " << value;
            EXPECT_FALSE(onDangling) << "protected_symlinks " << value;
            EXPECT_EQ(contents(notes), "my private notes");
            EXPECT_FALSE(QFileInfo::exists(later));
        } else {
            EXPECT_TRUE(onLink) << onLink.errorText.toStdString();
            EXPECT_TRUE(onDangling) << onDangling.errorText.toStdString();
            EXPECT_EQ(contents(notes), "BODY {}\r\n");
            EXPECT_EQ(contents(later), "BODY {}\r\n");
        }
        // Whatever the rule says, the links stay links: following one means writing to its target,
        // never putting a file in its place.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    }
}

TEST_F(SafeFileAsSecondUser, AnotherUsersCopyIsNeverReadIntoTheFileNorRemoved)
{
    // In a shared sticky folder, each user can plant a file under the name
    // of another's copy, record and all. Whichever way round, a copy that is
    // not the saving user's is named and left; the save goes on.
    const QByteArray old = "<html><head><title>kept</title></head></html>";
    const QByteArray next = "<html><head><!--start insert tavrel--></head></html>";
    // The first 20 bytes of the new page followed by the rest of the old one look like a save
    // stopped after 20 bytes. There is thus something to restore, and the copy would be wanted if
    // it had the right owner.
    const QString page = Folder("shared", 01777, "page.htm", next.left(20) + old.mid(20), 0666, user.gid);
    // A child that has ended and been waited for leaves a process id that was real and is free
    // again, so the copy counts as left by a dead save. _exit keeps the child from running exit
    // handlers and flushing buffers it shares with the test.
    pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const QString copy = InPlaceCopyName(page, dead);
    put(copy, RecordedCopy(page, old, next, dead)); // root's, readable by all
    const std::string report = user.Run(cache, [&]() -> std::string {
        // Recovery is called alone first, to see that it succeeds without restoring and gives its
        // warning; the save that follows must then still go through.
        const FileResult recovered = RecoverInterruptedSave(page);
        if (!recovered || recovered.restored)
            return "the copy was read into the page: " + recovered.errorText.toStdString();
        if (recovered.warnings.size() != 1 || !recovered.warnings.first().contains(copy))
            return "the copy is not named: " + recovered.warnings.join(' ').toStdString();
        if (!SaveFile(page, "new page"))
            return "the save did not go on";
        return std::string();
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(contents(page), "new page");
    EXPECT_EQ(OldBytesInCopy(copy), old);

    // The other way: the second user's copy beside root's page.
    put(page, next.left(20) + old.mid(20));
    ASSERT_EQ(::chown(QFile::encodeName(page).constData(), 0, 0), 0);
    // The name for "dead" is taken by the copy above, so the planted one uses the next number,
    // while the record inside it still carries "dead".
    const QString planted = InPlaceCopyName(page, dead + 1);
    // Built by the same helper as the copy above, so its owner is what sets it apart from one that
    // may be restored.
    const QByteArray theirs = RecordedCopy(page, "ATTACKER CONTENT", next, dead);
    EXPECT_EQ(user.Run(cache, [&]() -> std::string {
        QFile file(planted);
        return file.open(QIODevice::WriteOnly) && file.write(theirs) == theirs.size() ? "" : "cannot plant";
    }), "");
    const FileResult saved = SaveFile(page, "root's page");
    EXPECT_TRUE(saved) << saved.errorText.toStdString();
    EXPECT_FALSE(saved.restored);
    EXPECT_TRUE(saved.warnings.join(' ').contains(planted));
    EXPECT_EQ(contents(page), "root's page");
    // Compared whole, record included, as the file must be neither removed nor altered.
    EXPECT_EQ(contents(planted), theirs);
}

// --- Left-over files of killed saves -----------------------------------------

// Runs a save in a child that stops in its writer, half-way, and kills it
// there with SIGKILL.
void KillSaveHalfWay(const QString &file, const QByteArray &bytes, const FileFault *fault)
{
    // The child sends one byte through the pipe once half the contents are written, so the kill
    // cannot come too early. The parent closes its own write end, so if the child ends without
    // sending, read returns 0 and the ASSERT fails instead of waiting for ever.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The form with a writer callback is needed, as only a callback can stop in the middle of
        // the contents.
        SaveFileWith(
            file,
            [&](SaveSink &sink) {
                // In place, a first run only measures what the contents will be.
                if (sink.Handle() < 0)
                    return sink.WriteAll(bytes);
                sink.WriteAll(QByteArrayView(bytes).first(bytes.size() / 2));
                // After this byte the child sleeps inside the writer with its files still open.
                // SIGKILL cannot be caught, so none of the save's own clean-up code gets to run.
                [[maybe_unused]] const ssize_t n = ::write(fds[1], "x", 1);
                ::pause();
                return false;
            },
            fault);
        ::_exit(0);
    }
    ::close(fds[1]);
    char c;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    // A killed child keeps its process id until it is waited for. Without the wait, a later save
    // could take it for a process that still runs.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST_F(SafeFile, AKilledSaveLeavesNoTemporaryFileBehind)
{
    put(path("page.htm"), "old page");
    // No other save runs before the checks, so the folder must be free of leftovers at the moment
    // of death and not through a later clean-up.
    KillSaveHalfWay(path("page.htm"), QByteArray(1 << 20, 'x'), nullptr);
    EXPECT_EQ(names(), QStringList{"page.htm"});
    EXPECT_EQ(contents(path("page.htm")), "old page");
}

TEST_F(SafeFile, TheCopyOfAKilledSaveInPlaceStaysUntilTheNextSave)
{
    const QByteArray old(300000, 'o');
    put(path("page.htm"), old);
    const FileFault inPlace{.inPlace = true};
    // Half of 600000 is 300000 bytes, the full length of the old page, so the old bytes have to be
    // found in the copy.
    KillSaveHalfWay(path("page.htm"), QByteArray(600000, 'n'), &inPlace);
    // The page is half written; the marked copy, named with the dead
    // process's id, holds all of its old bytes after its record.
    const QStringList left = names();
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    // value(0) gives an empty string when no name matches, so the next check reports the failure
    // instead of the index going out of range.
    const QString copy = path(left.filter(".tavrel-").value(0));
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(".page.htm.tavrel-"));
    EXPECT_EQ(OldBytesInCopy(copy), old);
    // A copy of a process that still runs is no leftover.
    const QString live = InPlaceCopyName(path("page.htm"), 1);
    // Process 1 runs as long as the system does, so the number in this name belongs to a living
    // process. The next save has to remove the dead one's copy and pass this one by.
    put(live, old);

    ASSERT_TRUE(SaveFile(path("page.htm"), "new page"));
    EXPECT_EQ(contents(path("page.htm")), "new page");
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(live));
}

// --- Files that are read ------------------------------------------------------

TEST_F(SafeFile, ReadsOnlyRegularFilesWithoutWaitingAndWithinTheirBound)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("pipe", QFile::encodeName(path("link-to-pipe")).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    put(path("ten"), "0123456789");
    const struct {
        QString file;
        // The limit is inclusive: ten bytes pass with 10, while 9 gives TooLarge and not the first
        // nine bytes.
        qint64 limit;
        OpenProblem problem;
    } cases[] = {
        {path("pipe"), 100, OpenProblem::NotRegular}, // would wait for a writer
        {path("link-to-pipe"), 100, OpenProblem::NotRegular},
        {QStringLiteral("/dev/zero"), 100, OpenProblem::NotRegular}, // would never end
        {path("folder"), 100, OpenProblem::CannotOpen},
        {path("absent"), 100, OpenProblem::Missing},
        {path("ten"), 9, OpenProblem::TooLarge},
        {path("ten"), 10, OpenProblem::None},
    };
    for (const auto &c : cases) {
        const ReadResult read = ReadRegularFile(c.file, c.limit);
        EXPECT_EQ(read.problem, c.problem) << c.file.toStdString();
        if (c.problem == OpenProblem::None)
            EXPECT_EQ(read.bytes, "0123456789");
    }
    QString error;
    // Reading for an update treats a pipe as an error with a reason and not as an absent file,
    // which would give an empty value.
    EXPECT_FALSE(ReadContentsForUpdate(path("pipe"), &error).has_value());
    EXPECT_EQ(error, "Not a regular file");
}

} // namespace
