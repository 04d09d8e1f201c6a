// The lint's findings as terminals, CI annotations and code-scanning
// services read them: what a site's text may not send to a terminal, the
// escapes of each form, and addresses relative to the current folder.
#include "web/LintReport.h"

#include "base/FileNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

LintFinding Finding(const QString &file, const QString &message, LintSeverity severity = LintSeverity::Error)
{
    LintFinding f;
    f.file = file;
    f.line = 3;
    f.column = 7;
    f.severity = severity;
    f.message = message;
    f.rule = "switches-off-drawing";
    return f;
}

TEST(LintReport, ShownTextEscapesWhatATerminalWouldObey)
{
    // The first row comes back unchanged, which shows that ordinary CSS text is left alone. The
    // row with 0xA0 marks the upper edge of what is escaped: 0x9B, a C1 control, is written out,
    // while the no-break space just past that range stays as it is.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral(".box > .a:hover"), QStringLiteral(".box > .a:hover")},
        // Clear the screen, set the title: as a site's escapes decode.
        {QStringLiteral(".a\x1b[2J\x1b]0;x\x07"), QStringLiteral(".a\\u001B[2J\\u001B]0;x\\u0007")},
        {QStringLiteral("a\nb\tc\rd"), QStringLiteral("a\\u000Ab\\u0009c\\u000Dd")},
        {QStringLiteral("del\x7f"), QStringLiteral("del\\u007F")},
        {QString(QChar(0x9B)) + QStringLiteral("2J"), QStringLiteral("\\u009B2J")}, // the one-character CSI
        {QString(QChar(0xA0)) + QStringLiteral("滚动条 \U0001F600"),
         QString(QChar(0xA0)) + QStringLiteral("滚动条 \U0001F600")},
        // A file name's bytes that are not UTF-8, and a stray surrogate.
        {FileNameFromBytes("x\xff\xfe.css"), QStringLiteral("x\\xFF\\xFE.css")},
        {QString(QChar(0xD800)) + u'a', QStringLiteral("\\uD800a")},
    };
    // The expected form labels a failure because it is printable; the raw text would send its
    // escapes to the terminal running the tests.
    for (const auto &c : cases)
        EXPECT_EQ(LintShownText(c.text), c.shown) << c.shown.toStdString();
}

