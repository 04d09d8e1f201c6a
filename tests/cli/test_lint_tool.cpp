// tavrel-css --lint as a process, and the modern insertion's refusal of a
// page whose own styles would switch the drawing off.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result RunTool(const QStringList &arguments, const QString &folder,
               const QString &program = QStringLiteral(TAVREL_CSS_TOOL))
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A guard against a hang, not a figure.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

class LintTool : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Write("clean.css", "@media (forced-colors: none) { ::-webkit-scrollbar { width: 8px } }\n");
        Write("warn.css", "body { scrollbar-color: #000 #fff }\n");
        Write("error.css", "@media (forced-colors: none) { ::-webkit-scrollbar { width: 8px } }\n"
                           "html { scrollbar-width: thin }\n");
    }
    void Write(const char *name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray Read(const char *name) const
    {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Result Lint(QStringList arguments) { return RunTool(QStringList{QStringLiteral("--lint")} + arguments, m_dir.path()); }
    QTemporaryDir m_dir;
};

struct StatusCase {
    const char *name;
    QStringList arguments;
    int status;
    int findingLines;
};

TEST_F(LintTool, ExitStatusSaysWhetherAnErrorWasFound)
{
    const StatusCase cases[] = {
        {"clean", {"clean.css"}, 0, 0},
        {"warning", {"warn.css"}, 0, 1},
        {"warning_strict", {"--strict", "warn.css"}, 1, 1},
        {"error", {"error.css"}, 1, 1},
        {"all_three", {"clean.css", "warn.css", "error.css"}, 1, 2},
        // A page whose linked sheet is missing: a warning; a remote one: a
        // note, which not even --strict fails on.
        {"missing_sheet", {"missing.html"}, 0, 1},
        {"missing_sheet_strict", {"--strict", "missing.html"}, 1, 1},
        {"remote_sheet_strict", {"--strict", "remote.html"}, 0, 1},
    };
    Write("missing.html", "<link rel=stylesheet href=gone.css>");
    Write("remote.html", "<link rel=stylesheet href=https://cdn.example/a.css>");
    for (const StatusCase &c : cases) {
        const Result r = Lint(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.out.count('\n'), c.findingLines) << c.name << r.out.constData();
        EXPECT_EQ(r.err, QByteArray()) << c.name;
    }
    const Result r = Lint({QStringLiteral("error.css")});
    EXPECT_TRUE(r.out.startsWith("error.css:2:8: error: scrollbar-width: thin on html switches off"))
        << r.out.constData();
    EXPECT_TRUE(r.out.endsWith(" [switches-off-drawing]\n")) << r.out.constData();
}

TEST_F(LintTool, JsonIsOneArray)
{
    const Result r = Lint({QStringLiteral("--json"), QStringLiteral("clean.css"), QStringLiteral("warn.css")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("[{\"column\":8,\"file\":\"warn.css\",\"line\":1,")) << r.out.constData();
    EXPECT_EQ(r.out.count('\n'), 1);
    EXPECT_EQ(Lint({QStringLiteral("--json"), QStringLiteral("clean.css")}).out, "[]\n");
}

// Bad input: status 2 and one line on standard error for that file, while
// the other files are still checked.
TEST_F(LintTool, BadInputIsStatusTwoWithNothingElseForThatFile)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.css"));
    QFile big(m_dir.filePath(QStringLiteral("big.css")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(257) * 1024 * 1024)); // sparse
    big.close();
    Write("locked.css", "html{scrollbar-color:red blue}");
    QFile::setPermissions(m_dir.filePath(QStringLiteral("locked.css")), QFileDevice::WriteOwner);
    struct {
        const char *file;
        const char *message;
    } cases[] = {
        {"missing.css", "tavrel-css: Cannot open file missing.css\n"},
        {"folder.css", "tavrel-css: folder.css is not a regular file\n"},
        {"big.css", "tavrel-css: big.css is larger than 256 MiB, and was not checked\n"},
        {"locked.css", "tavrel-css: Cannot open file locked.css\n"},
    };
    for (const auto &c : cases) {
        if (qstrcmp(c.file, "locked.css") == 0 && geteuid() == 0)
            continue; // root reads it all the same
        const Result r = Lint({QString::fromLatin1(c.file), QStringLiteral("warn.css")});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.err, QByteArray(c.message)) << c.file;
        EXPECT_EQ(r.out.count('\n'), 1) << c.file; // warn.css's finding only
        EXPECT_TRUE(r.out.startsWith("warn.css:")) << c.file;
    }
    EXPECT_EQ(Lint({}).status, 2);
    EXPECT_EQ(Lint({QStringLiteral("--bogus"), QStringLiteral("clean.css")}).status, 2);
}

