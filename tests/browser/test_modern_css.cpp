// The modern stylesheet in today's browsers: every rule and declaration is
// accepted by a real CSS parser, and the bars are drawn as the classic model
// says (Chromium) or in the two guarded colours (Firefox), for schemes with
// given, missing, unusable and derived colours.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"
#include "tests/PartTexts.h"

#include "output/Contrast.h"
#include "output/Stylesheet.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in QString's own
// namespace, the global one. Inside the unnamed namespace below it would not be found, and a
// failed EXPECT_EQ on two QStrings would not show them as quoted text.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using headless::WriteFile;

using headless::Browser;

using P = ColourPart;

// One set of colour texts under test. The name ends up in the GoogleTest name and in the
// screenshot's file name, so it must be unique and hold only letters, digits and underscores.
struct Scheme {
    const char *name;
    SlotTexts fields;
};

const Scheme Schemes[] = {
    {"complete", Parts({{P::Highlight, "FFFF00"},
                        {P::Arrow, "FF0000"},
                        {P::DarkShadow, "000080"},
                        {P::Face, "3366CC"},
                        {P::Light3d, "00FFFF"},
                        {P::Shadow, "008000"},
                        {P::Track, "FF00FF"}})},
    {"partial", Parts({{P::Arrow, "00FF0"}, {P::Face, "993300"}, {P::Track, "C0C0C0FF"}})},
    {"invalid_text", Parts({{P::Highlight, "GG0000"},
                            {P::Arrow, "</STYLE><b>"},
                            {P::Face, "12 456"},
                            {P::Shadow, "-->*/}{"},
                            {P::Base, "\\3C "}})},
    {"base_only", Parts({{P::Base, "808080"}})},
    {"base_and_colours", Parts({{P::Arrow, "FF0000"}, {P::Track, "00FF00"}, {P::Base, "3366CC"}})},
    {"all_empty", Parts({})},
};

// Lies in the same namespace as Scheme so that GoogleTest finds it. Without it a parameter is
// printed as a dump of its bytes.
void PrintTo(const Scheme &scheme, std::ostream *out)
{
    *out << scheme.name;
}

// What a rule line says: its selector and the properties it sets.
QJsonObject ExpectedRule(const QString &line)
{
    // Takes one line of the form selector{name:value;name:value}. From "a{width:16px;height:16px}"
    // come the selector "a" and the properties "width" and "height". Values are left out, because
    // a browser may write them back in another form; the script only asks whether each property
    // has one.
    QJsonObject rule;
    rule[QStringLiteral("selector")] = line.left(line.indexOf(u'{'));
    QJsonArray properties;
    // The text after the first brace, less its last character, which must be the closing brace.
    const QString block = line.mid(line.indexOf(u'{') + 1).chopped(1);
    // Each piece between semicolons counts as a declaration, so a semicolon after the last one
    // would add a property with an empty name, which the script would report as dropped. Cutting
    // at the first colon keeps colons inside a value from mattering.
    for (const QString &declaration : block.split(u';'))
        properties.append(declaration.section(u':', 0, 0));
    rule[QStringLiteral("properties")] = properties;
    return rule;
}

