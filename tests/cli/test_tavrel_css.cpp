// The built tavrel-css run as a process: every way in, every way out, every
// error, with its exit status, standard output and standard error.
#include "tests/DrawnColours.h"
#include "../PrintBytes.h"
#include "FileBytes.h"
#include "base/Gbk.h"
#include "output/ColourFormats.h"
#include "output/Stylesheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The path comes from a build-time macro, so the tests run the executable the build has just made,
// whatever the PATH holds. Tests that need the tool in another folder copy it from here and pass
// the copy to RunTool as its program.
const QString Tool = QStringLiteral(TAVREL_CSS_TOOL);
// Must stay above ClassicGrey and Block. Both are built from it while the program starts, and
// objects at namespace scope in one file are initialised in the order of their definitions; placed
// lower, it would still be empty when Css() reads it.
const QByteArray Comment = "<!--" TAVREL_WEBSITE_ADDRESS "-->\r\n";

// The -1 cannot be mistaken for an exit status, which runs from 0 to 255. RunToolWithBytes leaves
// it there when it cannot make its pipes and sets it when the child did not exit by itself, so a
// caller's check of the status fails in both cases.
struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program, waits for its end and gathers what it left. Its checks are EXPECT and not
// ASSERT because a fatal assertion can stand only in a function that returns void; after a failed
// one the caller still gets a Result. Arguments go to the process one by one without a shell, so
// spaces, quotes and commas in them arrive as written.
Result RunTool(const QStringList &arguments, const QString &program = Tool, const QString &stdoutFile = {},
               const QString &folder = {})
{
    QProcess process;
    // An empty folder leaves the child in the test's own working directory. A test that gives a
    // relative file name has to pass its temporary folder here, or the file would land wherever
    // the tests were started.
    process.setWorkingDirectory(folder);
    process.setProgram(program);
    process.setArguments(arguments);
    // Starts from the environment as it is at this moment, so a variable that a test sets with
    // qputenv before the call reaches the tool. The test of the read-only program folder relies on
    // this for XDG_DATA_HOME.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Arguments and messages hold names such as 蓝色, so the run asks for a UTF-8 locale instead of
    // taking the LANG of the machine.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("DISPLAY")); // no display is needed
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    // A read from standard input meets its end at once, so a tool that waited for input would not
    // hang the run until the time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    // With a file given, the output goes there and Result::out stays empty. The tests pass
    // /dev/full, a device that refuses each write for lack of space, to see what the tool does
    // when its output cannot go out.
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start();
    // A guard against a hang, not a figure.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    // The exit code means something only after a normal exit. Without this check a crashed tool
    // could pass for one that ended with some status.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The export file: "BODY {", the property lines as given, "}", the comment.
QByteArray Css(std::initializer_list<const char *> properties)
{
    // Lines end in CR LF whatever the platform, and the tests compare bytes. The text is therefore
    // built by hand here and not taken from the core's functions, which makes it an independent
    // statement of the classic form.
    QByteArray css = "BODY {\r\n";
    // A caller gives the part after the common prefix: "FACE-COLOR:#D4D0C8" becomes
    // "SCROLLBAR-FACE-COLOR:#D4D0C8;" and a line break. Nothing is sorted, so the caller lists the
    // properties in the order in which the tool prints them: face, highlight, shadow, 3D light,
    // arrow, track, dark shadow.
    for (const char *property : properties)
        css += QByteArray("SCROLLBAR-") + property + ";\r\n";
    // With no properties the frame remains: the opening line, the closing brace and the comment.
    // The empty scheme file is expected to give exactly that, with status 0.
    return css + "}\r\n" + Comment;
}

// The expected text for the seven colours of ClassicGreyColours. Several tests reach it from
// different sources, a file, a list and the command line, so a change here has to go with a change
// of that string and of the "grey" scheme in List.
const QByteArray ClassicGrey =
    Css({"FACE-COLOR:#D4D0C8", "HIGHLIGHT-COLOR:#FFFFFF", "SHADOW-COLOR:#808080", "3DLIGHT-COLOR:#D4D0C8",
         "ARROW-COLOR:#000000", "TRACK-COLOR:#C0C0C0", "DARKSHADOW-COLOR:#000000"});
// These stand in the order of a scheme file's lines: highlight, arrow, dark shadow, face, 3D
// light, shadow, track. That is not the order of the property lines: the fourth text, D4D0C8,
// becomes the first property, FACE-COLOR, and the first text, FFFFFF, becomes the second.
const QString ClassicGreyColours = QStringLiteral("FFFFFF,000000,000000,D4D0C8,D4D0C8,808080,C0C0C0");

// A hand-made list file: two schemes, the second with a GBK name ("蓝色"),
// lower case, "(null)" slots in both cases, a line longer than a colour and
// a line break at the end.
const QByteArray List = "\r\ngrey\r\nFFFFFF\r\n000000\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0"
                        "\r\n\xC0\xB6\xC9\xAB\r\nffffff\r\n(NULL)\r\n000000\r\n3366CCDD\r\n(null)\r\n(null)\r\n";

// Gives each test a temporary folder of its own, so tests share no files and can use the same
// names, such as page.htm and type.lis. A test that counts the files in the folder can rely on
// having put each of them there, itself or through the tool.
class TavrelCss : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with paths
    // into a folder that was not made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Only builds the name; nothing is created. Parent folders such as "program" have to be made
    // with mkpath before a file is written into them.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Its destructor deletes the folder with its contents when the fixture goes. A test that takes
    // write permission away inside it has to give it back, or the deletion fails.
    QTemporaryDir m_dir;
};

// --- Where the colours come from, and the export text -------------------------

struct SourceCase {
    // Becomes the last part of the test's name through the lambda at the end of the instantiation.
    // googletest accepts letters, digits and underscores there and wants each name once in a
    // suite.
    const char *label;
    QByteArray schemeFile; // written to scheme.tvf when the arguments name it
    QStringList arguments; // "@" stands for the test folder
    // The whole of standard output, compared byte for byte, so an extra line or another line
    // ending fails the case.
    QByteArray css;
};

// Joins the temporary folder with the table of cases: the body below is written once and runs for
// each SourceCase, every time in a new folder.
class Sources : public TavrelCss, public testing::WithParamInterface<SourceCase> {};

// The same three checks hold for every source of colours: status 0, the exact text, and nothing on
// standard error. A case that succeeded with a warning would therefore fail here; colours that
// bring one need a test of their own.
TEST_P(Sources, PrintTheExportFileOfTheColours)
{
    // Both files are written in each case, also where the arguments name neither. For the sources
    // that need no scheme file the contents are empty, which does no harm because nothing opens
    // it.
    Write(path("scheme.tvf"), GetParam().schemeFile);
    Write(path("type.lis"), List);
    QStringList arguments = GetParam().arguments;
    // Replaces the sign inside each argument as well as at its start, so "--list=@/type.lis" works
    // like "@/type.lis". A case can therefore have no argument with an "@" of its own.
    arguments.replaceInStrings(QStringLiteral("@"), m_dir.path());
    const Result result = RunTool(arguments);
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, GetParam().css);
    EXPECT_EQ(result.err, "");
}

// In odd_scheme_file the first line is cut to 3366CC for slot 1; "fff" is too short and the next
// three lines are empty or blank, so slots 2 to 5 stay unset; ABCDEF lands in slot 6, shadow, and
// 000000 in slot 7, track. The eighth line, GGGGGG, would be an error if it were read as a colour.
// In css_colours the hsl() value comes out as D4D0C9, one step from the usual grey, which shows
// that it was converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sources,
    testing::Values(SourceCase{"scheme_file",
                               "FFFFFF\r\n000000\r\n000000\r\nD4D0C8\r\nD4D0C8\r\n808080\r\nC0C0C0\r\n",
                               {"@/scheme.tvf"},
                               ClassicGrey},
                    // As the program opens one: upper-cased, cut to six characters,
                    // short and partial slots unset, lines after the seventh ignored.
                    SourceCase{"odd_scheme_file",
                               "3366ccFFFF\nfff\n\n\r\n  \r\nabcdef\r\n000000\r\nGGGGGG\r\n",
                               {"@/scheme.tvf"},
                               Css({"HIGHLIGHT-COLOR:#3366CC", "SHADOW-COLOR:#ABCDEF", "TRACK-COLOR:#000000"})},
                    SourceCase{"short_scheme_file", "FFFFFF", {"@/scheme.tvf"}, Css({"HIGHLIGHT-COLOR:#FFFFFF"})},
                    SourceCase{"empty_scheme_file", "", {"--", "@/scheme.tvf"}, Css({})},
                    SourceCase{"scheme_by_name", "", {"--scheme", "grey", "--list", "@/type.lis"}, ClassicGrey},
                    // "(null)" empties its slot; a longer line gives six characters.
                    SourceCase{"gbk_scheme_name",
                               "",
                               {"--scheme=蓝色", "--list=@/type.lis"},
                               Css({"FACE-COLOR:#3366CC", "HIGHLIGHT-COLOR:#FFFFFF", "DARKSHADOW-COLOR:#000000"})},
                    SourceCase{"colours", "", {"--colours", ClassicGreyColours}, ClassicGrey},
                    SourceCase{"colours_with_unset_slots", "", {"--colours=,,,3366cc,,,"}, Css({"FACE-COLOR:#3366CC"})},
                    // Commas inside a function belong to it.
                    SourceCase{"css_colours",
                               "",
                               {"--colours", "white,#000,rgb(0, 0, 0),hsl(40 11% 81%),#d4d0c8,gray,rgb(75.3% 75.3% 75.3%)"},
                               Css({"FACE-COLOR:#D4D0C9", "HIGHLIGHT-COLOR:#FFFFFF", "SHADOW-COLOR:#808080",
                                    "3DLIGHT-COLOR:#D4D0C8", "ARROW-COLOR:#000000", "TRACK-COLOR:#C0C0C0",
                                    "DARKSHADOW-COLOR:#000000"})}),
    [](const auto &info) { return std::string(info.param.label); });

