#include "cli/CssTool.h"

#include "cli/LintCommand.h"

#include "base/Errors.h"
#include "base/Gbk.h"
#include "base/HexColour.h"
#include "base/PageFile.h"
#include "base/ProgramFiles.h"
#include "base/SaveOrThrow.h"
#include "base/SlotTexts.h"
#include "output/Contrast.h"
#include "output/CssLint.h"
#include "output/ModernStyle.h"
#include "output/PageInsertion.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"
#include "schemes/SchemeFile.h"
#include "schemes/SchemeListFile.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>

#ifndef TAVREL_VERSION
#define TAVREL_VERSION "unknown"
#endif

namespace {

const QString ToolName = QStringLiteral("tavrel-css");

// Slot k's name, as the help and the messages give it.
const char *const SlotNames[8] = {"highlight", "arrow", "dark shadow", "face", "3D light", "shadow", "track", "base"};

const char HelpText[] = "Usage: tavrel-css [--modern] [--check] [-o FILE | --insert PAGE [--force]] COLOURS\n"
                        "       tavrel-css --lint [--strict] [--json] FILE...\n"
                        "       tavrel-css --list-schemes [--list FILE]\n"
                        "       tavrel-css --help | --version\n"
                        "Prints the stylesheet file that Tavrel's export writes for the colours.\n"
                        "\n"
                        "COLOURS, one of:\n"
                        "  SCHEME.tvf           a scheme file, read as the program opens one\n"
                        "  --scheme NAME        the scheme NAME of the list file\n"
                        "  --colours C1,...,C7  slots 1-7 as RRGGBB, empty for unset (see the manual)\n"
                        "  --base RRGGBB        the base colour alone\n"
                        "Options:\n"
                        "  --list FILE          the list file; default: the program's type.lis\n"
                        "  --modern             the form that today's browsers draw as well\n"
                        "  --hover RRGGBB       with --modern: thumb and arrow buttons under the pointer\n"
                        "  --pressed RRGGBB     with --modern: thumb and arrow button held down\n"
                        "  --width 16|12|8      with --modern: the bar's thickness in pixels (16 classic)\n"
                        "  --scope SELECTORS    with --modern: only these elements' bars (CSS selector list)\n"
                        "  --gutter             with --modern: keep the bar's room (scrollbar-gutter)\n"
                        "  --check              print the contrast of the pairs that meet in the drawing\n"
                        "  -o FILE              write FILE, replacing it, instead of standard output\n"
                        "  --insert PAGE        put the block into the web page PAGE, as Tavrel's insert\n"
                        "  --force              with --modern: insert even where the page's own styles\n"
                        "                       switch the drawing off in Chrome and Safari\n"
                        "  --lint FILE...       check stylesheets and pages for what undoes the bars\n"
                        "                       (--strict: warnings fail too; --json: one JSON array)\n"
                        "  --list-schemes       print the names of the list file's schemes\n"
                        "  --help               print this help\n"
                        "  --version            print the version\n"
                        "Exit status: 0 done; 1 a --check pair under 3:1, PAGE left unchanged, or a\n"
                        "--lint error (--strict: any finding); 2 an error, and nothing written.\n";

// An error in what the tool was asked: one line on standard error, status 2.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

struct Options {
    bool modern = false;
    bool check = false;
    bool listSchemes = false;
    bool force = false; // --force: insert over the page's own switch-off
    bool gutter = false; // --gutter
    std::optional<QString> hover; // --hover
    std::optional<QString> pressed; // --pressed
    std::optional<QString> width; // --width
    std::optional<QString> scope; // --scope
    std::optional<QString> output; // -o
    std::optional<QString> insert; // --insert
    std::optional<QString> scheme; // --scheme
    std::optional<QString> list; // --list
    std::optional<QString> colours; // --colours
    std::optional<QString> base; // --base
    std::optional<QString> schemeFile; // the one argument that is not an option
};

enum class Request { Run, Help, Version };

// --help and --version win over everything else, as in other tools.
Request Asked(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Request::Help;
        if (argument == QLatin1String("--version"))
            return Request::Version;
    }
    return Request::Run;
}

