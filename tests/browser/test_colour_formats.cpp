// The colours in and out, proven by real readers: CSS colour texts give the
// colours Chromium paints for them; the custom properties of the "vars" file
// recolour the bar when a page sets one again; Style Dictionary builds from
// the design tokens the variables the "vars" file declares; the Tailwind CSS
// v4 compiler turns the "tailwind" fragment into a bar Chromium draws.
#include "HeadlessBrowser.h"
#include "ScrollbarPage.h"

#include "base/CssColour.h"
#include "output/ColourFormats.h"
#include "output/Contrast.h"
#include "tests/PartTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using headless::WriteFile;
using headless::ReadFile;

using headless::Browser;

// Saved apart from the tests' temporary folders, which are removed when a test ends. A shot of the
// same name from an earlier run is overwritten.
void Keep(const QImage &shot, const QString &name)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/tavrel-browser-shots");
    QDir().mkpath(dir);
    shot.save(QStringLiteral("%1/%2.png").arg(dir, name));
}

// The npm packages of tests/npm, which tools/install-deps.sh installs.
QString NpmFolder()
{
    // Found from this source file's own path as the compiler was given it, so the source tree must
    // still be there when the tests run.
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../npm"));
}

// What a finished program leaves for the caller: tests compare `status` with 0 and print `output`
// when it differs.
struct ProgramRun {
    int status = -1;
    QString output;
};

// Runs the program in `folder` and waits for it, so relative file names among the arguments are
// looked up there, and files it builds can be read once this returns.
ProgramRun RunProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    // Packages named by a stylesheet ("@import \"tailwindcss\"") are found there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert() replaces a NODE_PATH inherited from the system, so packages installed elsewhere
    // through that variable are not picked up.
    environment.insert(QStringLiteral("NODE_PATH"), NpmFolder() + QStringLiteral("/node_modules"));
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // Error text joins ordinary output in one stream; readAll() below then returns both, and a
    // failed build explains itself in the test's message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that reads its standard input gets the end of the file at once and does not wait
    // for someone to type.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A guard against a hang, not a figure.
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// A macro because ASSERT_TRUE returns from the function it stands in: inside a helper it would end
// only the helper, and the test would go on. The file looked for is the one npm writes into
// node_modules when it installs.
#define ASSERT_NPM_INSTALLED()                                                                                         \
    ASSERT_TRUE(QFileInfo::exists(NpmFolder() + QStringLiteral("/node_modules/.package-lock.json")))                   \
        << "the npm packages of tests/npm are missing: run tools/install-deps.sh"

// No two colours are alike, so a part painted in the wrong part's colour cannot pass for the right
// one.
const SlotTexts Distinct =
    LinesOf(SchemeFileParts, {"FFFF00", "FF0000", "000080", "3366CC", "00FFFF", "008000", "FF00FF"});
const SlotTexts Night = LinesOf(SchemeFileParts, {"444444", "EEEEEE", "000000", "222222", "333333", "111111", ""});

// Follows the field order of BarColours, which the compiler cannot check among six integers of one
// type. The track alone keeps its optional form, since a scheme without one has the checkerboard.
headless::BarColours Bar(const ClassicScrollbarColours &c)
{
    return {c.At(ColourPart::Face), c.At(ColourPart::Highlight), c.At(ColourPart::Shadow), c.At(ColourPart::Light3d), c.At(ColourPart::Arrow), c.At(ColourPart::DarkShadow), c[ColourPart::Track]};
}

// The vertical bar takes the last 16 columns and runs the full height, with no corner left for a
// horizontal bar: in a 400 x 300 shot it starts at (384, 0) and ends at 300.
QString PageBarFaults(const QImage &shot, const headless::BarColours &colours)
{
    return headless::ClassicBarMismatches(shot, {shot.width() - 16, 0}, shot.height(), colours).join(u'\n');
}

