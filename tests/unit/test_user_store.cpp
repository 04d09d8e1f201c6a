// The per-user store: which folder holds the files the program writes, and
// how a new store is seeded from the program folder without ever
// overwriting what the user already has.
#include "base/ProgramFiles.h"
#include "base/UserStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One pair of environment values and the store folder expected from them; an empty `store` means
// that there is none.
struct StoreCase {
    const char *label;
    const char *xdgDataHome;
    const char *home;
    const char *store;
};

// An absolute data folder wins; otherwise the home folder with "/.local/share" is used, if it is
// absolute. "data" is relative, so that case falls back to "/home/me/.local/share/tavrel". A
// trailing slash must not be doubled.
const StoreCase storeCases[] = {
    {"XdgDataHomeWins", "/data/me", "/home/me", "/data/me/tavrel"},
    {"DefaultUnderHome", "", "/home/me", "/home/me/.local/share/tavrel"},
    {"RelativeXdgDataHomeIsIgnored", "data", "/home/me", "/home/me/.local/share/tavrel"},
    {"TrailingSlashes", "/data/me/", "/home/me", "/data/me/tavrel"},
    {"ChineseHome", "", "/home/用户", "/home/用户/.local/share/tavrel"},
    {"NoAbsoluteFolderGivesNone", "", "home", ""},
    {"NothingGivesNone", "", "", ""},
};

class UserStorePath : public testing::TestWithParam<StoreCase> {};

// The values are passed as arguments, so the real environment of the test run has no influence.
TEST_P(UserStorePath, FollowsTheXdgRules)
{
    EXPECT_EQ(UserStoreFor(QString::fromUtf8(GetParam().xdgDataHome), QString::fromUtf8(GetParam().home)),
              QString::fromUtf8(GetParam().store));
}

INSTANTIATE_TEST_SUITE_P(Environments, UserStorePath, testing::ValuesIn(storeCases),
                         [](const auto &info) { return std::string(info.param.label); });