Options Parse(const QStringList &arguments)
{
    Options options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (options.schemeFile)
                throw ToolError(QStringLiteral("one scheme file only: %1 and %2")
                                    .arg(Quoted(*options.schemeFile), Quoted(argument)));
            options.schemeFile = argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }

        QString name = argument;
        std::optional<QString> value;
        if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            if (equals > 0) {
                name = argument.left(equals);
                value = argument.mid(equals + 1);
            }
        } else if (argument.startsWith(QLatin1String("-o")) && argument.size() > 2) {
            name = QStringLiteral("-o");
            value = argument.mid(2);
        }

        bool *flag = nullptr;
        if (name == QLatin1String("--modern"))
            flag = &options.modern;
        else if (name == QLatin1String("--check"))
            flag = &options.check;
        else if (name == QLatin1String("--list-schemes"))
            flag = &options.listSchemes;
        else if (name == QLatin1String("--force"))
            flag = &options.force;
        else if (name == QLatin1String("--gutter"))
            flag = &options.gutter;
        if (flag) {
            if (value)
                throw ToolError(QStringLiteral("%1 takes no value").arg(name));
            *flag = true;
            continue;
        }

        std::optional<QString> *slot = nullptr;
        if (name == QLatin1String("-o"))
            slot = &options.output;
        else if (name == QLatin1String("--insert"))
            slot = &options.insert;
        else if (name == QLatin1String("--scheme"))
            slot = &options.scheme;
        else if (name == QLatin1String("--list"))
            slot = &options.list;
        else if (name == QLatin1String("--colours"))
            slot = &options.colours;
        else if (name == QLatin1String("--base"))
            slot = &options.base;
        else if (name == QLatin1String("--hover"))
            slot = &options.hover;
        else if (name == QLatin1String("--pressed"))
            slot = &options.pressed;
        else if (name == QLatin1String("--width"))
            slot = &options.width;
        else if (name == QLatin1String("--scope"))
            slot = &options.scope;
        if (!slot)
            throw ToolError(QStringLiteral("unknown option %1 (see tavrel-css --help)").arg(Quoted(argument)));
        if (*slot)
            throw ToolError(QStringLiteral("%1 given twice").arg(name));
        if (!value) {
            if (i + 1 >= arguments.size())
                throw ToolError(QStringLiteral("%1 needs a value (see tavrel-css --help)").arg(name));
            value = arguments[++i];
        }
        *slot = *value;
    }

    for (const std::optional<QString> *path : {&options.output, &options.insert, &options.list, &options.schemeFile}) {
        if (*path && (*path)->isEmpty())
            throw ToolError(QStringLiteral("an empty file name"));
    }
    const int sources = int(options.schemeFile.has_value()) + int(options.scheme.has_value())
                        + int(options.colours.has_value()) + int(options.base.has_value());
    if (options.listSchemes) {
        if (sources > 0 || options.output || options.insert || options.modern || options.check)
            throw ToolError(QStringLiteral("--list-schemes takes no option but --list"));
        return options;
    }
    if (sources == 0)
        throw ToolError(
            QStringLiteral("no colours: give a scheme file, --scheme, --colours or --base (see tavrel-css --help)"));
    if (sources > 1)
        throw ToolError(QStringLiteral("one source of colours only: a scheme file, --scheme, --colours or --base"));
    if (options.list && !options.scheme)
        throw ToolError(QStringLiteral("--list goes with --scheme or --list-schemes"));
    if (options.output && options.insert)
        throw ToolError(QStringLiteral("-o and --insert cannot go together"));
    if (options.force && !options.insert)
        throw ToolError(QStringLiteral("--force goes with --insert"));
    if (!options.modern) {
        const std::pair<const char *, bool> modernOnly[] = {
            {"--hover", options.hover.has_value()}, {"--pressed", options.pressed.has_value()},
            {"--width", options.width.has_value()}, {"--scope", options.scope.has_value()},
            {"--gutter", options.gutter}};
        for (const auto &[name, given] : modernOnly) {
            if (given)
                throw ToolError(QStringLiteral("%1 needs --modern").arg(QLatin1String(name)));
        }
    }
    return options;
}

