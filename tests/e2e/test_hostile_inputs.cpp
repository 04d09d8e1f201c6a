// Broken and hostile files given to the real program: list files of a
// million lines, with NUL bytes, invalid GBK or lone CRs; scheme files that
// are binary, empty or one huge line; a settings file with huge values and
// duplicated keys; a page of 100 MB, an empty page and a folder chosen as a
// page. Nothing crashes, nothing takes longer than its size explains, and no
// file changes that the user did not ask to change.
#include "E2eTest.h"
#include "ProgramTurn.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

constexpr QPoint kOpenButton = ToolButtonCentre(1, 0);
constexpr QPoint kInsertButton = ToolButtonCentre(5, 1);
constexpr QPoint kCloseButton{409 - 22 + 8, 5 + 9};
constexpr QPoint kSchemeBox{244, 346};
// Parts of the drawn scroll bar: the button face (slot 4) and the top
// arrow (slot 2).
constexpr QPoint kFace{50, 120};
constexpr QPoint kArrow{72, 137};

constexpr QRgb Rgb(unsigned rgb)
{
    return 0xff000000u | rgb;
}
// The face before any colour is set.
constexpr QRgb kStartFace = Rgb(0xD3D0C8);
constexpr QPoint kHighlightBand{35, 150};

// A scheme record as the program writes it.
std::string Record(const std::string &name, const std::string &face, const std::string &arrow = "FFFFFF")
{
    return "\r\n" + name + "\r\nFFFFFF\r\n" + arrow + "\r\n000000\r\n" + face + "\r\nD4D0C8\r\n808080\r\nC0C0C0";
}

class HostileInputsTest : public E2eTest {
protected:
    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 5s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }

    // Starts the copy; a start-up that does not reach the main window within
    // the harness's time (the splash and a linear read) fails the test.
    void startProgram()
    {
        m_program = &startToMainWindow();
        focusMain();
    }
    void focusMain()
    {
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(mainWindow());
    }
    void closeProgram()
    {
        focusMain();
        input().click(OnMainWindow(kCloseButton));
        EXPECT_EQ(m_program->waitForExit(10s), 0) << "the program did not end normally";
    }

    void focusOn(WindowId window)
    {
        screen().waitUntilSteady(windows().geometry(window));
        input().moveTo(windows().geometry(window).center());
        windows().focus(window);
    }

    void chooseInOpenDialog(const std::filesystem::path &path)
    {
        e2e::chooseInFileDialog(windows(), input(), screen(), "打开", path);
    }

    void answerBox(const char *caption, std::chrono::milliseconds timeout = 10s)
    {
        const WindowId box = windows().waitForTitled(caption, Visibility::Viewable, timeout);
        focusOn(box);
        input().key("Return");
        windows().waitUntilNotViewable(box);
    }

    void openSchemeFile(const std::filesystem::path &file)
    {
        focusMain();
        input().click(OnMainWindow(kOpenButton));
        chooseInOpenDialog(file);
    }

    void insertInto(const std::filesystem::path &page)
    {
        focusMain();
        input().click(OnMainWindow(kInsertButton));
        chooseInOpenDialog(page);
    }

    // Picks the last item of the combo box with the keyboard, and waits for
    // its list to close.
    void chooseLastScheme()
    {
        clickOpeningList(OnMainWindow(kSchemeBox));
        input().key("End");
        input().key("Return");
        waitUntil([&] { return onlyTheMainWindowShows(); }, 3s);
    }
    bool onlyTheMainWindowShows()
    {
        for (const WindowInfo &window : windows().all())
            if (window.viewable && window.title != kMainWindowTitle)
                return false;
        return true;
    }

    // Where two byte strings first differ, for a failure message that does
    // not print megabytes.
    static std::string firstDifference(const std::string &a, const std::string &b)
    {
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at "
               + std::to_string(i) + ": \"" + a.substr(i, 40) + "\" / \"" + b.substr(i, 40) + "\"";
    }

    static std::string read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void write(const std::filesystem::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    Program *m_program = nullptr;
};

// --- List files ---------------------------------------------------------------

struct ListCase {
    const char *name;
    std::function<std::string()> bytes;
    // The face colour after choosing the last item.
    QRgb lastFace;
};

