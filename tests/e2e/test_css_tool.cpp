// tavrel-css beside the real program: the program opens a scheme file and
// chooses a scheme from its list, exports and inserts with real input
// events, and the tool, given the same file and the same scheme name, writes
// the same bytes: in the classic form, and in the modern form with the
// program's modern item checked (kept from its settings file) and --modern.
#include "ChildProcess.h"
#include "E2eTest.h"

#include <fstream>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace fs = std::filesystem;

namespace {

constexpr QPoint kOpenButton = ToolButtonCentre(1, 0);
constexpr QPoint kExportButton = ToolButtonCentre(3, 1);
constexpr QPoint kInsertButton = ToolButtonCentre(5, 1);
constexpr QPoint kSchemeBox{244, 346};

// A hand-made scheme file: lower case, a line longer than a colour, a partly
// typed colour, an empty line, LF and CR LF, and a line after the seventh.
const std::string kSchemeFile = "d4d0c8ff\n000000\r\n\r\nFfF\r\n3366cc\r\n808080\r\nC0C0C0\r\n123456\r\n";
// The list's one scheme, named "蓝色" in GBK, with "(null)" slots in both
// cases and a long line.
const std::string kSchemeName = "蓝色";
const std::string kList =
    "\r\n\xC0\xB6\xC9\xAB\r\nffffff\r\n(NULL)\r\n000000\r\n3366CCDD\r\n(null)\r\n808080\r\nc0c0c0";

std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class CssToolTest : public E2eTest, public testing::WithParamInterface<bool> {
protected:
    QPoint at(QPoint windowPoint) { return windows().geometry(m_main).topLeft() + windowPoint; }
    void focusMain()
    {
        input().moveTo(at(kBareSurface));
        windows().focus(m_main);
    }
    void answerBox(const char *caption)
    {
        const WindowId box = windows().waitForTitled(caption, Visibility::Viewable);
        screen().waitUntilSteady(windows().geometry(box));
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().key("Return");
        windows().waitUntilNotViewable(box);
    }
    void command(QPoint button, const char *dialog, const fs::path &path)
    {
        focusMain();
        input().click(at(button));
        chooseInFileDialog(windows(), input(), screen(), dialog, path);
    }
    bool onlyTheMainWindowShows()
    {
        for (const WindowInfo &window : windows().all())
            if (window.viewable && window.title != kMainWindowTitle && window.id != m_main)
                return false;
        return true;
    }

    // Runs the copy's tavrel-css from the scratch folder; its standard output
    // (and error, which must stay empty) land in `output`.
    int tool(const std::vector<std::string> &arguments, const fs::path &output)
    {
        ProcessRequest request;
        request.argv = {copy().path("tavrel-css").string()};
        request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
        request.workingDirectory = scratch();
        request.outputFile = output;
        // No display: the tool needs none.
        request.environment = {{"DISPLAY", std::nullopt}, {"LANG", "C.UTF-8"}};
        fs::remove(output);
        ChildProcess process(request);
        const std::optional<int> code = process.wait(30s);
        EXPECT_TRUE(code.has_value()) << "tavrel-css did not end";
        return code.value_or(-1);
    }

    WindowId m_main = 0;
};

TEST_P(CssToolTest, WritesWhatTheProgramExportsAndInsertsForTheSameSchemes)
{
    const bool modern = GetParam();
    ASSERT_TRUE(copy().exists("tavrel-css")) << "the program folder lacks the tool";
    copy().writeFile("type.lis", kList);
    if (modern)
        copy().writeFile("tavrel.INI", "[Output]\r\nModern=1\r\n");
    // The tool's arguments, with --modern when the program's item is checked.
    const auto args = [&](std::vector<std::string> arguments) {
        if (modern)
            arguments.insert(arguments.begin(), "--modern");
        return arguments;
    };
    const fs::path schemeFile = scratch() / "hand.tvf";
    Write(schemeFile, kSchemeFile);
    // One page for each way a block goes in: the head tag, and an earlier
    // block (markers in another case) in a GBK page with a lone LF.
    const std::string headPage = "<html>\r\n<Head>\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n";
    const std::string blockPage =
        "<html><head>\n<!--START insert tavrel--><STYLE>old</STYLE><!--End Insert Tavrel-->\r\n"
        "<title>\xC0\xB6</title></head></html>";
    for (const char *who : {"program", "tool"}) {
        for (const char *page : {"head", "block"}) {
            Write(scratch() / (std::string(who) + "-" + page + ".htm"),
                  page == std::string("head") ? headPage : blockPage);
        }
    }

    startToMainWindow();
    m_main = mainWindow();
    command(kOpenButton, "打开", schemeFile);
    command(kExportButton, "另存为", scratch() / "program-file.css");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(scratch() / "program-file.css"); }, 5s));
    for (const char *page : {"program-head.htm", "program-block.htm"}) {
        command(kInsertButton, "打开", scratch() / page);
        answerBox("插入成功");
    }

    // The list's scheme, chosen with the keyboard in the combo box's list.
    focusMain();
    input().click(at(kSchemeBox));
    ASSERT_TRUE(waitUntil([&] { return !onlyTheMainWindowShows(); }, 5s)) << "the scheme list did not open";
    input().key("End");
    input().key("Return");
    ASSERT_TRUE(waitUntil([&] { return onlyTheMainWindowShows(); }, 5s)) << "the scheme list did not close";
    command(kExportButton, "另存为", scratch() / "program-scheme.css");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(scratch() / "program-scheme.css"); }, 5s));

    const std::string fileCss = Read(scratch() / "program-file.css");
    const std::string schemeCss = Read(scratch() / "program-scheme.css");
    // The program really took the odd file's colours and the scheme's.
    EXPECT_EQ(fileCss.find("SCROLLBAR-FACE-COLOR"), std::string::npos) << fileCss; // "FFF" is not complete
    EXPECT_NE(fileCss.find("SCROLLBAR-HIGHLIGHT-COLOR:#D4D0C8;"), std::string::npos) << fileCss;
    EXPECT_NE(schemeCss.find("SCROLLBAR-FACE-COLOR:#3366CC;"), std::string::npos) << schemeCss;
    EXPECT_EQ(schemeCss.find("::-webkit-scrollbar") != std::string::npos, modern) << schemeCss;
    for (const char *page : {"program-head.htm", "program-block.htm"})
        EXPECT_NE(Read(scratch() / page).find("SCROLLBAR-HIGHLIGHT-COLOR:#D4D0C8;"), std::string::npos) << page;

    const fs::path out = scratch() / "tool.out";
    EXPECT_EQ(tool(args({schemeFile.string()}), out), 0);
    EXPECT_EQ(Read(out), fileCss);
    EXPECT_EQ(tool(args({"--scheme", kSchemeName}), out), 0) << Read(out);
    EXPECT_EQ(Read(out), schemeCss);
    EXPECT_EQ(tool(args({"--scheme", kSchemeName, "-o", (scratch() / "tool-scheme.css").string()}), out), 0)
        << Read(out);
    EXPECT_EQ(Read(out), "");
    EXPECT_EQ(Read(scratch() / "tool-scheme.css"), schemeCss);
    for (const char *page : {"head", "block"}) {
        const fs::path mine = scratch() / (std::string("tool-") + page + ".htm");
        EXPECT_EQ(tool(args({"--insert", mine.string(), schemeFile.string()}), out), 0) << Read(out);
        EXPECT_EQ(Read(out), "");
        // Replacing an old block, the program adds its block's line end to
        // the one after the old block; the tool keeps only the page's own.
        std::string expected = Read(scratch() / (std::string("program-") + page + ".htm"));
        if (std::string(page) == "block") {
            const std::string end = "<!--end insert tavrel-->\r\n";
            const std::size_t at = expected.find(end + "\r\n");
            ASSERT_NE(at, std::string::npos) << expected;
            expected.erase(at + end.size(), 2);
        }
        EXPECT_EQ(Read(mine), expected) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CssToolTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "modern" : "classic"; });

} // namespace