// A text that a field takes from a file: upper-cased, as the field does with
// every text the program writes into it.
QString FieldText(const QString &text)
{
    return text.toUpper();
}

// The program reports a complete text that does not convert; so does the tool.
void CheckConverts(const SlotTexts &texts, const QString &where)
{
    for (int k = 1; k <= 8; ++k) {
        if (!IsComplete(texts[k]))
            continue;
        try {
            HexToColour(texts[k]);
        } catch (const EConvertError &) {
            throw ToolError(QStringLiteral("%1: slot %2 (%3): %4 is not a colour")
                                .arg(where)
                                .arg(k)
                                .arg(QLatin1String(SlotNames[k - 1]), Quoted(texts[k])));
        }
    }
}

// An argument colour: six hexadecimal digits in either case, or nothing where
// an unset slot is allowed.
QString ArgumentColour(const QString &text, bool mayBeEmpty, const QString &what)
{
    if (text.isEmpty() && mayBeEmpty)
        return text;
    const QString upper = text.toUpper();
    bool hex = upper.size() == CompleteLength;
    for (QChar c : upper)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    if (!hex)
        throw ToolError(QStringLiteral("%1: %2 is not a colour; give six hexadecimal digits RRGGBB, without \"#\"%3")
                            .arg(what, Quoted(text), mayBeEmpty ? QStringLiteral(", or nothing") : QString()));
    return upper;
}

// The modern form's choices, checked as the program's window checks them.
ModernStyle Style(const Options &options)
{
    ModernStyle style;
    if (options.hover)
        style.hover = SlotColour(ArgumentColour(*options.hover, false, QStringLiteral("--hover")));
    if (options.pressed)
        style.pressed = SlotColour(ArgumentColour(*options.pressed, false, QStringLiteral("--pressed")));
    if (options.width) {
        bool number = false;
        const int width = options.width->toInt(&number);
        if (!number || !IsBarWidth(width))
            throw ToolError(QStringLiteral("--width: %1 is not 16, 12 or 8").arg(Quoted(*options.width)));
        style.width = width;
    }
    if (options.scope) {
        if (const std::optional<ScopeProblem> problem = CheckScope(*options.scope))
            throw ToolError(QStringLiteral("--scope: ") + ScopeProblemText(*problem));
        style.scope = options.scope->trimmed();
    }
    style.gutter = options.gutter;
    return style;
}

QString ListPath(const Options &options)
{
    return options.list ? *options.list : SchemeListPath();
}

QList<SchemeRecord> ReadList(const QString &path)
{
    const std::optional<QList<SchemeRecord>> records = ReadSchemeListFile(path);
    if (!records || QFileInfo(path).isDir())
        throw EPlatformError::WithPath("Cannot open file %s", path);
    return *records;
}

