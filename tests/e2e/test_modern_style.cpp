// The modern style window from outside: opened from the View menu with real
// keys, its controls found by the names a screen reader hears and filled in
// with the real pointer and keys, and taken with Return; the exported file is what
// tavrel-css writes for the same options, the program's own preview window
// answers the real X pointer with the hover and pressed faces, and the
// values are in the settings file after the program closes.
#include "ChildProcess.h"
#include "HeadlessBrowser.h"
#include "ReadableTest.h"
#include "ScrollbarPage.h"

#include <QFile>
#include <QJsonArray>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace e2e;
using namespace e2e::tavrel;

namespace fs = std::filesystem;

namespace {

constexpr QPoint kExportButton = ToolButtonCentre(3, 1);
constexpr QPoint kPreviewButton = ToolButtonCentre(6, 2);
constexpr QPoint kMainClose{409 - 22 + 8, 5 + 9};
constexpr QPoint kViewMenuButton{81 + 52 + 26, 25 + 8};
constexpr QPoint kViewMenuTopLeft{81 + 52, 25 + 16 + 2};
constexpr const char *kStyleTitle = "现代样式";
constexpr const char *kPreviewTitle = "预览效果";
constexpr QRect kPreviewRect{237, 243, 435, 272};
constexpr QPoint kPreviewClose{435 - 22 + 8, 5 + 9};
constexpr QRect kBrowser{kPreviewRect.left() + 10, kPreviewRect.top() + 49, 412, 211};

const std::array<const char *, 7> kColours{"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"};
constexpr std::uint32_t kHover = 0x44AA44, kPressed = 0xAA4444;

std::string Read(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ModernStyleTest : public ReadableTest {
protected:
    // Qt's bridge carries no object names, so the style window's controls
    // are found on the bus by their names.
    Program &start()
    {
        Program &program = startReadable();
        m_main = mainWindow();
        return program;
    }
    QPoint at(QPoint windowPoint) { return windows().geometry(m_main).topLeft() + windowPoint; }
    void typeInto(QPoint field, const std::string &text)
    {
        clickIn(m_main, field);
        input().key("End");
        input().key("shift+Home");
        input().typeText(text);
    }
    std::optional<WindowInfo> viewMenu()
    {
        for (const WindowInfo &info : windows().all())
            if (info.viewable && info.geometry.topLeft() == at(kViewMenuTopLeft))
                return info;
        return std::nullopt;
    }
    // The window, opened from the View menu by the item's letter.
    WindowId openStyleWindow()
    {
        clickIn(m_main, kViewMenuButton);
        EXPECT_TRUE(waitUntil([&] { return viewMenu().has_value(); }, 5s)) << windows().describe();
        screen().waitUntilSteady(viewMenu().value_or(WindowInfo{}).geometry);
        input().moveTo(at(kBareSurface));
        input().key("t");
        const WindowId window = windows().waitForTitled(kStyleTitle, Visibility::Viewable, 10s);
        screen().waitUntilSteady(windows().geometry(window));
        windows().focus(window);
        readControls();
        return window;
    }
    // Where each named control of the style window is on the screen.
    void readControls()
    {
        m_controls.clear();
        const QJsonObject tree = readTree();
        const std::optional<QJsonObject> frame = atspi::Find(tree, [](const QJsonObject &node) {
            return atspi::Role(node) == QStringLiteral("frame") && atspi::Name(node) == QString::fromUtf8(kStyleTitle)
                   && atspi::Has(node, "states", "showing");
        });
        ASSERT_TRUE(frame.has_value()) << "no showing window " << kStyleTitle << " on the accessibility bus";
        // A control by its own name, and by the caption that labels it, as
        // a screen reader says it beside a combo box's current item.
        std::map<QString, QString> captions;
        atspi::Walk(*frame, [&](const QJsonObject &node) {
            for (const QJsonValue link : node[QStringLiteral("relations")].toArray()) {
                if (link[QStringLiteral("type")].toString() == QStringLiteral("label for"))
                    captions[link[QStringLiteral("target")].toString()] = atspi::Name(node);
            }
        });
        atspi::Walk(*frame, [&](const QJsonObject &node) {
            const QRect place = atspi::Extents(node);
            if (place.isEmpty() || atspi::Role(node) == QStringLiteral("label"))
                return;
            if (!atspi::Name(node).isEmpty())
                m_controls.try_emplace(atspi::Name(node), place);
            const auto caption = captions.find(node[QStringLiteral("id")].toString());
            if (caption != captions.end())
                m_controls.try_emplace(caption->second, place);
        });
    }
    QPoint control(const char *name)
    {
        const auto found = m_controls.find(QString::fromUtf8(name));
        if (found == m_controls.end()) {
            std::string known;
            for (const auto &[heard, place] : m_controls)
                known += " \"" + heard.toStdString() + "\"";
            ADD_FAILURE() << "no control named " << name << " in the style window; it has" << known;
            return {};
        }
        return found->second.center();
    }
    void click(const char *name) { input().click(control(name)); }
    void typeIn(const char *name, const std::string &text)
    {
        click(name);
        input().key("End");
        input().key("shift+Home");
        input().typeText(text);
    }
    // Opens the combo box's list with the pointer and takes its last item
    // with the keyboard.
    void chooseLast(const char *name)
    {
        const QPoint at = control(name);
        std::set<WindowId> before;
        for (const WindowInfo &info : windows().all())
            before.insert(info.id);
        input().click(at);
        std::optional<WindowId> list;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const WindowInfo &info : windows().all())
                    if (info.viewable && !before.contains(info.id) && info.geometry.contains(at))
                        list = info.id;
                return list.has_value();
            },
            10s))
            << "no list dropped from " << name << "\n"
            << windows().describe();
        input().key("End");
        input().key("Return");
        windows().waitUntilNotViewable(*list);
    }
    fs::path exportCss(const std::string &name)
    {
        const fs::path path = scratch() / name;
        clickIn(m_main, kExportButton);
        chooseInFileDialog(windows(), input(), screen(), "另存为", path);
        EXPECT_TRUE(waitUntil([&] { return fs::exists(path); }, 10s)) << path;
        pointAt(m_main, kBareSurface);
        return path;
    }
    std::string tool(std::vector<std::string> arguments)
    {
        const fs::path output = scratch() / "tool.out";
        ProcessRequest request;
        request.argv = {copy().path("tavrel-css").string(), "--modern", "--colours",
                        "FFFF00,FF0000,000080,3366CC,00FFFF,008000,FF00FF"};
        request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
        request.workingDirectory = scratch();
        request.outputFile = output;
        request.environment = {{"DISPLAY", std::nullopt}, {"LANG", "C.UTF-8"}};
        fs::remove(output);
        ChildProcess process(request);
        EXPECT_EQ(process.wait(30s), std::optional<int>(0));
        return Read(output);
    }
    std::uint32_t pixel(QPoint point) { return screen().grab(QRect(point, QSize(1, 1))).pixel(0, 0) & 0xFFFFFF; }

    WindowId m_main = 0;
    std::map<QString, QRect> m_controls;
};

