// The export in other formats from outside, with real pointer and key
// events: colours typed into the program, the File menu's item chosen by
// its letter, a name typed into the save dialog; the file holds what
// tavrel-css writes in that format for the same colours, and the bar it
// draws in Chromium follows a page's own value for one of its variables.
#include "ChildProcess.h"
#include "E2eTest.h"
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include <QFile>

#include <fstream>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;
using headless::Browser;

namespace {

namespace fs = std::filesystem;

// The File menu's button in the title band, and where its menu drops.
constexpr QRect kFileMenuButton{81, 25, 52, 16};

std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ExportFormatsTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        startToMainWindow();
        m_main = mainWindow();
        pointAt(m_main, kBareSurface);
        typeInto(1, "FFFF00");
        typeInto(4, "3366CC");
        typeInto(7, "FF00FF");
    }
    void typeInto(int slot, const std::string &text)
    {
        clickIn(m_main, FieldPoint(slot));
        input().typeText(text);
    }
    QPoint onMain(QPoint point) { return windows().geometry(m_main).topLeft() + point; }

    // Opens the File menu with a click and chooses an item by its letter.
    void chooseInFileMenu(const char *letter)
    {
        const QPoint menuAt = onMain(kFileMenuButton.bottomLeft() + QPoint(0, 1 + 2));
        input().click(onMain(kFileMenuButton.center()));
        std::optional<QRect> menu;
        auto menuShows = [&] {
            menu.reset();
            for (const WindowInfo &w : windows().all())
                if (w.viewable && w.geometry.topLeft() == menuAt)
                    menu = w.geometry;
            return menu.has_value();
        };
        ASSERT_TRUE(waitUntil(menuShows, 5s)) << "no File menu\n" << windows().describe();
        screen().waitUntilSteady(*menu);
        screen().grab(*menu).save(QString::fromStdString((screenshotFolder() / "export-formats-file-menu.png").string()));
        input().key(letter);
        ASSERT_TRUE(waitUntil([&] { return !menuShows(); }, 5s));
    }

    // What the copy's tavrel-css writes for the arguments.
    std::string tool(const std::vector<std::string> &arguments)
    {
        const fs::path output = scratch() / "tool-output";
        ProcessRequest request;
        request.argv = {copy().path("tavrel-css").string()};
        request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
        request.workingDirectory = scratch();
        request.outputFile = output;
        request.environment = {{"DISPLAY", std::nullopt}, {"LANG", "C.UTF-8"}};
        ChildProcess process(request);
        EXPECT_EQ(process.wait(30s), std::optional<int>(0)) << "tavrel-css failed";
        return Read(output);
    }

    WindowId m_main = 0;
};

TEST_F(ExportFormatsTest, TheMenuItemWritesTheVariablesThatThePagesOwnRuleRecolours)
{
    const fs::path folder = scratch() / "site";
    fs::create_directories(folder);
    chooseInFileMenu("e");
    // The dialog opens on its first file type, the CSS variables.
    chooseInFileDialog(windows(), input(), screen(), "另存为", folder / "scrollbar");
    const fs::path written = folder / "scrollbar.css";
    const std::string expected = tool({"--format", "vars", "--colours", "FFFF00,,,3366CC,,,FF00FF"});
    ASSERT_NE(expected, "");
    EXPECT_TRUE(waitUntil([&] { return Read(written) == expected; }, 10s)) << Read(written);

    // A page that links it and sets the face again in a rule of its own.
    const fs::path page = folder / "page.html";
    QString html = headless::ScrollbarPage(QStringLiteral("scrollbar.css"));
    html.replace(QLatin1String("</head>"), QLatin1String("<style>:root{--tavrel-face:#00FF00}</style></head>"));
    {
        QFile out(QString::fromStdString(page.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(html.toUtf8());
    }
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    std::string log;
    const QImage shot = headless::Screenshot(Browser::Chromium, QString::fromStdString(page.string()), {400, 300}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    shot.save(QString::fromStdString((screenshotFolder() / "export-vars-chromium.png").string()));
    // The system colours stand in for the parts not set, as in the drawing.
    const std::uint32_t face = 0x00FF00;
    EXPECT_EQ(shot.pixel(shot.width() - 16 + 5, 16 + 4) & 0xFFFFFF, face) << "the thumb's face";
    EXPECT_EQ(shot.pixel(shot.width() - 16 + 1, 17) & 0xFFFFFF, 0xFFFF00u) << "the thumb's highlight";
    EXPECT_EQ(shot.pixel(shot.width() - 16 + 8, shot.height() - 16 - 6) & 0xFFFFFF, 0xFF00FFu) << "the track";
}

} // namespace
