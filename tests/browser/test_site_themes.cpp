// Bars that follow the site's theme, read from the pixels of real browsers:
// the dark twin under each condition (the desktop's setting, the page's
// colour scheme, a class or attribute) as a page's script switches it, the
// twin's own state colours under a real pointer, named themes nesting as
// the frameworks' themes do, Firefox's two colours, forced colours, a site's
// own arrow colour, a Tailwind project's own dark variant, and the bar
// without themes drawn as before at 1x and 2x.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include "output/ColourFormats.h"
#include "output/Contrast.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using headless::WriteFile;
using headless::ReadFile;
using headless::Differences;
using headless::PixelAt;

using headless::Browser;

constexpr QSize Viewport{400, 300};

// Every colour its own within a scheme and across the schemes, so that a
// pixel says which scheme and part it belongs to.
const SlotTexts Main = LinesOf(SchemeFileParts, {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
const SlotTexts Twin = LinesOf(SchemeFileParts, {"505050", "E0E0E0", "000000", "303030", "404040", "202020", "101010"});
const SlotTexts Paper = LinesOf(SchemeFileParts, {"F0F0F0", "FEFEFE", "A0A0A0", "D0D0D0", "E8E8E8", "606060", "C8C8C8"});
const SlotTexts Forest = LinesOf(SchemeFileParts, {"2E7D32", "A5D6A7", "1B5E20", "4CAF50", "C8E6C9", "0A2F0C", "81C784"});
const SlotTexts Ocean = LinesOf(SchemeFileParts, {"1565C0", "90CAF9", "0D47A1", "42A5F5", "E3F2FD", "051A3A", "64B5F6"});
// A checkered track (no track colour), for the drawing without themes.
const SlotTexts Checkered = LinesOf(SchemeFileParts, {"C0C0C0", "FFFFFF", "808080", "D4D0C8", "000000", "404040", ""});

constexpr Rgb MainHover = 0x44AA44, MainPressed = 0xAA4444;
constexpr Rgb TwinHover = 0x6A5ACD, TwinPressed = 0x8B4513;

std::string Hex(Rgb colour)
{
    return headless::HexText(colour).toStdString();
}

void Keep(const QImage &shot, const QString &name)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
    QDir().mkpath(dir);
    shot.save(QStringLiteral("%1/themes-%2.png").arg(dir, name));
}


headless::BarColours Bar(const SlotTexts &texts)
{
    const ClassicScrollbarColours c = ResolveSlotColours(texts);
    return {c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d),
            c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
}

std::string PageBarFaults(const QImage &shot, const headless::BarColours &colours)
{
    return headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), colours).join(u'\n').toStdString();
}

std::string BoxBarFaults(const QImage &shot, QRect box, const headless::BarColours &colours)
{
    return headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, colours)
        .join(u'\n')
        .toStdString();
}

QByteArray Css(const SlotTexts &texts, const ModernStyle &style)
{
    return JoinLines(ExportLines(texts, StylesheetForm::Modern, style)).toLatin1();
}

ModernStyle TwinWhen(DarkWhen when, const QString &selector = {})
{
    ModernStyle style = WithTwin(Twin);
    style.darkWhen = when;
    style.darkSelector = selector;
    return style;
}

// A box that scrolls both ways, at `box`, with the attributes and the
// declarations of its own style given.
QString Box(QRect box, const QString &attributes = {}, const QString &ownStyle = {})
{
    return QStringLiteral("<div %1 style='%6position:absolute;left:%2px;top:%3px;width:%4px;height:%5px;"
                          "overflow:scroll;background:#FFFFFF'><div style='width:1200px;height:1200px'></div></div>")
        .arg(attributes)
        .arg(box.left())
        .arg(box.top())
        .arg(box.width())
        .arg(box.height())
        .arg(ownStyle);
}

// A standards-mode page taller than the window linking `sheet` (none when
// empty), with `rootAttributes` on <html>, `body` in it, and `ownStyle`
// after the stylesheet, as a site's own later rules.
QString Page(const QString &sheet, const QString &body, const QString &rootAttributes = {},
             const QString &ownStyle = {})
{
    return QStringLiteral("<!DOCTYPE html>\n<html %1><head><meta charset='utf-8'>%2%3</head>\n"
                          "<body style='margin:0;background:#FFFFFF'>\n%4\n"
                          "<div style='width:10px;height:4000px'></div>\n</body></html>\n")
        .arg(rootAttributes,
             sheet.isEmpty() ? QString() : QStringLiteral("<link rel='stylesheet' href='%1'>").arg(sheet),
             ownStyle.isEmpty() ? QString() : QStringLiteral("<style>%1</style>").arg(ownStyle), body);
}

