// The check reads sheets as Chromium does: for a corpus of sheets (the
// program's own, hostile ones, and ones shaped like real sites' resets,
// themes and frameworks), the rules, conditions and scroll-bar
// declarations that the check sees equal those of Chromium's CSS object
// model, read by a page script and left in the document.
#include "HeadlessBrowser.h"

#include "base/ModernStyle.h"
#include "web/CssLint.h"
#include "output/Stylesheet.h"
#include "tests/PartTexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name ties the two readings together: it is written into the page as data-name and is the key
// under which the script stores its lines. It must be unique and free of single quotes.
struct Sheet {
    const char *name;
    QByteArray css;
};

// Builds a sheet the way the program exports it, from the scheme's texts and the modern choices;
// without a second argument the choices are the defaults.
QByteArray Modern(const SlotTexts &texts, const ModernStyle &style = {})
{
    return JoinLines(ExportLines(texts, StylesheetForm::Modern, style)).toLatin1();
}

// Sets hover, pressed, width, scope and gutter together. The scope is a list of two selectors, so
// the exported rules are tested with a comma in them too.
ModernStyle EveryChoice()
{
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x999999;
    style.colours[ColourPart::Pressed] = 0x555555;
    style.width = 8;
    style.scope = QStringLiteral(".sidebar, pre");
    style.gutter = true;
    return style;
}