// The box has both bars, so its vertical one stops 16 pixels short. With ScrollBox at 20, 20 and
// 150 wide and high, right() and bottom() are 169: the bar starts at (154, 20) and ends at 170 -
// 16 = 154, exclusive.
QString BoxBarFaults(const QImage &shot, const headless::BarColours &colours)
{
    const QRect box = headless::ScrollBox;
    return headless::ClassicBarMismatches(shot, {box.right() - 15, box.top()}, box.bottom() + 1 - 16, colours)
        .join(u'\n');
}

// --- Any CSS colour in -------------------------------------------------------

// Inside sRGB, where Chromium's colour and ours must agree. (Outside it
// Chromium clips each channel where CSS Color 4 asks for the mapping, so
// there the two differ on purpose.)
const char16_t *const ColourTexts[] = {
    u"#abc",
    u"#AaBb0c",
    u"#112233ff",
    u"#abcf",
    u"rgb(255, 128, 0)",
    u"rgba(255,128,0,1)",
    u"rgb(100%, 50%, 0%)",
    u"rgb(255 128 0 / 100%)",
    u"rgb(100% 128 0%)",
    u"rgb(300 -5 0)",
    u"rgb(none 255 none)",
    u"rgb(1e2 0 0)",
    u"rgb(127.5 .4 +0.6)",
    u"rgb( 255 /* red */ 0 0 )",
    u"RGB(0 0 255)",
    u"hsl(120, 100%, 50%)",
    u"hsla(120, 100%, 25%, 1)",
    u"hsl(120 100 50)",
    u"hsl(0.5turn 100% 50%)",
    u"hsl(200grad 100% 50%)",
    u"hsl(3.14159265rad 100% 50%)",
    u"hsl(-120deg 100% 50%)",
    u"hsl(33 47% 61%)",
    u"hsl(271.3 12.5% 83.1%)",
    u"hwb(0 0% 0%)",
    u"hwb(120 20% 20%)",
    u"hwb(0 60% 60%)",
    u"hwb(200 10% 35%)",
    u"hwb(310 none 5%)",
    u"lab(54.29 80.8 69.89)",
    u"lab(100 0 0)",
    u"lab(0% 0 0)",
    u"lab(62% -20 30)",
    u"lab(35 10 -40)",
    u"lab(80% 10% -10%)",
    u"lch(40 30 250)",
    u"lch(70 20 90)",
    u"lch(55% 30% 0.3turn)",
    u"oklab(50% 0 0)",
    u"oklab(0.62796 0.22486 0.12585)",
    u"oklab(0.7 -0.05 0.08)",
    u"oklab(40% 10% -20%)",
    u"oklch(0.8 0.1 200)",
    u"oklch(80% 25% 200deg)",
    u"oklch(0.55 0.12 30)",
    u"oklch(0.9 0.04 120)",
    u"oklch(0.3 0.05 none)",
    u"color(srgb 1 0.5 0)",
    u"color(srgb 100% 50% 0%)",
    u"color(srgb 0.2 0.4 0.6)",
    u"color(srgb-linear 0.214 0 0)",
    u"color(srgb-linear 0.5 0.2 0.05)",
    u"color(display-p3 0.3 0.6 0.4)",
    u"color(display-p3 0.8 0.5 0.45)",
    u"color(a98-rgb 0.5 0.2 0.8)",
    u"color(a98-rgb 0.6 0.6 0.6)",
    u"color(prophoto-rgb 0.5 0.45 0.4)",
    u"color(rec2020 0.5 0.4 0.3)",
    u"color(xyz 0.2 0.25 0.3)",
    u"color(xyz-d65 0.3 0.3 0.2)",
    u"color(xyz-d50 0.2 0.3 0.1)",
    u"COLOR(Display-P3 0.3 0.6 0.4 / 1)",
};