class SiteThemes : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The page `html` as `name`.html, its stylesheet `css` as `name`.css.
    QString write(const QString &name, const QByteArray &css, const QString &html)
    {
        if (!css.isEmpty())
            EXPECT_TRUE(WriteFile(m_folder.filePath(name + QStringLiteral(".css")), css));
        const QString path = m_folder.filePath(name + QStringLiteral(".html"));
        EXPECT_TRUE(WriteFile(path, html.toUtf8()));
        return path;
    }
    QString sheet(const QString &name) const { return name + QStringLiteral(".css"); }

    QTemporaryDir m_folder;
};

// --- Chromium: each condition as a script switches the page ----------------

// How a site switches its theme: what it sets, and on which element.
enum class Switch { None, DarkClass, BsTheme, DataTheme, SchemeDark, SchemeLightDark };
struct Toggle {
    const char *name;
    Switch what;
    bool onRoot; // on <html>; else on the box's wrapper (colour scheme: on the box itself)
    const char *on;
    const char *off;
};
const Toggle Toggles[] = {
    {"nothing", Switch::None, true, "0", "0"},
    {"html.dark", Switch::DarkClass, true, "document.documentElement.classList.add('dark')",
     "document.documentElement.classList.remove('dark')"},
    {"html[data-bs-theme=dark]", Switch::BsTheme, true, "document.documentElement.setAttribute('data-bs-theme','dark')",
     "document.documentElement.removeAttribute('data-bs-theme')"},
    {"html[data-theme=dark]", Switch::DataTheme, true, "document.documentElement.setAttribute('data-theme','dark')",
     "document.documentElement.removeAttribute('data-theme')"},
    {"html color-scheme: dark", Switch::SchemeDark, true, "document.documentElement.style.colorScheme='dark'",
     "document.documentElement.style.colorScheme=''"},
    {"html color-scheme: light dark", Switch::SchemeLightDark, true,
     "document.documentElement.style.colorScheme='light dark'", "document.documentElement.style.colorScheme=''"},
    {"#sub.dark", Switch::DarkClass, false, "document.getElementById('sub').classList.add('dark')",
     "document.getElementById('sub').classList.remove('dark')"},
    {"#sub[data-bs-theme=dark]", Switch::BsTheme, false, "document.getElementById('sub').setAttribute('data-bs-theme','dark')",
     "document.getElementById('sub').removeAttribute('data-bs-theme')"},
    {"#sub[data-theme=dark]", Switch::DataTheme, false, "document.getElementById('sub').setAttribute('data-theme','dark')",
     "document.getElementById('sub').removeAttribute('data-theme')"},
    {"#box color-scheme: dark", Switch::SchemeDark, false, "document.getElementById('box').style.colorScheme='dark'",
     "document.getElementById('box').style.colorScheme=''"},
};

struct Condition {
    const char *name;
    DarkWhen when;
    const char *selector;
    Switch answers; // the switch a selector matches
};
const Condition Conditions[] = {
    {"os", DarkWhen::Os, "", Switch::None},
    {"color-scheme", DarkWhen::ColorScheme, "", Switch::None},
    {".dark", DarkWhen::Selector, ".dark", Switch::DarkClass},
    {"[data-bs-theme=dark]", DarkWhen::Selector, "[data-bs-theme=dark]", Switch::BsTheme},
    {"[data-theme=dark]", DarkWhen::Selector, "[data-theme=dark]", Switch::DataTheme},
};

// Whether the twin applies where the switch was set (and inside it).
bool Holds(const Condition &condition, Switch what, bool desktopDark)
{
    switch (condition.when) {
    case DarkWhen::Os:
        return desktopDark;
    case DarkWhen::ColorScheme:
        return what == Switch::SchemeDark || (what == Switch::SchemeLightDark && desktopDark);
    case DarkWhen::Selector:
        return what == condition.answers;
    }
    return false;
}

