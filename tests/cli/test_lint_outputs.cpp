// tavrel-css --lint --output-format: the options, what a site's sheet may
// not send to a terminal, and the SARIF log as the standard's own validator
// (tests/npm) judges it.
#include "base/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs the built tool as a child process in a temporary folder and checks its exit status,
// standard output and standard error. The fixture writes the same sheets and page anew for each
// test, and Lint starts the tool inside the site folder, so relative names in arguments and
// findings count from there. The shell and the SARIF validator go through the same process helper;
// the SARIF log is saved to disk for the validator, whose verdict is read back as SARIF too. The
// pre-commit test stands apart, with a git repository, an environment and a process helper of its
// own.
struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// GoogleTest's ASSERT macros need a function that returns void, so a timeout is recorded with
// EXPECT and the caller still gets a Result. The two output streams stay separate, because tests
// compare each by itself.
Result RunProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // A program that reads standard input gets end of file at once instead of waiting on an open
    // pipe.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A guard against a hang, not a figure.
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The npm packages of tests/npm, which tools/install-deps.sh installs.
QString NpmFolder()
{
    // Counted from this source file's folder, so the source tree must still be in place when the
    // test runs.
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../npm"));
}

// Ends in a newline, so that text after it starts on a line of its own. Together with
// scrollbar-width on html it makes the findings errors; the tests put it before or after that rule
// depending on the line they expect.
const QByteArray Drawing = "@media (forced-colors: none) { ::-webkit-scrollbar { width: 8px } }\n";

class LintOutputs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Makes site as well as css; shared lies beside site, outside the folder the tool runs in.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("site/css")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("shared")));
        m_site = m_dir.filePath(QStringLiteral("site"));
        // Escapes that decode to a screen clear, a title and the one-byte CSI.
        Write("site/css/esc.css", Drawing
                                      + ".a\\1b \\5b 2J\\1b \\5d 0\\3b pwned\\7 { scrollbar-width: none }\n"
                                        ".b\\9b 2J { scrollbar-width: none }\n");
        // One warning and no error. The seven characters "body { " put the property at column 8,
        // which the tests expect.
        Write("site/warn.css", "body { scrollbar-color: #000 #fff }\n");
        // A page in the folder that links a sheet outside it.
        Write("shared/out.css", "html { scrollbar-width: thin }\n");
        // The link is relative to the page in site, so it leads to shared/out.css. The page holds
        // the drawing and the linked sheet holds the rule against it; the finding is reported
        // under the sheet's name, not the page's.
        Write("site/page.html", "<html><head><style>" + Drawing
                                    + "</style><link rel=stylesheet href=\"../shared/out.css\"></head></html>\n");
    }
    // Names count from the temporary folder, not from site, hence their "site/" and "shared/"
    // prefixes.
    void Write(const char *name, const QByteArray &bytes)
    {
        WriteBytes(m_dir.filePath(QString::fromLatin1(name)), bytes);
    }
    // The file is closed on return, so a process started afterwards reads all the bytes.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    Result Lint(const QStringList &arguments)
    {
        return RunProgram(QStringLiteral(TAVREL_CSS_TOOL), QStringList{QStringLiteral("--lint")} + arguments, m_site);
    }
    QTemporaryDir m_dir;
    QString m_site;
};