// Builds the sheets afresh on each call. The test calls it once to write the page and once to
// compare, so the result must not change between calls.
std::vector<Sheet> Corpus()
{
    // Only slot 8 is filled here; the seven others stay as SlotTexts makes them.
    SlotTexts base;
    base[8] = QStringLiteral("336699");
    // The hostile sheets hold near misses. Text that looks like a rule inside a comment or string
    // must count for nothing, while "\73 crollbar-width" is a real scrollbar-width: 73 is the hex
    // code of s, and the space ends the escape. The unclosed sheet relies on CSS closing open
    // blocks at the end of the input.
    return {
        {"ours_full",
         Modern(LinesOf(SchemeFileParts, {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"}))},
        {"ours_base", Modern(base)},
        {"ours_every_choice",
         Modern(LinesOf(SchemeFileParts, {"FFFFFF", "000000", "000000", "D4D0C8", "D4D0C8", "808080", "C0C0C0"}),
                EveryChoice())},
        {"ours_new_shape",
         "@media (forced-colors: none) {\n"
         ".sidebar::-webkit-scrollbar, pre::-webkit-scrollbar { width: 8px }\n"
         ".sidebar::-webkit-scrollbar-thumb:hover { background-color: #999 }\n"
         "}\n.sidebar, pre { scrollbar-gutter: stable }\n"
         "@media (prefers-color-scheme: dark) { @media (forced-colors: none) { "
         "::-webkit-scrollbar-thumb { background-color: #ddd } } }\n"
         "@supports not selector(::-webkit-scrollbar-thumb) { .sidebar, pre { scrollbar-color: #000 #fff; "
         "scrollbar-width: thin } }\n"},
        {"hostile_comments_and_strings", "/* html { scrollbar-color: red blue } */\n"
                                         "a::after { content: \"} html { scrollbar-color: red blue } /*\" }\n"
                                         "b::before { content: '\\'}' ; scrollbar-width: thin }\n"
                                         "c { background: url(x}y.png); scrollbar-color: auto }\n"
                                         "d { content: \"line\nbreak\"; scrollbar-width: none }\n"
                                         "<!-- e { scrollbar-width: thin } -->\n"
                                         "f { scrollbar\\-color: red blue }\n"
                                         "g { \\73 crollbar-width: thin !important }\n"
                                         "h { width: calc(1px + (2px)) ; x: { y } ; scrollbar-width: thin }\n"},
        {"hostile_dropped", "html:-moz-any(a) { scrollbar-color: red blue }\n"
                            "@-moz-document url-prefix() { html { scrollbar-color: red blue } }\n"
                            "@font-face { font-family: x; src: url(a.woff) }\n"
                            "@keyframes k { from { scrollbar-width: thin } }\n"
                            "@unknown foo { html { scrollbar-width: thin } }\n"
                            "i { scrollbar-width: thin }\n"},
        {"hostile_unclosed", "j { scrollbar-color: red blue } @media screen { k { scrollbar-width: thin"},
        {"real_reset", "*, ::before, ::after { box-sizing: border-box; border: 0 solid }\n"
                       "html { line-height: 1.5; -webkit-text-size-adjust: 100%; scrollbar-gutter: stable }\n"
                       ":root { scrollbar-color: #888 transparent; scrollbar-width: thin }\n"
                       "body { margin: 0 }\n"},
        {"real_framework", "@layer base, components;\n"
                           "@layer base { html { scrollbar-color: rgb(100 100 100) #eee } }\n"
                           "@layer components { .card { overflow: auto; &::-webkit-scrollbar { width: 6px } "
                           "&::-webkit-scrollbar-thumb { background: #aaa; border-radius: 3px } } }\n"
                           "@supports (scrollbar-width: thin) { * { scrollbar-width: thin } }\n"
                           "@media screen and (max-width: 600px) { .card { scrollbar-width: none } }\n"},
        {"real_theme", ":root { --thumb: #666 }\n"
                       "@media (prefers-color-scheme: dark) { :root { scrollbar-color: var(--thumb) #111 } }\n"
                       "@media print { html { scrollbar-width: none } }\n"
                       ".dark body::-webkit-scrollbar-track { background: #222 }\n"
                       "@supports selector(::-webkit-scrollbar) { html { scrollbar-color: inherit } }\n"},
    };
}

// Walks document.styleSheets as the outline of the check lists rules.
const char Script[] = R"(<script>
const keywords = ['auto', 'initial', 'unset', 'revert', 'inherit'];
const norm = t => t.toLowerCase().replace(/\s+/g, '');
function props(style, out) {
  for (const p of ['scrollbar-color', 'scrollbar-width']) {
    const v = style.getPropertyValue(p).trim();
    if (v) out.push(p + '=' + (keywords.includes(v) ? 'auto' : 'set'));
  }
}
function walk(rules, out) {
  for (const r of rules) {
    if (r instanceof CSSStyleRule) {
      out.push('rule ' + norm(r.selectorText)); props(r.style, out); walk(r.cssRules, out); out.push('end');
    } else if (r instanceof CSSMediaRule) {
      out.push('@media ' + norm(r.conditionText)); walk(r.cssRules, out); out.push('end');
    } else if (r instanceof CSSSupportsRule) {
      out.push('@supports ' + norm(r.conditionText)); walk(r.cssRules, out); out.push('end');
    } else if (r instanceof CSSLayerBlockRule) {
      out.push('@layer ' + norm(r.name)); walk(r.cssRules, out); out.push('end');
    } else if (window.CSSNestedDeclarations && r instanceof CSSNestedDeclarations) {
      props(r.style, out);
    }
  }
}
const result = {};
for (const s of document.styleSheets) {
  const out = [];
  walk(s.cssRules, out);
  result[s.ownerNode.dataset.name] = out;
}
document.getElementById('out').textContent = JSON.stringify(result);
</script>)";

// The script writes one line for each rule's opening, each scroll-bar declaration and each "end",
// so nesting is compared as well. "i { scrollbar-width: thin }" gives "rule i",
// "scrollbar-width=set", "end"; a lone keyword such as inherit gives "=auto" instead. Rules of
// kinds the walk does not name, such as @font-face and @keyframes, leave no line. LintOutline must
// produce the same list.
TEST(LintCssom, RulesAndDeclarationsAreChromiumsOwn)
{
    SKIP_WITHOUT_BROWSER(headless::Browser::Chromium);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray page = "<!DOCTYPE html><html><head>";
    // Each sheet gets a style element of its own, so one with unclosed blocks ends there and
    // cannot swallow the next. The text goes in unescaped, and must therefore not contain a
    // closing style tag.
    for (const Sheet &sheet : Corpus())
        page += QByteArray("<style data-name='") + sheet.name + "'>" + sheet.css + "</style>\n";
    // The script stands last because it runs as soon as it is parsed: the style elements and the
    // pre it fills must exist by then. If it fails, "not run" stays in the pre.
    page += QByteArray("</head><body><pre id='out'>not run</pre>") + Script + "</body></html>";
    const QString path = folder.filePath(QStringLiteral("cssom.html"));
    {
        // The inner block closes the file, and so flushes it, before the browser opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    }
    std::string log;
    const QString dom = headless::DumpDom(path, &log);
    ASSERT_FALSE(dom.isEmpty()) << log;
    // The page is written with id='out', but the dumped document has double quotes, so the pattern
    // uses those. The match stops at the first closing pre tag, and the dot has to match line
    // breaks as well.
    const QRegularExpressionMatch out = QRegularExpression(QStringLiteral("<pre id=\"out\">(.*?)</pre>"),
                                                           QRegularExpression::DotMatchesEverythingOption)
                                            .match(dom);
    ASSERT_TRUE(out.hasMatch()) << dom.toStdString();
    QString json = out.captured(1);
    json.replace(QLatin1String("&amp;"), QLatin1String("&"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Text that is not JSON, such as "not run", gives an empty object, and the next check then
    // stops the test before any sheet is compared.
    const QJsonObject chromium = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(chromium.isEmpty()) << json.toStdString();
    for (const Sheet &sheet : Corpus()) {
        QStringList seen;
        // A name the object lacks yields an empty list, so a sheet the script did not reach
        // differs from any outline that has lines.
        for (const QJsonValue &line : chromium.value(QLatin1String(sheet.name)).toArray())
            seen << line.toString();
        // Joined into one text each, the lists are compared line by line in order, and a failure
        // shows both outlines whole beside the sheet's name.
        EXPECT_EQ(LintOutline(sheet.css).join(u'\n').toStdString(), seen.join(u'\n').toStdString()) << sheet.name;
    }
}

} // namespace