// The page: the box inside a wrapper a subtree theme goes on.
QString TogglePage(const QString &sheet)
{
    return Page(sheet, QStringLiteral("<div id='sub'>") + Box(headless::ScrollBox, QStringLiteral("id='box'"))
                           + QStringLiteral("</div>"));
}

// A script that links the page to `sheet` instead, done once it has loaded.
QString Relink(const QString &sheet)
{
    return QStringLiteral("new Promise((done, failed) => { const link = document.querySelector('link');"
                          " link.onload = done; link.onerror = failed; link.href = '%1'; })")
        .arg(sheet);
}

TEST_F(SiteThemes, ChromiumDrawsTheTwinExactlyWhereEachConditionHoldsAsThePageSwitches)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const QRect box = headless::ScrollBox;
    for (const Condition &condition : Conditions) {
        const QString name = QStringLiteral("toggle-%1").arg(int(&condition - Conditions));
        write(name, Css(Main, TwinWhen(condition.when, QLatin1String(condition.selector))), TogglePage(sheet(name)));
    }
    // Loaded with a stylesheet of none of them, so that each link changes.
    const QString page = write(QStringLiteral("toggle"), "/* none yet */", TogglePage(sheet(QStringLiteral("toggle"))));
    for (bool desktopDark : {false, true}) {
        // One browser for every condition: the page links each one's
        // stylesheet in turn.
        headless::DevToolsSession chromium;
        ASSERT_TRUE(
            chromium.Open(page, Viewport, desktopDark ? QStringList{QStringLiteral("--force-dark-mode")} : QStringList{}))
            << chromium.log();
        for (const Condition &condition : Conditions) {
            const QString name = QStringLiteral("toggle-%1").arg(int(&condition - Conditions));
            ASSERT_TRUE(chromium.Evaluate(Relink(sheet(name)))) << chromium.log();
            // Each switch alone, set and then undone; the page as loaded
            // last again, so that an undo that failed shows.
            std::vector<const Toggle *> toggles;
            for (const Toggle &toggle : Toggles)
                toggles.push_back(&toggle);
            toggles.push_back(&Toggles[0]);
            for (const Toggle *toggle : toggles) {
                ASSERT_TRUE(chromium.Evaluate(QLatin1String(toggle->on))) << chromium.log();
                const QImage shot = chromium.Capture();
                ASSERT_FALSE(shot.isNull()) << chromium.log();
                const bool holds = Holds(condition, toggle->what, desktopDark);
                const bool pageTwin = condition.when == DarkWhen::Os ? desktopDark : holds && toggle->onRoot;
                const std::string where = std::string(condition.name)
                                          + (desktopDark ? ", dark desktop, " : ", light desktop, ") + toggle->name;
                EXPECT_EQ(PageBarFaults(shot, Bar(pageTwin ? Twin : Main)), "")
                    << where << ": the page's bar in the " << (pageTwin ? "twin" : "main scheme");
                EXPECT_EQ(BoxBarFaults(shot, box, Bar(holds ? Twin : Main)), "")
                    << where << ": the box's bar in the " << (holds ? "twin" : "main scheme");
                if (HasFailure()) {
                    Keep(shot, name + QStringLiteral("-failed"));
                    return;
                }
                ASSERT_TRUE(chromium.Evaluate(QLatin1String(toggle->off))) << chromium.log();
            }
        }
    }
}

// --- The twin's own states under a real pointer -----------------------------

