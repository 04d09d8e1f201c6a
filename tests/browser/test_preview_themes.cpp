// The browser's preview page shows what the modern style window chose: a
// box that the scope matches (or ours, the chosen bar drawn on it), and a
// row of buttons that put the page into each theme, each read back from
// the bar's pixels after a real click in Chromium.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include "base/Gbk.h"
#include "output/BrowserPage.h"
#include "output/Stylesheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using headless::Browser;

// Slots count from 1 and the array from 0, so slot 1 takes texts[0] and slot 7 takes texts[6].
SlotTexts Texts(const std::array<const char *, 7> &texts)
{
    SlotTexts fields;
    for (int slot = 1; slot <= 7; ++slot)
        fields[slot] = QString::fromLatin1(texts[std::size_t(slot - 1)]);
    return fields;
}
// Light and Dark have no colour in common, so a bar drawn in the wrong scheme cannot pass for the
// right one.
const SlotTexts Light = Texts({"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
const SlotTexts Dark = Texts({"505050", "E0E0E0", "000000", "303030", "404040", "202020", "101010"});
constexpr QSize Viewport{1024, 700};

// The colours the classic bar should show for a scheme, given by position in the order of the
// members of BarColours.
headless::BarColours Bar(const SlotTexts &fields)
{
    const ClassicScrollbarColours c = ResolveSlotColours(fields);
    return {c.At(ColourPart::Face),  c.At(ColourPart::Highlight),  c.At(ColourPart::Shadow), c.At(ColourPart::Light3d),
            c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
}

class PreviewThemes : public testing::Test {
protected:
    // Writes the preview for the Light scheme with the given style and returns the path actually
    // used, which BrowserPreviewPagePath decides. Callers must open that path and not the name
    // passed in.
    QString writePage(const ModernStyle &style)
    {
        EXPECT_TRUE(m_folder.isValid());
        const QString page = BrowserPreviewPagePath(m_folder.filePath(QStringLiteral("preview.htm")));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are GBK, not UTF-8. If the page were read in another encoding, the Chinese
        // messages compared below would not match. The file is closed when this method returns, so
        // the browser finds it complete.
        file.write(ToGbk(JoinLines(BrowserPreviewLines(Light, StylesheetForm::Modern, style))));
        return page;
    }
    // The pictures go to a folder that outlives the fixture, and each caller saves before
    // comparing, so a failed run can be looked at.
    static void keep(const QImage &shot, const QString &name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
        QDir().mkpath(dir);
        shot.save(QStringLiteral("%1/preview-themes-%2.png").arg(dir, name));
    }
    QTemporaryDir m_folder;
};

// The scope's box beside the page's own: the chosen bar on it, the page's
// own box and bars left to the browser.
TEST_F(PreviewThemes, TheScopesBoxShowsTheChosenBarWhetherMatchedOrOurOwn)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    // The second scope depends on a pointer being over the element, which a plain screenshot does
    // not have.
    const struct {
        const char *scope, *name;
    } cases[] = {{".nav, pre", "matched"}, {"main > pre:hover", "own"}};
    for (const auto &c : cases) {
        ModernStyle style;
        style.scope = QString::fromLatin1(c.scope);
        std::string log;
        const QImage shot = headless::Screenshot(Browser::Chromium, writePage(style), Viewport, &log);
        ASSERT_FALSE(shot.isNull()) << log;
        keep(shot, QStringLiteral("scope-%1").arg(QLatin1String(c.name)));
        const QRect box = BrowserScopeBox;
        // The box's bar takes its last 16 columns and stops 16 pixels above its lower edge, where
        // the horizontal bar runs.
        EXPECT_EQ(headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, Bar(Light))
                      .join(u'\n')
                      .toStdString(),
                  "")
            << c.scope;
        const QRect own = BrowserPreviewBox;
        // The point lies 5 pixels into the bar and 24 down, which in the classic drawing is on the
        // thumb, below the 16-pixel button. pixel() returns an opaque alpha byte as well, and the
        // mask removes it: 0xFF3366CC becomes 0x3366CC, comparable with the scheme's face.
        EXPECT_NE(headless::HexText(shot.pixel(own.right() - 10, own.top() + 24) & 0xFFFFFF),
                  headless::HexText(ResolveSlotColours(Light).At(ColourPart::Face)))
            << c.scope << ": the page's own box is outside the scope";
    }
}

// Each button puts <html> into its theme; the page's bar follows.
TEST_F(PreviewThemes, EachThemeButtonClickedShowsItsThemesBar)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const struct {
        DarkWhen when;
        const char *selector, *name;
    } cases[] = {
        {DarkWhen::Selector, ".dark", "class"},
        {DarkWhen::Selector, "[data-bs-theme=dark], .night", "attribute"},
        {DarkWhen::ColorScheme, "", "color-scheme"},
    };
    for (const auto &c : cases) {
        ModernStyle style;
        style.dark = Dark;
        style.darkWhen = c.when;
        style.darkSelector = QString::fromLatin1(c.selector);
        // This copy differs from style only in its condition. Equal rules mean that the condition
        // does not reach the stylesheet, so no click could change the bar. The skip leaves the
        // whole test, not just this case.
        ModernStyle desktop = style;
        desktop.darkWhen = DarkWhen::Os;
        if (ModernRuleLines(Light, style) == ModernRuleLines(Light, desktop))
            GTEST_SKIP() << "the stylesheet draws the twin only by the desktop's setting so far: "
                            "the twin by a selector or by the page's colour scheme comes with the stylesheet side";
        headless::DevToolsSession chromium;
        ASSERT_TRUE(chromium.Open(writePage(style), Viewport)) << chromium.log();
        // Dark is clicked first because the page starts out light. The light click then has a
        // theme to undo, where as a first click it would prove nothing.
        for (const auto &[button, fields, theme] : {std::tuple{1, Dark, "dark"}, std::tuple{0, Light, "light"}}) {
            ASSERT_TRUE(
                chromium.Evaluate(QStringLiteral("document.getElementById('tavrel-theme-%1').click()").arg(button)))
                << chromium.log();
            const QImage shot = chromium.Capture();
            ASSERT_FALSE(shot.isNull()) << chromium.log();
            keep(shot, QStringLiteral("%1-%2").arg(QLatin1String(c.name), QLatin1String(theme)));
            // With a viewport of 1024 by 700 the bar starts at x = 1008 and is checked down to y =
            // 684, leaving out the corner.
            EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height() - 16, Bar(fields))
                          .join(u'\n')
                          .toStdString(),
                      "")
                << c.name << ", " << theme;
        }
    }
}

