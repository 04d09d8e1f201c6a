/*
 * Reads the arguments of a lint run, has each named file checked and turns the findings into text
 * lines, annotation lines or one document. AsksForLint looks only for the switch; RunLintCommand
 * then goes through the same list again, so both must agree on where options end. Options are all
 * read before the first file is opened, so a usage error produces no findings. Two flags gathered
 * over the files decide the exit status at the end, and an input problem outranks a finding.
 */
#include "cli/LintCommand.h"

#include "base/FileNames.h"
#include "web/CssLint.h"
#include "web/LintReport.h"

#include <QDir>

#include <optional>

#include <climits>
#include <unistd.h>

#ifndef TAVREL_VERSION
// Stands in when the build defines no version; it is used only in the SARIF document.
#define TAVREL_VERSION "unknown"
#endif

namespace {

const char LintUsage[] = "usage: tavrel-css --lint [--strict] [--output-format text|json|sarif|github] FILE...";

// text: a line each as it is found; json and sarif: one document at the end;
// github: the CI's annotation lines.
enum class LintOutputFormat { Text, Json, Sarif, Github };

struct LintOptions {
    bool strict = false;
    // Stays empty until an option sets it, so a format that was asked for can be told from the
    // default.
    std::optional<LintOutputFormat> format;
    QStringList files;
};

// The match is exact, so "JSON" gives nullopt, which the caller reports as an unknown format.
std::optional<LintOutputFormat> LintOutputFormatNamed(const QString &name)
{
    if (name == QLatin1String("text"))
        return LintOutputFormat::Text;
    if (name == QLatin1String("json"))
        return LintOutputFormat::Json;
    if (name == QLatin1String("sarif"))
        return LintOutputFormat::Sarif;
    if (name == QLatin1String("github"))
        return LintOutputFormat::Github;
    return std::nullopt;
}

// The folder that SARIF and the annotations name files from, as its bytes.
QString CurrentFolder()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return FileNameFromBytes(buffer);
    // getcwd can fail, for instance when the path does not fit the buffer; Qt's own answer is used
    // then.
    return QDir::currentPath();
}

} // namespace

bool AsksForLint(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // After "--" everything is a file name, so "-- --lint" does not ask for the check.
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--lint"))
            return true;
    }
    return false;
}

