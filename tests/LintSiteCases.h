#pragma once
// The pages of the lint's site cases, shared by its unit test (the findings)
// and its browser test (Chromium draws the bar exactly where the lint finds
// no error).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <utility>
#include <vector>

namespace {

// A page and the files beside it, linted as a site: what the browser reads
// (style attributes, svg style elements, the base address, "\" in
// addresses, not template contents), what it could not read, and the
// cascade between rules. Each case is one that was missed, wrongly
// reported or wrongly named. The program's sheet draws .box's bar.
struct SiteCase {
    const char *name;
    QByteArray page; // page.html
    std::vector<std::pair<const char *, QByteArray>> files;
    std::vector<std::string> found; // "FILE:LINE:COLUMN RULE", and " warning" or " note" for those
    // The bar whose drawing the browser test reads: an element's (a
    // selector), "viewport" for the page's own, none where nothing is drawn.
    const char *bar = ".box";
};

const QByteArray OurSheet = "@media (forced-colors: none){.box::-webkit-scrollbar{width:16px}"
                            ".box::-webkit-scrollbar-thumb{background:#000}.box::-webkit-scrollbar-track{background:#fff}}\n";

// One file of a site in `folder`, its folders made; false when it cannot be
// written.
inline bool WriteSiteFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir(folder).mkpath(QFileInfo(name).path());
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The case's page and files, with `ours` as the program's sheet
// (tavrel.css, and wherever a case names OurSheet).
inline bool WriteSite(const QString &folder, const SiteCase &c, const QByteArray &ours = OurSheet)
{
    bool written = WriteSiteFile(folder, QStringLiteral("tavrel.css"), ours)
                   && WriteSiteFile(folder, QStringLiteral("page.html"), c.page);
    for (const auto &[name, bytes] : c.files)
        written = written && WriteSiteFile(folder, QString::fromLatin1(name), bytes == OurSheet ? ours : bytes);
    return written;
}
const QByteArray Head = "<!DOCTYPE html><html><head><link rel=stylesheet href=tavrel.css>\n";

const SiteCase SiteCases[] = {
    {"style_attribute_on_the_drawn_element", Head + "<div class=\"box\" style=\"scrollbar-width: thin\">", {},
     {"page.html:2:25 switches-off-drawing"}},
    {"style_attribute_elsewhere_is_no_error", Head + "<p class=\"note\" style=\"scrollbar-width: thin\"><div class=box>",
     {}, {}},
    {"svg_style_with_an_escaped_property",
     Head + "<svg><style>.box{scrollbar-w\\69 dth:none}</style></svg><div class=box>", {},
     {"page.html:2:18 switches-off-drawing"}},
    {"svg_style_in_cdata", Head + "<svg><style><![CDATA[html{scrollbar-color:#000 #fff}]]></style></svg><div class=box>", {},
     {"page.html:2:27 switches-off-drawing"}},
    {"math_mi_style_applies", Head + "<math><mi><style>html{scrollbar-color:#000 #fff}</style></mi></math><div class=box>", {},
     {"page.html:2:23 switches-off-drawing"}},
    {"bare_math_style_does_not", Head + "<math><style>html{scrollbar-color:#000 #fff}</style></math><div class=box>", {},
     {}},
    {"template_contents_are_not_read",
     Head + "<template><style>html{scrollbar-color:#000 #fff}::-webkit-scrollbar{width:8px}</style>"
            "<p style=\"scrollbar-width:none\" class=box></template><div class=box>",
     {}, {}},
    {"backslash_in_a_link", Head + "<link rel=stylesheet href=\"css\\reset.css\"><div class=box>", {{"css/reset.css", "html{scrollbar-color:#000 #fff}"}},
     {"css/reset.css:1:6 switches-off-drawing"}},
    {"base_address", "<html><head><base href=\"sub/\"><link rel=stylesheet href=tavrel.css><link rel=stylesheet href=r.css>"
     "<div class=box>",
     {{"sub/tavrel.css", OurSheet}, {"sub/r.css", "html{scrollbar-color:#000 #fff}"}},
     {"sub/r.css:1:6 switches-off-drawing"}},
    {"missing_sheet_is_a_warning", Head + "<link rel=stylesheet href=gone.css>", {},
     {"page.html:2:1 sheet-not-read warning"}, nullptr},
    {"missing_import_is_a_warning", Head + "<style>@import 'gone.css';</style>", {},
     {"page.html:2:8 sheet-not-read warning"}, nullptr},
    {"remote_sheet_is_a_note", Head + "<link rel=stylesheet href=\"https://cdn.example/x.css\">", {},
     {"page.html:2:1 sheet-not-read note"}, nullptr},
    {"later_auto_restores",
     Head + "<style>html{scrollbar-color:#888 #eee}html{scrollbar-color:auto}</style><div class=box>", {}, {}},
    {"earlier_important_stays",
     Head + "<style>html{scrollbar-color:#888 #eee!important}html{scrollbar-color:auto}</style><div class=box>", {},
     {"page.html:2:13 switches-off-drawing"}},
    {"daisyui_root_colour_switches_every_bar",
     Head + "<style>.carousel::-webkit-scrollbar{display:none}:root{scrollbar-color:#000 #fff}</style><div class=box>",
     {}, {"page.html:2:56 switches-off-drawing"}},
    {"body_width_leaves_the_page_bar",
     "<html><head><style>@media (forced-colors: none){::-webkit-scrollbar{width:16px}}"
     "body{scrollbar-width:none}</style>",
     {}, {"page.html:1:86 body-not-root warning"}, "viewport"},
    {"hiding_only_keeps_out_of_forced_colours", "<style>.carousel::-webkit-scrollbar{display:none}</style>", {}, {},
     nullptr},
    // The page's own elements decide.
    {"second_class_on_the_drawn_element", Head + "<style>.other{scrollbar-width:thin}</style><div class=\"box other\">",
     {}, {"page.html:2:15 switches-off-drawing"}},
    {"tailwind_utility_beside_the_drawing",
     Head + "<style>.scrollbar-thin{scrollbar-width:thin}</style><div class=\"scrollbar-tavrel scrollbar-thin\">",
     {{"tavrel.css", "@media (forced-colors: none){.scrollbar-tavrel::-webkit-scrollbar{width:16px}}"}},
     {"page.html:2:24 switches-off-drawing"}, ".scrollbar-tavrel"},
    {"other_class_on_a_sibling",
     Head + "<style>.other{scrollbar-color:#000 #fff}</style><div class=box></div><div class=other></div>", {}, {}},
    {"child_of_the_drawn_element",
     Head + "<style>.box > div{scrollbar-color:#000 #fff}</style><div class=box><div>x</div></div>", {}, {}},
    {"selector_that_matches_nothing_here",
     Head + "<style>.theme{scrollbar-color:#000 #fff}</style><div class=box>", {},
     {"page.html:2:15 switches-off-drawing warning"}},
    {"inherited_from_body", Head + "<style>body{scrollbar-color:#000 #fff}</style><div class=box>", {},
     {"page.html:2:13 switches-off-drawing", "page.html:2:13 body-not-root warning"}},
    {"has_a_child", Head + "<style>.box:has(> .thin){scrollbar-width:thin}</style><div class=box><p class=thin>",
     {}, {"page.html:2:26 switches-off-drawing"}},
    // Nothing here matches it, and nothing says that it could reach .box.
    {"last_child_is_not_the_box", Head + "<style>.box:last-child{scrollbar-width:thin}</style><div class=box></div><p>",
     {}, {}},
    {"last_child_is_the_box", Head + "<style>.box:last-child{scrollbar-width:thin}</style><p></p><div class=box>", {},
     {"page.html:2:24 switches-off-drawing"}},
    {"next_sibling", Head + "<style>p + .box{scrollbar-width:none}</style><p>a</p><div class=box>", {},
     {"page.html:2:17 switches-off-drawing"}},
    {"under_the_pointer_only", Head + "<style>.box:hover{scrollbar-width:none}</style><div class=box>", {},
     {"page.html:2:19 switches-off-drawing warning"}},
    {"more_specific_auto_wins",
     Head + "<style>div.box{scrollbar-width:auto}.box{scrollbar-width:thin}</style><div class=box>", {}, {}},
    {"style_attribute_beats_the_sheet",
     Head + "<style>.box{scrollbar-width:thin}</style><div class=box style=\"scrollbar-width:auto\">", {}, {}},
};


} // namespace
