// The stylesheet outputs driven from outside with real pointer and key
// events: the code window and its copy button, export through the save
// dialog, and insertion into pages, the manual insertion window included.
#include "E2eTest.h"

#include <fstream>
#include <sstream>
#include <thread>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QPoint kExportButton = ToolButtonCentre(3, 1);
constexpr QPoint kInsertButton = ToolButtonCentre(5, 1);
constexpr QPoint kViewCodeButton = ToolButtonCentre(7, 2);

const std::string kComment = "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n";
const std::string kBlock = "<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
                           "SCROLLBAR-FACE-COLOR:#3366CC;\r\nSCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n}\r\n"
                           "</STYLE>\r\n"
                           + kComment + "<!--end insert tavrel-->\r\n";
const std::string kHeadBlock = "<head>\r\n" + kBlock;

class OutputTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        startToMainWindow();
        m_main = mainWindow();
        pointAt(m_main, kBareSurface);
        // Highlight and face: the block's two property lines.
        typeInto(1, "FFFFFF");
        typeInto(4, "3366CC");
    }

    // Without a window manager the keyboard goes where the pointer is; the
    // focus is set as well, as a click on the window would.
    void typeInto(int slot, const std::string &text)
    {
        clickIn(m_main, FieldPoint(slot));
        input().typeText(text);
    }

    void chooseInFileDialog(const char *title, const std::filesystem::path &path)
    {
        e2e::chooseInFileDialog(windows(), input(), screen(), title, path);
    }

    // Presses the default button of a message box titled `caption`.
    void answerBox(const char *caption)
    {
        const WindowId box = windows().waitForTitled(caption, Visibility::Viewable);
        screen().waitUntilSteady(windows().geometry(box));
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().key("Return");
        windows().waitUntilNotViewable(box);
    }

    std::string read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void write(const std::filesystem::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    bool waitForFile(const std::filesystem::path &path, const std::string &bytes)
    {
        return waitUntil([&] { return read(path) == bytes; }, 5s);
    }

    void insertInto(const std::filesystem::path &page)
    {
        clickIn(m_main, kInsertButton);
        chooseInFileDialog("打开", page);
    }

    WindowId m_main = 0;
};

TEST_F(OutputTest, ViewCodeCopiesTheBoxTextAndCloses)
{
    clickIn(m_main, kViewCodeButton);
    const WindowId code = windows().waitForTitled("查看代码", Visibility::Viewable);
    const QRect frame = windows().geometry(code);
    EXPECT_EQ(frame, QRect(257, 156, 410, 335));
    screen().waitUntilSteady(frame);

    const std::string generated = kComment
                                  + "<STYLE type=text/css>\r\n<!--\r\nBODY {\r\n"
                                    "SCROLLBAR-FACE-COLOR:#3366CC;\r\nSCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n"
                                    "}\r\n-->\r\n</STYLE>\r\n";
    clickIn(code, {88 + 37, 290 + 12});
    EXPECT_TRUE(waitUntil([&] { return clipboard().text() == generated; }, 3s))
        << "clipboard: " << clipboard().text().value_or("<none>");

    // The user's own edit is what the next copy takes.
    clickIn(code, {200, 150});
    input().key("ctrl+End");
    input().typeText("\n/* mine */");
    clickIn(code, {88 + 37, 290 + 12});
    EXPECT_TRUE(waitUntil([&] { return clipboard().text() == generated + "/* mine */\r\n"; }, 3s))
        << "clipboard: " << clipboard().text().value_or("<none>");

    clickIn(code, {240 + 37, 290 + 12});
    windows().waitUntilNotViewable(code);
    // The copy stays on the clipboard after the window is gone.
    EXPECT_EQ(clipboard().text(), generated + "/* mine */\r\n");
}

TEST_F(OutputTest, ExportWritesTheChosenFileAndAsksBeforeReplacing)
{
    const std::filesystem::path chosen = scratch() / "site" / "style";
    std::filesystem::create_directories(chosen.parent_path());
    const std::filesystem::path written = scratch() / "site" / "style.css";

    clickIn(m_main, kExportButton);
    chooseInFileDialog("另存为", chosen);
    const std::string first =
        "BODY {\r\nSCROLLBAR-FACE-COLOR:#3366CC;\r\nSCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n}\r\n" + kComment;
    EXPECT_TRUE(waitForFile(written, first)) << read(written);

    // Again, with another face colour: the file exists, the question comes
    // and Yes (the default button) replaces the file.
    pointAt(m_main, kBareSurface);
    typeInto(4, "000000");
    clickIn(m_main, kExportButton);
    chooseInFileDialog("另存为", chosen);
    answerBox("文件已存在");
    EXPECT_TRUE(waitForFile(
        written, "BODY {\r\nSCROLLBAR-FACE-COLOR:#000000;\r\nSCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n}\r\n" + kComment))
        << read(written);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(chosen.parent_path()), std::filesystem::directory_iterator()),
        1);
}

