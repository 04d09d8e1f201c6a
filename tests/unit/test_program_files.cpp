// Where the settings file lies: named after the executable, beside it.
#include "base/ProgramFiles.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char *label;
    const char *executable;
    // Both paths are UTF-8 in the source and are decoded with fromUtf8 before the comparison,
    // which the Chinese folder needs.
    const char *settings;
};

// Only a dot in the last path component, and not at its start, begins an extension: "tavrel.bin.x"
// loses just ".x", while ".tavrel" counts as a whole name.
const PathCase pathCases[] = {
    {"NoExtensionGetsOneAppended", "/opt/tavrel/tavrel", "/opt/tavrel/tavrel.INI"},
    {"ExtensionIsReplaced", "/opt/tavrel/tavrel.exe", "/opt/tavrel/tavrel.INI"},
    {"OnlyTheLastExtensionIsReplaced", "/opt/tavrel/tavrel.bin.x", "/opt/tavrel/tavrel.bin.INI"},
    {"DotInTheFolderIsNoExtension", "/opt/tavrel-1.5/tavrel", "/opt/tavrel-1.5/tavrel.INI"},
    {"TrailingDot", "/opt/tavrel/tavrel.", "/opt/tavrel/tavrel.INI"},
    {"HiddenFileKeepsItsName", "/opt/tavrel/.tavrel", "/opt/tavrel/.tavrel.INI"},
    {"ChineseFolder", "/home/用户/程序/tavrel", "/home/用户/程序/tavrel.INI"},
};

class SettingsPath : public testing::TestWithParam<PathCase> {};

TEST_P(SettingsPath, FollowsTheExecutable)
{
    EXPECT_EQ(SettingsPathFor(QString::fromUtf8(GetParam().executable)), QString::fromUtf8(GetParam().settings));
}

INSTANTIATE_TEST_SUITE_P(Executables, SettingsPath, testing::ValuesIn(pathCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(ProgramFiles, TestFolderRedirectsBothFiles)
{
    SetProgramFilePathForTesting(QStringLiteral("/tmp/run/tavrel"));
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/tmp/run/tavrel.INI"));
    EXPECT_EQ(SchemeListPath(), QStringLiteral("/tmp/run/type.lis"));
    // The path set above outlasts the call, so tests later in the same process would still get
    // /tmp/run without this. The checks before it are EXPECT, so a failure there doesn't skip it.
    SetProgramFilePathForTesting(QString());
}

} // namespace
