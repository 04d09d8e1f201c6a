// The modern stylesheet from outside: colours typed into the real program,
// the View menu's item checked with real input, the stylesheet exported and
// shown in headless Chromium (the classic bar, pixel by pixel) and Firefox
// ESR (thumb and track), and in the program's own preview window; the item
// kept over a restart; the page opened in the desktop's browser.
#include "E2eTest.h"
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include <QFile>

#include <array>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace e2e;
using namespace e2e::tavrel;
using headless::Browser;

namespace {

constexpr QPoint kExportButton = ToolButtonCentre(3, 1);
constexpr QPoint kPreviewButton = ToolButtonCentre(6, 2);
constexpr QPoint kBaseCheckBox{156 + 8 + 6, 272 + 6 + 8};
constexpr QPoint kBaseField{156 + 100 + 40, 272 + 4 + 10};
constexpr QPoint kMainClose{409 - 22 + 8, 5 + 9};
// The View menu's button in the title band, and where its menu drops.
constexpr QPoint kViewMenuButton{81 + 52 + 26, 25 + 8};
constexpr QPoint kViewMenuTopLeft{81 + 52, 25 + 16 + 2};

constexpr const char *kPreviewTitle = "预览效果";
constexpr QRect kPreviewRect{237, 243, 435, 272};
constexpr QPoint kPreviewClose{435 - 22 + 8, 5 + 9};
// The browser fills the preview's client area: 412 x 211 at (10, 49).
constexpr QRect kBrowser{kPreviewRect.left() + 10, kPreviewRect.top() + 49, 412, 211};

struct SchemeCase {
    const char *name;
    std::array<const char *, 7> colours; // slots 1 to 7; empty for base-colour mode
    const char *base; // slot 8, or nullptr
    headless::BarColours drawn; // the bar the stylesheet must draw
    std::uint32_t firefoxTrack; // the one track colour of the two-colour form
};

const SchemeCase kFull{"full",
                       {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"},
                       nullptr,
                       {0x3366CC, 0xFFFF00, 0x008000, 0x00FFFF, 0xFF0000, 0x000080, 0xFF00FF},
                       0xFF00FF};
// Base 808080: face the base, 3D light and highlight C0C0C0, shadow 555555,
// dark shadow 404040, a white arrow; the track a checkerboard of highlight
// and face, whose even mix A0A0A0 is the two-colour form's track.
const SchemeCase kBase{
    "base", {}, "808080", {0x808080, 0xC0C0C0, 0x555555, 0xC0C0C0, 0xFFFFFF, 0x404040, std::nullopt}, 0xA0A0A0};

class ModernCssTest : public E2eTest {
protected:
    void startProgram(const StartOptions &options = {})
    {
        m_program = &startToMainWindow(options);
        m_main = mainWindow();
        pointAt(m_main, kBareSurface);
    }
    void typeInto(QPoint field, const std::string &text)
    {
        clickIn(m_main, field);
        input().key("End");
        input().key("shift+Home");
        input().typeText(text);
    }
    void setScheme(const SchemeCase &scheme)
    {
        if (scheme.base) {
            clickIn(m_main, kBaseCheckBox);
            typeInto(kBaseField, scheme.base);
        } else {
            for (int slot = 1; slot <= 7; ++slot)
                typeInto(FieldPoint(slot), scheme.colours[slot - 1]);
        }
    }

    QPoint viewMenuCorner() { return windows().geometry(m_main).topLeft() + kViewMenuTopLeft; }
    std::optional<WindowInfo> viewMenu()
    {
        for (const WindowInfo &info : windows().all())
            if (info.viewable && info.geometry.topLeft() == viewMenuCorner())
                return info;
        return std::nullopt;
    }
    // Opens the View menu with a click on its button.
    WindowInfo openViewMenu()
    {
        clickIn(m_main, kViewMenuButton);
        std::optional<WindowInfo> menu;
        EXPECT_TRUE(waitUntil([&] { return (menu = viewMenu()).has_value(); }, 5s)) << windows().describe();
        if (menu)
            screen().waitUntilSteady(menu->geometry);
        // Off the bar, so that the menu's button comes up when the menu
        // closes; a menu closed over its button leaves the next click
        // only raising the button.
        input().moveTo(windows().geometry(m_main).topLeft() + kBareSurface);
        return menu.value_or(WindowInfo{});
    }
    // Chooses an item of the open View menu by its underlined letter.
    void chooseInViewMenu(const char *letter)
    {
        input().key(letter);
        EXPECT_TRUE(waitUntil([&] { return !viewMenu().has_value(); }, 5s));
        pointAt(m_main, kBareSurface);
    }
    void toggleModern()
    {
        openViewMenu();
        chooseInViewMenu("m");
    }
    // The check mark's corner of the item, beside its text.
    QImage modernItemPicture()
    {
        const WindowInfo menu = openViewMenu();
        // The third of the four items, below the separator.
        const QImage picture =
            screen().grab(QRect(menu.geometry.left(), menu.geometry.top(), 24, menu.geometry.height()));
        screen()
            .grab(menu.geometry)
            .save(QString::fromStdString((screenshotFolder() / "modern-view-menu.png").string()));
        input().key("Escape");
        EXPECT_TRUE(waitUntil([&] { return !viewMenu().has_value(); }, 5s));
        pointAt(m_main, kBareSurface);
        return picture;
    }

    std::filesystem::path exportCss(const std::string &name)
    {
        const auto folder = scratch() / "site";
        std::filesystem::create_directories(folder);
        const auto path = folder / name;
        clickIn(m_main, kExportButton);
        e2e::chooseInFileDialog(windows(), input(), screen(), "另存为", path);
        EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(path); }, 10s)) << path;
        pointAt(m_main, kBareSurface);
        return path;
    }
    static std::string read(const std::filesystem::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Shows the exported file in both browsers, linked from a scrolling page.
    void expectDrawnInBrowsers(const std::filesystem::path &css, const SchemeCase &scheme)
    {
        const auto page = css.parent_path() / "page.html";
        {
            QFile out(QString::fromStdString(page.string()));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(headless::ScrollbarPage(QString::fromStdString(css.filename().string())).toUtf8());
        }
        const QString pageFile = QString::fromStdString(page.string());
        std::string log;
        {
            const QImage shot = headless::Screenshot(Browser::Chromium, pageFile, {400, 300}, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            shot.save(QString::fromStdString(
                (screenshotFolder() / (std::string("modern-chromium-") + scheme.name + ".png")).string()));
            EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), scheme.drawn)
                          .join(u'\n')
                          .toStdString(),
                      "")
                << "the page's own bar in Chromium";
            const QRect box = headless::ScrollBox;
            EXPECT_EQ(
                headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, scheme.drawn)
                    .join(u'\n')
                    .toStdString(),
                "")
                << "the box's bar in Chromium";
        }
        {
            const QImage shot = headless::Screenshot(Browser::Firefox, pageFile, {400, 300}, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            shot.save(QString::fromStdString(
                (screenshotFolder() / (std::string("modern-firefox-") + scheme.name + ".png")).string()));
            const QRect box = headless::ScrollBox;
            const auto count = headless::CountTwoColours(shot,
                                                         QRect(box.right() - 15, box.top(), 16, box.height() - 16),
                                                         scheme.drawn.face, scheme.firefoxTrack);
            EXPECT_GE(count.thumb, 40) << "Firefox's thumb in the face colour";
            EXPECT_GE(count.track, 400) << "Firefox's track in the track colour";
        }
    }

    // The preview window's page draws its own bar from the modern part.
    void expectDrawnInPreview(const SchemeCase &scheme)
    {
        clickIn(m_main, kPreviewButton);
        const WindowId window = windows().waitForTitled(kPreviewTitle, Visibility::Viewable, 10s);
        QStringList faults;
        const bool drawn = waitUntil(
            [&] {
                const QImage shot = screen().grab(kBrowser);
                faults =
                    headless::ClassicBarMismatches(shot, {kBrowser.width() - 16, 0}, kBrowser.height(), scheme.drawn);
                return faults.isEmpty();
            },
            30s);
        saveScreenshot(std::string("modern-preview-") + scheme.name);
        EXPECT_TRUE(drawn) << faults.join(u'\n').toStdString();
        clickIn(window, kPreviewClose);
        windows().waitUntilNotViewable(window);
        pointAt(m_main, kBareSurface);
    }

    void closeProgram()
    {
        clickIn(m_main, kMainClose);
        EXPECT_EQ(m_program->waitForExit(15s), 0) << m_program->output();
    }

    void runScheme(const SchemeCase &scheme)
    {
        startProgram();
        setScheme(scheme);
        const QImage unchecked = modernItemPicture();
        toggleModern();
        const QImage checked = modernItemPicture();
        EXPECT_NE(unchecked, checked) << "the check mark shows";

        const auto css = exportCss("tavrel.css");
        const std::string text = read(css);
        // The classic rule first, then the modern part.
        EXPECT_EQ(text.rfind("BODY {\r\n", 0), 0u) << text;
        const auto modern = text.find("::-webkit-scrollbar{");
        ASSERT_NE(modern, std::string::npos) << text;
        EXPECT_LT(text.find("<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n"), modern);
        EXPECT_NE(text.find("@supports not selector(::-webkit-scrollbar-thumb){*{scrollbar-color:var(--tavrel-face) "
                            "var(--tavrel-track)}}"),
                  std::string::npos);
        expectDrawnInBrowsers(css, scheme);
        expectDrawnInPreview(scheme);
        closeProgram();

        // The item's state is kept over a restart: the next export is modern
        // too, and unchecking it gives the classic file back.
        EXPECT_NE(copy().readFile("tavrel.INI").find("[Output]\r\nModern=1\r\n"), std::string::npos)
            << copy().readFile("tavrel.INI");
        startProgram();
        EXPECT_EQ(modernItemPicture(), checked) << "checked after the restart";
        EXPECT_NE(read(exportCss("again.css")).find("::-webkit-scrollbar{"), std::string::npos);
        toggleModern();
        EXPECT_EQ(read(exportCss("classic.css")).find("webkit"), std::string::npos);
        closeProgram();
        EXPECT_NE(copy().readFile("tavrel.INI").find("Modern=0\r\n"), std::string::npos);
    }

    Program *m_program = nullptr;
    WindowId m_main = 0;
};