TEST_F(SiteThemes, TheTwinsOwnHoverAndPressedColoursUnderARealPointer)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    ModernStyle style = TwinWhen(DarkWhen::Selector, QStringLiteral(".dark"));
    style.colours[ColourPart::Hover] = MainHover;
    style.colours[ColourPart::Pressed] = MainPressed;
    style.darkColours[ColourPart::Hover] = TwinHover;
    style.darkColours[ColourPart::Pressed] = TwinPressed;
    headless::DevToolsSession chromium;
    ASSERT_TRUE(chromium.Open(write(QStringLiteral("states"), Css(Main, style), TogglePage(sheet(QStringLiteral("states")))),
                              Viewport))
        << chromium.log();

    const int bar = Viewport.width() - 16;
    const QPoint onThumb(bar + 8, 24), onButton(bar + 8, 8), away(100, 250);
    const headless::BarColours twin = Bar(Twin);
    // The face of the thumb and of the up button, as the pointer does `act`.
    auto faces = [&](auto act, QPoint at) {
        EXPECT_TRUE(act(at)) << chromium.log();
        const QImage shot = chromium.Capture();
        EXPECT_FALSE(shot.isNull()) << chromium.log();
        return shot.isNull() ? std::pair<Rgb, Rgb>{} : std::pair{PixelAt(shot, bar + 5, 20), PixelAt(shot, bar + 3, 3)};
    };
    auto move = [&](QPoint at) { return chromium.MouseMoved(at); };
    auto press = [&](QPoint at) { return chromium.MousePressed(at); };
    auto release = [&](QPoint at) { return chromium.MouseReleased(at); };

    ASSERT_TRUE(chromium.Evaluate(QStringLiteral("document.documentElement.classList.add('dark')"))) << chromium.log();
    const QImage rest = chromium.Capture();
    ASSERT_FALSE(rest.isNull()) << chromium.log();
    EXPECT_EQ(PageBarFaults(rest, twin), "") << "the twin at rest";

    const auto thumbHovered = faces(move, onThumb);
    EXPECT_EQ(Hex(thumbHovered.first), Hex(TwinHover)) << "hovered thumb";
    EXPECT_EQ(Hex(thumbHovered.second), Hex(twin.face)) << "the button not under the pointer";
    EXPECT_EQ(Hex(faces(press, onThumb).first), Hex(TwinPressed)) << "pressed thumb";
    release(onThumb);
    EXPECT_EQ(Hex(faces(move, onButton).second), Hex(TwinHover)) << "hovered button";
    const QImage held = (press(onButton), chromium.Capture());
    EXPECT_EQ(Hex(PixelAt(held, bar + 3, 3)), Hex(TwinPressed)) << "pressed button";
    EXPECT_EQ(Hex(PixelAt(held, bar, 0)), Hex(twin.shadow)) << "the pressed button's flat frame";
    EXPECT_EQ(Hex(PixelAt(held, bar + 8, 6)), Hex(twin.arrow)) << "the arrow's tip, one pixel right and down";
    release(onButton);
    move(away);
    EXPECT_EQ(Differences(rest, chromium.Capture(), QRect(bar, 0, 16, Viewport.height())), 0) << "the pointer gone";

    // The page switched light again: the main scheme's own states.
    ASSERT_TRUE(chromium.Evaluate(QStringLiteral("document.documentElement.classList.remove('dark')"))) << chromium.log();
    EXPECT_EQ(Hex(faces(move, onThumb).first), Hex(MainHover)) << "hovered thumb, light page";
    EXPECT_EQ(Hex(faces(press, onThumb).first), Hex(MainPressed)) << "pressed thumb, light page";
    release(onThumb);
}

// Under the page's colour scheme the checkered track's pattern picks its
// stops by light-dark() too: a checkered main scheme with a plain twin, and
// the other way round, each on a page and in a box that says dark itself.
TEST_F(SiteThemes, ACheckeredTrackFollowsTheColourSchemeEitherWay)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const QString body = Box(headless::ScrollBox, {}, QStringLiteral("color-scheme:dark;"));
    for (const auto &[name, light, dark] : {std::tuple{"checkered-main", Checkered, Twin}, std::tuple{"checkered-twin", Main, Checkered}}) {
        ModernStyle style = TwinWhen(DarkWhen::ColorScheme);
        style.dark = dark;
        const QString page = write(QLatin1String(name), Css(light, style), Page(sheet(QLatin1String(name)), body));
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium, page, Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        Keep(shot, QLatin1String(name));
        EXPECT_EQ(PageBarFaults(shot, Bar(light)), "") << name << ": the light page";
        EXPECT_EQ(BoxBarFaults(shot, headless::ScrollBox, Bar(dark)), "") << name << ": the dark box";
    }
}

// --- Named themes --------------------------------------------------------------

// Four boxes of 120 pixels, side by side in two rows.
const QRect Boxes[] = {{20, 20, 120, 120}, {170, 20, 120, 120}, {20, 160, 120, 120}, {170, 160, 120, 120}};

ModernStyle ThreeThemes(ModernStyle style)
{
    style.themes = {SiteTheme{QStringLiteral("[data-theme=light]"), Paper, {}, QStringLiteral("paper")},
                    SiteTheme{QStringLiteral("[data-theme=forest]"), Forest, {}, QStringLiteral("forest")},
                    SiteTheme{QStringLiteral(".ocean"), Ocean, {}, QStringLiteral("ocean")}};
    return style;
}

