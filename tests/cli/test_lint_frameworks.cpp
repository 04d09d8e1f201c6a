// tavrel-css --lint on framework sheets that nobody here wrote (tests/npm),
// each followed by the program's own modern sheet in one file, as a site
// that serves them together would: the errors are the true ones, at their
// places, and the frameworks that leave scroll bars alone give none.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result RunTool(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(QStringLiteral(TAVREL_CSS_TOOL));
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // A guard against a hang, not a figure.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString NpmModules()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral("../npm/node_modules"));
}

struct Framework {
    const char *sheet; // in node_modules, at the version tests/npm/package.json pins
    int status;
    // Each error expected in the framework's part, as "LINE:COLUMN rule", and
    // words its message must hold; no other error may be there.
    std::vector<std::pair<const char *, std::vector<const char *>>> errors;
    bool allErrors = true; // false: others may stand beside them
};

TEST(LintFrameworks, RealFrameworkSheetsGiveTheirTrueFindings)
{
    ASSERT_TRUE(QFileInfo::exists(NpmModules() + QStringLiteral("/.package-lock.json")))
        << "the npm packages of tests/npm are missing: run tools/install-deps.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Result ours =
        RunTool({QStringLiteral("--modern"), QStringLiteral("--base"), QStringLiteral("336699")}, dir.path());
    ASSERT_EQ(ours.status, 0) << ours.err.constData();

    const Framework frameworks[] = {
        // :root's scrollbar-color reaches every element: every drawn bar is
        // switched off. Its drawers' own scrollbar-color is not judged here.
        {"daisyui/daisyui.css", 1, {{"1:3911 switches-off-drawing", {"scrollbar-color:", " on :root "}}}, false},
        // The sticky pane is thin, so its own bar is not drawn.
        {"@primer/css/dist/primer.css",
         1,
         {{"11:54334 switches-off-drawing", {"scrollbar-width: thin on .PageLayout-pane--sticky"}}}},
        {"bootstrap/dist/css/bootstrap.css", 0, {}},
        {"bulma/css/bulma.css", 0, {}},
        {"@picocss/pico/css/pico.css", 0, {}},
        {"normalize.css/normalize.css", 0, {}},
        {"animate.css/animate.css", 0, {}},
    };
    for (const Framework &f : frameworks) {
        QFile sheet(NpmModules() + u'/' + QLatin1String(f.sheet));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << f.sheet;
        QByteArray framework = sheet.readAll();
        if (!framework.endsWith('\n'))
            framework += '\n';
        const qint64 frameworkLines = framework.count('\n');
        QFile both(dir.filePath(QStringLiteral("site.css")));
        ASSERT_TRUE(both.open(QIODevice::WriteOnly | QIODevice::Truncate));
        both.write(framework + ours.out);
        both.close();

        const Result r =
            RunTool({QStringLiteral("--lint"), QStringLiteral("--json"), QStringLiteral("site.css")}, dir.path());
        EXPECT_EQ(r.status, f.status) << f.sheet << r.out.constData();
        std::map<std::string, QString> errors; // in the framework's part
        for (const QJsonValue &v : QJsonDocument::fromJson(r.out).array()) {
            const QJsonObject finding = v.toObject();
            const qint64 line = finding[QStringLiteral("line")].toInteger();
            const QString severity = finding[QStringLiteral("severity")].toString();
            // The program's own sheet after it: never an error.
            EXPECT_FALSE(line > frameworkLines && severity == QLatin1String("error")) << f.sheet << r.out.constData();
            // A framework that leaves scroll bars alone: nothing at all.
            if (f.errors.empty())
                EXPECT_FALSE(line <= frameworkLines
                             && (severity == QLatin1String("error") || severity == QLatin1String("warning")))
                    << f.sheet << r.out.constData();
            if (line <= frameworkLines && severity == QLatin1String("error"))
                errors[std::to_string(line) + ':' + std::to_string(finding[QStringLiteral("column")].toInteger()) + ' '
                       + finding[QStringLiteral("rule")].toString().toStdString()] =
                    finding[QStringLiteral("message")].toString();
        }
        for (const auto &[place, words] : f.errors) {
            const auto found = errors.find(place);
            ASSERT_NE(found, errors.end()) << f.sheet << " " << place << "\n" << r.out.constData();
            for (const char *word : words)
                EXPECT_TRUE(found->second.contains(QString::fromUtf8(word))) << f.sheet << " " << word << "\n"
                                                                             << found->second.toStdString();
        }
        if (f.allErrors)
            EXPECT_EQ(errors.size(), f.errors.size()) << f.sheet << r.out.constData();
    }
}

} // namespace