// What the modern rule lines say: the forced-colours block with its rules,
// the guard with the elements it gives the two colours, and plain rules.
QJsonArray ExpectedRules(const SlotTexts &fields, const ModernStyle &style = {})
{
    // Walks the lines once, with inside telling where a plain rule goes: null means the top level,
    // otherwise the open media block. The keys set here (media, condition or selector) decide
    // which check the script makes for an entry.
    QJsonArray rules;
    QJsonArray *inside = nullptr;
    QJsonArray media;
    QString mediaText;
    for (const QString &line : ModernRuleLines(fields, style)) {
        // A comment yields no rule in cssRules, so counting it would shift every later comparison.
        if (line.startsWith(QLatin1String("/*")))
            continue;
        if (line.startsWith(QLatin1String("@media "))) {
            // "@media " is 7 characters long, so this is the text from there up to the brace. The
            // script compares it with mediaText exactly, without evening out spaces, so the
            // stylesheet must write the query the way the browser gives it back.
            mediaText = line.mid(7, line.indexOf(u'{') - 7);
            inside = &media;
        } else if (line == QLatin1String("}")) {
            // The block joins the list only when its closing line comes. It is then a single entry
            // with its rules nested, just as the browser counts it.
            QJsonObject block;
            block[QStringLiteral("media")] = mediaText;
            block[QStringLiteral("rules")] = media;
            rules.append(block);
            inside = nullptr;
        } else if (line.startsWith(QLatin1String("@supports "))) {
            QJsonObject rule;
            // "@supports " is 10 characters long. The guard and its one rule stand on a single
            // line, so the condition ends at the first brace and the elements lie between the
            // first brace and the second. The properties need no list, as the script asks for
            // scrollbar-color by name.
            rule[QStringLiteral("condition")] = line.mid(10, line.indexOf(u'{') - 10);
            const QString rest = line.mid(line.indexOf(u'{') + 1);
            rule[QStringLiteral("elements")] = rest.left(rest.indexOf(u'{'));
            rules.append(rule);
        } else {
            (inside ? *inside : rules).append(ExpectedRule(line));
        }
    }
    return rules;
}

