// A program folder that its user cannot write, as a system-wide installation
// leaves it, run by an unprivileged user: the settings, the scheme list and
// the preview page go to the user's store, seeded from the program folder,
// and come back at the next start; the program folder is never touched.
//
// With TAVREL_E2E_PACKAGE_ROOT set to a root into which the Debian package
// was extracted, the same is done with a read-only copy of that root,
// started through the package's launcher (the package check does this).
#include "ChildProcess.h"
#include "E2eTest.h"

#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <pwd.h>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace e2e;
using namespace e2e::tavrel;

namespace fs = std::filesystem;

namespace {

constexpr QPoint kCloseButton{409 - 22 + 8, 5 + 9};
constexpr QPoint kSaveAsButton{120, 60};
constexpr QPoint kPreviewButton{8 + 23 * 6 + 8 * 2 + 11, 48 + 2 + 11};
constexpr QPoint kSchemeBox{244, 346};
constexpr QPoint kFace{50, 120};
constexpr QPoint kArrow{72, 137};
constexpr QPoint kPreviewClose{435 - 22 + 8, 5 + 9};
constexpr const char *kUserName = "tavrel-e2e";

std::string ReadText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The unprivileged user to run as: ourselves when we are one, otherwise a
// system user made for the tests (other tests may be making it at the same
// moment, which useradd's own lock sorts out).
std::optional<std::pair<unsigned, unsigned>> UnprivilegedUser(std::string *why)
{
    if (::geteuid() != 0)
        return std::pair{unsigned(::getuid()), unsigned(::getgid())};
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (const passwd *entry = ::getpwnam(kUserName))
            return std::pair{unsigned(entry->pw_uid), unsigned(entry->pw_gid)};
        const std::string command =
            std::string("useradd --system --user-group --no-create-home --home-dir /nonexistent "
                        "--shell /usr/sbin/nologin ")
            + kUserName + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    *why = "running as root, and no unprivileged user could be made with useradd";
    return std::nullopt;
}

void RunOrFail(const std::string &command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class UserStoreTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        std::string why;
        m_user = UnprivilegedUser(&why);
        if (!m_user)
            GTEST_SKIP() << why;

        // Everything the user reaches is traversable by others; the program
        // is read-only for everyone.
        const char *root = std::getenv("TAVREL_E2E_PACKAGE_ROOT");
        if (root && *root) {
            const fs::path copied = scratch() / "root";
            RunOrFail("cp -a '" + std::string(root) + "' '" + copied.string() + "'");
            m_programFolder = copied / "usr/lib/tavrel";
            m_launcher = copied / "usr/bin/tavrel";
            m_readOnly = copied;
        } else {
            m_programFolder = copy().folder();
            m_readOnly = m_programFolder;
        }
        RunOrFail("chmod -R a+rX,a-w '" + m_readOnly.string() + "'");
        for (fs::path p = m_readOnly.parent_path(); p != p.root_path() && p != fs::temp_directory_path();
             p = p.parent_path())
            fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
        fs::permissions(copy().folder().parent_path(), fs::perms::others_exec | fs::perms::group_exec,
                        fs::perm_options::add);
        fs::permissions(scratch(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);

        m_home = scratch() / "home";
        fs::create_directories(m_home);
        ASSERT_EQ(::chown(m_home.c_str(), m_user->first, m_user->second), 0);
        m_before = Contents(m_programFolder);
    }
    void TearDown() override
    {
        E2eTest::TearDown();
        // Given back, so that the temporary folders can be removed.
        if (!m_readOnly.empty())
            std::system(("chmod -R u+w '" + m_readOnly.string() + "' 2>/dev/null").c_str());
    }

    static std::map<std::string, std::string> Contents(const fs::path &folder)
    {
        std::map<std::string, std::string> files;
        for (const auto &entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).string()] = ReadText(entry.path());
        return files;
    }

    fs::path store() const { return m_home / ".local/share/tavrel"; }
    QRgb pixel(QPoint p) { return screen().pixel(OnMainWindow(p)); }
    bool waitForPixel(QPoint p, QRgb colour)
    {
        return waitUntil([&] { return pixel(p) == colour; }, 3s);
    }