// On a page switched dark: a box themed light, a box of each other theme
// (one of them inside a wrapper of another: the nearer decides), and a box
// with no theme of its own.
QString ThemedPage(const QString &sheet)
{
    return Page(sheet,
                Box(Boxes[0], QStringLiteral("data-theme='light'"))
                    + QStringLiteral("<div data-theme='forest'>") + Box(Boxes[1])
                    + Box(Boxes[2], QStringLiteral("class='ocean'")) + QStringLiteral("</div>") + Box(Boxes[3]),
                QStringLiteral("class='dark'"));
}

TEST_F(SiteThemes, NamedThemesNestEachBarInItsNearestTheme)
{
    const QString page = write(QStringLiteral("named"), Css(Main, ThreeThemes(TwinWhen(DarkWhen::Selector, QStringLiteral(".dark")))),
                               ThemedPage(sheet(QStringLiteral("named"))));
    // The boxes' schemes, in the order of Boxes.
    const std::pair<SlotTexts, const char *> boxes[] = {{Paper, "the box themed light"},
                                                        {Forest, "the box in the forest wrapper"},
                                                        {Ocean, "the ocean box in the forest wrapper"},
                                                        {Twin, "the box without a theme"}};
    if (!headless::Missing(Browser::Chromium)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium, page, Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        Keep(shot, QStringLiteral("named"));
        EXPECT_EQ(PageBarFaults(shot, Bar(Twin)), "") << "the page switched dark";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(BoxBarFaults(shot, Boxes[i], Bar(boxes[i].first)), "") << boxes[i].second;
    }
    // Firefox: each box's two colours.
    if (!headless::Missing(Browser::Firefox)) {
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Firefox, page, Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        Keep(shot, QStringLiteral("named-firefox"));
        for (int i = 0; i < 4; ++i) {
            const ClassicScrollbarColours c = ResolveSlotColours(boxes[i].first);
            const QRect &box = Boxes[i];
            const headless::TwoColourCount count = headless::CountTwoColours(
                shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
            EXPECT_GE(count.thumb, 30) << boxes[i].second;
            EXPECT_GE(count.track, 300) << boxes[i].second;
        }
    }
}

// --- Firefox: the two colours ---------------------------------------------------

TEST_F(SiteThemes, FirefoxsTwoColoursFollowEachCondition)
{
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    // One box a switch, each set on the box's wrapper (the colour schemes on
    // the box itself): 150-pixel boxes in three columns and two rows.
    struct Place {
        Switch what;
        const char *wrapper;
        const char *box;
    };
    const Place places[] = {
        {Switch::None, "", ""},
        {Switch::DarkClass, "class='dark'", ""},
        {Switch::BsTheme, "data-bs-theme='dark'", ""},
        {Switch::DataTheme, "data-theme='dark'", ""},
        {Switch::SchemeDark, "", "color-scheme:dark;"},
        {Switch::SchemeLightDark, "", "color-scheme:light dark;"},
    };
    auto boxAt = [](int i) { return QRect(20 + 170 * (i % 3), 20 + 170 * (i / 3), 150, 150); };
    QString body;
    for (int i = 0; i < int(std::size(places)); ++i)
        body += QStringLiteral("<div %1>").arg(QLatin1String(places[i].wrapper))
                + Box(boxAt(i), {}, QLatin1String(places[i].box)) + QStringLiteral("</div>");

    const ClassicScrollbarColours main = ResolveSlotColours(Main), twin = ResolveSlotColours(Twin);
    for (const Condition &condition : Conditions) {
        const QString name = QStringLiteral("firefox-%1").arg(int(&condition - Conditions));
        const QString page =
            write(name, Css(Main, TwinWhen(condition.when, QLatin1String(condition.selector))), Page(sheet(name), body));
        for (bool desktopDark : {false, true}) {
            std::string log;
            const QImage shot = headless::Screenshot(
                Browser::Firefox, page, {540, 360},
                headless::Settings{{}, {QStringLiteral("\"ui.systemUsesDarkTheme\", %1").arg(int(desktopDark))}}, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            Keep(shot, name + (desktopDark ? QStringLiteral("-dark") : QStringLiteral("-light")));
            for (int i = 0; i < int(std::size(places)); ++i) {
                const bool holds = Holds(condition, places[i].what, desktopDark);
                const ClassicScrollbarColours &drawn = holds ? twin : main, &other = holds ? main : twin;
                const QRect box = boxAt(i);
                const QRect column(box.right() - 15, box.top(), 16, box.height() - 16);
                const headless::TwoColourCount count =
                    headless::CountTwoColours(shot, column, drawn.At(ColourPart::Face), FlatTrackColour(drawn));
                const headless::TwoColourCount wrong =
                    headless::CountTwoColours(shot, column, other.At(ColourPart::Face), FlatTrackColour(other));
                const std::string where = std::string(condition.name) + (desktopDark ? ", dark desktop, box " : ", light desktop, box ")
                                          + std::to_string(i) + " in the " + (holds ? "twin" : "main scheme");
                EXPECT_GE(count.thumb, 40) << where;
                EXPECT_GE(count.track, 400) << where;
                EXPECT_EQ(wrong.thumb + wrong.track, 0) << where;
            }
        }
    }
}

// --- Forced colours --------------------------------------------------------------

TEST_F(SiteThemes, ForcedColoursGiveTheBrowsersOwnBarWhateverTheTheme)
{
    struct Run {
        Browser browser;
        headless::Settings settings;
    };
    // A dark desktop too, so that a twin under the desktop's setting would apply.
    const Run runs[] = {
        {Browser::Chromium, {{QStringLiteral("--force-high-contrast"), QStringLiteral("--force-dark-mode")}, {}}},
        {Browser::Firefox,
         {{}, {QStringLiteral("\"browser.display.document_color_use\", 2"), QStringLiteral("\"ui.systemUsesDarkTheme\", 1")}}},
    };
    // The themed page, with a box that sets its own colour scheme.
    auto html = [](const QString &sheet) {
        QString page = ThemedPage(sheet);
        return page.replace(QStringLiteral("<div style='width:10px"),
                            Box({20, 300, 120, 120}, {}, QStringLiteral("color-scheme:dark;"))
                                + QStringLiteral("<div style='width:10px"));
    };
    const QString bare = write(QStringLiteral("forced-bare"), {}, html(QString()));
    QStringList styled;
    for (const ModernStyle &style : {ThreeThemes(TwinWhen(DarkWhen::Os)), ThreeThemes(TwinWhen(DarkWhen::ColorScheme)),
                                     ThreeThemes(TwinWhen(DarkWhen::Selector, QStringLiteral(".dark")))}) {
        const QString name = QStringLiteral("forced-%1").arg(styled.size());
        styled << write(name, Css(Main, style), html(sheet(name)));
    }
    for (const Run &run : runs) {
        if (headless::Missing(run.browser))
            continue;
        std::string log;
        const QImage plain = headless::Screenshot(run.browser, bare, {320, 440}, run.settings, &log);
        ASSERT_FALSE(plain.isNull()) << log;
        for (const QString &page : styled) {
            const QImage shot = headless::Screenshot(run.browser, page, {320, 440}, run.settings, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            Keep(shot, QFileInfo(page).baseName() + u'-' + QLatin1String(headless::Name(run.browser)));
            EXPECT_EQ(Differences(shot, plain, shot.rect()), 0)
                << headless::Name(run.browser) << ", " << QFileInfo(page).baseName().toStdString();
        }
    }
}

// --- A site's own arrow colour ------------------------------------------------------

TEST_F(SiteThemes, APagesLaterRuleRecoloursTheArrows)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const QString page = write(QStringLiteral("arrow"), Css(Main, {}),
                               Page(sheet(QStringLiteral("arrow")), Box(headless::ScrollBox, QStringLiteral("id='box'")), {},
                                    QStringLiteral(":root{--tavrel-arrow:#00FF00} #box{--tavrel-arrow:#0000FF}")));
    std::string log;
    const QImage shot = headless::Screenshot(Browser::Chromium, page, Viewport, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    Keep(shot, QStringLiteral("arrow"));
    headless::BarColours green = Bar(Main), blue = Bar(Main);
    green.arrow = 0x00FF00;
    blue.arrow = 0x0000FF;
    EXPECT_EQ(PageBarFaults(shot, green), "");
    EXPECT_EQ(BoxBarFaults(shot, headless::ScrollBox, blue), "");
    // No pixel of the scheme's own arrow colour is left anywhere.
    EXPECT_EQ(headless::CountTwoColours(shot, shot.rect(), Bar(Main).arrow, Bar(Main).arrow).thumb, 0);
}

// --- Tailwind v4: the project's own dark ----------------------------------------------

QString NpmFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../npm"));
}

// Tailwind's compiler on `input` in `folder`, into output.css; its output
// when it failed.
std::optional<std::string> CompileTailwind(const QString &folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), NpmFolder() + QStringLiteral("/node_modules"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(NpmFolder() + QStringLiteral("/node_modules/.bin/tailwindcss"),
                  {QStringLiteral("-i"), QStringLiteral("input.css"), QStringLiteral("-o"), QStringLiteral("output.css")});
    // A guard against a hang, not a figure.
    if (!process.waitForFinished(120000))
        process.kill();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return std::nullopt;
    return process.readAll().toStdString() + " (exit " + std::to_string(process.exitCode()) + ")";
}

TEST(TailwindDarkVariant, TheTwinFollowsTheProjectsOwnDarkAndAThemedBoxKeepsItsTheme)
{
    ASSERT_TRUE(QFileInfo::exists(NpmFolder() + QStringLiteral("/node_modules/.package-lock.json")))
        << "the npm packages of tests/npm are missing: run tools/install-deps.sh";
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    ModernStyle style = WithTwin(Twin);
    // Forest given first: a forest box inside an ocean wrapper is forest all
    // the same, the nearest theme deciding.
    style.themes = {SiteTheme{QStringLiteral("[data-theme=forest]"), Forest, {}, QStringLiteral("forest")},
                    SiteTheme{QStringLiteral("[data-theme=ocean]"), Ocean, {}, QStringLiteral("ocean")}};
    const QByteArray fragment = ColourFormatText(ColourFormat::Tailwind, {Main, style});
    const QRect themedBox(200, 20, 150, 150);
    const QRect nestedBox(20, 200, 150, 90);
    struct Project {
        const char *name;
        const char *variant; // the project's own definition of dark
        // Whether the page is dark: the desktop's setting, the class on <html>.
        bool (*dark)(bool desktopDark, bool darkClass);
    };
    const Project projects[] = {
        {"default", "", [](bool desktopDark, bool) { return desktopDark; }},
        {"class", "@custom-variant dark (&:where(.dark, .dark *));\n", [](bool, bool darkClass) { return darkClass; }},
    };
    for (const Project &project : projects) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteFile(folder.filePath(QStringLiteral("tavrel.css")), fragment));
        ASSERT_TRUE(WriteFile(folder.filePath(QStringLiteral("input.css")),
                              QByteArray("@import \"tailwindcss\";\n") + project.variant
                                  + "@import \"./tavrel.css\";\n@source \"./page.html\";\n"));
        // The page's bar and two boxes' carry the class, one box inside a
        // themed wrapper; the dark page is the same page with the class
        // "dark" on <html>.
        QString html = Page(QStringLiteral("output.css"),
                            Box(headless::ScrollBox, QStringLiteral("class='scrollbar-tavrel'"))
                                + QStringLiteral("<div data-theme='forest'>")
                                + Box(themedBox, QStringLiteral("class='scrollbar-tavrel'")) + QStringLiteral("</div>")
                                + QStringLiteral("<div data-theme='ocean'><div data-theme='forest'>")
                                + Box(nestedBox, QStringLiteral("class='scrollbar-tavrel'"))
                                + QStringLiteral("</div></div>"),
                            QStringLiteral("class='scrollbar-tavrel'"));
        const QString light = folder.filePath(QStringLiteral("page.html"));
        ASSERT_TRUE(WriteFile(light, html.toUtf8()));
        const QString dark = folder.filePath(QStringLiteral("page-dark.html"));
        ASSERT_TRUE(WriteFile(dark, html.replace(QStringLiteral("class='scrollbar-tavrel'>"),
                                                 QStringLiteral("class='scrollbar-tavrel dark'>"))
                                        .toUtf8()));
        const auto failed = CompileTailwind(folder.path());
        ASSERT_FALSE(failed) << *failed;
        ASSERT_TRUE(ReadFile(folder.filePath(QStringLiteral("output.css"))).contains(".scrollbar-tavrel"));

        for (bool desktopDark : {false, true}) {
            for (bool darkClass : {false, true}) {
                std::string log;
                const QImage shot = headless::Screenshot(
                    Browser::Chromium, darkClass ? dark : light, Viewport,
                    headless::Settings{desktopDark ? QStringList{QStringLiteral("--force-dark-mode")} : QStringList{}, {}},
                    &log);
                ASSERT_FALSE(shot.isNull()) << log;
                const bool twin = project.dark(desktopDark, darkClass);
                const std::string where = std::string(project.name) + (desktopDark ? ", dark desktop" : ", light desktop")
                                          + (darkClass ? ", html.dark" : "") + ": the " + (twin ? "twin" : "main scheme");
                EXPECT_EQ(PageBarFaults(shot, Bar(twin ? Twin : Main)), "") << where << ", the page's bar";
                EXPECT_EQ(BoxBarFaults(shot, headless::ScrollBox, Bar(twin ? Twin : Main)), "") << where << ", the box's bar";
                EXPECT_EQ(BoxBarFaults(shot, themedBox, Bar(Forest)), "") << where << ", the themed box's bar";
                EXPECT_EQ(BoxBarFaults(shot, nestedBox, Bar(Forest)), "") << where << ", the forest box in the ocean wrapper";
            }
        }
    }
}