// Checks every style sheet of the page that holds modern rules against the
// expected ones, in order, and writes the verdict into the element
// #verdict: "VALID n" for n sheets, or one line per fault.
const char CheckScript[] = R"(
<script>
(function () {
  var expected = EXPECTED;
  var faults = [], checked = 0, next = 0;
  function norm(s) { return s.replace(/,\s+/g, ',').replace(/'/g, '"'); }
  function checkRule(s, got, w) {
    if (!got.selectorText || norm(got.selectorText) !== norm(w.selector)) {
      faults.push('sheet ' + s + ': selector ' + got.selectorText + ' for ' + w.selector);
      return;
    }
    for (var p = 0; p < w.properties.length; ++p)
      if (!got.style.getPropertyValue(w.properties[p]))
        faults.push('sheet ' + s + ': ' + w.selector + ' dropped ' + w.properties[p]);
  }
  for (var s = 0; s < document.styleSheets.length; ++s) {
    var rules;
    try { rules = document.styleSheets[s].cssRules; } catch (e) { faults.push('sheet ' + s + ': ' + e); continue; }
    var modern = [];
    for (var i = 0; i < rules.length; ++i) {
      var r = rules[i];
      if (r.selectorText === undefined || r.selectorText.toUpperCase() !== 'BODY')
        modern.push(r);
    }
    if (!modern.length) continue;
    var want = expected[next++] || [];
    ++checked;
    if (modern.length !== want.length)
      faults.push('sheet ' + s + ': ' + modern.length + ' rules parsed, ' + want.length + ' written');
    for (var k = 0; k < Math.min(modern.length, want.length); ++k) {
      var got = modern[k], w = want[k];
      if (w.media !== undefined) {
        if (!got.media || got.media.mediaText !== w.media) { faults.push('sheet ' + s + ': media ' + got.cssText); continue; }
        if (got.cssRules.length !== w.rules.length)
          faults.push('sheet ' + s + ': ' + got.cssRules.length + ' rules in the media block, ' + w.rules.length + ' written');
        for (var m = 0; m < Math.min(got.cssRules.length, w.rules.length); ++m)
          checkRule(s, got.cssRules[m], w.rules[m]);
      } else if (w.condition !== undefined) {
        if (got.conditionText !== w.condition) faults.push('sheet ' + s + ': condition ' + got.conditionText);
        var inner = got.cssRules[0];
        if (!inner || norm(inner.selectorText) !== norm(w.elements) || !inner.style.getPropertyValue('scrollbar-color'))
          faults.push('sheet ' + s + ': guarded rule ' + (inner ? inner.cssText : 'missing'));
      } else {
        checkRule(s, got, w);
      }
    }
  }
  if (next !== expected.length) faults.push(next + ' sheets with modern rules, ' + expected.length + ' expected');
  if (getComputedStyle(document.documentElement).scrollbarColor !== 'auto')
    faults.push('the guard let scrollbar-color through: ' + getComputedStyle(document.documentElement).scrollbarColor);
  document.getElementById('verdict').textContent = faults.length ? faults.join('\n') : 'VALID ' + checked;
})();
</script>
)";

// Every choice of the modern style window at once.
ModernStyle EveryChoice(int width)
{
    // The width comes from the caller while the other choices stay fixed, so a fault that shows at
    // one width only comes from that width.
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x3366CC;
    style.colours[ColourPart::Pressed] = 0x112233;
    style.width = width;
    // The comma inside the quoted attribute value does not separate selectors, so splitting this
    // scope at every comma would give broken rules. The single quotes also call for the script's
    // norm(), since a browser gives them back as double quotes.
    style.scope = QStringLiteral(".box, pre, div[data-x='a,b'] > textarea:not(.plain)");
    style.gutter = true;
    return style;
}

// Puts every sheet into one page and loads it once. The script pairs the page's sheets with the
// entries of expected by position alone, so whatever is added to head needs its entry added at the
// same point.
TEST(ModernCss, EveryRuleAndDeclarationParsesInChromium)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // For each scheme, as a web author would use them: the code window's
    // text pasted into the head, an inserted block, and the exported file.
    QString head;
    QJsonArray expected;
    int index = 0;
    for (const Scheme &scheme : Schemes) {
        const QString css = QStringLiteral("export-%1.css").arg(index++);
        ASSERT_TRUE(
            WriteFile(folder.filePath(css), JoinLines(ExportLines(scheme.fields, StylesheetForm::Modern)).toLatin1()));
        // The sheet order is pasted text, inserted block, linked file. All three must hold the
        // same modern rules, since one expected list is added three times. Six schemes give 18
        // entries, before one more for each width.
        head += JoinLines(CodeViewLines(scheme.fields, StylesheetForm::Modern));
        head += JoinLines(InsertionLines(scheme.fields, false, StylesheetForm::Modern));
        head += QStringLiteral("<link rel='stylesheet' href='%1'>\n").arg(css);
        for (int i = 0; i < 3; ++i)
            expected.append(ExpectedRules(scheme.fields));
    }
    // And each width with every other choice.
    for (int width : BarWidths) {
        const ModernStyle style = EveryChoice(width);
        head += JoinLines(CodeViewLines(Schemes[0].fields, StylesheetForm::Modern, style));
        expected.append(ExpectedRules(Schemes[0].fields, style));
    }
    const QString page = folder.filePath(QStringLiteral("parse.html"));
    QString script = QString::fromLatin1(CheckScript);
    // The JSON text stands as a JavaScript literal in place of the marker. The replacement is
    // case-sensitive, so the script's own variable expected is left alone.
    script.replace(QLatin1String("EXPECTED"),
                   QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    // The script comes after the verdict element, which it must find, and after the links, whose
    // sheets the browser loads before running it. If it never runs, "not run" stays in the element
    // and the test fails.
    ASSERT_TRUE(WriteFile(page, ("<!DOCTYPE html><html><head>" + head + "</head><body><pre id='verdict'>not run</pre>"
                                 + script + "</body></html>")
                                    .toUtf8()));

    std::string log;
    const QString dom = headless::DumpDom(page, &log);
    ASSERT_FALSE(dom.isEmpty()) << log;
    // The page is written with single quotes, but the dumped DOM has double ones. The dot must
    // match line breaks too, because faults are joined by them.
    const QRegularExpressionMatch verdict = QRegularExpression(QStringLiteral("<pre id=\"verdict\">(.*?)</pre>"),
                                                               QRegularExpression::DotMatchesEverythingOption)
                                                .match(dom);
    ASSERT_TRUE(verdict.hasMatch()) << dom.toStdString();
    // Comparing the whole text puts the list of faults into the failure message.
    EXPECT_EQ(verdict.captured(1), QStringLiteral("VALID %1").arg(expected.size()));
}

struct Rendered {
    QImage chromium, firefox;
};

class ModernCssDrawing : public testing::TestWithParam<Scheme> {
protected:
    // The scheme's exported file, linked from the scrolling page.
    QString writePage()
    {
        // The ASSERT macros work only in functions returning void, so this helper records a
        // failure and carries on.
        EXPECT_TRUE(m_folder.isValid());
        const SlotTexts &fields = GetParam().fields;
        EXPECT_TRUE(WriteFile(m_folder.filePath(QStringLiteral("tavrel.css")),
                              JoinLines(ExportLines(fields, StylesheetForm::Modern)).toLatin1()));
        // The page links the stylesheet by its bare name, so both files have to be in the same
        // folder.
        const QString page = m_folder.filePath(QStringLiteral("page.html"));
        EXPECT_TRUE(WriteFile(page, headless::ScrollbarPage(QStringLiteral("tavrel.css")).toUtf8()));
        return page;
    }
    // Saves the picture outside m_folder, which is deleted with the fixture. The tests call it
    // before they compare, so the picture is there when a comparison fails.
    void keep(const QImage &shot, const char *browser)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
        QDir().mkpath(dir);
        shot.save(QStringLiteral("%1/%2-%3.png").arg(dir, QLatin1String(GetParam().name), QLatin1String(browser)));
    }
    static headless::BarColours Expected(const SlotTexts &fields)
    {
        const ClassicScrollbarColours c = ResolveSlotColours(fields);
        // The values are matched by position to the members of BarColours. Two of them swapped
        // would still compile and would test the wrong edges.
        return {c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
    }

    QTemporaryDir m_folder;
};

TEST_P(ModernCssDrawing, ChromiumDrawsTheClassicBarOnThePageAndInABox)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const QString page = writePage();
    std::string log;
    const QImage shot = headless::Screenshot(Browser::Chromium, page, {400, 300}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    keep(shot, "chromium");
    const headless::BarColours colours = Expected(GetParam().fields);
    // The page's own bar at the right edge, and the box's vertical bar.
    EXPECT_EQ(headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), colours).join(u'\n'),
              QString());
    // QRect::right() is the last column inside the box, so a bar 16 pixels wide starts at right()
    // - 15. For a box at 20 and 120 wide, right() is 139 and the bar covers 124 to 139. The end,
    // bottom() + 1 - 16, leaves out the corner above which the vertical bar stops.
    const QRect box = headless::ScrollBox;
    EXPECT_EQ(
        headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, colours).join(u'\n'),
        QString());
}