// Each text becomes the background of one grid cell. The test reads the pixel at the cell's centre
// and compares it with ParseCssColour's answer for the same text, so the index in `texts` ties the
// two together.
TEST(CssColourIn, EveryTextGivesTheColourChromiumPaintsForIt)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    QStringList texts;
    for (const char16_t *text : ColourTexts)
        texts << QString::fromUtf16(text);
    for (const QString &name : CssColourNames())
        texts << name;

    // One 20 x 20 cell a colour, 20 to a row.
    constexpr int Cell = 20, Columns = 20;
    QString cells;
    // The text goes into a style attribute quoted with ', so no entry of the list may hold a
    // single quote.
    for (const QString &text : texts)
        cells += QStringLiteral("<div style='background-color:%1'></div>").arg(text);
    // Rounds up so that a part-filled last row counts: 40 texts give 59 / 20 = 2 rows, 41 give 60
    // / 20 = 3.
    const int rows = int((texts.size() + Columns - 1) / Columns);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString page = folder.filePath(QStringLiteral("colours.html"));
    // `cells` goes in last because its texts hold percent signs, which a later arg() could take
    // for place markers; %2 stands twice and both are filled with Cell. A text that Chromium
    // rejects paints nothing, and the page's grey shows in its cell.
    ASSERT_TRUE(WriteFile(page, QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'></head>"
                                               "<body style='margin:0;background:#7F7F7F'>"
                                               "<div style='display:grid;grid-template-columns:repeat(%1,%2px);"
                                               "grid-auto-rows:%2px'>%3</div></body></html>")
                                    .arg(Columns)
                                    .arg(Cell)
                                    .arg(cells)
                                    .toUtf8()));
    std::string log;
    // The window is exactly as large as the grid and the body has no margin, so cell positions in
    // the page are pixel positions in the shot.
    const QImage shot = headless::Screenshot(Browser::Chromium, page, {Columns * Cell, rows * Cell}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    Keep(shot, QStringLiteral("css-colours-chromium"));

    // Faults are gathered and compared once at the end, so one run names every text that disagrees
    // and not just the first.
    QStringList faults;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const CssColourResult ours = ParseCssColour(texts[i]);
        // A text our parser refuses is a fault by itself, with the parser's reason; there is no
        // colour to compare.
        if (!ours.ok) {
            faults << texts[i] + QStringLiteral(": ") + ours.error;
            continue;
        }
        // The centre keeps clear of neighbouring cells. For i = 23 the column is 3 and the row 1,
        // so the pixel is (70, 30).
        const QRgb painted = shot.pixel(int(i % Columns) * Cell + Cell / 2, int(i / Columns) * Cell + Cell / 2);
        const int dr = qRed(painted) - RedOfRgb(ours.colour.rgb), dg = qGreen(painted) - GreenOfRgb(ours.colour.rgb),
                  db = qBlue(painted) - BlueOfRgb(ours.colour.rgb);
        // One step in each channel is allowed, as a value halfway between two steps, such as the
        // 127.5 in the list, may be rounded either way. A mapped colour is a fault even if the
        // channels agree: colours inside sRGB need no mapping.
        if (std::abs(dr) > 1 || std::abs(dg) > 1 || std::abs(db) > 1 || ours.colour.mapped)
            faults << QStringLiteral("%1: ours %2%3, Chromium %4")
                          .arg(texts[i], headless::HexText(ours.colour.rgb),
                               ours.colour.mapped ? QStringLiteral(" (mapped)") : QString(),
                               headless::HexText(painted));
    }
    EXPECT_EQ(faults.join(u'\n'), QString());
}

// --- vars --------------------------------------------------------------------