    Program &startAsUser()
    {
        StartOptions options;
        options.user = m_user;
        options.executable = m_launcher.empty() ? m_programFolder / "tavrel" : m_launcher;
        options.workingDirectory = m_home;
        options.environment = {{"HOME", m_home.string()}, {"XDG_DATA_HOME", std::nullopt}};
        Program &program = start(options);
        windows().waitForTitled(kMainWindowTitle, Visibility::Viewable, kMainWindowTimeout);
        screen().waitUntilSteady(kMainWindowRect);
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(mainWindow());
        return program;
    }
    void typeInto(int slot, const std::string &text)
    {
        input().click(OnMainWindow(FieldPoint(slot)));
        input().typeText(text);
    }
    void saveAs(const std::string &name)
    {
        input().click(OnMainWindow(kSaveAsButton));
        const WindowId box = windows().waitForTitled("另存为方案", Visibility::Viewable);
        screen().waitUntilSteady(windows().geometry(box));
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().typeText(name);
        screen().waitUntilSteady(windows().geometry(box));
        input().key("Return");
        windows().waitUntilNoneTitled("另存为方案", Visibility::Viewable);
    }
    void closeAndExpectNoError(Program &program)
    {
        input().click(OnMainWindow(kCloseButton));
        const std::optional<int> code = program.waitForExit(5s);
        ASSERT_TRUE(code.has_value()) << "an error box, perhaps\n" << windows().describe();
        EXPECT_EQ(*code, 0) << program.output();
    }

    std::optional<std::pair<unsigned, unsigned>> m_user;
    fs::path m_programFolder, m_launcher, m_readOnly, m_home;
    std::map<std::string, std::string> m_before;
};

TEST_F(UserStoreTest, ColoursSchemesAndThePreviewPageLiveInTheUsersStoreAcrossRestarts)
{
    const std::string shipped = ReadText(m_programFolder / "type.lis");
    ASSERT_FALSE(shipped.empty());

    Program &first = startAsUser();
    EXPECT_EQ(ReadText(store() / "type.lis"), shipped) << "the store is seeded at the start";
    EXPECT_EQ(ReadText(store() / "preview/1.GIF"), ReadText(m_programFolder / "preview/1.GIF"));
    EXPECT_EQ(ReadText(store() / "preview/ad.GIF"), ReadText(m_programFolder / "preview/ad.GIF"));

    typeInto(4, "3366cc");
    typeInto(2, "ff0000");
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC));
    saveAs("sea");
    EXPECT_TRUE(waitUntil([&] { return ReadText(store() / "type.lis") != shipped; }, 3s)) << windows().describe();
    EXPECT_EQ(ReadText(store() / "type.lis"),
              shipped + "\r\nsea\r\n(null)\r\nFF0000\r\n(null)\r\n3366CC\r\n(null)\r\n(null)\r\n(null)");

    // The preview page is written where the pictures were put.
    input().click(OnMainWindow(kPreviewButton));
    const WindowId preview = windows().waitForTitled("预览效果", Visibility::Viewable, 20s);
    EXPECT_NE(ReadText(store() / "preview/preview.htm").find("SCROLLBAR-FACE-COLOR:#3366CC"), std::string::npos);
    screen().waitUntilSteady(windows().geometry(preview));
    input().click(windows().geometry(preview).topLeft() + kPreviewClose);
    windows().waitUntilNotViewable(preview);

    // The last colours differ from the scheme's, so each shows what came back.
    input().moveTo(OnMainWindow(kBareSurface));
    windows().focus(mainWindow());
    typeInto(4, "00cc00");
    ASSERT_TRUE(waitForPixel(kFace, 0xff00CC00));
    closeAndExpectNoError(first);
    EXPECT_NE(ReadText(store() / "tavrel.INI").find("Edit4=00CC00\r\n"), std::string::npos);

    startAsUser();
    EXPECT_TRUE(waitForPixel(kFace, 0xff00CC00)) << "the last colours came back";
    EXPECT_TRUE(waitForPixel(kArrow, 0xffFF0000));
    clickOpeningList(OnMainWindow(kSchemeBox));
    input().key("End");
    input().key("Return");
    EXPECT_TRUE(waitForPixel(kFace, 0xff3366CC)) << "the last item of the combo box is the saved scheme";

    EXPECT_EQ(Contents(m_programFolder), m_before) << "the program folder was written";
    struct stat info {};
    ASSERT_EQ(::stat(store().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, m_user->first) << "the store belongs to the user";
}

} // namespace