int RunLintCommand(const QStringList &arguments, const CssToolOutput &output)
{
    // Gives the exit status back, so that a caller can report and leave in one statement. A failed
    // write to the error output is ignored, and the status stays the same.
    auto fail = [&](const QString &message) {
        output.err((QStringLiteral("tavrel-css: ") + message + QLatin1Char('\n')).toUtf8());
        return CssToolError;
    };
    LintOptions options;
    bool optionsEnded = false;
    // --json is --output-format json; two that disagree are refused.
    const auto setFormat = [&](LintOutputFormat format, const QString &given) -> std::optional<int> {
        if (options.format && *options.format != format)
            return fail(QStringLiteral("%1 does not go with the output format given before it").arg(given));
        options.format = format;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Only the first "--" ends the options; a second one is taken as a file name.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--lint")) {
        } else if (!optionsEnded && argument == QLatin1String("--strict")) {
            options.strict = true;
        } else if (!optionsEnded && argument == QLatin1String("--json")) {
            if (const auto failed = setFormat(LintOutputFormat::Json, argument))
                return *failed;
        } else if (!optionsEnded
                   && (argument == QLatin1String("--output-format")
                       || argument.startsWith(QLatin1String("--output-format=")))) {
            QString name;
            if (argument.contains(u'=')) {
                // Everything after the first "=" is the name, so "--output-format=a=b" is looked
                // up as "a=b".
                name = argument.section(u'=', 1);
            } else if (i + 1 < arguments.size()) {
                // Steps over the value so that the loop does not read it again as a file. The next
                // argument is taken whatever it is: "--output-format --strict" fails with the
                // unknown format "--strict".
                name = arguments[++i];
            } else {
                return fail(QStringLiteral("--output-format needs a value: text, json, sarif or github"));
            }
            const std::optional<LintOutputFormat> format = LintOutputFormatNamed(name);
            if (!format)
                return fail(QStringLiteral("unknown output format \"%1\": give text, json, sarif or github").arg(name));
            if (const auto failed = setFormat(*format, QStringLiteral("--output-format ") + name))
                return *failed;
        } else if (!optionsEnded
                   && (argument == QLatin1String("--format") || argument.startsWith(QLatin1String("--format=")))) {
            // Must come before the general refusal of options below, which would otherwise answer
            // with the plain usage text.
            return fail(QStringLiteral("--format is the stylesheet's format and does not go with --lint; "
                                       "its findings' form is --output-format text|json|sarif|github"));
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            // Both texts go in with one arg call, so a "%2" inside the argument is not replaced. A
            // lone "-" passes on as a file name.
            return fail(QStringLiteral("%1 does not go with --lint (%2)").arg(argument, QLatin1String(LintUsage)));
        } else if (argument.isEmpty()) {
            return fail(QStringLiteral("an empty file name"));
        } else {
            options.files << argument;
        }
    }
    if (options.files.isEmpty())
        return fail(QStringLiteral("--lint needs a file (%1)").arg(QLatin1String(LintUsage)));

    // The default is applied only after parsing; set earlier, it would make setFormat refuse
    // "--json".
    const LintOutputFormat format = options.format.value_or(LintOutputFormat::Text);
    const QString folder = format == LintOutputFormat::Text ? QString() : CurrentFolder();
    // A file that cannot be checked does not stop the run: the others are still checked, and the
    // status is settled at the end.
    bool badInput = false;
    bool failing = false;
    QList<LintFinding> all;
    for (const QString &path : options.files) {
        const LintResult result = LintFile(path);
        // The name as the finding lines show it; joined, not QString::arg,
        // since a name may hold "%1" itself.
        const QString shown = LintShownText(path);
        switch (result.problem) {
        case LintProblem::None: break;
        case LintProblem::Unreadable:
            badInput = true;
            output.err((QStringLiteral("tavrel-css: Cannot open file ") + shown + u'\n').toUtf8());
            continue;
        case LintProblem::NotRegular:
            badInput = true;
            output.err((QStringLiteral("tavrel-css: ") + shown + QStringLiteral(" is not a regular file\n")).toUtf8());
            continue;
        case LintProblem::TooLarge:
            badInput = true;
            output.err((QStringLiteral("tavrel-css: ") + shown + QStringLiteral(" is larger than ")
                        + QString::number(MaxLintFileBytes / (1024 * 1024))
                        + QStringLiteral(" MiB, and was not checked\n"))
                           .toUtf8());
            continue;
        }
        for (const LintFinding &finding : result.findings) {
            // Without --strict, findings below an error are still shown but leave the status at 0.
            if (finding.severity == LintSeverity::Error || options.strict)
                failing = true;
            QString line;
            switch (format) {
            case LintOutputFormat::Text: line = LintFindingLine(finding); break;
            case LintOutputFormat::Github: line = LintFindingAnnotation(finding, folder); break;
            case LintOutputFormat::Json:
            // This continue belongs to the findings loop, so it skips the write below and keeps
            // the finding for the single document.
            case LintOutputFormat::Sarif: all << finding; continue;
            }
            // The first failed write ends the run, and the remaining files are not checked.
            if (!output.out((line + QLatin1Char('\n')).toUtf8()))
                return fail(QStringLiteral("cannot write to standard output"));
        }
    }
    QByteArray document;
    if (format == LintOutputFormat::Json)
        document = LintFindingsJson(all);
    else if (format == LintOutputFormat::Sarif)
        document = LintFindingsSarif(all, folder, QStringLiteral(TAVREL_VERSION));
    // For text and github the document is still empty here, as their lines have already gone out.
    if (!document.isEmpty() && !output.out(document))
        return fail(QStringLiteral("cannot write to standard output"));
    // Tested before the findings: one unreadable file and one file with an error give 2, not 1.
    if (badInput)
        return CssToolError;
    return failing ? CssToolFailedCheck : CssToolDone;
}