TEST_F(LintOutputs, OptionsNameTheFormAndRefuseTheStylesheetsFormat)
{
    // The reference for the comparisons below. Its start is asserted first, as two empty outputs
    // would also be equal.
    const QByteArray json = Lint({QStringLiteral("--json"), QStringLiteral("warn.css")}).out;
    ASSERT_TRUE(json.startsWith("[{\"column\":8,\"file\":\"warn.css\"")) << json.constData();
    EXPECT_EQ(Lint({QStringLiteral("--output-format"), QStringLiteral("json"), QStringLiteral("warn.css")}).out, json);
    // Naming the same form twice is accepted; --json with a different form is among the refused
    // cases below.
    EXPECT_EQ(Lint({QStringLiteral("--output-format=json"), QStringLiteral("--json"), QStringLiteral("warn.css")}).out,
              json);
    EXPECT_EQ(Lint({QStringLiteral("--output-format"), QStringLiteral("text"), QStringLiteral("warn.css")}).out,
              Lint({QStringLiteral("warn.css")}).out);
    // The expected text is exactly 48 characters long, so the cut drops only the rest of the title
    // and the message.
    EXPECT_EQ(Lint({QStringLiteral("--output-format=github"), QStringLiteral("warn.css")}).out.left(48),
              "::warning file=warn.css,line=1,col=8,title=body-");

    const struct {
        QStringList arguments;
        const char *message;
    } refused[] = {
        {{QStringLiteral("--format"), QStringLiteral("css"), QStringLiteral("warn.css")},
         "--format is the stylesheet's format"},
        {{QStringLiteral("--format=vars"), QStringLiteral("warn.css")}, "--format is the stylesheet's format"},
        {{QStringLiteral("--output-format"), QStringLiteral("xml"), QStringLiteral("warn.css")},
         "unknown output format \"xml\""},
        {{QStringLiteral("warn.css"), QStringLiteral("--output-format")}, "--output-format needs a value"},
        {{QStringLiteral("--json"), QStringLiteral("--output-format=sarif"), QStringLiteral("warn.css")},
         "--output-format sarif does not go with the output format given before it"},
    };
    // Each refusal is status 2, not the 1 of a found error, with nothing on standard output. Only
    // the start of the message is compared.
    for (const auto &c : refused) {
        const Result r = Lint(c.arguments);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, QByteArray()) << c.message;
        EXPECT_TRUE(r.err.startsWith(QByteArray("tavrel-css: ") + c.message)) << r.err.constData();
    }
}

// A sheet's escapes decode to control characters; neither the text form nor
// the annotations pass one on, and the JSON escapes them as JSON does.
TEST_F(LintOutputs, NoControlCharacterFromASiteReachesTheTerminal)
{
    for (const char *form : {"text", "github"}) {
        const Result r =
            Lint({QStringLiteral("--output-format"), QString::fromLatin1(form), QStringLiteral("css/esc.css")});
        EXPECT_EQ(r.status, 1) << form;
        // One line for each of the two rules; a line break let through from the sheet would raise
        // the count.
        EXPECT_EQ(r.out.count('\n'), 2) << form << r.out.constData();
        for (qsizetype i = 0; i < r.out.size(); ++i) {
            // Plain char may be signed, and then a byte such as 0x9B would be negative and count
            // as below 0x20.
            const uchar b = uchar(r.out[i]);
            EXPECT_FALSE((b < 0x20 && b != '\n') || b == 0x7F) << form << " byte " << i << ": " << r.out.constData();
            // UTF-8 writes U+0080 to U+009F as C2 followed by 80 to 9F. The one-byte CSI, U+009B,
            // would appear as C2 9B and fail here, while a no-break space, C2 A0, passes.
            EXPECT_FALSE(b == 0xC2 && i + 1 < r.out.size() && uchar(r.out[i + 1]) < 0xA0) << form << " C1 at " << i;
        }
        EXPECT_TRUE(r.out.contains(".a\\u001B[2J\\u001B]0;pwned\\u0007 ")) << form << r.out.constData();
        // The space after \9b ends the CSS escape and is swallowed. Without it the 2 would be read
        // as a further hex digit.
        EXPECT_TRUE(r.out.contains(".b\\u009B2J ")) << form << r.out.constData();
    }
    // A name that cannot be read is named the same way, "%1" and all.
    EXPECT_EQ(Lint({QStringLiteral("\x1b[2J%1.css")}).err, "tavrel-css: Cannot open file \\u001B[2J%1.css\n");
    // Parsing undoes the JSON escapes, so the message is compared with the real escape character.
    const QJsonArray json =
        QJsonDocument::fromJson(Lint({QStringLiteral("--json"), QStringLiteral("css/esc.css")}).out).array();
    ASSERT_EQ(json.size(), 2);
    EXPECT_TRUE(json.at(0)[QStringLiteral("message")].toString().contains(QStringLiteral(".a\x1b[2J")));
}