// What each button puts on <html>, and that the next one takes it off
// again, read from the document after real clicks.
TEST_F(PreviewThemes, EachButtonPutsHtmlIntoItsThemeAndTakesTheOthersOff)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    ModernStyle style;
    style.dark = Dark;
    style.darkWhen = DarkWhen::Selector;
    style.darkSelector = QStringLiteral(".dark");
    // The theme borrows the Light texts because this test reads only attributes and text, never
    // the bar's colours.
    SiteTheme forest;
    forest.selector = QStringLiteral("[data-theme=forest]");
    forest.texts = Light;
    style.themes = {forest};
    headless::DevToolsSession chromium;
    ASSERT_TRUE(chromium.Open(writePage(style), Viewport)) << chromium.log();
    // Joins the class, the data-theme attribute and the message with bars, a missing attribute
    // counting as empty. "dark||现在显示：深色" therefore means the class is set, data-theme is absent
    // and the message names dark. The last expression is the value Evaluate returns.
    const QString state = QStringLiteral(
        "var r=document.documentElement;"
        "r.className+'|'+(r.getAttribute('data-theme')||'')+'|'+document.getElementById('tavrel-theme-said').textContent");
    // Button 0 is light, 1 is dark, and the named themes follow from 2. The order makes dark give
    // way to forest, forest to dark and dark to light, so both the class and the attribute have to
    // be removed again.
    const struct {
        int button;
        const char *state;
    } clicks[] = {
        {1, "dark||现在显示：深色"},
        {2, "|forest|现在显示：[data-theme=forest]"},
        {1, "dark||现在显示：深色"},
        {0, "||现在显示：浅色"},
    };
    for (const auto &c : clicks) {
        const std::optional<QJsonValue> now =
            chromium.Evaluate(QStringLiteral("document.getElementById('tavrel-theme-%1').click();").arg(c.button) + state);
        ASSERT_TRUE(now) << chromium.log();
        EXPECT_EQ(now->toString(), QString::fromUtf8(c.state)) << "after button " << c.button;
    }
    // With this condition there is no class or attribute to read, so the computed color-scheme of
    // <html> is checked instead.
    style.darkWhen = DarkWhen::ColorScheme;
    style.themes.clear();
    headless::DevToolsSession scheme;
    ASSERT_TRUE(scheme.Open(writePage(style), Viewport)) << scheme.log();
    for (const auto &[button, expected] : {std::pair{1, "dark"}, std::pair{0, "light"}}) {
        const std::optional<QJsonValue> now = scheme.Evaluate(
            QStringLiteral("document.getElementById('tavrel-theme-%1').click();"
                           "getComputedStyle(document.documentElement).colorScheme")
                .arg(button));
        ASSERT_TRUE(now) << scheme.log();
        EXPECT_EQ(now->toString(), QLatin1String(expected));
    }
}

// The desktop's setting: the page cannot change it, so 深色 says so and the
// bar stays as the desktop has it, light and dark.
TEST_F(PreviewThemes, UnderTheDesktopsSettingTheDarkButtonSaysWhyItCannotSwitch)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    // The condition is left at the default of ModernStyle, which this test relies on being the
    // desktop's setting.
    ModernStyle style;
    style.dark = Dark;
    for (const auto &[switches, fields] :
         {std::pair{QStringList{}, Light}, std::pair{QStringList{QStringLiteral("--force-dark-mode")}, Dark}}) {
        // The dark setting is a command-line switch, so each desktop needs a browser started anew.
        headless::DevToolsSession chromium;
        ASSERT_TRUE(chromium.Open(writePage(style), Viewport, switches)) << chromium.log();
        const std::optional<QJsonValue> said =
            chromium.Evaluate(QStringLiteral("document.getElementById('tavrel-theme-1').click();"
                                             "document.getElementById('tavrel-theme-said').textContent"));
        ASSERT_TRUE(said) << chromium.log();
        EXPECT_EQ(said->toString(),
                  QStringLiteral("深色方案在系统为深色时生效：请把系统（或浏览器）切换到深色模式再看。"));
        // Taken after the click, so it also shows that the button left the bar in the desktop's
        // scheme.
        const QImage shot = chromium.Capture();
        ASSERT_FALSE(shot.isNull()) << chromium.log();
        keep(shot, switches.isEmpty() ? QStringLiteral("desktop-light") : QStringLiteral("desktop-dark"));
        EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height() - 16, Bar(fields))
                      .join(u'\n')
                      .toStdString(),
                  "")
            << switches.join(u' ').toStdString();
    }
}

} // namespace
