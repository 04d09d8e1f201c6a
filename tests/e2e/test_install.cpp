// Installing the built program with `cmake --install` into a prefix of its
// own, then starting it the way a desktop would: through the desktop entry's
// command, from another folder.
#include "ChildProcess.h"
#include "E2eTest.h"

#include <QImage>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace fs = std::filesystem;

namespace {

// The build folder is the program folder (the executable sits at its root).
const fs::path kBuildFolder = TAVREL_PROGRAM_DIR;

// A missing file gives an empty string. The failure messages can therefore quote a log that was
// never written, and content checks fail without a separate existence test.
std::string ReadText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Group headers are dropped, so all groups share one map and a key that occurs twice keeps its
// last value. Callers read with at(), which throws on a missing key and so fails the test.
std::map<std::string, std::string> DesktopEntry(const fs::path &file)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadText(file));
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        // The check for npos comes first, which keeps line[0] from being read on an empty line.
        // The split is at the first equals sign: "A=b=c" gives key "A" and value "b=c".
        if (equals != std::string::npos && line[0] != '#' && line[0] != '[')
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// Each test calls install() itself before it looks at anything under m_prefix; SetUp only chooses
// the folder.
class InstallTest : public E2eTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the prefix is made from its scratch folder.
        E2eTest::SetUp();
        // `cmake --install` works from this script, which CMake generates in the build folder.
        // Without it the skip ends SetUp, and the test body doesn't run.
        if (!fs::exists(kBuildFolder / "cmake_install.cmake"))
            GTEST_SKIP() << "no CMake build folder at " << kBuildFolder;
        m_prefix = scratch() / "prefix";
    }

    // Runs `cmake --install` into the test's prefix; returns what it printed.
    std::string install()
    {
        const fs::path log = scratch() / "install.log";
        // A second install() in the same test must return its own output only, not text left from
        // the first.
        fs::remove(log);
        ProcessRequest request;
        request.argv = {findInPath("cmake").string(), "--install", kBuildFolder.string(), "--prefix",
                        m_prefix.string()};
        request.outputFile = log;
        ChildProcess cmake(request);
        const std::optional<int> code = cmake.wait(60s);
        // An empty result from wait() also differs from 0, so a run with no exit code fails here
        // too. The check isn't fatal: the caller goes on and gets the log.
        EXPECT_EQ(code, std::optional<int>(0)) << ReadText(log);
        return ReadText(log);
    }

    fs::path programFolder() const { return m_prefix / "lib" / "tavrel"; }

    fs::path m_prefix;
};

TEST_F(InstallTest, PutsTheProgramFolderALauncherADesktopEntryAndIcons)
{
    install();

    std::istringstream manifest(ReadText(kBuildFolder / "tavrel.files"));
    std::string file;
    int files = 0;
    while (std::getline(manifest, file)) {
        // An empty name would leave the path at the program folder itself, which is no regular
        // file, and the check below would fail.
        if (file.empty())
            continue;
        ++files;
        EXPECT_TRUE(fs::is_regular_file(programFolder() / file)) << file;
    }
    // A missing or empty manifest would let the loop pass without checking a file; the count
    // catches that.
    EXPECT_GE(files, 3); // the program, its help and its scheme list at least
    EXPECT_TRUE(fs::is_regular_file(programFolder() / "tavrel.hlp"));
    EXPECT_TRUE((fs::status(programFolder() / "tavrel").permissions() & fs::perms::owner_exec) != fs::perms::none);

    const fs::path launcher = m_prefix / "bin" / "tavrel";
    ASSERT_TRUE(fs::is_regular_file(launcher));
    EXPECT_TRUE((fs::status(launcher).permissions() & fs::perms::others_exec) != fs::perms::none);
    // rfind with position 0 can match only at the very start, so 0 means the launcher begins with
    // this line.
    EXPECT_EQ(ReadText(launcher).rfind("#!/bin/sh\n", 0), 0u);

    const auto entry = DesktopEntry(m_prefix / "share" / "applications" / "tavrel.desktop");
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Name"), "Tavrel");
    // The bare launcher path, with no arguments; the next test relies on this when it runs the
    // value as a single argument.
    EXPECT_EQ(entry.at("Exec"), launcher.string());
    EXPECT_EQ(entry.at("Icon"), "tavrel");
    EXPECT_EQ(entry.at("Terminal"), "false");
    EXPECT_NE(entry.at("Categories").find("Development;"), std::string::npos);

    for (const auto &[size, folder] : {std::pair{128, "128x128"}, std::pair{48, "48x48"}}) {
        const QImage icon(
            QString::fromStdString((m_prefix / "share/icons/hicolor" / folder / "apps/tavrel.png").string()));
        // An icon that is missing or can't be read loads as a null image of size 0x0, so this
        // comparison covers that as well.
        EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
    }
}