// The name is made and given by its bytes (a QString argument would be
// turned into UTF-8 on the way), through the shell's own expansion.
TEST_F(LintOutputs, FileNamesThatAreNotUtf8AreReadAndShownEscaped)
{
    // The byte FF occurs nowhere in valid UTF-8, so no decoding of this name as UTF-8 can succeed.
    const QByteArray name = QFile::encodeName(m_site) + "/bad\xff\x1b.css";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray css = "html { scrollbar-width: thin }\n" + Drawing;
    ASSERT_EQ(::write(fd, css.constData(), size_t(css.size())), css.size());
    ::close(fd);
    // With sh -c, the argument after the command string becomes $0, here the tool's path. The
    // unquoted bad*.css is expanded by the shell to the raw bytes, and exec makes the tool's exit
    // status the process's own.
    const auto lint = [&](const char *form) {
        return RunProgram(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("exec \"$0\" --lint --output-format %1 bad*.css").arg(QLatin1String(form)),
                           QStringLiteral(TAVREL_CSS_TOOL)},
                          m_site);
    };
    Result r = lint("text");
    EXPECT_EQ(r.status, 1) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith("bad\\xFF\\u001B.css:1:8: error: ")) << r.out.constData();
    r = lint("sarif");
    // Looking up a missing key or index gives an undefined value in Qt, so a malformed log fails
    // the comparison below rather than crashing.
    const QJsonObject result =
        QJsonDocument::fromJson(r.out)[QStringLiteral("runs")][0][QStringLiteral("results")][0].toObject();
    // This name comes out as an absolute file URI, with each odd byte percent-encoded by itself.
    // The canonical path is needed where the temporary folder is reached through a symbolic link.
    EXPECT_EQ(result[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")]
                    [QStringLiteral("artifactLocation")][QStringLiteral("uri")]
                        .toString(),
              QStringLiteral("file://") + QString::fromUtf8(QUrl::toPercentEncoding(QDir(m_site).canonicalPath(), "/"))
                  + QStringLiteral("/bad%FF%1B.css"));
    ::unlink(name.constData()); // the temporary folder would name it in UTF-8
}