class CssVariablesInBrowsers : public testing::Test {
protected:
    // The page linking the vars file, with a rule of its own after it.
    QString writePage(const FormatColours &colours, const QString &ownRule)
    {
        EXPECT_TRUE(m_folder.isValid());
        // Every call writes vars.css anew, and earlier pages link the same file. A page must
        // therefore be photographed before the next call if that call has other colours.
        EXPECT_TRUE(
            WriteFile(m_folder.filePath(QStringLiteral("vars.css")), ColourFormatText(ColourFormat::Vars, colours)));
        QString html = headless::ScrollbarPage(QStringLiteral("vars.css"));
        // The position decides the result: between rules of equal specificity the later one wins,
        // so a :root rule put here overrides the linked file's :root.
        html.replace(QLatin1String("</head>"), QLatin1String("<style>") + ownRule + QLatin1String("</style></head>"));
        // The counter gives each page of one test its own name, page-0.html, then page-1.html.
        // gtest makes a new fixture for each test, so counting starts again at 0.
        const QString page = m_folder.filePath(QStringLiteral("page-%1.html").arg(m_pages++));
        EXPECT_TRUE(WriteFile(page, html.toUtf8()));
        return page;
    }
    QTemporaryDir m_folder;
    int m_pages = 0;
};

TEST_F(CssVariablesInBrowsers, ChromiumDrawsTheModernBarAndALaterRuleRecoloursIt)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const ClassicScrollbarColours colours = ResolveSlotColours(Distinct);
    std::string log;
    const QImage plain = headless::Screenshot(Browser::Chromium, writePage({Distinct}, QString()), {400, 300}, &log);
    ASSERT_FALSE(plain.isNull()) << log;
    Keep(plain, QStringLiteral("vars-chromium"));
    EXPECT_EQ(PageBarFaults(plain, Bar(colours)), QString());
    EXPECT_EQ(BoxBarFaults(plain, Bar(colours)), QString());

    // The page's own rule, after the file: one variable on the root, another
    // only for the box, whose bars inherit from it.
    const QImage changed = headless::Screenshot(
        Browser::Chromium,
        writePage({Distinct}, QStringLiteral(":root{--tavrel-face:#00FF00} div{--tavrel-darkshadow:#FFFFFF}")),
        {400, 300}, &log);
    ASSERT_FALSE(changed.isNull()) << log;
    Keep(changed, QStringLiteral("vars-recoloured-chromium"));
    // Expected for the page's bar: only the face changes. The dark shadow is set on the div, and
    // custom properties pass down to descendants, never up to the root.
    ClassicScrollbarColours green = colours;
    green[ColourPart::Face] = 0x00FF00;
    EXPECT_EQ(PageBarFaults(changed, Bar(green)), QString());
    // The box starts from the green copy because its div inherits the face from the root, and adds
    // the dark shadow the div sets itself.
    ClassicScrollbarColours box = green;
    box[ColourPart::DarkShadow] = 0xFFFFFF;
    EXPECT_EQ(BoxBarFaults(changed, Bar(box)), QString());
}

// One page is shot twice and only the browser's setting differs, so the change of colours must
// come from the stylesheet's own condition. The first shot expects the base scheme, the second the
// twin, on the page's bar and in the box.
TEST_F(CssVariablesInBrowsers, ADarkTwinIsDrawnWhereTheReadersSettingIsDark)
{
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    const SlotTexts twin =
        LinesOf(SchemeFileParts, {"666666", "EEEEEE", "000000", "333333", "555555", "111111", "444444"});
    const QString page = writePage({Distinct, WithTwin(twin)}, QString());
    std::string log;
    const QImage light = headless::Screenshot(Browser::Chromium, page, {400, 300}, &log);
    ASSERT_FALSE(light.isNull()) << log;
    EXPECT_EQ(PageBarFaults(light, Bar(ResolveSlotColours(Distinct))), QString());
    // The switch makes Chromium report a dark preference to the page, which is what
    // prefers-color-scheme asks about.
    const QImage dark =
        headless::Screenshot(Browser::Chromium, page, {400, 300}, headless::Settings{{"--force-dark-mode"}, {}}, &log);
    ASSERT_FALSE(dark.isNull()) << log;
    Keep(dark, QStringLiteral("vars-dark-twin-chromium"));
    EXPECT_EQ(PageBarFaults(dark, Bar(ResolveSlotColours(twin))), QString());
    EXPECT_EQ(BoxBarFaults(dark, Bar(ResolveSlotColours(twin))), QString());
}