TEST_F(InstallTest, DesktopCommandStartsTheInstalledProgramWhichKeepsItsFilesInItsFolder)
{
    install();
    const auto entry = DesktopEntry(m_prefix / "share" / "applications" / "tavrel.desktop");
    const fs::path elsewhere = scratch() / "elsewhere";
    fs::create_directories(elsewhere / "home" / ".config");
    fs::create_directories(elsewhere / "runtime");
    // A runtime folder is expected to be open to its owner alone, hence mode 0700 in place of
    // whatever the umask gave.
    fs::permissions(elsewhere / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    ProcessRequest request;
    request.argv = {entry.at("Exec")};
    request.workingDirectory = elsewhere;
    request.outputFile = scratch() / "program.log";
    // Home, configuration and runtime folders all point below `elsewhere`, which keeps the user's
    // own settings out of the run. DISPLAY leads to the test's server, where windows() looks.
    request.environment = {{"DISPLAY", server().display()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"HOME", (elsewhere / "home").string()},
                           {"XDG_CONFIG_HOME", (elsewhere / "home" / ".config").string()},
                           {"XDG_RUNTIME_DIR", (elsewhere / "runtime").string()},
                           {"LANG", "C.UTF-8"}};
    ChildProcess program(request);
    windows().waitForTitled(kMainWindowTitle, Visibility::Viewable, kMainWindowTimeout);
    // The clicks below use fixed offsets from this rectangle, so the window must be drawn and at
    // rest first.
    screen().waitUntilSteady(kMainWindowRect);

    // Help comes from the installed program folder (the current folder has none).
    // The tool bar's help button: the ninth, after three 8-pixel gaps.
    input().click(kMainWindowRect.topLeft() + QPoint(8 + 23 * 8 + 8 * 3 + 11, 48 + 2 + 11));
    windows().waitForTitled("Tavrel 1.5 帮助", Visibility::Viewable);

    // The frame's close button: the last colours go beside the installed program.
    input().click(kMainWindowRect.topLeft() + QPoint(409 - 22 + 8, 5 + 9));
    // The settings file is looked for only after the process has ended, since closing the window
    // is what writes it.
    const std::optional<int> code = program.wait(5s);
    ASSERT_TRUE(code.has_value()) << ReadText(scratch() / "program.log");
    EXPECT_EQ(*code, 0) << ReadText(scratch() / "program.log");
    EXPECT_TRUE(fs::is_regular_file(programFolder() / "tavrel.INI"));
    EXPECT_FALSE(fs::exists(elsewhere / "tavrel.INI"));
}

TEST_F(InstallTest, TheStylesheetToolOnThePathReadsTheProgramsSchemeList)
{
    install();
    const fs::path tool = m_prefix / "bin" / "tavrel-css";
    ASSERT_TRUE(fs::is_symlink(tool));
    // Both sides are resolved through their links, so they are equal only if the link in bin ends
    // at the tool in the program folder.
    EXPECT_EQ(fs::canonical(tool), fs::canonical(programFolder() / "tavrel-css"));
    EXPECT_TRUE((fs::status(tool).permissions() & fs::perms::others_exec) != fs::perms::none);
    // The manual pages, compressed as Debian asks.
    for (const char *page : {"tavrel", "tavrel-css"}) {
        const fs::path text = scratch() / (std::string(page) + ".1");
        ProcessRequest unzip;
        // -dc sends the unpacked text to standard output, which goes to `text`, and leaves the
        // installed .gz as it is.
        unzip.argv = {findInPath("gzip").string(), "-dc",
                      (m_prefix / "share/man/man1" / (std::string(page) + ".1.gz")).string()};
        unzip.outputFile = text;
        ChildProcess gzip(unzip);
        EXPECT_EQ(gzip.wait(10s), std::optional<int>(0)) << page;
        EXPECT_EQ(ReadText(text).rfind(
                      ".TH " + std::string(page == std::string("tavrel") ? "TAVREL" : "TAVREL-CSS") + " 1", 0),
                  0u)
            << page;
    }

    // Started by name from elsewhere, without a display.
    std::ofstream(programFolder() / "type.lis", std::ios::binary) << "\r\nmine\r\n3366CC";
    const fs::path output = scratch() / "tool.log";
    ProcessRequest request;
    request.argv = {"/bin/sh", "-c", "exec tavrel-css --list-schemes"};
    request.workingDirectory = scratch();
    request.outputFile = output;
    // The prefix's bin comes first, so the shell finds the tool just installed before one in the
    // system folders.
    request.environment = {{"PATH", (m_prefix / "bin").string() + ":/usr/bin:/bin"}, {"DISPLAY", std::nullopt}};
    ChildProcess run(request);
    EXPECT_EQ(run.wait(30s), std::optional<int>(0)) << ReadText(output);
    // The scheme's name alone is printed, ended by a plain line feed although the list file has
    // CRLF, and the colour isn't shown.
    EXPECT_EQ(ReadText(output), "mine\n");
}

TEST_F(InstallTest, InstallingAgainKeepsTheUsersSchemeList)
{
    install();
    std::ofstream(programFolder() / "type.lis", std::ios::binary) << "\r\nmine\r\n111111";
    // The list was changed after the first install, so a second one that copied its own over it
    // would show in the next check.
    const std::string log = install();
    EXPECT_EQ(ReadText(programFolder() / "type.lis"), "\r\nmine\r\n111111");
    EXPECT_NE(log.find("Keeping"), std::string::npos) << log;
    // Everything else is brought up to date.
    EXPECT_EQ(ReadText(programFolder() / "tavrel.hlp"), ReadText(kBuildFolder / "tavrel.hlp"));
}

} // namespace
