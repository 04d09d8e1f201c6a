// The settings file and the scheme list seen from outside: the real program
// closed and started again, a scheme saved through the input box with real
// keys, and writes that fail without losing anything.
#include "E2eTest.h"

#include <cstdlib>
#include <iostream>
#include <string>

using namespace e2e;
using namespace e2e::tavrel;

namespace {

// Window coordinates of the controls the tests use.
constexpr QPoint kCloseButton{409 - 22 + 8, 5 + 9};
constexpr QPoint kSaveAsButton{120, 60}; // the fifth button of the tool bar
constexpr QPoint kSchemeBox{244, 346};
constexpr QPoint kDeleteButton{315, 347}; // beside the combo box
// Inside the button face (slot 4) and the top arrow (slot 2) of the drawn scroll bar.
constexpr QPoint kFace{50, 120};
constexpr QPoint kArrow{72, 137};

constexpr const char *kSaveAsCaption = "另存为方案";

// The folder cannot be written for as long as this lives: no file can be
// created, renamed or removed in it. The immutable flag stops root too;
// where the file system has no such flag, the write permissions go instead.
class LockedFolder {
public:
    explicit LockedFolder(const std::filesystem::path &folder)
        : m_folder(folder)
    {
        m_immutable = Run("chattr +i '" + m_folder.string() + "' 2>/dev/null");
        if (!m_immutable)
            std::filesystem::permissions(m_folder,
                                         std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                             | std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
    }
    ~LockedFolder()
    {
        if (m_immutable)
            Run("chattr -i '" + m_folder.string() + "'");
        else
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
    bool immutable() const { return m_immutable; }

private:
    static bool Run(const std::string &command) { return std::system(command.c_str()) == 0; }
    std::filesystem::path m_folder;
    bool m_immutable = false;
};

class SchemesTest : public E2eTest {
protected:
    QRgb pixel(QPoint windowPoint) { return screen().pixel(OnMainWindow(windowPoint)); }
    bool waitForPixel(QPoint windowPoint, QRgb colour, std::chrono::milliseconds timeout = 3s)
    {
        return waitUntil([&] { return pixel(windowPoint) == colour; }, timeout);
    }

    Program &startProgram()
    {
        Program &program = startToMainWindow();
        screen().waitUntilSteady(kMainWindowRect);
        // Without a window manager the keyboard goes where the pointer is.
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(mainWindow());
        return program;
    }

    void typeInto(int slot, const std::string &text)
    {
        input().click(OnMainWindow(FieldPoint(slot)));
        input().typeText(text);
    }

    void pressReturnIn(WindowId window)
    {
        input().moveTo(windows().geometry(window).center());
        windows().focus(window);
        input().key("Return");
    }

    // Save as through the input box, the name typed key by key.
    void saveAs(const std::string &name)
    {
        input().click(OnMainWindow(kSaveAsButton));
        const WindowId box = windows().waitForTitled(kSaveAsCaption, Visibility::Viewable);
        // Typed before the box is up and painted, keys could go elsewhere.
        screen().waitUntilSteady(windows().geometry(box));
        input().moveTo(windows().geometry(box).center());
        windows().focus(box);
        input().typeText(name);
        screen().waitUntilSteady(windows().geometry(box));
        input().key("Return");
        windows().waitUntilNoneTitled(kSaveAsCaption, Visibility::Viewable);
    }

    std::optional<WindowId> errorBox(std::chrono::milliseconds timeout = 5s)
    {
        try {
            return windows().waitForTitled(kApplicationTitle, Visibility::Viewable, timeout);
        } catch (const Timeout &) {
            return std::nullopt;
        }
    }

    void closeWithTheFrameButton() { input().click(OnMainWindow(kCloseButton)); }

    bool onlyTheMainWindowShows()
    {
        for (const WindowInfo &window : windows().all())
            if (window.viewable && window.title != kMainWindowTitle && window.id != mainWindow())
                return false;
        return true;
    }

    // The combo box's last item, chosen with the keyboard in its open list.
    void chooseTheLastScheme()
    {
        input().moveTo(OnMainWindow(kBareSurface));
        windows().focus(mainWindow());
        input().click(OnMainWindow(kSchemeBox));
        ASSERT_TRUE(waitUntil([&] { return !onlyTheMainWindowShows(); }, 5s)) << "the scheme list did not open";
        input().key("End");
        input().key("Return");
        ASSERT_TRUE(waitUntil([&] { return onlyTheMainWindowShows(); }, 5s)) << "the scheme list did not close";
    }

    void answerWithReturn(const char *caption)
    {
        const WindowId box = windows().waitForTitled(caption, Visibility::Viewable);
        screen().waitUntilSteady(windows().geometry(box));
        pressReturnIn(box);
        windows().waitUntilNotViewable(box);
    }
};

TEST_F(SchemesTest, ClosingWritesTheSevenColoursBesideTheProgramAndTheNextStartReadsThem)
{
    copy().writeFile("tavrel.INI", "[path]\r\npath=/srv/preview.htm\r\n[Form]\r\nEdit2=0000FF\r\n");
    Program &first = startProgram();
    ASSERT_TRUE(waitForPixel(kArrow, 0xff0000FF)) << "the arrow colour of the settings file";
    typeInto(4, "3366cc");
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC));