TEST_F(OutputTest, InsertReplacesTheHeadTagThenTheBlockThenOpensTheManualWindow)
{
    const std::filesystem::path page = scratch() / "page.htm";
    write(page, "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n");
    insertInto(page);
    answerBox("插入成功");
    EXPECT_EQ(read(page), "<html>\r\n" + kHeadBlock + "\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n");

    // The page holds a block now: the block is replaced.
    insertInto(page);
    answerBox("插入成功");
    EXPECT_EQ(read(page), "<html>\r\n<head>\r\n" + kBlock + "\r\n\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n");

    // A page with scroll-bar colours of its own: the manual window, with the
    // block on the clipboard.
    const std::filesystem::path styled = scratch() / "styled.htm";
    const std::string before = "<html>\r\n<HEAD>\r\n";
    const std::string after = "<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n</html>\r\n";
    write(styled, before + after);
    insertInto(styled);
    const WindowId manual = windows().waitForTitled("插入代码", Visibility::Viewable);
    EXPECT_EQ(windows().geometry(manual), QRect(242, 183, 409, 328));
    screen().waitUntilSteady(windows().geometry(manual));
    EXPECT_TRUE(waitUntil([&] { return clipboard().text() == kHeadBlock; }, 3s))
        << "clipboard: " << clipboard().text().value_or("<none>");
    EXPECT_EQ(read(styled), before + after);

    // Caret to the start of the third line, paste with "插入", write with "确定".
    clickIn(manual, {200, 150});
    input().key("ctrl+Home");
    input().key("Down");
    input().key("Down");
    clickIn(manual, {88 + 37, 288 + 12});
    clickIn(manual, {248 + 37, 288 + 12});
    answerBox("插入成功");
    windows().waitUntilNotViewable(manual);
    EXPECT_EQ(read(styled), before + kHeadBlock + after);
    EXPECT_EQ(clipboard().text(), kHeadBlock);
}

// Another program changes the page while the manual window is open: 确定
// says so in a box of its own and writes nothing; the window stays open.
TEST_F(OutputTest, ManualWindowWritesNothingOverAPageChangedMeanwhile)
{
    const std::filesystem::path styled = scratch() / "styled.htm";
    const std::string page = "<html>\r\n<HEAD>\r\n<style>body{scrollbar-face-color:red}</style>\r\n</HEAD>\r\n";
    write(styled, page);
    insertInto(styled);
    const WindowId manual = windows().waitForTitled("插入代码", Visibility::Viewable);
    screen().waitUntilSteady(windows().geometry(manual));
    std::string theirs = page;
    theirs.replace(theirs.find("red"), 3, "blue");
    write(styled, theirs);

    clickIn(manual, {88 + 37, 288 + 12}); // 插入
    clickIn(manual, {248 + 37, 288 + 12}); // 确定
    // The box has the window's caption: it is the other window of that title.
    WindowId box = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const WindowInfo &window : windows().all())
                if (window.viewable && window.title == "插入代码" && window.id != manual)
                    box = window.id;
            return box != 0;
        },
        5s))
        << windows().describe();
    if (box) {
        screen().waitUntilSteady(windows().geometry(box));
        saveScreenshot("manual-window-page-changed");
        windows().focus(box);
        input().key("Return");
        windows().waitUntilNotViewable(box);
    }
    EXPECT_TRUE(windows().isViewable(manual));
    EXPECT_EQ(read(styled), theirs);
    clickIn(manual, {409 - 22 + 8, 5 + 9}); // the frame's close control
    windows().waitUntilNotViewable(manual);
    EXPECT_EQ(read(styled), theirs);
}

TEST_F(OutputTest, AUtf16PageIsRefusedWithAMessage)
{
    const std::filesystem::path wide = scratch() / "wide.htm";
    std::string page = "\xFF\xFE";
    for (const char c : std::string("<html><head><title>t</title></head></html>")) {
        page += c;
        page += '\0';
    }
    write(wide, page);
    insertInto(wide);
    answerBox("插入代码");
    EXPECT_EQ(read(wide), page);
    EXPECT_FALSE(windows().findTitled("插入代码", Visibility::Viewable).has_value()) << windows().describe();
}

} // namespace