// --- Without themes: the bar as it was drawn ---------------------------------------------

// The properties' drawing without themes is pixel for pixel the drawing
// with the colours written out, at 1x and at 2x, and at 2x every pixel of
// the classic bar is a square of four.
TEST_F(SiteThemes, WithoutThemesTheBarIsTheClassicDrawingAtOneAndTwoTimes)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    struct Case {
        const char *name;
        SlotTexts texts;
        int width;
    };
    const Case cases[] = {{"plain", Main, 16}, {"checkered", Checkered, 16}, {"plain-12", Main, 12}, {"plain-8", Main, 8}};
    for (const Case &c : cases) {
        ModernStyle style;
        style.width = c.width;
        const QString name = QLatin1String(c.name);
        const QString modern = write(name, Css(c.texts, style), Page(sheet(name), Box(headless::ScrollBox)));
        const QString literal = write(name + QStringLiteral("-literal"), {},
                                      Page({}, Box(headless::ScrollBox), {},
                                           ScrollbarStyleRuleLines({QString()}, ResolveDrawing(c.texts, style)).join(u'\n')));
        for (int scale : {1, 2}) {
            const headless::Settings settings{{QStringLiteral("--force-device-scale-factor=%1").arg(scale)}, {}};
            std::string log;
            const QImage shot = headless::Screenshot(Browser::Chromium, modern, Viewport, settings, &log);
            ASSERT_FALSE(shot.isNull()) << log;
            const QImage before = headless::Screenshot(Browser::Chromium, literal, Viewport, settings, &log);
            ASSERT_FALSE(before.isNull()) << log;
            Keep(shot, QStringLiteral("%1-at-%2x").arg(name).arg(scale));
            EXPECT_EQ(Differences(shot, before, shot.rect()), 0) << c.name << " at " << scale << "x";
            if (scale == 2 && c.width == 16) {
                // The picture's CSS pixels, each the top-left of its square.
                QImage halved(Viewport, QImage::Format_RGB32);
                int unsquare = 0;
                for (int y = 0; y < Viewport.height(); ++y) {
                    for (int x = 0; x < Viewport.width(); ++x) {
                        const Rgb p = PixelAt(shot, 2 * x, 2 * y);
                        halved.setPixel(x, y, 0xFF000000 | p);
                        unsquare += PixelAt(shot, 2 * x + 1, 2 * y) != p || PixelAt(shot, 2 * x, 2 * y + 1) != p
                                    || PixelAt(shot, 2 * x + 1, 2 * y + 1) != p;
                    }
                }
                EXPECT_EQ(unsquare, 0) << c.name;
                EXPECT_EQ(PageBarFaults(halved, Bar(c.texts)), "") << c.name << " at 2x, the page's bar";
                EXPECT_EQ(BoxBarFaults(halved, headless::ScrollBox, Bar(c.texts)), "") << c.name << " at 2x, the box's bar";
            }
        }
    }
}

} // namespace