// Two folders each hold a type.lis with a scheme "grey", and only one of them is right for both
// ways of starting the tool. A tool that looked beside the name it was started by, without
// following the link, would read the list in "bin" and fail both checks.
TEST_F(TavrelCss, TheDefaultListLiesBesideTheExecutableWhereverItIsStartedFrom)
{
    // A copy of the program folder: the tool and its list. A link to it
    // elsewhere, as an installation puts on the PATH, finds the same list.
    QDir().mkpath(path("program"));
    QDir().mkpath(path("bin"));
    // QFile::copy carries the permissions over, so the copy can be run.
    ASSERT_TRUE(QFile::copy(Tool, path("program/tavrel-css")));
    Write(path("program/type.lis"), List);
    ASSERT_TRUE(QFile::link(path("program/tavrel-css"), path("bin/tavrel-css")));
    // A decoy: it lies beside the link, names one scheme where the real list has two, and gives
    // "grey" another first colour. Without it, a tool that looked in the wrong place first and
    // then fell back to the right one would pass.
    Write(path("bin/type.lis"), "\r\ngrey\r\n111111\r\n");

    // The first path is the executable itself, the second the link to it; the expected results are
    // the same for both.
    for (const QString &program : {path("program/tavrel-css"), path("bin/tavrel-css")}) {
        const Result names = RunTool({"--list-schemes"}, program);
        EXPECT_EQ(names.status, 0) << names.err.constData();
        // The names come in the order of the list. The second is stored as the GBK bytes C0 B6 C9
        // AB and has to arrive as UTF-8.
        EXPECT_EQ(names.out, "grey\n蓝色\n") << program.toStdString();
        EXPECT_EQ(RunTool({"--scheme", "grey"}, program).out, ClassicGrey) << program.toStdString();
    }
}

// The program folder and the user's store hold different lists, so the printed names tell which
// one was read. Three states are needed in this order: the store has a list, the store has none,
// and after that run the store has one again.
TEST_F(TavrelCss, AReadOnlyProgramFolderGivesTheUsersStoreListAsTheProgramDoes)
{
    QDir().mkpath(path("program"));
    ASSERT_TRUE(QFile::copy(Tool, path("program/tavrel-css")));
    Write(path("program/type.lis"), List);
    const QString store = path("data/tavrel");
    QDir().mkpath(store);
    Write(store + "/type.lis", "\r\nmine\r\n123456");
    // Taken before the change so that the last line of the test can put back exactly what was
    // there.
    const QFile::Permissions writable = QFile::permissions(path("program"));
    // Takes the write permission alone. The execute permission has to stay, since without it
    // nothing inside the folder can be opened or started, and the run would fail for another
    // reason.
    QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The variable belongs to the whole test process and would reach later tests, so its old value
    // is kept and put back at the end.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path("data").toUtf8());

    // The store's list is preferred although the program folder has one too. Its single scheme has
    // one colour and no final line break, which is enough for a listing of names.
    const Result mine = RunTool({"--list-schemes"}, path("program/tavrel-css"));
    EXPECT_EQ(mine.out, "mine\n") << mine.err.constData();
    // A new store is seeded from the program folder's list, as at the program's first start.
    QFile::remove(store + "/type.lis");
    const Result seeded = RunTool({"--list-schemes"}, path("program/tavrel-css"));
    EXPECT_EQ(seeded.out, "grey\n蓝色\n") << seeded.err.constData();
    // Reading the right names is not enough: the list has to have been copied into the store,
    // where the next run will find it.
    EXPECT_TRUE(QFile::exists(store + "/type.lis"));

    // isNull tells a variable that was not set from one that was set to nothing; isEmpty would be
    // true for both, and an empty variable would then be removed instead of restored.
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
    // The temporary folder cannot delete the files in "program" while that is read-only. The
    // checks since the permissions were changed are all EXPECT, so a failed one still lets the
    // test come to this line.
    QFile::setPermissions(path("program"), writable);
}