    closeWithTheFrameButton();
    ASSERT_TRUE(first.waitForExit(5s).has_value());

    EXPECT_EQ(copy().readFile("tavrel.INI"),
              "[path]\r\npath=/srv/preview.htm\r\n[Form]\r\nEdit2=0000FF\r\nEdit1=\r\nEdit3=\r\nEdit4=3366CC\r\n"
              "Edit5=\r\nEdit6=\r\nEdit7=\r\n");

    startProgram();
    EXPECT_TRUE(waitForPixel(kFace, 0xff3366CC));
    EXPECT_TRUE(waitForPixel(kArrow, 0xff0000FF));
}

TEST_F(SchemesTest, SchemeSavedThroughTheInputBoxIsInTheListAndTheComboBoxAfterARestart)
{
    const std::string shipped = copy().readFile("type.lis");
    ASSERT_FALSE(shipped.empty()) << "the program folder carries the shipped list";
    Program &first = startProgram();
    typeInto(4, "3366cc");
    typeInto(2, "ff0000");
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC));

    saveAs("sea");

    // The box closes before the program writes the list.
    waitUntil([&] { return copy().readFile("type.lis") != shipped; }, 3s);
    EXPECT_EQ(copy().readFile("type.lis"),
              shipped + "\r\nsea\r\n(null)\r\nFF0000\r\n(null)\r\n3366CC\r\n(null)\r\n(null)\r\n(null)");
    closeWithTheFrameButton();
    ASSERT_TRUE(first.waitForExit(5s).has_value());
    // Without the last colours, only the scheme can bring these back.
    copy().removeFile("tavrel.INI");

    startProgram();
    ASSERT_NE(pixel(kFace), 0xff3366CCu);
    EXPECT_EQ(pixel(kSchemeBox - QPoint(14, 0)), 0xffCFCFCFu) << "the box shows in its light grey";
    clickOpeningList(OnMainWindow(kSchemeBox));
    input().key("End");
    input().key("Return");
    EXPECT_TRUE(waitForPixel(kFace, 0xff3366CC)) << "the last item of the combo box is the saved scheme";
    EXPECT_TRUE(waitForPixel(kArrow, 0xffFF0000));
}

TEST_F(SchemesTest, WritesIntoALockedProgramFolderAreReportedAndLoseNothing)
{
    Program &program = startProgram();
    typeInto(4, "3366cc");
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC));
    const auto before = copy().contents();
    // The folder and the list in it: a writable file in a locked folder is
    // still saved (in place), so the list is locked as well. The settings
    // file does not exist yet, and a locked folder takes no new file.
    std::optional<LockedFolder> lock(std::in_place, copy().folder());
    std::optional<LockedFolder> lockList(std::in_place, copy().folder() / "type.lis");
    if (!lock->immutable())
        std::cerr << "no immutable flag here: the folder is locked by its permissions only\n";

    saveAs("sea");
    const std::optional<WindowId> saveError = errorBox();
    ASSERT_TRUE(saveError) << "the failed save as must be reported\n" << windows().describe();
    EXPECT_EQ(windows().pid(*saveError), program.pid());
    screen().waitUntilSteady(windows().geometry(*saveError));
    saveScreenshot("locked-folder-save-as-error");
    pressReturnIn(*saveError);
    windows().waitUntilNotViewable(*saveError);
    EXPECT_TRUE(waitForPixel(kFace, 0xff3366CC)) << "the fields stay as they were";

    input().moveTo(OnMainWindow(kBareSurface));
    windows().focus(mainWindow());
    closeWithTheFrameButton();
    const std::optional<WindowId> closeError = errorBox();
    ASSERT_TRUE(closeError) << "the failed write of the last colours must be reported";
    pressReturnIn(*closeError);
    EXPECT_TRUE(program.waitForExit(5s).has_value()) << "the program still ends";

    lockList.reset();
    lock.reset();
    EXPECT_EQ(copy().contents(), before) << "a file changed, or a temporary one was left";
}