TEST_P(ModernCssDrawing, FirefoxDrawsThumbAndTrackInTheTwoColours)
{
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    const QString page = writePage();
    std::string log;
    const QImage shot = headless::Screenshot(Browser::Firefox, page, {400, 300}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    keep(shot, "firefox");
    const ClassicScrollbarColours c = ResolveSlotColours(GetParam().fields);
    const QRect box = headless::ScrollBox;
    // The box's vertical bar, above the corner.
    const headless::TwoColourCount count = headless::CountTwoColours(
        shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), c.At(ColourPart::Face), FlatTrackColour(c));
    // These are lower bounds, not exact counts: in a column 16 pixels wide, 40 pixels are two and
    // a half full rows and 400 are 25. They show that both colours are drawn, without fixing the
    // thumb's shape or place.
    EXPECT_GE(count.thumb, 40) << "thumb in " << headless::HexText(c.At(ColourPart::Face)).toStdString();
    EXPECT_GE(count.track, 400) << "track in " << headless::HexText(FlatTrackColour(c)).toStdString();
}

// The generator names each run after its scheme, so a failure reads as "complete" or "base_only"
// and not as a number.
INSTANTIATE_TEST_SUITE_P(Schemes, ModernCssDrawing, testing::ValuesIn(Schemes),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