// --modern --insert on a page whose linked sheet switches the drawing off:
// the findings on standard error, the page untouched, status 1; --force
// inserts; the classic form is not asked.
TEST_F(LintTool, ModernInsertionRefusesAPageThatWouldSwitchTheDrawingOff)
{
    const QByteArray page = "<html><head><link rel=stylesheet href=site.css></head><body></body></html>";
    Write("site.css", "* { scrollbar-width: thin }\n");
    Write("page.html", page);
    const QStringList insert{QStringLiteral("--modern"), QStringLiteral("--base"), QStringLiteral("336699"),
                             QStringLiteral("--insert"), QStringLiteral("page.html")};
    Result r = RunTool(insert, m_dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Read("page.html"), page);
    const QByteArray sheet = QDir(m_dir.path()).filePath(QStringLiteral("site.css")).toUtf8();
    EXPECT_TRUE(r.err.startsWith(sheet + ":1:5: error: scrollbar-width: thin on * switches off")) << r.err.constData();
    EXPECT_TRUE(r.err.endsWith("tavrel-css: page.html is left unchanged: its own styles switch off the scroll-bar "
                               "drawing in Chrome and Safari; give --force to insert all the same\n"))
        << r.err.constData();

    r = RunTool(insert + QStringList{QStringLiteral("--force")}, m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(Read("page.html").contains("::-webkit-scrollbar"));

    Write("page.html", page);
    r = RunTool({QStringLiteral("--colours"), QStringLiteral("FFFFFF,000000,000000,D4D0C8,D4D0C8,808080,C0C0C0"),
             QStringLiteral("--insert"), QStringLiteral("page.html")},
            m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_NE(Read("page.html"), page);

    // A page whose styles leave the drawing alone is written at once.
    Write("site.css", "@supports not selector(::-webkit-scrollbar-thumb) { :root { scrollbar-width: thin } }\n");
    Write("page.html", page);
    r = RunTool(insert, m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_NE(Read("page.html"), page);

    EXPECT_EQ(RunTool({QStringLiteral("--force"), QStringLiteral("--base"), QStringLiteral("336699")}, m_dir.path()).status,
              2);
}

} // namespace

// Under a bound on the address space: a selector nested four million deep
// is one finding in little memory, and a page whose style attribute alone
// is more than the memory given is a message and status 2, never an
// abort. (The sanitizers' shadow memory does not fit under such a bound.)
TEST_F(LintTool, DeepSelectorsAndExhaustedMemoryEndInAStatus)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address space is the sanitizer's";
#else
    Write("deep.css", "a" + QByteArray("a:is(").repeated(4000000) + QByteArray(")").repeated(4000000)
                          + "{color:red}\nhtml{scrollbar-color:#000 #fff}\n");
    Write("wide.html", "<p style=\"" + QByteArray("color:red;").repeated(8000000) + "\">x</p>\n");
    const auto limited = [&](const char *limit, const char *file) {
        return RunTool({QStringLiteral("-c"),
                        QStringLiteral("ulimit -v %1 && exec \"$0\" --lint %2").arg(QLatin1String(limit), QLatin1String(file)),
                        QStringLiteral(TAVREL_CSS_TOOL)},
                       m_dir.path(), QStringLiteral("/bin/sh"));
    };
    Result result = limited("2000000", "deep.css");
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "deep.css:1:1284: warning: blocks or functions nested more than 256 deep: the rest of this "
                          "rule is not checked [too-deep]\n");
    // The tool itself runs in under 60 MB of address space.
    result = limited("100000", "wide.html");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tavrel-css: out of memory\n");
#endif
}

// Under the same bound: a sheet that is one selector list of 20 MB, and a
// page whose style element holds one value of 20 MB, are each one finding,
// not tokens held by the million.
TEST_F(LintTool, EndlessRulesEndInAFindingInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address space is the sanitizer's";
#else
    Write("list.css", QByteArray("a,").repeated(10000000) + "a{color:red}\nhtml{scrollbar-color:#000 #fff}\n");
    Write("value.html", "<style>.b::-webkit-scrollbar{background:" + QByteArray(" a").repeated(10000000)
                            + "}</style>\n");
    const auto limited = [&](const char *file) {
        return RunTool({QStringLiteral("-c"), QStringLiteral("ulimit -v 2000000 && exec \"$0\" --lint %1").arg(QLatin1String(file)),
                        QStringLiteral(TAVREL_CSS_TOOL)},
                       m_dir.path(), QStringLiteral("/bin/sh"));
    };
    const QByteArray tooLong = ": warning: selectors, conditions or a declaration longer than 65536 tokens or 1 MiB: "
                               "the rest of this rule is not checked [too-long]\n";
    Result result = limited("list.css");
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "list.css:1:1" + tooLong);
    result = limited("value.html");
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "value.html:1:30" + tooLong);
#endif
}