void Put(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, so they are made first. The path
    // must therefore contain a slash.
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    // A failed assertion leaves this helper but not the calling test, which goes on and fails at
    // its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray Get(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void SetReadOnly(const QString &folder, bool readOnly)
{
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther;
    QFile::Permissions p = QFile::permissions(folder);
    // Locking clears all the write bits, while unlocking gives them back to the owner alone, which
    // is enough to delete the contents.
    QFile::setPermissions(folder, readOnly ? p & ~writeBits : p | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// A program folder with the shipped files, as a package installs it.
class StoreChoice : public testing::Test {
protected:
    // No settings file is written here; the test that needs one adds it. The help file is present
    // to show that it is not copied.
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        Put(program + "/type.lis", "\r\nshipped\r\nFFFFFF");
        Put(program + "/preview/1.GIF", "GIF89a one");
        Put(program + "/preview/ad.GIF", "GIF89a ad");
        Put(program + "/tavrel.hlp", "<html>help</html>");
    }
    void TearDown() override
    {
        // Runs before m_temp is destroyed: removing files needs write access to the folder that
        // holds them, so a locked folder would stay behind.
        SetReadOnly(program + "/preview", false);
        SetReadOnly(program, false);
    }
    // Call this after the last Put into the program folder, since no new file can be created there
    // afterwards.
    void LockProgramFolder()
    {
        SetReadOnly(program + "/preview", true);
        SetReadOnly(program, true);
        // Everything the callers expect rests on the lock, so a folder that still counts as
        // writable is reported here first.
        ASSERT_FALSE(FolderWritable(program));
    }

    // Must be declared before the two paths below, which are computed from it in declaration
    // order.
    QTemporaryDir m_temp;
    const QString program = m_temp.filePath("usr/lib/tavrel");
    const QString store = m_temp.filePath("home/.local/share/tavrel");
};

TEST_F(StoreChoice, AWritableProgramFolderKeepsItsFilesAndNoStoreIsMade)
{
    EXPECT_EQ(ChooseFilesFolder(program, "tavrel.INI", store), program);
    // Not even an empty store folder may appear when the program folder can be written.
    EXPECT_FALSE(QFileInfo::exists(store));
}

TEST_F(StoreChoice, AReadOnlyProgramFolderGetsAStoreSeededWithItsCopies)
{
    Put(program + "/tavrel.INI", "[path]\r\npath=\r\n");
    LockProgramFolder();
    EXPECT_EQ(ChooseFilesFolder(program, "tavrel.INI", store), store);
    EXPECT_EQ(Get(store + "/type.lis"), "\r\nshipped\r\nFFFFFF");
    EXPECT_EQ(Get(store + "/preview/1.GIF"), "GIF89a one");
    EXPECT_EQ(Get(store + "/preview/ad.GIF"), "GIF89a ad");
    EXPECT_EQ(Get(store + "/tavrel.INI"), "[path]\r\npath=\r\n");
    EXPECT_FALSE(QFileInfo::exists(store + "/tavrel.hlp")) << "only the files the program writes or shows";
    // The copies are the user's to rewrite, whatever the originals' permissions.
    EXPECT_TRUE(QFileInfo(store + "/type.lis").permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(FolderWritable(store));
}

TEST_F(StoreChoice, WithoutAShippedSettingsFileTheStoreHasNoneUntilTheFirstClose)
{
    LockProgramFolder();
    ASSERT_EQ(ChooseFilesFolder(program, "tavrel.INI", store), store);
    // The absent original is no error, and no empty file takes its place.
    EXPECT_FALSE(QFileInfo::exists(store + "/tavrel.INI"));
    EXPECT_TRUE(QFileInfo(store + "/preview").isDir()) << "the default preview page can be written";
}

TEST_F(StoreChoice, ANewerInstallationNeverOverwritesTheUsersFiles)
{
    // A store from an earlier run that has the list and one picture but lacks ad.GIF.
    Put(store + "/type.lis", "\r\nmine\r\n123456");
    Put(store + "/preview/1.GIF", "my picture");
    // Replaces the shipped list with different bytes, so a wrong copy would show up as "newer" in
    // the store.
    Put(program + "/type.lis", "\r\nnewer\r\nABCDEF");
    LockProgramFolder();
    ASSERT_EQ(ChooseFilesFolder(program, "tavrel.INI", store), store);
    EXPECT_EQ(Get(store + "/type.lis"), "\r\nmine\r\n123456");
    EXPECT_EQ(Get(store + "/preview/1.GIF"), "my picture");
    // Seeding is decided file by file: an existing store is still completed.
    EXPECT_EQ(Get(store + "/preview/ad.GIF"), "GIF89a ad") << "a missing one is filled in";
}

TEST_F(StoreChoice, AStoreThatCannotBeMadeLeavesTheProgramFolder)
{
    LockProgramFolder();
    // With a plain file at "share", the folder "share/tavrel" cannot be created whatever the
    // permissions are.
    Put(m_temp.filePath("home/.local/share"), "a file where the folder should be");
    EXPECT_EQ(ChooseFilesFolder(program, "tavrel.INI", store), program);
    EXPECT_EQ(ChooseFilesFolder(program, "tavrel.INI", QString()), program) << "no HOME";
}

TEST(ProgramFiles, TheFilesFolderCarriesEveryFileThatTheProgramWrites)
{
    // The path is held outside this test, hence the reset in its last line. Until SetFilesFolder
    // is called, the settings path follows the program's own folder.
    SetProgramFilePathForTesting(QStringLiteral("/usr/lib/tavrel/tavrel"));
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/usr/lib/tavrel/tavrel.INI"));
    SetFilesFolder(QStringLiteral("/home/me/.local/share/tavrel"));
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/home/me/.local/share/tavrel/tavrel.INI"));
    EXPECT_EQ(SchemeListPath(), QStringLiteral("/home/me/.local/share/tavrel/type.lis"));
    EXPECT_EQ(DefaultPreviewPagePath(), QStringLiteral("/home/me/.local/share/tavrel/preview/preview.htm"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/usr/lib/tavrel")) << "the shipped files stay where they are";
    SetProgramFilePathForTesting(QString());
}

} // namespace