SlotTexts Colours(const Options &options)
{
    SlotTexts texts;
    if (options.schemeFile) {
        const std::array<QString, 7> lines = ReadSchemeFile(*options.schemeFile);
        for (int k = 1; k <= 7; ++k)
            texts[k] = FieldText(lines[k - 1]);
        CheckConverts(texts, *options.schemeFile);
    } else if (options.scheme) {
        const QString path = ListPath(options);
        const QList<SchemeRecord> records = ReadList(path);
        // Two schemes of one name can stand in a hand-made list; the first counts.
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const SchemeRecord &r) { return r.name == *options.scheme; });
        if (record == records.end())
            throw ToolError(QStringLiteral("no scheme %1 in %2").arg(Quoted(*options.scheme), path));
        // As choosing it in the program's list puts it into the fields.
        for (int k = 1; k <= 7; ++k) {
            const QString &colour = record->colour[k - 1];
            texts[k] = IsNullColour(colour) ? QString() : FieldText(colour.left(CompleteLength));
        }
        CheckConverts(texts, QStringLiteral("scheme %1 in %2").arg(Quoted(*options.scheme), path));
    } else if (options.colours) {
        const QStringList parts = options.colours->split(QLatin1Char(','));
        if (parts.size() != 7)
            throw ToolError(QStringLiteral("--colours takes seven texts separated by commas, not %1: %2")
                                .arg(parts.size())
                                .arg(Quoted(*options.colours)));
        for (int k = 1; k <= 7; ++k)
            texts[k] =
                ArgumentColour(parts[k - 1], true,
                               QStringLiteral("--colours, slot %1 (%2)").arg(k).arg(QLatin1String(SlotNames[k - 1])));
    } else {
        // Base-colour mode: slots 1 to 7 empty.
        texts[8] = ArgumentColour(*options.base, false, QStringLiteral("--base"));
    }
    return texts;
}

// Why the program would leave a page to the manual insertion window.
QString ManualReason(const PageInsertion &plan)
{
    if (plan.foreignPair)
        return QStringLiteral("its markers enclose text that the program did not write");
    if (plan.headAt >= 0)
        return QStringLiteral("it names \"SCROLLBAR\" already and holds no earlier block to replace");
    return QStringLiteral("it has no \"<HEAD>\" tag to put the block in place of, and no earlier block to replace");
}

// One line a pair that meets in the drawing: its name, ratio and colours.
QByteArray CheckReport(const SlotTexts &texts, const ModernStyle &style, bool *allPass)
{
    QByteArray report;
    *allPass = true;
    for (const ContrastPair &pair : ModernContrastPairs(texts, style)) {
        QString line =
            QStringLiteral("%1: %2 (%3 against %4)")
                .arg(pair.name, ContrastText(pair.ratio), HexColourText(pair.first), HexColourText(pair.second));
        if (!pair.Passes()) {
            line += QStringLiteral(", under 3:1");
            *allPass = false;
        }
        report += line.toUtf8() + '\n';
    }
    return report;
}

class Run {
public:
    Run(const CssToolOutput &output, const FileFault *fault)
        : m_output(output)
        , m_fault(fault)
    {}

    int operator()(const QStringList &arguments)
    {
        switch (Asked(arguments)) {
        case Request::Help: return Out(QByteArray(HelpText)) ? CssToolDone : CssToolError;
        case Request::Version:
            return Out(QByteArrayLiteral("tavrel-css " TAVREL_VERSION "\n")) ? CssToolDone : CssToolError;
        case Request::Run: break;
        }
        if (AsksForLint(arguments))
            return RunLintCommand(arguments, m_output);
        try {
            return Work(Parse(arguments));
        } catch (const ToolError &error) {
            return Fail(QString::fromUtf8(error.what()));
        } catch (const EPlatformError &error) {
            return Fail(QString::fromUtf8(error.what()));
        } catch (const std::bad_alloc &) {
            return Fail(QStringLiteral("out of memory"));
        }
    }

private:
    bool Out(const QByteArray &bytes) { return m_output.out(bytes); }

    int Fail(const QString &message)
    {
        m_output.err((ToolName + QStringLiteral(": ") + message + QLatin1Char('\n')).toUtf8());
        return CssToolError;
    }

