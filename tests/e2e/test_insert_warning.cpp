// The insertion's questions, answered with real keys: over a page whose own
// stylesheet would switch the scroll-bar drawing off (the modern form), and
// over a field that holds no colour; No writes nothing, Yes writes the block.
#include "E2eTest.h"

#include <fstream>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QPoint kInsertButton = ToolButtonCentre(5, 1);

// Both tests run one course: ask, answer No with Escape and compare the page byte for byte, then
// ask again on the same page, answer Yes and look for the written block. The order matters, since
// the No round needs the page still as it was first written.
class InsertWarningTest : public E2eTest {
protected:
    // A page that can't be opened reads as an empty string, so it shows up as a failed comparison
    // and not as an error here.
    static std::string Read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void Write(const std::filesystem::path &path, const std::string &bytes)
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the program is sent to the page. A file already there is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Starts the insert command on `page` and waits for the question.
    WindowId askAbout(WindowId main, const std::filesystem::path &page)
    {
        clickIn(main, kInsertButton);
        chooseInFileDialog(windows(), input(), screen(), "打开", page);
        const WindowId box = windows().waitForTitled("插入代码", Visibility::Viewable);
        // The box has to stop moving before its centre is read. Pointer and focus then go to it,
        // so that the caller's next Escape or Return reaches the box and not the main window.
        screen().waitUntilSteady(windows().geometry(box));
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        return box;
    }
};

TEST_F(InsertWarningTest, NoWritesNothingAndYesInserts)
{
    // Written before the start, so the setting is in place when the program comes up. The check
    // for ::-webkit-scrollbar below relies on it.
    copy().writeFile("tavrel.INI", "[Output]\r\nModern=1\r\n");
    const std::filesystem::path page = scratch() / "page.htm";
    const std::string original = "<html>\r\n<HEAD>\r\n<link rel=stylesheet href=theme.css>\r\n</HEAD>\r\n</html>\r\n";
    Write(page, original);
    // The page links theme.css by a relative address, so the stylesheet has to lie in the same
    // folder as the page.
    Write(scratch() / "theme.css", "html { scrollbar-color: #333 #eee }\n");

    startToMainWindow();
    const WindowId main = mainWindow();
    pointAt(main, kBareSurface);
    clickIn(main, FieldPoint(4));
    input().typeText("3366CC");

    WindowId box = askAbout(main, page);
    std::filesystem::create_directories(screenshotFolder());
    screen()
        .grab(windows().geometry(box))
        .save(QString::fromStdString((screenshotFolder() / "insert-warning.png").string()));
    input().key("Escape"); // the box's No
    windows().waitUntilNotViewable(box);
    EXPECT_EQ(Read(page), original);
    // This looks once and doesn't wait; the question box is already gone by now.
    EXPECT_FALSE(windows().findTitled("插入成功", Visibility::Viewable).has_value()) << windows().describe();

    box = askAbout(main, page);
    input().key("Return"); // the default, Yes
    windows().waitUntilNotViewable(box);
    const WindowId done = windows().waitForTitled("插入成功", Visibility::Viewable);
    screen().waitUntilSteady(windows().geometry(done));
    input().moveTo(windows().geometry(done).center());
    windows().focus(done);
    input().key("Return");
    windows().waitUntilNotViewable(done);
    // Read only after the success box has closed, when the insertion is over.
    const std::string written = Read(page);
    EXPECT_NE(written.find("::-webkit-scrollbar"), std::string::npos) << written;
    // The page's own link must outlive the insertion.
    EXPECT_NE(written.find("<link rel=stylesheet href=theme.css>"), std::string::npos) << written;
}

TEST_F(InsertWarningTest, AFieldThatHoldsNoColourIsAskedAboutFirst)
{
    const std::filesystem::path page = scratch() / "page.htm";
    // No stylesheet is linked here, which leaves the field's text as the thing to ask about.
    const std::string original = "<html>\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n</html>\r\n";
    Write(page, original);

    startToMainWindow();
    const WindowId main = mainWindow();
    pointAt(main, kBareSurface);
    clickIn(main, FieldPoint(2));
    // Six characters, the right length for a colour, but G is no hexadecimal digit.
    input().typeText("FFFFFG");
    // The one error box of the change; the text stays in the field.
    const WindowId error = windows().waitForTitled(kApplicationTitle, Visibility::Viewable);
    screen().waitUntilSteady(windows().geometry(error));
    input().moveTo(windows().geometry(error).center());
    windows().focus(error);
    input().key("Return");
    // The error box must be gone before askAbout clicks the tool button in the main window.
    windows().waitUntilNotViewable(error);

    WindowId box = askAbout(main, page);
    std::filesystem::create_directories(screenshotFolder());
    screen()
        .grab(windows().geometry(box))
        .save(QString::fromStdString((screenshotFolder() / "insert-no-colour.png").string()));
    input().key("Escape"); // the box's No
    windows().waitUntilNotViewable(box);
    EXPECT_EQ(Read(page), original);
    EXPECT_FALSE(windows().findTitled("插入成功", Visibility::Viewable).has_value()) << windows().describe();

    box = askAbout(main, page);
    input().key("Return"); // the default, Yes
    windows().waitUntilNotViewable(box);
    const WindowId done = windows().waitForTitled("插入成功", Visibility::Viewable);
    screen().waitUntilSteady(windows().geometry(done));
    input().moveTo(windows().geometry(done).center());
    windows().focus(done);
    input().key("Return");
    windows().waitUntilNotViewable(done);
    const std::string written = Read(page);
    // Yes writes the field as typed: FFFFFG follows the # unchanged, on a CRLF line of its own. No
    // Modern setting is written in this test, and the block has the SCROLLBAR- form.
    EXPECT_NE(written.find("\r\nSCROLLBAR-ARROW-COLOR:#FFFFFG;\r\n"), std::string::npos) << written;
}

} // namespace