// ldd prints what the loader would bring in, including the libraries that other libraries need. A
// window-system library that came in through a second one would be found as well.
TEST_F(TavrelCss, LinksQtCoreAloneAndRunsWithoutADisplay)
{
    // RunTool has taken DISPLAY and WAYLAND_DISPLAY away already; this is
    // about what the executable would load.
    const Result libraries = RunTool({Tool}, QStringLiteral("ldd"));
    // Fatal, because the checks that follow look for names that must be absent, and an empty
    // listing from a failed ldd would satisfy them.
    ASSERT_EQ(libraries.status, 0) << libraries.err.constData();
    EXPECT_TRUE(libraries.out.contains("libQt6Core.so"));
    // The names are beginnings without a version, so any release of a library matches, and
    // "libQt6WebEngine" covers each library whose name starts that way.
    for (const char *library : {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb", "libQt6WebEngine"})
        EXPECT_FALSE(libraries.out.contains(library)) << library;
}

// --- Where the text goes ------------------------------------------------------

TEST_F(TavrelCss, OutputFileIsReplacedWithTheBytesOfStandardOutput)
{
    // Longer than the new text on purpose: if the tool wrote over the start of the file without
    // cutting the rest, the remainder of this text would show in the comparison.
    Write(path("style.css"), "old contents, longer than the new ones ... ... ... ... ... ... ... ... ... ... "
                             "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ...");
    ::chmod(path("style.css").toLocal8Bit().constData(), 0640);
    // The first run replaces a file that exists, with the value of -o as an argument of its own
    // and before the colours. The second creates a file, with the value joined to -o and after the
    // colours.
    for (const QStringList &arguments : {QStringList{"-o", path("style.css"), "--colours", ClassicGreyColours},
                                         QStringList{"--colours", ClassicGreyColours, "-o" + path("new.css")}}) {
        const Result result = RunTool(arguments);
        EXPECT_EQ(result.status, 0) << result.err.constData();
        // With -o the text goes to the file alone and not to standard output as well.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(Read(path("style.css")), ClassicGrey);
    EXPECT_EQ(Read(path("new.css")), ClassicGrey);
    // The replaced file keeps its permissions; nothing else is left behind.
    struct stat info {};
    ASSERT_EQ(::stat(path("style.css").toLocal8Bit().constData(), &info), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also holds. 0640 is
    // an unusual mode for a new file, so a replacement that did not copy the old mode would be
    // noticed.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The two are style.css and new.css. Hidden files are counted too, so a temporary file with a
    // leading dot that the tool forgot would make three.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The classic export between its markers and inside a STYLE element, written out by hand. It ends
// with a line break, which the tests count on when they put the rest of the page directly after
// it.
const QByteArray Block = "<!--start insert tavrel-->\r\n<STYLE>\r\nBODY {\r\n"
                         "SCROLLBAR-FACE-COLOR:#3366CC;\r\nSCROLLBAR-HIGHLIGHT-COLOR:#FFFFFF;\r\n}\r\n"
                         "</STYLE>\r\n"
                         + Comment + "<!--end insert tavrel-->\r\n";
// Slots 1 and 4 alone, highlight and face, which gives the two property lines of Block. The commas
// for the empty slots have to stay, since the position decides which part a colour belongs to.
const QString BlockColours = QStringLiteral("FFFFFF,,,3366CC,,,");

// Three runs on one page, each building on the last: the first finds a head tag and no block, the
// second finds its own block with the same colours, the third finds it with other colours.
TEST_F(TavrelCss, InsertPutsTheBlockInPlaceOfTheHeadTagThenOfTheOldBlock)
{
    // A GBK page with a lone LF: only the replaced range changes.
    const QByteArray before = "<html>\n<Head>";
    // The title holds GBK bytes that are not valid UTF-8, and the line ends differ from the one
    // before the head tag. Decoding and encoding the page again, or making its line ends alike,
    // would change these bytes.
    const QByteArray after = "\r\n<title>\xC0\xB6</title>\r\n</HEAD>\r\n</html>\r\n";
    Write(path("page.htm"), before + after);

    Result result = RunTool({"--insert", path("page.htm"), "--colours", BlockColours});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out + result.err, "");
    // The tag "<Head>" is written anew as "<head>" with a line break, followed by the block. The
    // text after it begins with its own line break, so an empty line comes between the block and
    // the title.
    EXPECT_EQ(Read(path("page.htm")), "<html>\n<head>\r\n" + Block + after);

    // The bytes after the old block stay as they are: a second run with the
    // same colours gives the page its present bytes and writes nothing.
    const QByteArray once = Read(path("page.htm"));
    const QString page = path("page.htm");
    // Access and modification time are both set to one moment far in the past. The present time
    // could not be told from that of a rewrite in the same second.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, page.toLocal8Bit().constData(), old, 0), 0);
    // The option order is turned round and the value joined with "=", so this run also covers the
    // other way of writing --insert.
    result = RunTool({"--colours", BlockColours, "--insert=" + page});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(Read(page), once);
    struct stat info {};
    ASSERT_EQ(::stat(page.toLocal8Bit().constData(), &info), 0);
    // Comparing the bytes could not show a rewrite that left them equal. Both writing in place and
    // renaming a new file over the page would give a later time.
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);

    // New colours change the block alone.
    result = RunTool({"--colours", "FFFFFF,,,3366CD,,,", "--insert", page});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    QByteArray expected = once;
    // The face colour stands once in the page, so the replacement describes a change of one digit
    // in one line, and each other byte has to be the same as before.
    expected.replace("3366CC", "3366CD");
    EXPECT_EQ(Read(page), expected);
}

// The tool run with arguments as raw bytes, which need not be UTF-8 (a
// QProcess would encode them from text).
Result RunToolWithBytes(const std::vector<QByteArray> &arguments)
{
    int out[2], err[2];
    // Returns the default Result, whose status of -1 fails the caller's first check.
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    const QByteArray program = QFile::encodeName(Tool);
    const pid_t pid = ::fork();
    // The child puts the write ends of the pipes in place of its two outputs and then becomes the
    // tool. If execv returns, it has failed, and the child has to leave at once: going on would
    // run the rest of the tests a second time. _exit skips the exit handlers and buffers inherited
    // from the test process.
    if (pid == 0) {
        // By custom the first entry is the program's own name. execv asks for pointers to
        // non-const characters but does not change the strings, which explains the casts; the
        // entries point into `program` and `arguments`, which outlive the call.
        std::vector<char *> argv{const_cast<char *>(program.constData())};
        for (const QByteArray &argument : arguments)
            argv.push_back(const_cast<char *>(argument.constData()));
        // execv takes no count, so the null pointer marks the end of the list.
        argv.push_back(nullptr);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Result result;
    // A pipe reports its end when the last write end is closed. That is why the parent has closed
    // its own copies above; otherwise these loops would still wait after the tool had gone.
    for (const auto &[fd, bytes] : {std::pair{out[0], &result.out}, std::pair{err[0], &result.err}}) {
        char buffer[4096];
        // read gives the number of bytes, 0 at the end and -1 on an error; both of the latter end
        // the loop. The length is passed to append, so null bytes in the output are kept.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes->append(buffer, n);
        ::close(fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The status word holds an exit code only if the process ended by itself. After a signal the
    // result is -1, which no expected status equals.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The byte FF cannot occur in UTF-8. A tool that turned its arguments into text and back would end
// up at another name, so the test looks at both the right file and the one it would reach by
// mistake.
TEST_F(TavrelCss, AFileNameThatIsNotUtf8IsUsedAsItsOwnBytes)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray page = folder + "/page\xff.html";
    // EF BF BD is the UTF-8 form of the replacement character, which decoding puts in place of a
    // bad byte. Because this page exists with the same contents, a tool that lost the byte would
    // open it without an error, and only a look at the file gives that away.
    const QByteArray lookalike = folder + "/page\xef\xbf\xbd.html";
    const QByteArray html = "<html><head><title>t</title></head></html>";
    for (const QByteArray &name : {page, lookalike}) {
        // Opened with the system call and not through a QString, which would not be sure to bring
        // the byte FF through unchanged.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, html.constData(), size_t(html.size())), html.size());
        ::close(fd);
    }
    // Reads by raw name as well. A file that cannot be opened gives "(absent)" and not an empty
    // array, so the checks can tell a missing file from an empty one.
    const auto bytesOf = [](const QByteArray &name) {
        QByteArray bytes;
        const int fd = ::open(name.constData(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 ? bytes : QByteArray("(absent)");
    };

    Result result = RunToolWithBytes({"--insert", page, "--base", "336699", "--modern"});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    // What the block looks like is checked elsewhere; here it matters that this page changed and
    // its lookalike did not.
    EXPECT_NE(bytesOf(page), html);
    EXPECT_EQ(bytesOf(lookalike), html);

    const QByteArray css = folder + "/out\xff.css";
    result = RunToolWithBytes({"--colours", ClassicGreyColours.toLatin1(), "-o", css});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(bytesOf(css), ClassicGrey);
    // The output file would have been created under the wrong name, so the check is that no such
    // file came into being.
    EXPECT_EQ(bytesOf(folder + "/out\xef\xbf\xbd.css"), "(absent)");

    // A message names the file by the same bytes.
    result = RunToolWithBytes({folder + "/none\xfe.tvf"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tavrel-css: Cannot open file " + folder + "/none\xfe.tvf\n");
    // The folder's own clean-up decodes names as text.
    for (const QByteArray &name : {page, css})
        ::unlink(name.constData());
}

// Each page has something that makes the place for the block doubtful. The tool must then touch
// nothing, end with status 3 and give its reason in a single line that names the page.
TEST_F(TavrelCss, AnUncertainPlaceLeavesThePageAsItWasAndSaysWhy)
{
    const struct {
        const char *label;
        QByteArray page;
        // A piece of text that the message has to contain, not the whole message. The exact choice
        // among the reasons is tested separately below.
        const char *reason;
    } cases[] = {
        {"styled", "<html><HEAD><style>body{scrollbar-face-color:red}</style></HEAD></html>", "SCROLLBAR"},
        {"head_with_attributes", "<html><head profile='x'></head></html>", "<HEAD>"},
        {"lone_end_marker_and_scrollbar", "<!--end insert tavrel--><HEAD>SCROLLBAR", "SCROLLBAR"},
    };
    for (const auto &c : cases) {
        Write(path("page.htm"), c.page);
        const Result result = RunTool({"--insert", path("page.htm"), "--colours", BlockColours});
        EXPECT_EQ(result.status, 3) << c.label;
        EXPECT_EQ(result.out, "") << c.label;
        // The beginning of the message is fixed, with the page's path in it; what follows depends
        // on the case.
        EXPECT_TRUE(result.err.startsWith("tavrel-css: " + path("page.htm").toUtf8() + " is left unchanged"))
            << result.err.constData();
        EXPECT_TRUE(result.err.contains(c.reason)) << result.err.constData();
        EXPECT_EQ(result.err.count('\n'), 1) << c.label;
        EXPECT_EQ(Read(path("page.htm")), c.page) << c.label;
    }
}

// Goes further than the test above: for each page the right reason has to appear and the three
// others must not, so a message that listed several possible causes would fail.
TEST_F(TavrelCss, EachPageLeftForPlacingByHandIsGivenItsOwnReason)
{
    const char *const reasons[] = {"names \"SCROLLBAR\" already", "enclose text that the program did not write",
                                   "inside a script, a comment or other text", "has no \"<HEAD>\" tag"};
    const struct {
        const char *label;
        QByteArray page;
        // An index into `reasons`, from 0 to 3.
        int reason;
    } cases[] = {
        {"scrollbar", "<html><HEAD><style>body{scrollbar-face-color:red}</style></HEAD></html>", 0},
        {"foreign_pair", "<html><head><!--start insert tavrel--><p>mine</p><!--end insert tavrel--></head></html>", 1},
        {"markers_in_a_script_string",
         "<html><head><script>var a=\"<!--start insert tavrel-->\";</script></head><body></body></html>", 2},
        {"no_head", "<html><body>text</body></html>", 3},
    };
    for (const auto &c : cases) {
        Write(path("page.htm"), c.page);
        const Result result = RunTool({"--insert", path("page.htm"), "--colours", BlockColours});
        EXPECT_EQ(result.status, 3) << c.label;
        // Compares "the message contains reason k" with "k is the expected one". For the case
        // "foreign_pair", with reason 1, this asks for a match at k = 1 and for none at 0, 2 and
        // 3.
        for (int k = 0; k < int(std::size(reasons)); ++k)
            EXPECT_EQ(result.err.contains(reasons[k]), k == c.reason) << c.label << ": " << result.err.constData();
        EXPECT_EQ(Read(path("page.htm")), c.page) << c.label;
    }
}

// The page may not be written but its folder may. A new file could therefore be renamed over the
// page in spite of its permissions, and the tool has to refuse all the same.
TEST_F(TavrelCss, AReadOnlyPageIsLeftIntact)
{
    const QByteArray page = "<html><HEAD></HEAD></html>";
    Write(path("page.htm"), page);
    ::chmod(path("page.htm").toLocal8Bit().constData(), 0444);
    const Result result = RunTool({"--insert", path("page.htm"), "--modern", "--base", "3366CC"});
    EXPECT_EQ(result.status, 2);
    // The page is there: what failed is writing it, and the system says why.
    EXPECT_EQ(result.err, "tavrel-css: " + path("page.htm").toUtf8()
                              + " cannot be written (Permission denied); the page is left as it was\n");
    EXPECT_EQ(Read(path("page.htm")), page);
    // The page is the one file left, so no temporary copy remains after the refusal, hidden ones
    // included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
}

TEST_F(TavrelCss, ListsTheSchemeNamesInUtf8)
{
    Write(path("type.lis"), List);
    const Result result = RunTool({"--list-schemes", "--list", path("type.lis")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "grey\n蓝色\n");
    // An empty list is not an error here: there are no names, so nothing is printed.
    Write(path("empty.lis"), "");
    EXPECT_EQ(RunTool({"--list-schemes", "--list", path("empty.lis")}).out, "");
}

TEST_F(TavrelCss, HelpGivesEveryOptionALineAndVersionTheVersion)
{
    // The bad colour stands before --help and would end the run with status 2 if the options were
    // carried out in turn. Help wins wherever it stands.
    const Result help = RunTool({"--colours", "bad", "--help"});
    EXPECT_EQ(help.status, 0);
    // Each option is looked for after a line break and two spaces, at the start of its own help
    // line. A mention inside the description of another option does not count. A new option has to
    // be added to this list by hand.
    for (const char *option :
         {"--modern", "--check", "-o FILE", "--insert PAGE", "SCHEME.tvf", "--scheme NAME", "--list FILE",
          "--hover COLOUR", "--pressed COLOUR", "--corner COLOUR", "--width 16|12|8", "--scope SELECTORS", "--gutter", "--format FORMAT",
          "--dark-scheme NAME", "--dark FILE.tvf", "--dark-colours C1,...,C7",
          "--dark-when WHEN", "--dark-hover COLOUR", "--dark-pressed COLOUR", "--theme SOURCE=SELECTOR",
          "--theme-hover SELECTOR=COLOUR", "--theme-pressed SELECTOR=COLOUR",
          "--colours C1,...,C7", "--base COLOUR", "--list-schemes", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + option)) << option;
    EXPECT_EQ(help.err, "");
    // One meaning for each exit status.
    EXPECT_TRUE(help.out.contains("1 a --check pair under 3:1, and nothing written")) << help.out.constData();
    EXPECT_TRUE(help.out.contains("3 PAGE left unchanged")) << help.out.constData();

    const Result version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavrel-css " TAVREL_VERSION "\n");
}

// --- The modern form and the contrast check -----------------------------------

// The fields that "--colours" and "--base" stand for: the texts of a
// scheme file's parts, in that order, and the base colour.
SlotTexts Slots(const QString &colours, const QString &base = {})
{
    // Works from the same strings the tests hand to the tool, so the expected texts and the
    // arguments cannot drift apart. The texts are stored as given, without upper-casing or checks,
    // so a caller writes them in the form the tool would arrive at.
    SlotTexts texts;
    const QStringList parts = colours.split(QLatin1Char(','));
    // SchemeFileParts gives the part for each position. value() returns an empty string past the
    // end of the list, so Slots({}, "3366CC") leaves the seven parts empty and sets the base
    // colour alone.
    for (std::size_t k = 0; k < SchemeFileParts.size(); ++k)
        texts[SchemeFileParts[k]] = parts.value(qsizetype(k));
    texts[ColourPart::Base] = base;
    return texts;
}

// The expected text comes from the core's own functions, linked into this test. What is tested is
// the way from the arguments to those functions and out again, not the wording of the modern
// rules.
TEST_F(TavrelCss, ModernGivesTheProgramsModernTextAfterTheClassicOne)
{
    const struct {
        QStringList arguments;
        SlotTexts texts;
    } cases[] = {
        {{"--colours", ClassicGreyColours}, Slots(ClassicGreyColours)},
        {{"--colours", ",,,3366CC,,,"}, Slots(",,,3366CC,,,")},
        {{"--base", "3366cc"}, Slots({}, "3366CC")},
    };
    for (const auto &c : cases) {
        // For the --base case this run is an error, since the classic form has no place for a base
        // colour, and its output is empty. The comparison of the beginnings below then holds by
        // itself.
        const Result classic = RunTool(c.arguments);
        const Result modern = RunTool(QStringList{"--modern"} + c.arguments);
        EXPECT_EQ(modern.status, 0) << modern.err.constData();
        // The core gives lines of text and the tool writes GBK bytes, so the expected lines are
        // joined and encoded in the same way before they are compared.
        EXPECT_EQ(modern.out, ToGbk(JoinLines(ExportLines(c.texts, StylesheetForm::Modern))));
        EXPECT_TRUE(modern.out.startsWith(classic.out));
        // A margin that the classic text alone cannot reach: it shows that the modern rules were
        // really added and did not merely leave the classic part in place.
        EXPECT_GT(modern.out.size(), classic.out.size() + 100);
    }

    // The modern block goes into a page; without --modern the classic one
    // takes its place again.
    Write(path("page.htm"), "<html><HEAD></HEAD></html>");
    const SlotTexts texts = Slots(BlockColours);
    // The expected page goes straight from "<html>" to the inserted lines, so these include the
    // new head tag as well as the block.
    ASSERT_EQ(RunTool({"--modern", "--insert", path("page.htm"), "--colours", BlockColours}).status, 0);
    EXPECT_EQ(Read(path("page.htm")),
              "<html>" + JoinLines(InsertionLines(texts, true, StylesheetForm::Modern)).toLatin1() + "</HEAD></html>");
    // The page now holds the modern block and no longer the original tag. The classic run has to
    // recognise that block as its own and replace all of it; the result is the same as if the
    // classic block had been the first.
    ASSERT_EQ(RunTool({"--insert", path("page.htm"), "--colours", BlockColours}).status, 0);
    EXPECT_EQ(Read(path("page.htm")), "<html><head>\r\n" + Block + "</HEAD></html>");
}

// The window's choices, as options: the same text the program writes, and
// the check covering each state that is set.
TEST_F(TavrelCss, ModernChoicesGiveTheProgramsTextAndTheirStatesAreChecked)
{
    const SlotTexts texts = Slots(ClassicGreyColours);
    ModernStyle style = Style(0x000080, 0x303030, 12, QStringLiteral(".sidebar, pre"), true);
    // The scope is given with a space at each end and expected without them, while the space
    // inside the list is kept.
    const Result result = RunTool({"--modern", "--colours", ClassicGreyColours, "--hover", "000080", "--pressed",
                                   "303030", "--width", "12", "--scope", " .sidebar, pre ", "--gutter"});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, ToGbk(JoinLines(ExportLines(texts, StylesheetForm::Modern, style))));
    // Width 16 and an empty scope are the defaults, so naming them changes nothing in the text.
    EXPECT_EQ(RunTool({"--modern", "--width=16", "--scope=", "--base", "3366CC"}).out,
              RunTool({"--modern", "--base", "3366CC"}).out);

    Write(path("page.htm"), "<html><HEAD></HEAD></html>");
    ASSERT_EQ(RunTool({"--modern", "--insert", path("page.htm"), "--colours", BlockColours, "--width", "8"}).status, 0);
    style = ModernStyle{};
    style.width = 8;
    EXPECT_EQ(Read(path("page.htm")),
              "<html>" + JoinLines(InsertionLines(Slots(BlockColours), true, StylesheetForm::Modern, style)).toLatin1()
                  + "</HEAD></html>");

    // Each state that is set adds a line after the thumb's and is judged by itself. Navy reaches
    // 8.79:1 against the track and passes; B0B0B0 reaches 1.19:1 and is marked.
    const Result check = RunTool({"--modern", "--check", "--colours", ClassicGreyColours, "--hover", "000080",
                                  "--pressed", "B0B0B0"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "thumb-edge: 11.54:1 (#000000 against #C0C0C0)\n"
                         "thumb-edge-top-left: 1.18:1 (#D4D0C8 against #C0C0C0)\n"
                         "arrow: 13.65:1 (#000000 against #D4D0C8)\n"
                         "thumb: 1.18:1 (#D4D0C8 against #C0C0C0), under 3:1\n"
                         "thumb-hover: 8.79:1 (#000080 against #C0C0C0)\n"
                         "thumb-pressed: 1.19:1 (#B0B0B0 against #C0C0C0), under 3:1\n"
                         "target-size: the 16-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, not a failure)\n");
}

// The corner where the bars meet: its own colour in the modern rules, in a
// CSS colour too, and no pair of the check, which it bounds no control of.
TEST_F(TavrelCss, TheCornerColoursTheCornerAloneAndTheCheckLeavesItOut)
{
    // Set by name in the style and not through Slots, since the corner is not one of the seven
    // parts of a scheme.
    ModernStyle style;
    style.colours[ColourPart::Corner] = 0x123456;
    const Result result = RunTool({"--modern", "--colours", ClassicGreyColours, "--corner", "#123456"});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, ToGbk(JoinLines(ExportLines(Slots(ClassicGreyColours), StylesheetForm::Modern, style))));
    EXPECT_TRUE(result.out.contains("::-webkit-scrollbar-corner{background:var(--tavrel-corner)}"));
    EXPECT_TRUE(result.out.contains(";--tavrel-corner:#123456}"));
    // The colour stands once, in the definition of the custom property; the rule for the corner
    // refers to that by name. A second occurrence would mean that it had leaked into the classic
    // part or another rule.
    EXPECT_EQ(result.out.count("123456"), 1);
    EXPECT_EQ(RunTool({"--modern", "--check", "--colours", ClassicGreyColours, "--corner", "123456"}).out,
              RunTool({"--modern", "--check", "--colours", ClassicGreyColours}).out);
}

// The dark twin from each of its sources: the program's text for the same
// twin, and its pairs in the check after the main ones.
TEST_F(TavrelCss, TheDarkTwinComesFromAListSchemeAFileOrSevenColours)
{
    // The same seven colours are given as arguments here and as a file and a list below, the list
    // with two of them in lower case. All three have to lead to one text.
    const QString twin = QStringLiteral("505050,E0E0E0,000000,303030,404040,202020,101010");
    Write(path("twin.tvf"), "505050\r\nE0E0E0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010\r\n");
    Write(path("twin.lis"), "\r\nnight\r\n505050\r\ne0e0e0\r\n000000\r\n303030\r\n404040\r\n202020\r\n101010");
    ModernStyle style;
    style.dark = Slots(twin);
    // Computed once and compared with each of the three runs, so a difference between the sources
    // cannot hide in the expected value.
    const QByteArray expected = ToGbk(JoinLines(ExportLines(Slots(ClassicGreyColours), StylesheetForm::Modern, style)));
    const Result colours = RunTool({"--modern", "--colours", ClassicGreyColours, "--dark-colours", twin});
    EXPECT_EQ(colours.status, 0) << colours.err.constData();
    EXPECT_EQ(colours.out, expected);
    EXPECT_EQ(RunTool({"--modern", "--colours", ClassicGreyColours, "--dark", path("twin.tvf")}).out, expected);
    // --list serves --dark-scheme here, while the main colours come from --colours. The main
    // scheme need not come from the list for the option to be accepted.
    EXPECT_EQ(RunTool({"--modern", "--colours", ClassicGreyColours, "--dark-scheme", "night", "--list", path("twin.lis")})
                  .out,
              expected);

    // The dark outlines reach 1.10 and 1.83 and the dark face 1.44, so none stands out from the
    // track and all three lines are marked. In the grey scheme the top-left outline's 1.18 is not
    // marked, because the other outline reaches 11.54; the face's own line still is.
    const Result check = RunTool({"--modern", "--check", "--colours", ClassicGreyColours, "--dark-colours", twin});
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(check.out.endsWith("dark-thumb-edge: 1.10:1 (#000000 against #101010), under 3:1\n"
                                   "dark-thumb-edge-top-left: 1.83:1 (#404040 against #101010), under 3:1\n"
                                   "dark-arrow: 9.99:1 (#E0E0E0 against #303030)\n"
                                   "dark-thumb: 1.44:1 (#303030 against #101010), under 3:1\n"
                                   "target-size: the 16-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, not a failure)\n"))
        << check.out.constData();
}

// --- Where the twin applies, its own states, named themes ---------------------

const QString Twin = QStringLiteral("505050,E0E0E0,000000,303030,404040,202020,101010");
// Green on a pale green track. It passes the check by itself, which lets a test show that a
// failure comes from a theme and not from the main scheme. The first line is in lower case, which
// the tool has to raise.
const QByteArray Forest = "ffffff\r\n000000\r\n000000\r\n2E7D32\r\n2E7D32\r\n1B5E20\r\nC8E6C9\r\n";

// A twin with its own states on a selector and two named themes, one from
// the list and one from a file, each with a state of its own: the core's
// text for the same style, in every format.
TEST_F(TavrelCss, NamedThemesAndTheTwinsOwnStatesGiveTheCoresText)
{
    Write(path("type.lis"), List);
    Write(path("forest.tvf"), Forest);
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0x000080;
    style.dark = Slots(Twin);
    style.darkWhen = DarkWhen::Selector;
    style.darkSelector = QStringLiteral("[data-bs-theme=dark]");
    style.darkColours[ColourPart::Hover] = 0x606060;
    style.darkColours[ColourPart::Pressed] = 0x707070;
    // The order follows the --theme options below: the file's theme first, the list's second. The
    // indices used for the states depend on it.
    style.themes = {SiteTheme{QStringLiteral("[data-theme=forest]"),
                              Slots(QStringLiteral("FFFFFF,000000,000000,2E7D32,2E7D32,1B5E20,C8E6C9")), {}, {}},
                    SiteTheme{QStringLiteral(".light, pre"), Slots(ClassicGreyColours), {}, {}}};
    style.themes[0].colours[ColourPart::Pressed] = 0x1B5E20;
    style.themes[1].colours[ColourPart::Hover] = 0x0000FF;
    // Spaces around selectors are given on purpose and expected to be trimmed. --theme is divided
    // at its first "=", so that "[data-theme=forest]" stays whole behind it; a --theme-pressed
    // value has that same selector in front, so there the colour is what follows a later "=".
    const QStringList options = {"--colours", ClassicGreyColours, "--hover", "000080", "--dark-colours", Twin,
                                 "--dark-when", " [data-bs-theme=dark] ", "--dark-hover", "#606060",
                                 "--dark-pressed", "707070", "--theme", path("forest.tvf") + "=[data-theme=forest]",
                                 "--theme=grey= .light, pre", "--list", path("type.lis"),
                                 "--theme-pressed", "[data-theme=forest]=#1B5E20", "--theme-hover", " .light, pre=blue"};
    const SlotTexts texts = Slots(ClassicGreyColours);
    const Result result = RunTool(QStringList{"--modern"} + options);
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, ToGbk(JoinLines(ExportLines(texts, StylesheetForm::Modern, style))));
    EXPECT_TRUE(result.out.contains("\r\n[data-bs-theme=dark]{--tavrel-face:#303030;")) << result.out.constData();
    EXPECT_TRUE(result.out.contains("\r\n[data-theme=forest]{--tavrel-face:#2E7D32;"));
    // The selector was given as " .light, pre" and is written without spaces, also after the
    // comma. The style above holds it with the inner space, so the core does that part.
    EXPECT_TRUE(result.out.contains("\r\n.light,pre{--tavrel-face:#D4D0C8;"));
    // The other formats get the same options without --modern. The CSS format is left out because
    // it would refuse them without that option, and it has been checked above.
    for (ColourFormat format : ColourFormats) {
        if (format == ColourFormat::Css)
            continue;
        const QString name = QString::fromLatin1(ColourFormatName(format));
        EXPECT_EQ(RunTool(options + QStringList{"--format", name}).out, ColourFormatText(format, {texts, style}))
            << name.toStdString();
    }
}

// The two keywords, and any other text a selector list, trimmed.
TEST_F(TavrelCss, DarkWhenTakesItsKeywordsOrASelectorList)
{
    const struct {
        const char *given;
        // What the option has to be read as. For the two keywords the selector stays empty.
        DarkWhen when;
        const char *selector;
    } cases[] = {
        {"os", DarkWhen::Os, ""},
        {"color-scheme", DarkWhen::ColorScheme, ""},
        {" html.dark, [data-theme=dark] ", DarkWhen::Selector, "html.dark, [data-theme=dark]"},
        {"selector", DarkWhen::Selector, "selector"}, // the settings' word is a type selector here
    };
    for (const auto &c : cases) {
        ModernStyle style;
        style.dark = Slots(Twin);
        style.darkWhen = c.when;
        style.darkSelector = QString::fromLatin1(c.selector);
        // The third value is given with a space at each end and expected without; a keyword is
        // matched as a whole, so any other word becomes a selector.
        const Result result = RunTool({"--modern", "--base", "3366CC", "--dark-colours", Twin, "--dark-when", c.given});
        EXPECT_EQ(result.status, 0) << result.err.constData();
        EXPECT_EQ(result.out, ToGbk(JoinLines(ExportLines(Slots({}, "3366CC"), StylesheetForm::Modern, style))))
            << c.given;
    }
    // Naming "os" gives the same text as leaving the option out, which makes it the default.
    EXPECT_EQ(RunTool({"--modern", "--base", "3366CC", "--dark-colours", Twin, "--dark-when", "os"}).out,
              RunTool({"--modern", "--base", "3366CC", "--dark-colours", Twin}).out);
}

// Every scheme and state in the check and in the comments, named so that a
// reader knows which; a theme's failing pair fails the run on its own.
TEST_F(TavrelCss, TheCheckNamesEveryThemeAndState)
{
    Write(path("type.lis"), List);
    Write(path("forest.tvf"), Forest);
    // One run with a main scheme from a file, a twin with a hover colour, and a theme with a
    // pressed colour. The report has to keep that order: main pairs, dark pairs, theme pairs, then
    // the line on the target size.
    const QStringList options = {path("forest.tvf"), "--dark-colours", Twin, "--dark-hover", "606060", "--theme",
                                 "grey=.light,pre", "--list", path("type.lis"), "--theme-pressed",
                                 ".light,pre=#1B5E20"};
    const Result check = RunTool(QStringList{"--modern", "--check"} + options);
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(check.out.startsWith("thumb-edge: 15.61:1 (#000000 against #C8E6C9)\n"
                                     "thumb-edge-top-left: 3.81:1 (#2E7D32 against #C8E6C9)\n"
                                     "arrow: 4.09:1 (#000000 against #2E7D32)\n"
                                     "thumb: 3.81:1 (#2E7D32 against #C8E6C9)\n"
                                     "dark-thumb-edge: "))
        << check.out.constData();
    EXPECT_TRUE(check.out.endsWith("dark-thumb-hover: 3.02:1 (#606060 against #101010)\n"
                                   "theme .light,pre thumb-edge: 11.54:1 (#000000 against #C0C0C0)\n"
                                   "theme .light,pre thumb-edge-top-left: 1.18:1 (#D4D0C8 against #C0C0C0)\n"
                                   "theme .light,pre arrow: 13.65:1 (#000000 against #D4D0C8)\n"
                                   "theme .light,pre thumb: 1.18:1 (#D4D0C8 against #C0C0C0), under 3:1\n"
                                   "theme .light,pre thumb-pressed: 4.32:1 (#1B5E20 against #C0C0C0)\n"
                                   "target-size: the 16-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, not a failure)\n"))
        << check.out.constData();
    // The main scheme passes: the theme alone fails the run.
    EXPECT_EQ(RunTool({"--modern", "--check", path("forest.tvf")}).status, 0);
    // Differs from the run before by the theme alone, so the change of status from 0 to 1 comes
    // from the grey thumb's 1.18:1.
    EXPECT_EQ(RunTool({"--modern", "--check", path("forest.tvf"), "--theme", "grey=.g", "--list", path("type.lis")})
                  .status,
              1);

    // The same options without --check. A pair under 3:1 does not stop the stylesheet here; the
    // ratio is written into it as a comment and the status is 0.
    const Result css = RunTool(QStringList{"--modern"} + options);
    EXPECT_EQ(css.status, 0) << css.err.constData();
    EXPECT_TRUE(css.out.contains("/* Dark scheme, hovered thumb against track: 3.02:1 */")) << css.out.constData();
    EXPECT_TRUE(css.out.contains("/* Theme .light,pre, thumb against track, two-colour form: 1.18:1"));
    EXPECT_TRUE(css.out.contains("/* Theme .light,pre, pressed thumb against track: 4.32:1 */"));
}

// The check covers what the chosen bar draws: no arrow pair without
// buttons; the thumb's boundary standing out by any of its face and its two
// outlines; the thumb and the track against a page colour, counted like the
// other pairs; and the target-size line, which fails nothing.
TEST_F(TavrelCss, TheCheckCoversWhatTheWidthDrawsBothEdgesAndThePage)
{
    // At width 8 the arrow line is gone and the top-left pair takes the highlight, FFFFFF, where
    // the wider bar takes the 3D light. The ratios are cut after two places and not rounded: white
    // against C0C0C0 is 1.05 / 0.577 = 1.819 and is printed as 1.81. So a pair just under 3 cannot
    // show as 3.00.
    const struct {
        const char *name;
        QStringList arguments;
        int status;
        QByteArray out;
    } cases[] = {
        {"thin_bar_draws_no_arrows",
         {"--width", "8", "--colours", ClassicGreyColours},
         1,
         "thumb-edge: 11.54:1 (#000000 against #C0C0C0)\n"
         "thumb-edge-top-left: 1.81:1 (#FFFFFF against #C0C0C0)\n"
         "thumb: 1.18:1 (#D4D0C8 against #C0C0C0), under 3:1\n"
         "target-size: the 8-pixel thumb is under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, "
         "not a failure)\n"},
        // The dark shadow melts into the track, the 3D light stands out: the thumb passes.
        {"one_edge_is_enough",
         {"--colours", "FFFFFF,000000,101010,FFFFFF,FFFFFF,808080,000000"},
         0,
         "thumb-edge: 1.10:1 (#101010 against #000000)\n"
         "thumb-edge-top-left: 21.00:1 (#FFFFFF against #000000)\n"
         "arrow: 21.00:1 (#000000 against #FFFFFF)\n"
         "thumb: 21.00:1 (#FFFFFF against #000000)\n"
         "target-size: the 16-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the "
         "track (information, not a failure)\n"},
        {"the_track_vanishes_into_the_page",
         {"--width", "12", "--page-colour", "ffffff", "--colours", "FFFFFF,FFFFFF,000000,000080,FFFFFF,808080,FFFFFF"},
         1,
         "thumb-edge: 21.00:1 (#000000 against #FFFFFF)\n"
         "thumb-edge-top-left: 1.00:1 (#FFFFFF against #FFFFFF)\n"
         "arrow: 16.00:1 (#FFFFFF against #000080)\n"
         "thumb: 16.00:1 (#000080 against #FFFFFF)\n"
         "thumb-page: 16.00:1 (#000080 against #FFFFFF)\n"
         "track-page: 1.00:1 (#FFFFFF against #FFFFFF), under 3:1\n"
         "target-size: the 12-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the "
         "track (information, not a failure)\n"},
    };
    for (const auto &c : cases) {
        const Result result = RunTool(QStringList{"--modern", "--check"} + c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
    }
    // The page colour draws nothing and the target size goes into no stylesheet.
    const Result page = RunTool({"--modern", "--page-colour", "FFFFFF", "--colours", ClassicGreyColours});
    // --page-colour takes part in the check alone. Given without --check it is accepted and leaves
    // the stylesheet as it was.
    EXPECT_EQ(page.out, RunTool({"--modern", "--colours", ClassicGreyColours}).out);
    EXPECT_FALSE(page.out.contains("target")) << page.out.constData();
}

TEST_F(TavrelCss, CheckPrintsEveryPairWithItsRatioAndFailsUnderThreeToOne)
{
    // The target-size line follows every report: no width offered reaches 24 pixels.
    const QByteArray targetSize = "target-size: the 16-pixel arrow buttons and thumb are under the 24 CSS pixels of WCAG 2.5.8, next to the track (information, not a failure)\n";
    // The ratio is that of WCAG: the lighter luminance plus 0.05 over the darker plus 0.05. C0C0C0
    // has a luminance of about 0.527 and black has 0, so the first line is 0.577 / 0.05 = 11.54.
    const QByteArray grey = "thumb-edge: 11.54:1 (#000000 against #C0C0C0)\n"
                            "thumb-edge-top-left: 1.18:1 (#D4D0C8 against #C0C0C0)\n"
                            "arrow: 13.65:1 (#000000 against #D4D0C8)\n"
                            "thumb: 1.18:1 (#D4D0C8 against #C0C0C0), under 3:1\n" + targetSize;
    // Passes although the top-left outline is white on a white track at 1.00:1: the navy face
    // itself reaches 16.00:1, so the thumb is seen without that outline.
    const QString navyColours = QStringLiteral("FFFFFF,FFFFFF,000000,000080,FFFFFF,808080,FFFFFF");
    const QByteArray navy = "thumb-edge: 21.00:1 (#000000 against #FFFFFF)\n"
                            "thumb-edge-top-left: 1.00:1 (#FFFFFF against #FFFFFF)\n"
                            "arrow: 16.00:1 (#FFFFFF against #000080)\n"
                            "thumb: 16.00:1 (#000080 against #FFFFFF)\n" + targetSize;

    // Alone, the check is the whole output.
    Result result = RunTool({"--check", "--colours", ClassicGreyColours});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, grey);
    EXPECT_EQ(result.err, "");
    // --modern adds no stylesheet to the output: with --check and neither a file nor a page named,
    // the report stands alone.
    result = RunTool({"--colours", navyColours, "--check", "--modern"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, navy);

    // With a file or a page, a failing pair writes nothing; passing pairs
    // let the stylesheet be written.
    result = RunTool({"--check", "-o", path("grey.css"), "--colours", ClassicGreyColours});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, grey);
    // The file did not exist before the run, and a failing pair has to leave it so; an empty file
    // would be a fault too.
    EXPECT_FALSE(QFile::exists(path("grey.css")));
    const QByteArray page = "<html><HEAD></HEAD></html>";
    Write(path("page.htm"), page);
    result = RunTool({"--check", "--insert", path("page.htm"), "--colours", ClassicGreyColours});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Read(path("page.htm")), page);
    // Lines that cannot go out are an error, and nothing is written.
    result = RunTool({"--check", "--insert", path("page.htm"), "--colours", navyColours}, Tool,
                     QStringLiteral("/dev/full"));
    // The colours pass, so the page would have been changed if the report had gone out. Status 2
    // with an unchanged page shows that the report is written, and its failure noticed, before the
    // page is touched.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tavrel-css: cannot write to standard output\n");
    EXPECT_EQ(Read(path("page.htm")), page);
    result = RunTool({"--check", "--insert", path("page.htm"), "--colours", navyColours});
    // The same command with a working standard output: now the report is printed and the block
    // inserted in one run.
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, navy);
    EXPECT_TRUE(Read(path("page.htm")).contains("SCROLLBAR-FACE-COLOR:#000080;"));
    // The check alone needs no stylesheet, so the base colour goes without --modern.
    result = RunTool({"--check", "--base", "336699"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("thumb-edge: "));
}

TEST_F(TavrelCss, AnOptionsValueIsAValueAndDashIsStandardOutput)
{
    // The run takes place in the temporary folder, since the file is named without a path and
    // would otherwise be left in the working directory of the tests. If "--version" were read as
    // an option, the version would be printed and the status would still be 0; the empty output
    // and the file tell the difference.
    const Result named = RunTool({"-o", "--version", "--colours", ClassicGreyColours}, Tool, {}, m_dir.path());
    EXPECT_EQ(named.status, 0) << named.err.constData();
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(Read(path("--version")), ClassicGrey);
    // The complaint is about the list, so "--help" was taken for the name of a scheme. Read as an
    // option, it would have printed the help with status 0.
    const Result scheme = RunTool({"--scheme", "--help", "--list", path("none.lis")});
    EXPECT_EQ(scheme.status, 2);
    EXPECT_EQ(scheme.err, "tavrel-css: Cannot open file " + path("none.lis").toUtf8() + "\n");
    // The modern form's options with values are values too.
    const Result hover = RunTool({"--modern", "--base", "336699", "--hover", "--version"});
    EXPECT_EQ(hover.status, 2);
    EXPECT_TRUE(hover.err.startsWith("tavrel-css: --hover: \"--version\" is not a colour")) << hover.err.constData();

    // A lone dash means standard output, and no file of that name may appear in the folder.
    const Result dash = RunTool({"--colours", ClassicGreyColours, "-o", "-"}, Tool, {}, m_dir.path());
    EXPECT_EQ(dash.status, 0) << dash.err.constData();
    EXPECT_EQ(dash.out, ClassicGrey);
    EXPECT_FALSE(QFile::exists(path("-")));
}

// --- Errors: one line naming the value or the file, status 2, nothing written --

struct ErrorCase {
    const char *label;
    QStringList arguments; // "@" stands for the test folder
    const char *message; // after "tavrel-css: ", "@" again the folder
};

// The same arrangement as for the sources: one body, run in a new folder for each ErrorCase of the
// two tables below.
class Errors : public TavrelCss, public testing::WithParamInterface<ErrorCase> {};

// Whatever the mistake, four things hold: status 2, nothing on standard output, exactly one line
// on standard error, and the files in the folder as they were.
TEST_P(Errors, NameTheFaultAndWriteNothing)
{
    Write(path("bad.tvf"), "FFFFFF\r\n00ZZ00\r\n");
    Write(path("bom.tvf"), "\xEF\xBB\xBF" "336699\r\n");
    Write(path("control.tvf"), "FFFFFF\r\n\x01\x02" "3366\xFF\r\n");
    // List ends after the sixth colour of its second scheme. The line break added here stands for
    // the empty seventh, so that "bad" falls on the line where the next name is expected; without
    // it the word would be read as a colour.
    Write(path("type.lis"), List + "\r\nbad\r\nXYZXYZ");
    Write(path("page.htm"), "<html><HEAD></HEAD></html>");
    QDir().mkpath(path("folder"));
    // Takes names and contents together, so a file that was added, removed or changed makes the
    // two maps differ. Hidden files are included; the subfolder is not looked into.
    const auto files = [&] {
        QMap<QString, QByteArray> all;
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            all[name] = Read(path(name));
        return all;
    };
    const auto before = files();

    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("@"), m_dir.path());
    const Result result = RunTool(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Here the sign is replaced in the whole message, since a path can stand in the middle of it.
    // The line break at the end belongs to the comparison, so a second line of output would fail.
    EXPECT_EQ(result.err,
              "tavrel-css: " + QString::fromUtf8(GetParam().message).replace('@', m_dir.path()).toUtf8() + "\n");
    EXPECT_EQ(files(), before);
}

// Several cases fix the order of the checks. two_scheme_files names files that do not exist and
// still gets the message about two files, so the arguments are judged before a file is opened.
// output_onto_the_scheme_file uses a file with a bad colour, yet the complaint is about the
// output. The places in the selector messages count from 1: in "pre</style>" the "<" is at 4.
// "#FF00" is read as four digits, the last of them an alpha of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Errors,
    testing::Values(
        ErrorCase{"missing_scheme_file", {"@/none.tvf", "-o", "@/out.css"}, "Cannot open file @/none.tvf"},
        ErrorCase{"folder_as_scheme_file", {"@/folder"}, "Cannot open file @/folder"},
        ErrorCase{"bad_colour_in_scheme_file",
                  {"@/bad.tvf", "-o", "@/out.css"},
                  "@/bad.tvf: slot 2 (arrow): \"00ZZ00\" is not a colour"},
        ErrorCase{"byte_order_mark_in_scheme_file",
                  {"@/bom.tvf"},
                  "@/bom.tvf: slot 1 (highlight): \"\\xEF\\xBB\\xBF3366\" is not a colour; line 1 begins with a "
                  "UTF-8 byte-order mark: save the file without one"},
        ErrorCase{"control_bytes_in_scheme_file",
                  {"@/control.tvf"},
                  "@/control.tvf: slot 2 (arrow): \"\\x01\\x023366\" is not a colour; line 2 holds bytes that are "
                  "not text"},
        ErrorCase{"bad_colour_in_list",
                  {"--scheme", "bad", "--list", "@/type.lis"},
                  "scheme \"bad\" in @/type.lis: slot 1 (highlight): \"XYZXYZ\" is not a colour"},
        ErrorCase{"unknown_scheme", {"--scheme", "蓝", "--list", "@/type.lis"}, "no scheme \"蓝\" in @/type.lis"},
        ErrorCase{"missing_list", {"--scheme", "grey", "--list", "@/none.lis"}, "Cannot open file @/none.lis"},
        ErrorCase{"missing_list_for_names", {"--list-schemes", "--list", "@/folder"}, "Cannot open file @/folder"},
        ErrorCase{"bad_colour",
                  {"--colours", "FFFFFF,,,GG0000,,,", "-o", "@/out.css"},
                  "--colours, slot 4 (face): \"GG0000\" is not a colour; give six hexadecimal digits RRGGBB "
                  "or a CSS colour, or nothing"},
        ErrorCase{"bad_hash_colour",
                  {"--colours", "#FFFFF,,,,,,"},
                  "--colours, slot 1 (highlight): \"#FFFFF\" is not a colour: a hex colour has 3, 4, 6 or 8 digits "
                  "after \"#\", not 5"},
        ErrorCase{"short_colour",
                  {"--colours", ",FFF,,,,,"},
                  "--colours, slot 2 (arrow): \"FFF\" is not a colour; give six hexadecimal digits RRGGBB "
                  "or a CSS colour, or nothing"},
        ErrorCase{"transparent_colour",
                  {"--colours", ",,,rgb(0 0 0 / 50%),,,"},
                  "--colours, slot 4 (face): \"rgb(0 0 0 / 50%)\" is not a colour: the drawing has no transparency "
                  "(alpha 0.5); give an opaque colour"},
        ErrorCase{"bad_function_in_list",
                  {"--colours", "rgb(1, 2),,,,,,"},
                  "--colours, slot 1 (highlight): \"rgb(1, 2)\" is not a colour: rgb() takes three values, not 2"},
        ErrorCase{"too_few_colours",
                  {"--colours", "FFFFFF,000000"},
                  "--colours takes seven texts separated by commas, not 2: \"FFFFFF,000000\""},
        ErrorCase{"bad_base",
                  {"--base", "", "--insert", "@/page.htm"},
                  "--base: \"\" is not a colour; give six hexadecimal digits RRGGBB or a CSS colour"},
        ErrorCase{"missing_page",
                  {"--modern", "--base", "3366CC", "--insert", "@/none.htm"},
                  "Cannot open file @/none.htm"},
        ErrorCase{"folder_as_page",
                  {"--modern", "--base", "3366CC", "--insert", "@/folder"},
                  "Cannot open file @/folder"},
        ErrorCase{"output_in_missing_folder",
                  {"--modern", "--base", "3366CC", "-o", "@/none/out.css"},
                  "Cannot create file @/none/out.css"},
        ErrorCase{"output_onto_folder",
                  {"--modern", "--base", "3366CC", "-o", "@/folder"},
                  "Cannot create file @/folder"},
        // The classic form has no place for the base colour.
        ErrorCase{"base_without_modern",
                  {"--base", "3366CC"},
                  "--base gives no classic stylesheet, which has no place for the base colour: add --modern"},
        ErrorCase{"base_without_modern_into_page",
                  {"--base", "3366CC", "--insert", "@/page.htm"},
                  "--base gives no classic stylesheet, which has no place for the base colour: add --modern"},
        ErrorCase{"unknown_option",
                  {"--base", "3366CC", "--colour", "x"},
                  "unknown option \"--colour\" (see tavrel-css --help)"},
        ErrorCase{"missing_value", {"--base"}, "--base needs a value (see tavrel-css --help)"},
        ErrorCase{"unknown_format",
                  {"--format", "scss", "--base", "3366CC", "-o", "@/out.css"},
                  "unknown format \"scss\": give css, vars, dtcg, tailwind or gpl"},
        ErrorCase{"format_into_a_page",
                  {"--format", "vars", "--base", "3366CC", "--insert", "@/page.htm"},
                  "--insert puts the stylesheet into a page; --format vars goes to standard output or -o"},
        ErrorCase{"value_for_a_flag", {"--modern=1", "--base", "3366CC"}, "--modern takes no value"},
        ErrorCase{"option_twice", {"--base", "3366CC", "--base", "3366CC"}, "--base given twice"},
        ErrorCase{"no_colours",
                  {"--modern"},
                  "no colours: give a scheme file, --scheme, --colours or --base (see tavrel-css --help)"},
        ErrorCase{"two_sources",
                  {"@/bad.tvf", "--base", "3366CC"},
                  "one source of colours only: a scheme file, --scheme, --colours or --base"},
        ErrorCase{"two_scheme_files", {"@/a.tvf", "@/b.tvf"}, "one scheme file only: \"@/a.tvf\" and \"@/b.tvf\""},
        ErrorCase{"output_and_insert",
                  {"--base", "3366CC", "-o", "@/out.css", "--insert", "@/page.htm"},
                  "-o and --insert cannot go together"},
        ErrorCase{"list_without_scheme",
                  {"--base", "3366CC", "--list", "@/type.lis"},
                  "--list goes with --scheme, --dark-scheme or --list-schemes"},
        ErrorCase{"list_schemes_with_colours",
                  {"--list-schemes", "--base", "3366CC"},
                  "--list-schemes takes no option but --list"},
        ErrorCase{"output_onto_the_scheme_file",
                  {"@/bad.tvf", "-o", "@/bad.tvf"},
                  "-o @/bad.tvf is the file the colours are read from; nothing written"},
        ErrorCase{"output_onto_the_list_by_another_name",
                  {"--scheme", "grey", "--list", "@/type.lis", "-o", "@/./type.lis"},
                  "-o @/./type.lis is the file the colours are read from; nothing written"},
        ErrorCase{"insert_into_the_list",
                  {"--scheme", "grey", "--list", "@/type.lis", "--insert", "@/type.lis"},
                  "--insert @/type.lis is the file the colours are read from; nothing written"},
        // The modern form's choices, each only with --modern.
        ErrorCase{"hover_without_modern", {"--base", "3366CC", "--hover", "FF0000", "-o", "@/out.css"},
                  "--hover needs --modern"},
        ErrorCase{"pressed_without_modern", {"--base", "3366CC", "--pressed", "FF0000"}, "--pressed needs --modern"},
        ErrorCase{"corner_without_modern", {"--base", "3366CC", "--corner", "FF0000"}, "--corner needs --modern"},
        ErrorCase{"width_without_modern", {"--base", "3366CC", "--width", "8"}, "--width needs --modern"},
        ErrorCase{"scope_without_modern", {"--base", "3366CC", "--scope", "pre", "--insert", "@/page.htm"},
                  "--scope needs --modern"},
        ErrorCase{"gutter_without_modern", {"--base", "3366CC", "--gutter"}, "--gutter needs --modern"},
        ErrorCase{"value_for_gutter", {"--modern", "--base", "3366CC", "--gutter=1"}, "--gutter takes no value"},
        ErrorCase{"bad_hover", {"--modern", "--base", "3366CC", "--hover", "#FF00"},
                  "--hover: \"#FF00\" is not a colour: the drawing has no transparency (alpha 0 of 255); give an "
                  "opaque colour"},
        ErrorCase{"empty_pressed", {"--modern", "--base", "3366CC", "--pressed", ""},
                  "--pressed: \"\" is not a colour; give six hexadecimal digits RRGGBB or a CSS colour"},
        ErrorCase{"bad_width", {"--modern", "--base", "3366CC", "--width", "10", "-o", "@/out.css"},
                  "--width: \"10\" is not 16, 12 or 8"},
        ErrorCase{"scope_ends_the_element",
                  {"--modern", "--base", "3366CC", "--scope", "pre</style>", "--insert", "@/page.htm"},
                  "--scope: \"<\" at 4 cannot stand in a selector list"},
        ErrorCase{"scope_opens_a_comment", {"--modern", "--base", "3366CC", "--scope", ".a /* x"},
                  "--scope: \"/*\" at 4 would start a comment"},
        ErrorCase{"dark_without_modern", {"--base", "3366CC", "--dark-colours", ",,,,,,"}, "--dark-colours needs --modern"},
        ErrorCase{"dark_scheme_without_modern", {"--base", "3366CC", "--dark-scheme", "grey", "--list", "@/type.lis"},
                  "--dark-scheme needs --modern"},
        ErrorCase{"two_twins", {"--modern", "--base", "3366CC", "--dark-colours", ",,,,,,", "--dark", "@/a.tvf"},
                  "one dark twin only: --dark-scheme, --dark or --dark-colours"},
        ErrorCase{"bad_dark_colour", {"--modern", "--base", "3366CC", "--dark-colours", ",,,GG0000,,,"},
                  "--dark-colours, slot 4 (face): \"GG0000\" is not a colour; give six hexadecimal digits RRGGBB "
                  "or a CSS colour, or nothing"},
        ErrorCase{"unknown_dark_scheme", {"--modern", "--base", "3366CC", "--dark-scheme", "蓝", "--list", "@/type.lis"},
                  "no scheme \"蓝\" in @/type.lis"},
        ErrorCase{"missing_dark_file", {"--modern", "--base", "3366CC", "--dark", "@/none.tvf", "-o", "@/out.css"},
                  "Cannot open file @/none.tvf"}),
    [](const auto &info) { return std::string(info.param.label); });

// More named themes than a site keeps track of.
QStringList TooManyThemes()
{
    // The output file is named so that the run would leave a trace if the limit were noticed too
    // late.
    QStringList arguments{"--modern", "--base", "3366CC", "--list", "@/type.lis", "-o", "@/out.css"};
    // The loop includes its upper bound and so gives one theme more than allowed: with a limit of
    // 64, the selectors run from .t0 to .t64, which makes 65. Each is different, or the message
    // about a repeated selector could come first.
    for (int i = 0; i <= MaxSiteThemes; ++i)
        arguments << "--theme" << QStringLiteral("grey=.t%1").arg(i);
    return arguments;
}

// A second table for the same test body; its own prefix keeps the test names apart from those of
// the first. Selectors are compared after trimming and tidying: "grey=.a,pre" and "grey= .a, pre"
// count as the same one. The messages still quote them as they were typed, with the space in
// front.
INSTANTIATE_TEST_SUITE_P(
    Themes, Errors,
    testing::Values(
        ErrorCase{"dark_when_without_modern", {"--base", "3366CC", "--dark-when", "os"}, "--dark-when needs --modern"},
        ErrorCase{"dark_when_without_twin", {"--modern", "--base", "3366CC", "--dark-when", ".dark"},
                  "--dark-when needs a dark twin: --dark-scheme, --dark or --dark-colours"},
        ErrorCase{"dark_pressed_without_twin", {"--modern", "--base", "3366CC", "--dark-pressed", "red"},
                  "--dark-pressed needs a dark twin: --dark-scheme, --dark or --dark-colours"},
        ErrorCase{"dark_when_invalid",
                  {"--modern", "--base", "3366CC", "--dark-colours", ",,,#222,,,", "--dark-when", ".dark {x}", "-o",
                   "@/out.css"},
                  "--dark-when: \"{\" at 7 cannot stand in a selector list"},
        ErrorCase{"dark_when_empty", {"--modern", "--base", "3366CC", "--dark-colours", ",,,#222,,,", "--dark-when", " "},
                  "--dark-when: give os, color-scheme or a selector list"},
        ErrorCase{"bad_dark_hover", {"--modern", "--base", "3366CC", "--dark-colours", ",,,#222,,,", "--dark-hover", "x"},
                  "--dark-hover: \"x\" is not a colour; give six hexadecimal digits RRGGBB or a CSS colour"},
        ErrorCase{"theme_without_modern", {"--base", "3366CC", "--theme", "grey=.x"}, "--theme needs --modern"},
        ErrorCase{"theme_without_equals", {"--modern", "--base", "3366CC", "--theme", "grey"},
                  "--theme \"grey\": give SOURCE=SELECTOR, a list scheme's name or a .tvf file, then \"=\" and a "
                  "selector list"},
        ErrorCase{"theme_without_selector", {"--modern", "--base", "3366CC", "--theme", "grey= "},
                  "--theme \"grey= \": no selector after \"=\""},
        ErrorCase{"theme_selector_invalid",
                  {"--modern", "--base", "3366CC", "--theme", "grey=.a::after", "-o", "@/out.css"},
                  "--theme \"grey=.a::after\": the selector \".a::after\": \"::\" at 3: a pseudo-element has no "
                  "scroll bars of its own"},
        ErrorCase{"theme_selector_twice",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "grey=.a,pre", "--theme",
                   "grey= .a, pre", "-o", "@/out.css"},
                  "--theme: the selector \" .a, pre\" is given twice"},
        ErrorCase{"theme_on_the_twins_selector",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--dark-colours", ",,,#222,,,",
                   "--dark-when", ".dark", "--theme", "grey=.dark"},
                  "--theme: the selector \".dark\" is the dark twin's (--dark-when)"},
        ErrorCase{"theme_scheme_unknown", {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "night=.n"},
                  "--theme: no scheme \"night\" in @/type.lis"},
        // The value splits at its first "=": a file name with one cannot be given.
        ErrorCase{"theme_file_name_with_equals",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "@/a=b.tvf=.n"},
                  "--theme: no scheme \"@/a\" in @/type.lis; a scheme name or file name that holds \"=\" cannot be "
                  "given to --theme"},
        ErrorCase{"theme_file_missing", {"--modern", "--base", "3366CC", "--theme", "@/none.tvf=.n", "-o", "@/out.css"},
                  "Cannot open file @/none.tvf"},
        ErrorCase{"output_is_a_theme_file", {"--modern", "--base", "3366CC", "--theme", "@/bom.tvf=.n", "-o", "@/bom.tvf"},
                  "-o @/bom.tvf is the file the colours are read from; nothing written"},
        ErrorCase{"theme_file_bad", {"--modern", "--base", "3366CC", "--theme", "@/bad.tvf=.n"},
                  "--theme: @/bad.tvf: slot 2 (arrow): \"00ZZ00\" is not a colour"},
        ErrorCase{"theme_state_for_no_theme",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "grey=.a", "--theme-hover",
                   " .a=red"},
                  "--theme-hover: no --theme names the selector \" .a\""},
        ErrorCase{"theme_state_twice",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "grey=[data-theme=g]",
                   "--theme-pressed", "[data-theme=g]=red", "--theme-pressed", "[data-theme=g]=blue"},
                  "--theme-pressed given twice for the selector \"[data-theme=g]\""},
        ErrorCase{"theme_state_bad_colour",
                  {"--modern", "--base", "3366CC", "--list", "@/type.lis", "--theme", "grey=.a", "--theme-hover",
                   ".a=x12"},
                  "--theme-hover \".a\": \"x12\" is not a colour; give six hexadecimal digits RRGGBB or a CSS colour"},
        ErrorCase{"too_many_themes", TooManyThemes(), "--theme given 65 times: at most 64 named themes"}),
    [](const auto &info) { return std::string(info.param.label); });

// --- Other formats -----------------------------------------------------------

TEST_F(TavrelCss, EachFormatIsTheCoresTextWithoutModernAndCssIsTheExport)
{
    Write(path("type.lis"), List);
    const SlotTexts grey = Slots(ClassicGreyColours);
    // Goes through the core's own list of formats, so a format added there is covered here without
    // a change.
    for (ColourFormat format : ColourFormats) {
        const QString name = QString::fromLatin1(ColourFormatName(format));
        const Result result = RunTool({"--format", name, "--scheme", "grey", "--list", path("type.lis")});
        EXPECT_EQ(result.status, 0) << result.err.constData();
        EXPECT_EQ(result.err, "");
        // Without --modern the css format is the classic export, for which there is a text written
        // by hand. The other formats are compared with the core's text, which also takes the name
        // of the scheme.
        if (format == ColourFormat::Css)
            EXPECT_EQ(result.out, ClassicGrey);
        else
            EXPECT_EQ(result.out, ColourFormatText(format, {grey, {}, QStringLiteral("grey")})) << name.toStdString();
        // --modern changes nothing in a format that always draws the modern bar.
        const Result modern = RunTool({"--modern", "--format=" + name, "--scheme", "grey", "--list", path("type.lis")});
        // The css format is left out because --modern does add to it; for the others the option is
        // accepted and makes no difference.
        if (format != ColourFormat::Css)
            EXPECT_EQ(modern.out, result.out) << name.toStdString();
    }
}

TEST_F(TavrelCss, AFormatGoesToTheOutputFileAndAPaletteTakesTheSchemeFilesName)
{
    Write(path("Sunset.tvf"), "FFFFFF\r\n\r\n\r\n3366CC\r\n\r\n\r\n\r\n");
    const Result result = RunTool({"--format", "gpl", path("Sunset.tvf"), "-o", path("sunset.gpl")});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_EQ(result.out, "");
    // The name is that of the file without its folder and extension. 33, 66 and CC become 51, 102
    // and 204. The five empty slots get no line, and the face comes before the highlight although
    // the file has them the other way round.
    EXPECT_EQ(Read(path("sunset.gpl")), "GIMP Palette\nName: Sunset\n 51 102 204\tface\n255 255 255\thighlight\n");
}

TEST_F(TavrelCss, TheOtherFormatsTakeTheModernChoicesWithoutModern)
{
    // In the css format --hover, --scope and --gutter are refused without --modern. Here the same
    // options are accepted, since this format describes the modern bar in any case.
    const Result result =
        RunTool({"--format", "vars", "--base", "3366CC", "--hover", "rgb(255 0 0)", "--scope", ".box", "--gutter"});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    ModernStyle style;
    style.colours[ColourPart::Hover] = 0xFF0000;
    style.scope = QStringLiteral(".box");
    style.gutter = true;
    EXPECT_EQ(result.out, ColourFormatText(ColourFormat::Vars, {Slots(QString(), QStringLiteral("3366CC")), style}));
    EXPECT_TRUE(result.out.contains(".box{scrollbar-gutter:stable}"));
}

TEST_F(TavrelCss, TheOtherFormatsCarryTheDarkTwin)
{
    const Result result = RunTool({"--format", "dtcg", "--base", "3366CC", "--dark-colours", ",,,#222,,,"});
    EXPECT_EQ(result.status, 0) << result.err.constData();
    EXPECT_TRUE(result.out.contains("\"tavrel-dark\": {")) << result.out.constData();
    // The twin was given as "#222"; the short form is written out to six digits by repeating each
    // one.
    EXPECT_TRUE(result.out.contains("\"hex\": \"#222222\""));
}

TEST_F(TavrelCss, TheCssFormatsLintCleanWithEveryChoiceAndATwin)
{
    for (const char *format : {"vars", "tailwind"}) {
        const QString file = path(QStringLiteral("%1.css").arg(QLatin1String(format)));
        // Seven slots with the last one, the track, left empty, and colours in several notations,
        // so that the written file has both set and missing values. The twin sets other slots than
        // the main scheme lacks and fills in, face and track.
        const Result made = RunTool({"--format", format, "--colours", "white,black,black,#d4d0c8,#d4d0c8,gray,",
                                     "--hover", "red", "--pressed", "oklch(0.5 0.2 30)", "--width", "8", "--scope",
                                     ".box, pre", "--gutter", "--dark-colours", ",,,#222,,,#111", "-o", file});
        // Fatal, since without a written file the lint run below would report a missing file and
        // hide the real cause.
        ASSERT_EQ(made.status, 0) << made.err.constData();
        // The tool judges its own output: --strict is given so that lesser findings count as well,
        // and the output is shown on a failure to tell what was found.
        const Result lint = RunTool({"--lint", "--strict", file});
        EXPECT_EQ(lint.status, 0) << format << ": " << lint.out.constData() << lint.err.constData();
    }
}

// The twin on a selector and named themes, one selector with quotes: every
// CSS form still lints clean.
TEST_F(TavrelCss, TheCssFormatsLintCleanWithNamedThemes)
{
    Write(path("type.lis"), List);
    Write(path("forest.tvf"), Forest);
    for (const char *format : {"css", "vars", "tailwind"}) {
        const QString file = path(QStringLiteral("%1.css").arg(QLatin1String(format)));
        // --modern is given for all three formats: css needs it for these options and the other
        // two accept it. No shell is involved, so the quotes in the forest selector reach the tool
        // and have to come out in the file in a form that lints clean.
        const Result made = RunTool({"--modern", "--format", format, "--base", "3366CC", "--scope", ".box, pre",
                                     "--dark-colours", ",,,#222,,,", "--dark-when", "[data-bs-theme=dark]",
                                     "--dark-hover", "red", "--theme", path("forest.tvf") + "=[data-theme=\"forest\"]",
                                     "--theme", "grey=.light", "--list", path("type.lis"), "--theme-pressed",
                                     ".light=blue", "-o", file});
        ASSERT_EQ(made.status, 0) << made.err.constData();
        const Result lint = RunTool({"--lint", "--strict", file});
        EXPECT_EQ(lint.status, 0) << format << ": " << lint.out.constData() << lint.err.constData();
    }
}

TEST_F(TavrelCss, AColourOutsideSrgbIsMappedInWithOneWarningLine)
{
    // Two colours in wide-ranging notations, of which one lies outside sRGB. The display-p3 red is
    // replaced and reported; the oklch() value fits and has to bring no second warning.
    const Result result = RunTool({"--colours", ",,,color(display-p3 1 0 0),,,oklch(0.8 0.1 200)"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Css({"FACE-COLOR:#FF0B0C", "TRACK-COLOR:#64D1D7"}));
    // The whole of standard error is compared, so there is one line and no more. It names the
    // option, the slot, the text as given and the colour used instead, while the status stays 0.
    EXPECT_EQ(result.err, "tavrel-css: warning: --colours, slot 4 (face): \"color(display-p3 1 0 0)\" lies outside "
                          "sRGB; #FF0B0C is used, the nearest colour inside it\n");
}

TEST_F(TavrelCss, AFullStandardOutputIsAnError)
{
    // The text is short enough to wait in a buffer, so the failure may show only when that is
    // written out at the end. The tool has to look at that result too and not end with status 0.
    const Result result = RunTool({"--modern", "--base", "3366CC"}, Tool, QStringLiteral("/dev/full"));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tavrel-css: cannot write to standard output\n");
}

} // namespace