    int Work(const Options &options)
    {
        if (options.listSchemes) {
            QByteArray names;
            for (const SchemeRecord &record : ReadList(ListPath(options)))
                names += record.name.toUtf8() + '\n';
            return WriteOut(names);
        }

        const SlotTexts texts = Colours(options);
        const StylesheetForm form = options.modern ? StylesheetForm::Modern : StylesheetForm::Classic;
        const ModernStyle style = Style(options);
        int status = CssToolDone;
        if (options.insert) {
            status = Insert(*options.insert, texts, form, style, options.force);
        } else {
            // The stylesheet file's bytes exactly, as the export writes them.
            const QByteArray css = ToGbk(JoinLines(ExportLines(texts, form, style)));
            if (options.output)
                SaveOrThrow(*options.output, css, CannotCreateFile, m_fault);
            else if (!options.check && WriteOut(css) != CssToolDone)
                return CssToolError;
        }
        // The check's lines are the output when the stylesheet goes nowhere
        // else; after a written file or page they say how it will look.
        if (options.check) {
            bool allPass = true;
            if (WriteOut(CheckReport(texts, style, &allPass)) != CssToolDone)
                return CssToolError;
            if (!allPass)
                status = CssToolFailedCheckOrPageUnchanged;
        }
        return status;
    }

    int Insert(const QString &path, const SlotTexts &texts, StylesheetForm form, const ModernStyle &style,
               bool force)
    {
        PageFile page;
        switch (page.Open(path)) {
        case OpenProblem::None: break;
        case OpenProblem::NotRegular: throw ToolError(QStringLiteral("%1 is not a regular file").arg(path));
        default: throw EPlatformError::WithPath("Cannot open file %s", path);
        }
        const std::optional<PageInsertion> planned = PlanPageInsertion(page, texts, form, style);
        if (!planned)
            throw EPlatformError::WithPath("Cannot open file %s", path);
        const PageInsertion &plan = *planned;
        if (plan.insertionCase == InsertionCase::Refused) {
            const QString why =
                QStringLiteral("%1 is left unchanged: it is %2, and the block goes only into UTF-8 or GBK pages")
                    .arg(path, QLatin1String(plan.refusedEncoding));
            m_output.err((ToolName + QStringLiteral(": ") + why + QLatin1Char('\n')).toUtf8());
            return CssToolFailedCheckOrPageUnchanged;
        }
        if (plan.insertionCase == InsertionCase::Manual) {
            const QString why =
                QStringLiteral("%1 is left unchanged: %2; put the block between <HEAD> and </HEAD> by hand")
                    .arg(path, ManualReason(plan));
            m_output.err((ToolName + QStringLiteral(": ") + why + QLatin1Char('\n')).toUtf8());
            return CssToolFailedCheckOrPageUnchanged;
        }
        if (form == StylesheetForm::Modern && !force) {
            if (const int refused = RefuseSwitchedOff(page, path, plan); refused != CssToolDone)
                return refused;
        }
        ThrowIfFailed(page.ReplaceRange(plan.replaceFrom, plan.replaceLength, plan.blockBytes, m_fault),
                      CannotCreateFile, path);
        return CssToolDone;
    }

    // The modern block's drawing would be switched off by the page's own
    // styles: the findings, and nothing written.
    int RefuseSwitchedOff(PageFile &page, const QString &path, const PageInsertion &plan)
    {
        if (!page.IsWhole() && !page.ReadRest())
            throw EPlatformError::WithPath("Cannot open file %s", path);
        const QList<LintFinding> found = DrawingSwitchOffFindings(page.Bytes(), path, plan.block);
        if (found.isEmpty())
            return CssToolDone;
        QByteArray report;
        for (const LintFinding &finding : found)
            report += LintFindingLine(finding).toUtf8() + '\n';
        report += (ToolName
                   + QStringLiteral(": %1 is left unchanged: its own styles switch off the scroll-bar drawing in "
                                    "Chrome and Safari; give --force to insert all the same\n")
                         .arg(path))
                      .toUtf8();
        m_output.err(report);
        return CssToolFailedCheckOrPageUnchanged;
    }

    int WriteOut(const QByteArray &bytes)
    {
        if (!Out(bytes))
            return Fail(QStringLiteral("cannot write to standard output"));
        return CssToolDone;
    }

    const CssToolOutput &m_output;
    const FileFault *m_fault;
};

} // namespace

int RunCssTool(const QStringList &arguments, const CssToolOutput &output, const FileFault *fault)
{
    return Run(output, fault)(arguments);
}
