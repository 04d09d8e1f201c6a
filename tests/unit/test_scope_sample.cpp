// What the preview pages add for a scope and for themes: the element a
// selector can be given alone, the sample box and its note, and the theme
// buttons' switches and script.
#include "output/BrowserPage.h"
#include "output/ScopeSample.h"
#include "output/Stylesheet.h"

#include <gtest/gtest.h>

namespace {

// Fills slots 1 to 7 with seven different colours, so output that mixed up two slots would differ.
// Slots count from 1 and the array from 0, hence slot - 1.
SlotTexts Scheme()
{
    SlotTexts fields;
    const char *const texts[] = {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"};
    for (int slot = 1; slot <= 7; ++slot)
        fields[slot] = QString::fromLatin1(texts[slot - 1]);
    return fields;
}

TEST(ScopeSample, ASelectorGivesTheElementThatMatchesItAloneOrNothing)
{
    using Attributes = QList<QPair<QString, QString>>;
    // The fields of ElementMatch are tag, classes, id and attributes. Tag names come out in lower
    // case, outer blanks are dropped, and an attribute without a value gets an empty one.
    // Selectors that need a parent or a state, such as ".nav pre" or "pre:hover", give nothing,
    // because a single element written into the page could not be sure to match them.
    const struct {
        const char *selector;
        std::optional<ElementMatch> match;
    } cases[] = {
        {"pre", ElementMatch{"pre", {}, {}, {}}},
        {" .nav ", ElementMatch{{}, {"nav"}, {}, {}}},
        {"DIV.a.b#side", ElementMatch{"div", {"a", "b"}, "side", {}}},
        {"[data-theme=dark]", ElementMatch{{}, {}, {}, Attributes{{"data-theme", "dark"}}}},
        {"section[data-x='a b'][open]", ElementMatch{"section", {}, {}, Attributes{{"data-x", "a b"}, {"open", ""}}}},
        {".nav pre", std::nullopt},
        {"main > pre", std::nullopt},
        {"pre:hover", std::nullopt},
        {"*", std::nullopt},
        {"[lang|=en]", std::nullopt},
        {"#a#b", std::nullopt},
        {"body", std::nullopt}, // no box of its own in the page's body
        {"img", std::nullopt},
        {"[class=x]", std::nullopt}, // would be lost beside our own class
    };
    for (const auto &c : cases)
        EXPECT_EQ(ElementFor(QString::fromLatin1(c.selector)), c.match) << c.selector;
}

TEST(ScopeSample, TheBoxMatchesTheFirstSelectorItCanOrDrawsTheBarOnItsOwn)
{
    ModernStyle style;
    EXPECT_FALSE(SampleForScope(Scheme(), style, QString(), QString())) << "no scope, no box";

    // The first selector needs a parent, so the second is used. This shows that the list is
    // searched in order and not given up at the first miss.
    style.scope = QStringLiteral("main > pre, .nav[data-open='1']");
    const std::optional<ScopeSample> matched =
        SampleForScope(Scheme(), style, QStringLiteral("width:9px"), QStringLiteral("x"));
    ASSERT_TRUE(matched);
    EXPECT_EQ(matched->matched, QStringLiteral(".nav[data-open='1']"));
    // Class and attribute come from the selector, while the caller's extra style is added after
    // the box's own declarations and the caller's content goes inside.
    EXPECT_EQ(matched->element,
              QStringLiteral("<div class='nav' data-open='1' style='display:block;overflow:scroll;width:9px'>x</div>"));
    EXPECT_TRUE(matched->note.contains(QStringLiteral("“.nav[data-open='1']”"))) << matched->note.toStdString();
    // No extra rules are needed when the box itself matches a selector of the scope.
    EXPECT_TRUE(matched->styleLines.isEmpty());

    // Neither selector can be met by one plain element, so the sample falls back to a box with its
    // own id and brings its own rules.
    style.scope = QStringLiteral("main > pre, a:hover");
    style.gutter = true;
    const std::optional<ScopeSample> own = SampleForScope(Scheme(), style, QString(), QStringLiteral("x"));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->matched.isEmpty());
    EXPECT_TRUE(own->element.startsWith(QStringLiteral("<div id='tavrel-sample' ")));
    // The scope is shown as page text here, so ">" must be escaped.
    EXPECT_TRUE(own->note.contains(QStringLiteral("main &gt; pre, a:hover")));
    // The chosen bar on our box, and on nothing else.
    ModernStyle ours = style;
    ours.scope = QStringLiteral("#tavrel-sample");
    // The expected rules are built with gutter off although the style passed in has it on. The
    // fallback box therefore takes the chosen bar without the gutter setting.
    ours.gutter = false;
    EXPECT_EQ(own->styleLines, QStringList{QStringLiteral("<STYLE>")} + ModernRuleLines(Scheme(), ours)
                                   + QStringList{QStringLiteral("</STYLE>")});
}

TEST(ScopeSample, WithoutAScopeOrThemesThePagesAreAsTheyWere)
{
    ModernStyle style;
    style.width = 8;
    // With no scope set, both forms must give the plain preview line for line, so the sample code
    // adds nothing to such pages.
    for (StylesheetForm form : {StylesheetForm::Classic, StylesheetForm::Modern})
        EXPECT_EQ(ScopedPreviewLines(Scheme(), form, style), PreviewLines(Scheme(), form, style));
    EXPECT_TRUE(ThemeSwitches(style).isEmpty());
    EXPECT_FALSE(
        JoinLines(BrowserPreviewLines(Scheme(), StylesheetForm::Modern, style)).contains(QLatin1String("<script")));
    // The classic form has no scope to show.
    style.scope = QStringLiteral("pre");
    EXPECT_EQ(ScopedPreviewLines(Scheme(), StylesheetForm::Classic, style),
              PreviewLines(Scheme(), StylesheetForm::Classic));
    // The box is on the last line of the page. From the first <br> on, that line must end with the
    // same text as the plain preview, so the box comes in addition to the usual content.
    const QStringList scoped = ScopedPreviewLines(Scheme(), StylesheetForm::Modern, style);
    EXPECT_TRUE(scoped.last().contains(QLatin1String("<pre style='display:block;overflow:scroll;")));
    EXPECT_TRUE(scoped.last().endsWith(
        PreviewLines(Scheme(), StylesheetForm::Modern, style)
            .last()
            .mid(PreviewLines(Scheme(), StylesheetForm::Modern, style).last().indexOf(QLatin1String("<br>")))));
}

TEST(ScopeSample, EachThemeButtonPutsHtmlIntoItsThemeOrSaysWhyItCannot)
{
    ModernStyle style;
    // A dark scheme adds the second button. With light and the two themes below that makes four,
    // in the order light, dark, then themes as listed.
    style.dark = Scheme();
    SiteTheme forest;
    forest.selector = QStringLiteral("[data-theme=forest]");
    SiteTheme panel;
    panel.selector = QStringLiteral(".panel .light");
    style.themes = {forest, panel};

    QList<ThemeSwitch> switches = ThemeSwitches(style);
    ASSERT_EQ(switches.size(), 4);
    EXPECT_EQ(switches[0].caption, QStringLiteral("浅色"));
    EXPECT_EQ(switches[1].caption, QStringLiteral("深色"));
    EXPECT_FALSE(switches[1].cannot.isEmpty()) << "a page cannot make the desktop dark";
    EXPECT_EQ(switches[2].caption, QStringLiteral("[data-theme=forest]"));
    EXPECT_EQ(switches[2].attributes, (QList<QPair<QString, QString>>{{"data-theme", "forest"}}));
    // ".panel .light" needs an element inside another, and the switch can change just the root
    // element, so the button carries a reason instead of attributes.
    EXPECT_FALSE(switches[3].cannot.isEmpty()) << "no <html> alone matches a descendant selector";

    style.themes.clear();
    // When the dark rules follow color-scheme, the page can switch by itself: each button sets a
    // value and no longer depends on the desktop.
    style.darkWhen = DarkWhen::ColorScheme;
    switches = ThemeSwitches(style);
    EXPECT_EQ(switches[0].colorScheme, QStringLiteral("light"));
    EXPECT_EQ(switches[1].colorScheme, QStringLiteral("dark"));

    style.darkWhen = DarkWhen::Selector;
    // "body.dark" names another element than <html>, so it is passed over and the class comes from
    // "html.dark".
    style.darkSelector = QStringLiteral("body.dark, html.dark");
    switches = ThemeSwitches(style);
    EXPECT_EQ(switches[1].classes, QStringList{QStringLiteral("dark")}) << "the first selector <html> can take";
    EXPECT_TRUE(switches[1].cannot.isEmpty());

    // The script takes off every button's marks before putting on its own,
    // and no text of a selector can end the SCRIPT element.
    style.darkSelector = QStringLiteral("[data-x='</script>']");
    const QString markup = ThemeSwitchMarkup(ThemeSwitches(style));
    // The one match is the tag that closes the script. A second would mean that the selector's
    // text had ended the element early and the rest would show as page content.
    EXPECT_EQ(markup.count(QLatin1String("</script>")), 1) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QLatin1String("r.setAttribute('data-x','\\u003c\\u002fscript\\u003e');")));
    EXPECT_TRUE(markup.contains(QLatin1String("r.removeAttribute('data-x');")));
    EXPECT_TRUE(markup.contains(QLatin1String("id='tavrel-theme-1'")));
}

} // namespace