TEST_F(ModernCssTest, FullSchemeIsDrawnInChromiumFirefoxAndThePreviewAndTheItemSurvivesARestart)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    runScheme(kFull);
}

TEST_F(ModernCssTest, BaseColourSchemeIsDrawnInChromiumFirefoxAndThePreview)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    runScheme(kBase);
}

TEST_F(ModernCssTest, BrowserPreviewOpensThePageInTheDesktopsBrowserOrSaysWhyNot)
{
    // Stand-ins for the desktop's opener on PATH: one notes what it is asked
    // to open, the other fails as an opener without a browser does.
    const auto bin = scratch() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = scratch() / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    StartOptions options;
    const char *path = std::getenv("PATH");
    options.environment["PATH"] = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    startProgram(options);
    typeInto(FieldPoint(4), "3366CC");
    toggleModern();
    openViewMenu();
    chooseInViewMenu("b");

    // The page made for a browser, beside the preview page.
    const std::string page = (copy().folder() / "preview" / "preview-browser.htm").string();
    EXPECT_TRUE(waitUntil([&] { return read(opened) == "file://" + page + "\n"; }, 10s)) << read(opened);
    EXPECT_NE(copy().readFile("preview/preview-browser.htm").find("overflow:scroll"), std::string::npos);
    const std::string written = copy().readFile("preview/preview.htm");
    EXPECT_NE(written.find("SCROLLBAR-FACE-COLOR:#3366CC;\r\n"), std::string::npos);
    EXPECT_NE(written.find("::-webkit-scrollbar-thumb"), std::string::npos) << "the modern page";
    EXPECT_FALSE(windows().findTitled(kPreviewTitle, Visibility::Viewable)) << "not the program's own preview";

    // An opener that cannot find a browser: a message box says so.
    {
        std::ofstream script(bin / "xdg-open", std::ios::trunc);
        script << "#!/bin/sh\nexit 3\n";
    }
    openViewMenu();
    chooseInViewMenu("b");
    const WindowId box = windows().waitForTitled("在浏览器中预览", Visibility::Viewable, 10s);
    EXPECT_EQ(windows().pid(box), m_program->pid());
    saveScreenshot("modern-browser-preview-failed");
    screen().waitUntilSteady(windows().geometry(box));
    input().moveTo(windows().geometry(box).center());
    windows().focus(box);
    input().key("Return");
    windows().waitUntilNotViewable(box);
    closeProgram();
}

} // namespace