// A folder that takes no new file (locked, or another user's) does not stop
// the saving of a file in it that may be written: it is written in place,
// and nothing else is left in the folder.
TEST_F(SchemesTest, AWritableListInALockedProgramFolderIsSaved)
{
    const std::string shipped = copy().readFile("type.lis");
    copy().writeFile("tavrel.INI", "[Form]\r\n");
    Program &program = startProgram();
    typeInto(4, "3366cc");
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC));
    auto before = copy().contents();
    std::optional<LockedFolder> lock(std::in_place, copy().folder());
    saveAs("sea");
    EXPECT_TRUE(waitUntil([&] { return copy().readFile("type.lis") != shipped; }, 5s)) << windows().describe();
    EXPECT_EQ(copy().readFile("type.lis"),
              shipped + "\r\nsea\r\n(null)\r\n(null)\r\n(null)\r\n3366CC\r\n(null)\r\n(null)\r\n(null)");
    closeWithTheFrameButton();
    EXPECT_TRUE(program.waitForExit(5s).has_value()) << "the last colours were saved too, without an error box";
    lock.reset();
    EXPECT_NE(copy().readFile("tavrel.INI").find("Edit4=3366CC"), std::string::npos);
    auto after = copy().contents();
    before.erase("type.lis");
    after.erase("type.lis");
    before.erase("tavrel.INI");
    after.erase("tavrel.INI");
    EXPECT_EQ(after, before) << "no copy or temporary file is left beside the list";
}

TEST_F(SchemesTest, DeletingTakesOnlyThatSchemeFromTheListAsItIsOnDisk)
{
    // A hand-made list: a first line of its own, LF line ends, a note after
    // six digits, an empty colour and a final CR LF; the sixth scheme last.
    std::string list = "schemes of the site";
    std::string sixth;
    for (int i = 1; i <= 6; ++i) {
        const std::string record = "\nH" + std::to_string(i) + "\nFFFFFF # white\n\n000000\n"
                                   + (i == 6 ? "3366CC" : "D4D0C8") + "\n123456\n654321\nC0C0C0";
        list += record;
        if (i == 6)
            sixth = record;
    }
    list += "\r\n";
    copy().writeFile("type.lis", list);
    startProgram();
    // Another copy of the program (on another display) saves a scheme meanwhile.
    const std::string now =
        list + "Other\r\n(null)\r\n(null)\r\n(null)\r\nABCDEF\r\n(null)\r\n(null)\r\n(null)";
    copy().writeFile("type.lis", now);

    chooseTheLastScheme();
    ASSERT_TRUE(waitForPixel(kFace, 0xff3366CC)) << "the sixth scheme's face";
    input().click(OnMainWindow(kDeleteButton));
    answerWithReturn("删除");

    // Its lines and their breaks go; the break before them stays.
    std::string expected = now;
    const std::string gone = sixth.substr(1) + "\r\n";
    expected.erase(expected.find(gone), gone.size());
    EXPECT_TRUE(waitUntil([&] { return copy().readFile("type.lis") == expected; }, 5s))
        << copy().readFile("type.lis");
    // The combo box was read again from the file: its last item is the other copy's scheme.
    chooseTheLastScheme();
    EXPECT_TRUE(waitForPixel(kFace, 0xffABCDEF)) << "the other copy's scheme, last in the box";
}

} // namespace