TEST_F(CssVariablesInBrowsers, FirefoxTakesTheTwoColoursThroughTheVariables)
{
    SKIP_WITHOUT_BROWSER(Browser::Firefox);
    std::string log;
    const QImage shot = headless::Screenshot(
        Browser::Firefox, writePage({Distinct}, QStringLiteral(":root{--tavrel-face:#00FF00}")), {400, 300}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    Keep(shot, QStringLiteral("vars-recoloured-firefox"));
    const QRect box = headless::ScrollBox;
    // The area is the box's vertical bar without the corner: 16 columns from x = 154 and 134 rows
    // from y = 20, 2144 pixels in all. The thumb is sought in the green of the page's own rule,
    // the track in the scheme's FF00FF, which shows that changing one variable leaves the other
    // alone.
    const headless::TwoColourCount count =
        headless::CountTwoColours(shot, QRect(box.right() - 15, box.top(), 16, box.height() - 16), 0x00FF00, 0xFF00FF);
    // Lower bounds and not exact counts, since the length and shape of the thumb are the browser's
    // to choose.
    EXPECT_GE(count.thumb, 40);
    EXPECT_GE(count.track, 400);
}

// --- dtcg, read by Style Dictionary ------------------------------------------

// "--name:value" of each declaration in `css`, values in lower case.
QMap<QString, QString> Declarations(const QString &css)
{
    // A name declared twice keeps its last value, so text that holds both a light and a dark block
    // must be split before it comes here.
    QMap<QString, QString> declarations;
    // A name counts only when a colon follows, so a use such as var(--x) is not taken for a
    // declaration. The value runs to the next ; or }, which lets the last declaration of a block
    // go without its semicolon.
    static const QRegularExpression declaration(QStringLiteral("(--[\\w-]+)\\s*:\\s*([^;}]+)"));
    // Lower case makes hex colours comparable however each writer spells them: "--a:#FFCC00" is
    // stored as --a with #ffcc00.
    for (const QRegularExpressionMatch &m : declaration.globalMatch(css))
        declarations[m.captured(1)] = m.captured(2).trimmed().toLower();
    return declarations;
}

// Two roads from the same colours must meet: the token file built into CSS by Style Dictionary,
// and the lines CssVariableLines writes directly. Both are reduced to maps from name to value, so
// order and layout do not matter.
TEST(DesignTokensInStyleDictionary, BuildsTheVariablesOfTheVarsFile)
{
    ASSERT_NPM_INSTALLED();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FormatColours colours{Distinct, WithTwin(Night)};
    const QString tokens = folder.filePath(QStringLiteral("tavrel.tokens.json"));
    ASSERT_TRUE(WriteFile(tokens, ColourFormatText(ColourFormat::Dtcg, colours)));
    const QString built = folder.filePath(QStringLiteral("variables.css"));
    const ProgramRun run = RunProgram(QStringLiteral("node"),
                                      {NpmFolder() + QStringLiteral("/style-dictionary-css.mjs"), tokens, built},
                                      folder.path());
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    const QMap<QString, QString> theirs = Declarations(QString::fromUtf8(ReadFile(built)));

    // Ours: the root's declarations, and those of the dark block.
    const QStringList vars = CssVariableLines(colours);
    // indexOf() with a regular expression wants the whole line to match, hence the .* at the end.
    const qsizetype media = vars.indexOf(QRegularExpression(QStringLiteral("^@media \\(prefers-color-scheme: dark\\)\\{:root\\{.*")));
    // The answer is -1 when no line matches. An index above 0 also proves that the list has a
    // second line, which is read next as vars[1].
    ASSERT_GT(media, 0);
    QMap<QString, QString> light = Declarations(vars[1]);
    QMap<QString, QString> dark = Declarations(vars[media]);
    // The twin's checkered track is a pattern, no colour: no token names it.
    light.remove(QStringLiteral("--tavrel-track-pattern"));
    dark.remove(QStringLiteral("--tavrel-track-pattern"));
    // Also keeps the comparison from passing on nothing: two empty maps would be equal.
    ASSERT_EQ(light.size(), 7); // the drawing's parts
    QMap<QString, QString> ours = light;
    // The built file holds both schemes side by side, so the dark names get a prefix of their own:
    // --tavrel-face becomes --tavrel-dark-face. The key is copied first because a map's keys
    // cannot be changed in place.
    for (auto d = dark.begin(); d != dark.end(); ++d)
        ours[QString(d.key()).replace(QLatin1String("--tavrel-"), QLatin1String("--tavrel-dark-"))] = d.value();
    // Whole maps are compared, so a variable that is missing, one too many or of another value
    // each fails the test.
    EXPECT_EQ(theirs, ours) << run.output.toStdString() << ReadFile(built).constData();
}

// --- tailwind, compiled by Tailwind CSS v4 -----------------------------------

TEST(TailwindInChromium, TheCompiledClassDrawsTheBarOnThePageAndInABox)
{
    // The steps build on each other: fragment, input sheet and page are written first, the
    // compiler makes output.css from them, and only then can Chromium load the page that links it.
    ASSERT_NPM_INSTALLED();
    SKIP_WITHOUT_BROWSER(Browser::Chromium);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(
        WriteFile(folder.filePath(QStringLiteral("tavrel.css")), ColourFormatText(ColourFormat::Tailwind, {Distinct})));
    // The author's stylesheet, as the fragment asks to be used.
    ASSERT_TRUE(WriteFile(folder.filePath(QStringLiteral("input.css")),
                          "@import \"tailwindcss\";\n@import \"./tavrel.css\";\n@source \"./page.html\";\n"));
    QString html = headless::ScrollbarPage(QStringLiteral("output.css"));
    // Both replacements look for the exact markup ScrollbarPage writes, and replace() quietly does
    // nothing when it is not found. The class on html is for the page's bar, the one on the div
    // for the box's.
    html.replace(QLatin1String("<html>"), QLatin1String("<html class='scrollbar-tavrel'>"));
    html.replace(QLatin1String("<div style='position:absolute"),
                 QLatin1String("<div class='scrollbar-tavrel' style='position:absolute"));
    const QString page = folder.filePath(QStringLiteral("page.html"));
    // The page must be on disk before the compiler runs: Tailwind writes rules only for class
    // names it finds in its sources, and @source names this file.
    ASSERT_TRUE(WriteFile(page, html.toUtf8()));

    const ProgramRun run = RunProgram(
        NpmFolder() + QStringLiteral("/node_modules/.bin/tailwindcss"),
        {QStringLiteral("-i"), QStringLiteral("input.css"), QStringLiteral("-o"), QStringLiteral("output.css")},
        folder.path());
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    const QByteArray compiled = ReadFile(folder.filePath(QStringLiteral("output.css")));
    // Tells a class the compiler left out from a bar that is drawn wrongly, which would otherwise
    // both appear as wrong pixels.
    ASSERT_TRUE(compiled.contains(".scrollbar-tavrel")) << compiled.constData();

    std::string log;
    const QImage shot = headless::Screenshot(Browser::Chromium, page, {400, 300}, &log);
    ASSERT_FALSE(shot.isNull()) << log;
    Keep(shot, QStringLiteral("tailwind-chromium"));
    const headless::BarColours colours = Bar(ResolveSlotColours(Distinct));
    EXPECT_EQ(PageBarFaults(shot, colours), QString());
    EXPECT_EQ(BoxBarFaults(shot, colours), QString());
}

} // namespace
