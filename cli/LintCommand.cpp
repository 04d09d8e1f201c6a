#include "cli/LintCommand.h"

#include "web/CssLint.h"

namespace {

const char LintUsage[] = "usage: tavrel-css --lint [--strict] [--json] FILE...";

struct LintOptions {
    bool strict = false;
    bool json = false;
    QStringList files;
};

} // namespace

bool AsksForLint(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--lint"))
            return true;
    }
    return false;
}

int RunLintCommand(const QStringList &arguments, const CssToolOutput &output)
{
    auto fail = [&](const QString &message) {
        output.err((QStringLiteral("tavrel-css: ") + message + QLatin1Char('\n')).toUtf8());
        return CssToolError;
    };
    LintOptions options;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--lint")) {
        } else if (!optionsEnded && argument == QLatin1String("--strict")) {
            options.strict = true;
        } else if (!optionsEnded && argument == QLatin1String("--json")) {
            options.json = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            return fail(QStringLiteral("%1 does not go with --lint (%2)").arg(argument, QLatin1String(LintUsage)));
        } else if (argument.isEmpty()) {
            return fail(QStringLiteral("an empty file name"));
        } else {
            options.files << argument;
        }
    }
    if (options.files.isEmpty())
        return fail(QStringLiteral("--lint needs a file (%1)").arg(QLatin1String(LintUsage)));

    bool badInput = false;
    bool failing = false;
    QList<LintFinding> all;
    for (const QString &path : options.files) {
        const LintResult result = LintFile(path);
        switch (result.problem) {
        case LintProblem::None: break;
        case LintProblem::Unreadable:
            badInput = true;
            output.err(QStringLiteral("tavrel-css: Cannot open file %1\n").arg(path).toUtf8());
            continue;
        case LintProblem::NotRegular:
            badInput = true;
            output.err(QStringLiteral("tavrel-css: %1 is not a regular file\n").arg(path).toUtf8());
            continue;
        case LintProblem::TooLarge:
            badInput = true;
            output.err(QStringLiteral("tavrel-css: %1 is larger than %2 MiB, and was not checked\n")
                           .arg(path)
                           .arg(MaxLintFileBytes / (1024 * 1024))
                           .toUtf8());
            continue;
        }
        for (const LintFinding &finding : result.findings) {
            if (finding.severity == LintSeverity::Error || (options.strict && finding.severity == LintSeverity::Warning))
                failing = true;
            if (options.json) {
                all << finding;
            } else if (!output.out((LintFindingLine(finding) + QLatin1Char('\n')).toUtf8())) {
                return fail(QStringLiteral("cannot write to standard output"));
            }
        }
    }
    if (options.json && !output.out(LintFindingsJson(all)))
        return fail(QStringLiteral("cannot write to standard output"));
    if (badInput)
        return CssToolError;
    return failing ? CssToolFailedCheck : CssToolDone;
}