TEST(LintReport, ArtifactAddressesAreRelativeInsideTheFolderAndFileAddressesOutside)
{
    // The folder is handed in, so the results do not hang on where the tests run. Dots are
    // resolved before the address is made: "./a/../b c.css" becomes "b c.css", then "b%20c.css".
    // "/work/site-b" begins with the folder's letters but lies outside it, so the comparison has
    // to stop at a path separator.
    const QString folder = QStringLiteral("/work/site");
    const struct {
        QString file;
        const char *uri;
    } cases[] = {
        {QStringLiteral("css/main.css"), "css/main.css"},
        {QStringLiteral("/work/site/css/main.css"), "css/main.css"},
        {QStringLiteral("./a/../b c.css"), "b%20c.css"},
        {QStringLiteral("a:b#?%.css"), "a%3Ab%23%3F%25.css"}, // ':' would read as a scheme
        {QStringLiteral("页.css"), "%E9%A1%B5.css"},
        {QStringLiteral("../other/x.css"), "file:///work/other/x.css"},
        {QStringLiteral("/work/site-b/x.css"), "file:///work/site-b/x.css"},
        {FileNameFromBytes("bad\xff.css"), "file:///work/site/bad%FF.css"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LintArtifactUri(c.file, folder), QLatin1String(c.uri)) << c.uri;
    // The root folder already ends in a slash. Adding another before comparing would look for "//"
    // and take "/a.css" as lying outside.
    EXPECT_EQ(LintArtifactUri(QStringLiteral("/a.css"), QStringLiteral("/")), QStringLiteral("a.css"));
}

TEST(LintReport, AnnotationsEscapeAsTheFormSays)
{
    const QString folder = QStringLiteral("/w");
    // File name and message are escaped differently. In the properties a comma parts two values
    // and a colon could end the list, so both are percent-encoded; in the message after the second
    // "::" they are plain text, and of these three characters just the percent sign changes.
    EXPECT_EQ(
        LintFindingAnnotation(Finding(QStringLiteral("/w/a,b:c%.css"), QStringLiteral("50% on a, b: c")), folder),
        QStringLiteral("::error file=a%2Cb%3Ac%25.css,line=3,col=7,title=switches-off-drawing::50%25 on a, b: c"));
    EXPECT_EQ(LintFindingAnnotation(
                  Finding(QStringLiteral("/x/s.css"), QStringLiteral(".a\x1b[2J\nb"), LintSeverity::Warning), folder),
              QStringLiteral("::warning file=/x/s.css,line=3,col=7,title=switches-off-drawing::.a\\u001B[2J\\u000Ab"));
}

TEST(LintReport, SarifLogCarriesTheRulesAndEachResultsPlace)
{
    for (const char *id : LintRules) {
        const LintRuleText *text = LintRuleTextOf(id);
        // Stops the test on a missing text, because the next line reads through the pointer.
        ASSERT_NE(text, nullptr) << id;
        // Reads the first character of each text, so an empty string fails.
        EXPECT_TRUE(*text->shortText && *text->fullText && *text->help) << id;
    }
    // Lies outside "/w/site" and has another rule and severity, so the two results between them
    // cover both kinds of address, both levels and two rule indexes.
    LintFinding warning = Finding(QStringLiteral("../out.css"), QStringLiteral("body only"), LintSeverity::Warning);
    warning.rule = "body-not-root";
    const QByteArray sarif = LintFindingsSarif({Finding(QStringLiteral("in.css"), QStringLiteral(".a\x1b")), warning},
                                               QStringLiteral("/w/site"), QStringLiteral("1.2"));
    QJsonParseError error;
    const QJsonObject log = QJsonDocument::fromJson(sarif, &error).object();
    // A failed parse would give an empty object, and the lookups below would then report many
    // misleading mismatches.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(log.value(QStringLiteral("version")), QStringLiteral("2.1.0"));
    const QJsonObject run = log.value(QStringLiteral("runs")).toArray().at(0).toObject();
    const QJsonObject driver = run[QStringLiteral("tool")][QStringLiteral("driver")].toObject();
    EXPECT_EQ(driver.value(QStringLiteral("version")), QStringLiteral("1.2"));
    const QJsonArray rules = driver.value(QStringLiteral("rules")).toArray();
    // Results point into this array by number, so it needs one entry for each of LintRules, in the
    // same order; index 2 here is the ruleIndex that the second result carries.
    ASSERT_EQ(rules.size(), qsizetype(std::size(LintRules)));
    EXPECT_EQ(rules.at(2)[QStringLiteral("id")], QStringLiteral("body-not-root"));
    EXPECT_EQ(rules.at(2)[QStringLiteral("help")][QStringLiteral("text")],
              QStringLiteral("Set it on :root (or html)."));
    EXPECT_EQ(run[QStringLiteral("originalUriBaseIds")][QStringLiteral("%SRCROOT%")][QStringLiteral("uri")],
              QStringLiteral("file:///w/site/"));

    const QJsonArray results = run.value(QStringLiteral("results")).toArray();
    ASSERT_EQ(results.size(), 2);
    const QJsonObject first = results.at(0).toObject();
    EXPECT_EQ(first[QStringLiteral("ruleId")], QStringLiteral("switches-off-drawing"));
    EXPECT_EQ(first[QStringLiteral("ruleIndex")], 0);
    EXPECT_EQ(first[QStringLiteral("level")], QStringLiteral("error"));
    // The JSON is already decoded here, so the backslash belongs to the message itself. Had the
    // escape come from the JSON writer alone, a raw ESC would be read back.
    EXPECT_EQ(first[QStringLiteral("message")][QStringLiteral("text")], QStringLiteral(".a\\u001B"));
    const QJsonObject place = first[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")].toObject();
    // Compares the whole object, so a surplus key fails too. The second result's absolute address,
    // checked the same way below, must come without a uriBaseId.
    EXPECT_EQ(place[QStringLiteral("artifactLocation")].toObject(),
              (QJsonObject{{QStringLiteral("uri"), QStringLiteral("in.css")},
                           {QStringLiteral("uriBaseId"), QStringLiteral("%SRCROOT%")}}));
    EXPECT_EQ(place[QStringLiteral("region")].toObject(),
              (QJsonObject{{QStringLiteral("startLine"), 3}, {QStringLiteral("startColumn"), 7}}));
    const QJsonObject second = results.at(1).toObject();
    EXPECT_EQ(second[QStringLiteral("ruleIndex")], 2);
    EXPECT_EQ(second[QStringLiteral("level")], QStringLiteral("warning"));
    EXPECT_EQ(
        second[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")][QStringLiteral("artifactLocation")]
            .toObject(),
        (QJsonObject{{QStringLiteral("uri"), QStringLiteral("file:///w/out.css")}}));
}

} // namespace