std::string MillionLines()
{
    // 1 + 8 × 125 000 lines; the table takes the first 99 schemes, the
    // 99th with its own face colour.
    std::string list;
    list.reserve(9'000'000);
    for (int i = 1; i <= 125'000; ++i)
        list += Record("s" + std::to_string(i), i == 99 ? "3366CC" : "808080");
    return list;
}

class ListFileTest : public HostileInputsTest, public testing::WithParamInterface<ListCase> {};

TEST_P(ListFileTest, StartsChoosesAndLeavesTheListAsItWas)
{
    const std::string list = GetParam().bytes();
    copy().writeFile("type.lis", list);
    copy().removeFile("tavrel.INI");
    startProgram();

    chooseLastScheme();
    EXPECT_TRUE(waitForPixel(kFace, GetParam().lastFace))
        << "the last item's face colour: " << std::hex << pixel(kFace);
    closeProgram();
    const std::string after = copy().readFile("type.lis");
    EXPECT_TRUE(after == list) << "the list is never written unasked; " << firstDifference(after, list);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListFileTest,
    testing::Values(ListCase{"a_million_lines", MillionLines, Rgb(0x3366CC)},
                    ListCase{"nul_bytes",
                             [] { return Record(std::string("n\0ul", 4), "FF\0F00") + Record("x\0", "3366CC"); },
                             Rgb(0x3366CC)},
                    ListCase{"invalid_gbk",
                             [] { return Record("\x81\xff\xfe", "808080") + Record("\xa1\x80", "3366CC"); },
                             Rgb(0x3366CC)},
                    // One line with lone CRs: only the ignored first line, so
                    // the last item is the placeholder and the face keeps its
                    // start colour.
                    ListCase{"cr_only_line_ends",
                             [] {
                                 std::string list = Record("cr", "3366CC");
                                 std::replace(list.begin(), list.end(), '\n', '\r');
                                 return list;
                             },
                             kStartFace}),
    [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// --- Scheme files ---------------------------------------------------------------

TEST_F(HostileInputsTest, SchemeFilesThatAreBinaryEmptyOrOneHugeLineOpenWithoutHarm)
{
    startProgram();
    const std::filesystem::path folder = scratch();
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 73 + 11) & 0xFF);
    write(folder / "binary.tvf", binary);
    write(folder / "empty.tvf", "");
    // Just under a megabyte without a line break; its first six characters
    // are a colour. 64 MB is no scheme file at all.
    std::string longLine = "3366CC";
    longLine.append((1 << 20) - 7, 'A');
    write(folder / "long.tvf", longLine);
    std::string huge = "3366CC";
    huge.append(64 << 20, 'A');
    write(folder / "huge.tvf", huge);

    // Binary: whatever its lines hold goes into the fields; what is not a
    // colour is reported once all seven are in.
    openSchemeFile(folder / "binary.tvf");
    answerBox(kApplicationTitle);
    // Empty: every field empty, and nothing to report.
    openSchemeFile(folder / "empty.tvf");
    ASSERT_TRUE(mainWindowTakesThePointer(input(), screen())) << windows().describe();
    EXPECT_FALSE(windows().findTitled(kApplicationTitle, Visibility::Viewable).has_value()) << windows().describe();
    EXPECT_NE(pixel(kHighlightBand), Rgb(0x3366CC));
    // Huge: refused with a message, not cut short in silence.
    openSchemeFile(folder / "huge.tvf");
    answerBox(kApplicationTitle);
    EXPECT_NE(pixel(kHighlightBand), Rgb(0x3366CC));
    // One long line: slot 1 gets its first six characters, the others stay empty.
    // Read in linear time: the wait is a guard against a hang, not a figure.
    openSchemeFile(folder / "long.tvf");
    EXPECT_TRUE(waitForPixel(kHighlightBand, Rgb(0x3366CC), 20s)) << "the highlight band";

    closeProgram();
    EXPECT_EQ(read(folder / "binary.tvf"), binary);
    EXPECT_EQ(read(folder / "empty.tvf"), "");
    EXPECT_EQ(std::filesystem::file_size(folder / "huge.tvf"), huge.size());
    EXPECT_EQ(read(folder / "long.tvf"), longLine);
}

// --- The settings file ------------------------------------------------------------

TEST_F(HostileInputsTest, SettingsWithHugeValuesAndDuplicatedKeysAreReadAndWrittenBackUnchanged)
{
    // Every key present and already in the fields' own form (upper case), so
    // that closing writes back exactly what is there. The first of two keys
    // counts; the second stays as it was.
    // The path is never written by the program; a colour is written back as
    // its field holds it, and a field holds up to 32767 characters.
    const std::string longPath = "/srv/" + std::string(1 << 20, 'p') + ".htm";
    const std::string hugeHighlight = "FFFFFF" + std::string(30000, 'A');
    const std::string ini =
        "[path]\r\npath=" + longPath + "\r\n[Form]\r\nEdit1=" + hugeHighlight
        + "\r\nEdit2=0000FF\r\nEdit2=FF0000\r\nEdit3=\r\nEdit4=3366CC\r\nEdit5=\r\nEdit6=\r\nEdit7=\r\n"
        + "[Form]\r\nEdit4=00FF00\r\n";
    copy().writeFile("tavrel.INI", ini);
    startProgram();
    EXPECT_TRUE(waitForPixel(kFace, Rgb(0x3366CC)));
    EXPECT_TRUE(waitForPixel(kArrow, Rgb(0x0000FF))) << "the first Edit2 counts";
    closeProgram();
    const std::string after = copy().readFile("tavrel.INI");
    EXPECT_TRUE(after == ini) << firstDifference(after, ini);
}

// --- Pages ----------------------------------------------------------------------

TEST_F(HostileInputsTest, PageOf100MegabytesGetsItsBlockAndKeepsEveryOtherByte)
{
    startProgram();
    const std::filesystem::path page = scratch() / "large.htm";
    const std::string head = "<html>\r\n<HEAD>\r\n<title>large</title>\r\n</HEAD>\r\n<body>\r\n";
    std::string body;
    const std::string line = "<p>Ordinary text of a long page, with a link <a href=\"next.htm\">onwards</a>.</p>\r\n";
    while (body.size() < (100u << 20))
        body += line;
    const std::string tail = "</body>\r\n</html>\r\n";
    write(page, head + body + tail);
    write(page.string() + ".before", head + body + tail);
    body.clear();
    body.shrink_to_fit();

    // The insertion's time is measured by the benchmarks; the wait here only
    // guards against a hang.
    insertInto(page);
    answerBox("插入成功", 30s);

    // The fields are empty: the block has no property line.
    const std::string block = "<head>\r\n<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n}\r\n</STYLE>\r\n"
                              "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n<!--end insert tavrel-->\r\n";
    std::string expected = read(page.string() + ".before");
    const std::size_t tag = expected.find("<HEAD>");
    expected.replace(tag, 6, block);
    const std::string after = read(page);
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected) << "a byte outside the head tag changed";
    closeProgram();
}