// The log of a sheet, a page and the sheet it links from outside the folder,
// with errors and warnings, is valid SARIF 2.1.0 by the multitool's reading,
// and names the files as a code-scanning service looks them up.
TEST_F(LintOutputs, SarifPassesTheStandardsValidator)
{
    const QString validator = NpmFolder() + QStringLiteral("/node_modules/.bin/sarif-multitool");
    ASSERT_TRUE(QFileInfo::exists(validator)) << "the npm packages of tests/npm are missing: run tools/install-deps.sh";
    const Result r = Lint({QStringLiteral("--output-format"), QStringLiteral("sarif"), QStringLiteral("css/esc.css"),
                           QStringLiteral("warn.css"), QStringLiteral("page.html")});
    EXPECT_EQ(r.status, 1) << r.err.constData();
    const QJsonObject run = QJsonDocument::fromJson(r.out)[QStringLiteral("runs")][0].toObject();
    const QJsonArray results = run[QStringLiteral("results")].toArray();
    // Two from esc.css, one from warn.css and one from the sheet that page.html links.
    ASSERT_EQ(results.size(), 4) << r.out.constData();
    QStringList uris;
    for (const QJsonValue &result : results)
        uris << result[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")]
                      [QStringLiteral("artifactLocation")][QStringLiteral("uri")]
                          .toString();
    // Files under the working folder keep relative URIs; the linked sheet outside it gets an
    // absolute one.
    const QString outside =
        QStringLiteral("file://") + QDir(m_dir.path()).canonicalPath() + QStringLiteral("/shared/out.css");
    EXPECT_EQ(uris, (QStringList{QStringLiteral("css/esc.css"), QStringLiteral("css/esc.css"),
                                 QStringLiteral("warn.css"), outside}));

    const QString log = m_dir.filePath(QStringLiteral("lint.sarif"));
    WriteBytes(log, r.out);
    const QString verdict = m_dir.filePath(QStringLiteral("verdict.sarif"));
    const Result v =
        RunProgram(validator, {QStringLiteral("validate"), log, QStringLiteral("--output"), verdict}, m_dir.path());
    EXPECT_EQ(v.status, 0) << v.out.constData() << v.err.constData();
    QFile file(verdict);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << v.out.constData();
    const QJsonObject verdictRun = QJsonDocument::fromJson(file.readAll())[QStringLiteral("runs")][0].toObject();
    // Without this check a verdict with no results array would run the loop zero times and pass.
    ASSERT_TRUE(verdictRun.contains(QStringLiteral("results"))) << v.out.constData();
    for (const QJsonValue &finding : verdictRun[QStringLiteral("results")].toArray()) {
        // Its notes and warnings are advice (an information address, say); an
        // error is a breach of the standard.
        EXPECT_NE(finding[QStringLiteral("level")].toString(), QStringLiteral("error"))
            << finding[QStringLiteral("ruleId")].toString().toStdString() << ": "
            << finding[QStringLiteral("message")].toObject().value(QStringLiteral("text")).toString().toStdString();
    }
}

// The repository's pre-commit hook, tried as pre-commit tries a hook
// repository, with the built tool first on the PATH: the CSS and HTML files
// of a commit are linted, other files are not given to it.
TEST(LintPreCommit, TheHookLintsTheStylesheetsAndPagesOfACommit)
{
    // Two folders up from tests/cli is the repository's root, which try-repo takes as the hook's
    // source.
    const QString source = QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../.."));
    const QString preCommit = QStandardPaths::findExecutable(QStringLiteral("pre-commit"));
    ASSERT_FALSE(preCommit.isEmpty()) << "pre-commit is missing: run tools/install-deps.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // notes.txt holds the same faulty rule as bad.css, so it would show up by name if the hook
    // were given it.
    write("bad.css", "html { scrollbar-width: thin }\n" + Drawing);
    write("page.html", "<style>" + Drawing + "</style>");
    write("notes.txt", "html { scrollbar-width: thin }\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first match on the PATH wins, so the hook runs this build and not an installed copy.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(TAVREL_CSS_TOOL)).absolutePath() + u':'
                                                   + environment.value(QStringLiteral("PATH")));
    // Keeps pre-commit's cache out of the user's own and lets it go with the temporary folder.
    environment.insert(QStringLiteral("PRE_COMMIT_HOME"), dir.filePath(QStringLiteral(".cache")));
    // Git takes author and committer from these variables, so it needs no configured identity on
    // the machine.
    for (const char *name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"})
        environment.insert(QString::fromLatin1(name), QStringLiteral("Tavrel tests"));
    for (const char *name : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
        environment.insert(QString::fromLatin1(name), QStringLiteral("tests@tavrel.example"));
    const auto run = [&](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000)); // a guard against a hang
        return std::make_pair(process.exitCode(), process.readAll());
    };
    ASSERT_EQ(run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral(".")}).first, 0);
    // --all-files covers the files git tracks, so they must be added before the hook is tried.
    ASSERT_EQ(run(QStringLiteral("git"), {QStringLiteral("add"), QStringLiteral(".")}).first, 0);
    const QStringList tryHook{QStringLiteral("try-repo"), source, QStringLiteral("tavrel-css-lint"),
                              QStringLiteral("--all-files")};
    auto [status, out] = run(preCommit, tryHook);
    EXPECT_EQ(status, 1) << out.constData();
    // The leading line break demands that the finding start its own line, with a path relative to
    // the repository.
    EXPECT_TRUE(out.contains("\nbad.css:1:8: error: scrollbar-width: thin on html")) << out.constData();
    EXPECT_FALSE(out.contains("notes.txt")) << out.constData();

    // A browser that knows the scroll-bar pseudo-element skips this block, so the drawing stays
    // on. No second git add is needed: the name is already tracked, and the tool reads the file
    // from the working folder.
    write("bad.css",
          "@supports not selector(::-webkit-scrollbar-thumb) { html { scrollbar-width: thin } }\n" + Drawing);
    std::tie(status, out) = run(preCommit, tryHook);
    EXPECT_EQ(status, 0) << out.constData();
}

} // namespace