TEST_F(ModernStyleTest, TheWindowsValuesReachTheFileTheToolAndThePreviewAndTheSettings)
{
    copy().writeFile("tavrel.INI", "[Output]\r\nModern=1\r\n");
    // The dark twin's scheme, the list's last.
    copy().writeFile("type.lis", "\r\nnight\r\n505050\r\nE0E0E0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    Program &program = start();
    pointAt(m_main, kBareSurface);
    for (int slot = 1; slot <= 7; ++slot)
        typeInto(FieldPoint(slot), kColours[std::size_t(slot - 1)]);

    // The focus starts in the hover field; Tab goes on to the pressed one.
    WindowId style = openStyleWindow();
    saveScreenshot("modern-style-window");
    input().typeText("44aa44");
    input().key("Tab");
    input().typeText("aa4444");
    chooseLast("深色方案："); // the twin: the list's last scheme
    input().key("Return");
    windows().waitUntilNotViewable(style);
    pointAt(m_main, kBareSurface);
    const fs::path states = exportCss("states.css");
    const std::string list = copy().path("type.lis").string();
    EXPECT_EQ(Read(states), tool({"--hover", "44AA44", "--pressed", "AA4444", "--dark-scheme", "night", "--list", list}));
    // The file in Chromium: the main scheme, and the twin in the dark setting.
    if (!headless::Missing(headless::Browser::Chromium)) {
        const fs::path page = scratch() / "page.html";
        QFile out(QString::fromStdString(page.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(headless::ScrollbarPage(QStringLiteral("states.css")).toUtf8());
        out.close();
        const headless::BarColours main{0x3366CC, 0xFFFF00, 0x008000, 0x00FFFF, 0xFF0000, 0x000080, 0xFF00FF};
        const headless::BarColours twin{0x303030, 0x505050, 0x202020, 0x404040, 0xE0E0E0, 0x000000, 0x101010};
        for (const auto &[dark, colours] : {std::pair{false, main}, std::pair{true, twin}}) {
            std::string log;
            const QImage shot = headless::Screenshot(
                headless::Browser::Chromium, QString::fromStdString(page.string()), {400, 300},
                headless::Settings{dark ? QStringList{QStringLiteral("--force-dark-mode")} : QStringList{}, {}}, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), colours)
                          .join(u'\n')
                          .toStdString(),
                      "")
                << (dark ? "the dark setting" : "the light setting");
        }
    }

    // The program's own preview: its engine draws the states under the pointer.
    clickIn(m_main, kPreviewButton);
    const WindowId preview = windows().waitForTitled(kPreviewTitle, Visibility::Viewable, 10s);
    const int bar = kBrowser.left() + kBrowser.width() - 16;
    const QPoint face(bar + 5, kBrowser.top() + 20), thumb(bar + 8, kBrowser.top() + 24);
    EXPECT_TRUE(waitUntil([&] { return pixel(face) == 0x3366CC; }, 30s)) << "the thumb at rest";
    input().moveTo(thumb);
    EXPECT_TRUE(waitUntil([&] { return pixel(face) == kHover; }, 10s)) << std::hex << pixel(face);
    saveScreenshot("modern-style-preview-hover");
    input().press();
    EXPECT_TRUE(waitUntil([&] { return pixel(face) == kPressed; }, 10s)) << std::hex << pixel(face);
    EXPECT_EQ(pixel(QPoint(bar + 15, kBrowser.top() + 20)), 0x000080u) << "the bevel stays";
    input().release();
    input().moveTo(kBrowser.center());
    EXPECT_TRUE(waitUntil([&] { return pixel(face) == 0x3366CC; }, 10s)) << "at rest again";
    clickIn(preview, kPreviewClose);
    windows().waitUntilNotViewable(preview);
    pointAt(m_main, kBareSurface);

    // Every value: the thin bar (the list's last entry), a scope, the gutter.
    style = openStyleWindow();
    chooseLast("宽度：");
    typeIn("作用范围：", ".box, pre");
    click("预留滚动条位置");
    input().key("Return");
    windows().waitUntilNotViewable(style);
    pointAt(m_main, kBareSurface);
    EXPECT_EQ(Read(exportCss("all.css")), tool({"--hover", "44AA44", "--pressed", "AA4444", "--width", "8", "--scope",
                                                ".box, pre", "--gutter", "--dark-scheme", "night", "--list", list}));

    // Escape leaves everything as it was.
    style = openStyleWindow();
    input().typeText("000000");
    input().key("Escape");
    windows().waitUntilNotViewable(style);
    pointAt(m_main, kBareSurface);
    EXPECT_EQ(Read(exportCss("after-escape.css")), Read(scratch() / "all.css"));

    clickIn(m_main, kMainClose);
    ASSERT_EQ(program.waitForExit(15s), 0) << program.output();
    const std::string settings = copy().readFile("tavrel.INI");
    EXPECT_NE(settings.find("[Modern]\r\nHover=44AA44\r\nPressed=AA4444\r\nWidth=8\r\nScope=.box, pre\r\nGutter=1\r\n"
                            "Dark=night\r\n"),
              std::string::npos)
        << settings;
}

// The twin's condition and colours, chosen with the real pointer and keys,
// are in the settings file after the program closes.
TEST_F(ModernStyleTest, TheTwinsConditionAndColoursChosenWithKeysAreSaved)
{
    copy().writeFile("tavrel.INI", "[Output]\r\nModern=1\r\n");
    copy().writeFile("type.lis", "\r\nnight\r\n505050\r\nE0E0E0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    Program &program = start();
    pointAt(m_main, kBareSurface);

    const WindowId style = openStyleWindow();
    chooseLast("深色方案："); // the twin: the list's last scheme
    chooseLast("深色方案生效于："); // 网页元素匹配选择器时, which enables the selector
    typeIn("深色方案的选择器", ".dark, [data-theme=dark]");
    typeIn("深色悬停颜色：", "6a6a6a");
    // The field is full: only Ctrl+A's selection lets the next colour in.
    input().key("ctrl+a");
    input().typeText("6b6b6b");
    typeIn("深色按下颜色：", "8a8a8a");
    saveScreenshot("modern-style-window-twin");
    input().key("Return");
    windows().waitUntilNotViewable(style);
    pointAt(m_main, kBareSurface);

    // A scope: the program's preview shows a box the scope matches, drawn
    // in the scheme's face, beside the page's own bar, which is not.
    for (int slot = 1; slot <= 7; ++slot)
        typeInto(FieldPoint(slot), kColours[std::size_t(slot - 1)]);
    const WindowId again = openStyleWindow();
    typeIn("作用范围：", "pre");
    input().key("Return");
    windows().waitUntilNotViewable(again);
    pointAt(m_main, kBareSurface);
    clickIn(m_main, kPreviewButton);
    const WindowId preview = windows().waitForTitled(kPreviewTitle, Visibility::Viewable, 10s);
    const auto count = [&](const QRect &area, std::uint32_t colour) {
        const QImage shot = screen().grab(area);
        int pixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                pixels += (shot.pixel(x, y) & 0xFFFFFF) == colour;
        return pixels;
    };
    const auto faces = [&](const QRect &area) { return count(area, 0x3366CC); };
    // The page is there once its red note is: nothing of the main window
    // under the preview is red there.
    EXPECT_TRUE(waitUntil([&] { return count(kBrowser, 0xFF0000) >= 50; }, 30s)) << "the preview page's note";
    const QRect page(kBrowser.topLeft(), QSize(kBrowser.width() - 16, kBrowser.height()));
    EXPECT_TRUE(waitUntil([&] { return faces(page) >= 40; }, 30s)) << "the sample box's thumb: " << faces(page);
    saveScreenshot("modern-style-preview-scope");
    EXPECT_EQ(faces(QRect(kBrowser.right() - 15, kBrowser.top(), 16, kBrowser.height())), 0)
        << "the page's own bar is outside the scope";
    clickIn(preview, kPreviewClose);
    windows().waitUntilNotViewable(preview);
    pointAt(m_main, kBareSurface);

    clickIn(m_main, kMainClose);
    ASSERT_EQ(program.waitForExit(15s), 0) << program.output();
    const std::string settings = copy().readFile("tavrel.INI");
    EXPECT_NE(
        settings.find(
            "[Modern]\r\nScope=pre\r\nDark=night\r\nDarkWhen=selector\r\nDarkSelector=.dark, [data-theme=dark]\r\n"
            "DarkHover=6B6B6B\r\nDarkPressed=8A8A8A\r\n"),
        std::string::npos)
        << settings;
}

} // namespace