TEST_F(HostileInputsTest, EmptyPageGoesToTheManualWindowAndStaysEmpty)
{
    startProgram();
    const std::filesystem::path page = scratch() / "empty.htm";
    write(page, "");
    insertInto(page);
    const WindowId manual = windows().waitForTitled("插入代码", Visibility::Viewable);
    screen().waitUntilSteady(windows().geometry(manual));
    // The frame's close control writes nothing.
    input().click(windows().geometry(manual).topLeft() + QPoint(409 - 22 + 8, 5 + 9));
    windows().waitUntilNotViewable(manual);
    EXPECT_EQ(read(page), "");
    closeProgram();
    EXPECT_EQ(read(page), "");
}

TEST_F(HostileInputsTest, FolderChosenAsAPageIsOpenedAsAFolderAndNothingIsWritten)
{
    startProgram();
    const std::filesystem::path folder = scratch() / "site.htm";
    std::filesystem::create_directories(folder);
    write(folder / "inside.htm", "<HEAD></HEAD>");
    const auto before = copy().contents();

    focusMain();
    input().click(OnMainWindow(kInsertButton));
    const WindowId dialog = windows().waitForTitled("打开", Visibility::Viewable);
    focusOn(dialog);
    input().typeText(folder.string());
    closeCompletionList(windows(), input(), screen(), dialog);
    input().key("Return");
    // The dialog goes into the folder rather than taking it for a page: a
    // name typed next is completed from what the folder holds. The folder is
    // listed on the dialog's own thread, so on a busy machine the first key
    // may come before there is anything to complete from; the name is typed
    // again until the list opens.
    bool completed = false;
    for (int attempt = 0; attempt < 10 && !completed; ++attempt) {
        input().key("ctrl+a");
        input().typeText("i");
        completed = waitUntil([&] { return completionListOpen(windows(), dialog); }, 3s);
    }
    EXPECT_TRUE(completed) << windows().describe();
    EXPECT_TRUE(windows().isViewable(dialog));
    closeCompletionList(windows(), input(), screen(), dialog);
    focusOn(dialog);
    input().key("Escape");
    windows().waitUntilNotViewable(dialog);

    EXPECT_EQ(read(folder / "inside.htm"), "<HEAD></HEAD>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    closeProgram();
    EXPECT_TRUE(m_program->exitCode().has_value());
}

// A named pipe chosen as a page or a scheme file: opened without waiting for
// a writer, and refused with a message that names it; the window stays alive.
TEST_F(HostileInputsTest, ANamedPipeChosenAsAPageOrASchemeFileIsRefusedAtOnce)
{
    startProgram();
    const std::filesystem::path pipe = scratch() / "pipe.htm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    insertInto(pipe);
    answerBox(kApplicationTitle);
    openSchemeFile(pipe);
    answerBox(kApplicationTitle);
    closeProgram();
    EXPECT_TRUE(m_program->exitCode().has_value());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A stray start marker before the head tag: two inserts in a row keep the
// page whole, the stray marker, the html tag and the head tag included.
TEST_F(HostileInputsTest, AStrayStartMarkerSurvivesTwoInserts)
{
    startProgram();
    const std::filesystem::path page = scratch() / "stray.htm";
    const std::string before =
        "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<HEAD>\r\n<title>t</title>\r\n</HEAD>\r\n";
    write(page, before);
    insertInto(page);
    answerBox("插入成功");
    insertInto(page);
    answerBox("插入成功");
    const std::string block = "<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n}\r\n</STYLE>\r\n"
                              "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n<!--end insert tavrel-->\r\n";
    EXPECT_EQ(read(page), "<!--start insert tavrel-->\r\n<html lang=\"zh\">\r\n<head>\r\n" + block
                              + "\r\n\r\n<title>t</title>\r\n</HEAD>\r\n");
    closeProgram();
}

} // namespace
