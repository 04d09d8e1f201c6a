#include "cli/CssTool.h"

#include "cli/ColourArgument.h"
#include "cli/LintCommand.h"

#include "base/ColourParts.h"
#include "base/Errors.h"
#include "base/FileNames.h"
#include "base/Gbk.h"
#include "base/HexColour.h"
#include "base/PageFile.h"
#include "base/ProgramFiles.h"
#include "base/SaveOrThrow.h"
#include "output/ColourFormats.h"
#include "output/Contrast.h"
#include "web/CssLint.h"
#include "output/PageEncoding.h"
#include "base/ModernStyle.h"
#include "output/PageInsertion.h"
#include "output/ScrollbarStyle.h"
#include "output/Stylesheet.h"
#include "schemes/SchemeFile.h"
#include "schemes/SchemeListFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>
#include <functional>
#include <optional>
#include <stdexcept>

#ifndef TAVREL_VERSION
// Has to be a string literal, not a QString or a number, because the --version answer joins it to
// its neighbours at compile time.
#define TAVREL_VERSION "unknown"
#endif

namespace {

const QString ToolName = QStringLiteral("tavrel-css");

// The colours that --colours takes, in order: those of a scheme file. The
// help and the messages count them in words.
constexpr auto ColoursParts = SchemeFileParts;
static_assert(ColoursParts.size() == 7, "the help text and the --colours message say seven, C1 to C7");

// The help, "%1" standing for the lines of the modern style window's colours.
const char HelpPattern[] = "Usage: tavrel-css [--modern] [--format FORMAT] [--check] [-o FILE | --insert PAGE [--force]] COLOURS\n"
                        "       tavrel-css --lint [--strict] [--output-format text|json|sarif|github] FILE...\n"
                        "       tavrel-css --list-schemes [--list FILE]\n"
                        "       tavrel-css --help | --version\n"
                        "Prints the stylesheet file that Tavrel's export writes for the colours.\n"
                        "\n"
                        "COLOURS, one of:\n"
                        "  SCHEME.tvf           a scheme file, read as the program opens one\n"
                        "  --scheme NAME        the scheme NAME of the list file\n"
                        "  --colours C1,...,C7  slots 1-7, each RRGGBB or a CSS colour, empty for unset\n"
                        "  --base COLOUR        the base colour alone (RRGGBB or a CSS colour), with --modern\n"
                        "Options:\n"
                        "  --list FILE          the list file; default: the program's type.lis\n"
                        "  --modern             the form that today's browsers draw as well\n"
                        "  --format FORMAT      css (the stylesheet file, the default), vars (CSS custom\n"
                        "                       properties), dtcg (design tokens), tailwind (Tailwind CSS v4)\n"
                        "                       or gpl (GIMP palette); all but css draw the modern bar\n"
                        "%1"
                        "  --width 16|12|8      with --modern: the bar's thickness in pixels (16 classic)\n"
                        "  --scope SELECTORS    with --modern: only these elements' bars (CSS selector list)\n"
                        "  --gutter             with --modern: keep the bar's room (scrollbar-gutter)\n"
                        "  --dark-scheme NAME   with --modern: the list scheme NAME as the dark twin\n"
                        "  --dark FILE.tvf      with --modern: a scheme file as the dark twin\n"
                        "  --dark-colours C1,...,C7  with --modern: seven colours as the dark twin\n"
                        "%2"
                        "  --check              print the contrast of the pairs that meet in the drawing\n"
                        "  -o FILE              write FILE, replacing it, instead of standard output (-)\n"
                        "  --insert PAGE        put the block into the web page PAGE, as Tavrel's insert\n"
                        "  --force              with --modern: insert even where the page's own styles\n"
                        "                       switch the drawing off in Chrome and Safari\n"
                        "  --lint FILE...       check stylesheets and pages for what undoes the bars\n"
                        "                       (--strict: warnings fail too; --json: one JSON array)\n"
                        "  --output-format FORM with --lint: text (FILE:LINE:COL: lines, the default),\n"
                        "                       json (as --json), sarif (SARIF 2.1.0) or github (CI\n"
                        "                       annotation lines)\n"
                        "  --list-schemes       print the names of the list file's schemes\n"
                        "  --help               print this help\n"
                        "  --version            print the version\n"
                        "Exit status: 0 done; 1 a --check pair under 3:1, and nothing written; the\n"
                        "same for a --lint error (--strict: any finding) and for PAGE whose own\n"
                        "styles switch the drawing off (--modern --insert without --force); 2 an\n"
                        "error, and nothing written; 3 PAGE left unchanged, the block to be placed\n"
                        "by hand.\n";

// The help with a line for each colour option of the modern style window,
// in table order: "--" and the part's name, then what it colours.
QByteArray HelpText()
{
    QString colourLines;
    for (ColourPart part : ModernStyleParts)
        colourLines += (QLatin1String("  --") + QLatin1String(InfoOf(part).name) + QLatin1String(" COLOUR"))
                           .leftJustified(23)
                       + QLatin1String("with --modern: ") + QLatin1String(InfoOf(part).optionHelp) + u'\n';
    // Where the twin applies, its own states, and the named themes.
    auto line = [](const QString &option, const QString &text) {
        return (option.size() < 23 ? option.leftJustified(23) : option + QLatin1String("\n") + QString(23, u' '))
               + text + u'\n';
    };
    QString themeLines = QStringLiteral("  --dark-when WHEN     with a twin: where it applies; os (the desktop is dark,\n"
                                        "                       the default), color-scheme (the page's colour scheme\n"
                                        "                       is dark) or a selector list (those elements and all\n"
                                        "                       inside them)\n");
    for (ColourPart part : ModernStyleParts) {
        if (IsStatePart(part))
            themeLines += line(QLatin1String("  --dark-") + QLatin1String(InfoOf(part).name) + QLatin1String(" COLOUR"),
                               QLatin1String("with a twin: its ") + QLatin1String(InfoOf(part).optionHelp));
    }
    themeLines += QStringLiteral("  --theme SOURCE=SELECTOR  with --modern: a named theme, the list scheme SOURCE\n"
                                 "                       or the scheme file SOURCE (ending .tvf), drawn on the\n"
                                 "                       elements SELECTOR matches and all inside them;\n"
                                 "                       repeatable, up to %1 (split at the first \"=\"); its\n"
                                 "                       states are the main ones but for --theme-STATE, given\n"
                                 "                       the same SELECTOR text (split at the last \"=\")\n")
                      .arg(MaxSiteThemes);
    for (ColourPart part : ModernStyleParts) {
        if (IsStatePart(part))
            themeLines += line(QLatin1String("  --theme-") + QLatin1String(InfoOf(part).name)
                                   + QLatin1String(" SELECTOR=COLOUR"),
                               QLatin1String("the theme's ") + QLatin1String(InfoOf(part).optionHelp));
    }
    return QString::fromLatin1(HelpPattern).arg(colourLines, themeLines).toUtf8();
}

// An error in what the tool was asked: one line on standard error, status 2.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString &message)
        : std::runtime_error(FileNameBytes(message).toStdString())
    {}
};

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A modern style colour's option: "--" and its name ("--hover").
QString OptionName(ColourPart part)
{
    return QLatin1String("--") + QLatin1String(InfoOf(part).name);
}

// A state's options for the twin and for a named theme: "--dark-hover",
// "--theme-hover".
QString DarkOptionName(ColourPart part)
{
    return QLatin1String("--dark-") + QLatin1String(InfoOf(part).name);
}
QString ThemeOptionName(ColourPart part)
{
    return QLatin1String("--theme-") + QLatin1String(InfoOf(part).name);
}

// A named theme's source that is a scheme file rather than a list scheme's name.
bool IsSchemeFileSource(const QString &source)
{
    return source.endsWith(QLatin1String(".tvf"), Qt::CaseInsensitive);
}

struct Options {
    bool modern = false;
    bool check = false;
    bool listSchemes = false;
    bool force = false; // --force: insert over the page's own switch-off
    bool gutter = false; // --gutter
    PartSet<std::optional<QString>> stateColours; // the modern style window's colours: --hover ...
    std::optional<QString> width; // --width
    std::optional<QString> scope; // --scope
    std::optional<QString> darkScheme; // --dark-scheme
    std::optional<QString> darkFile; // --dark
    std::optional<QString> darkColours; // --dark-colours
    std::optional<QString> darkWhen; // --dark-when
    PartSet<std::optional<QString>> darkStates; // --dark-hover ...
    QStringList themes; // --theme SOURCE=SELECTOR, in the order given
    PartSet<QStringList> themeStates; // --theme-hover SELECTOR=COLOUR ...
    std::optional<QString> output; // -o
    std::optional<QString> insert; // --insert
    std::optional<QString> scheme; // --scheme
    std::optional<QString> list; // --list
    std::optional<QString> colours; // --colours
    std::optional<QString> base; // --base
    std::optional<QString> format; // --format
    std::optional<QString> schemeFile; // the one argument that is not an option
};

enum class Request { Run, Help, Version };

// Where the value of the option `name` goes; null for an option that takes
// none. The one list of options with values: Parse fills them, and Asked
// skips their values, so that a value is never read as a request.
std::optional<QString> *ValueSlot(Options &options, const QString &name)
{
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
    else if (name == QLatin1String("--format"))
        slot = &options.format;
    else if (name == QLatin1String("--width"))
        slot = &options.width;
    else if (name == QLatin1String("--scope"))
        slot = &options.scope;
    else if (name == QLatin1String("--dark-scheme"))
        slot = &options.darkScheme;
    else if (name == QLatin1String("--dark"))
        slot = &options.darkFile;
    else if (name == QLatin1String("--dark-colours"))
        slot = &options.darkColours;
    else if (name == QLatin1String("--dark-when"))
        slot = &options.darkWhen;
    for (ColourPart part : ModernStyleParts) {
        if (name == OptionName(part))
            slot = &options.stateColours[part];
        if (IsStatePart(part) && name == DarkOptionName(part))
            slot = &options.darkStates[part];
    }
    return slot;
}

// Where the values of a repeatable option go; null for another option.
QStringList *RepeatedSlot(Options &options, const QString &name)
{
    if (name == QLatin1String("--theme"))
        return &options.themes;
    for (ColourPart part : ModernStyleParts) {
        if (IsStatePart(part) && name == ThemeOptionName(part))
            return &options.themeStates[part];
    }
    return nullptr;
}

// The options whose value may follow as the next argument.
bool TakesValue(const QString &argument)
{
    Options scratch;
    return ValueSlot(scratch, argument) != nullptr || RepeatedSlot(scratch, argument) != nullptr;
}

// --help and --version win over everything else, as in other tools; an
// option's value is its value, whatever it reads like.
Request Asked(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (TakesValue(argument)) {
            ++i;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Request::Help;
        if (argument == QLatin1String("--version"))
            return Request::Version;
    }
    return Request::Run;
}

// Whether a format other than the stylesheet file was asked for.
bool OtherFormat(const Options &options)
{
    return options.format && ColourFormatNamed(*options.format).value_or(ColourFormat::Css) != ColourFormat::Css;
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

        std::optional<QString> *slot = ValueSlot(options, name);
        QStringList *repeated = slot ? nullptr : RepeatedSlot(options, name);
        if (!slot && !repeated)
            throw ToolError(QStringLiteral("unknown option %1 (see tavrel-css --help)").arg(Quoted(argument)));
        if (slot && *slot)
            throw ToolError(QStringLiteral("%1 given twice").arg(name));
        if (!value) {
            if (i + 1 >= arguments.size())
                throw ToolError(QStringLiteral("%1 needs a value (see tavrel-css --help)").arg(name));
            value = arguments[++i];
        }
        if (slot)
            *slot = *value;
        else
            *repeated << *value;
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
    const bool themeFromList = std::any_of(options.themes.begin(), options.themes.end(), [](const QString &theme) {
        return !IsSchemeFileSource(theme.left(theme.indexOf(u'=')));
    });
    if (options.list && !options.scheme && !options.darkScheme && !themeFromList)
        throw ToolError(QStringLiteral("--list goes with --scheme, --dark-scheme or --list-schemes"));
    if (int(options.darkScheme.has_value()) + int(options.darkFile.has_value()) + int(options.darkColours.has_value())
        > 1)
        throw ToolError(QStringLiteral("one dark twin only: --dark-scheme, --dark or --dark-colours"));
    if (options.darkFile && options.darkFile->isEmpty())
        throw ToolError(QStringLiteral("an empty file name"));
    if (options.output && options.insert)
        throw ToolError(QStringLiteral("-o and --insert cannot go together"));
    // "-" is standard output, where the stylesheet goes without -o.
    if (options.output == QLatin1String("-"))
        options.output.reset();
    if (options.force && !options.insert)
        throw ToolError(QStringLiteral("--force goes with --insert"));
    if (options.format) {
        const std::optional<ColourFormat> format = ColourFormatNamed(*options.format);
        if (!format)
            throw ToolError(QStringLiteral("unknown format %1: give css, vars, dtcg, tailwind or gpl")
                                .arg(Quoted(*options.format)));
        if (*format != ColourFormat::Css && options.insert)
            throw ToolError(QStringLiteral("--insert puts the stylesheet into a page; --format %1 goes to "
                                           "standard output or -o")
                                .arg(*options.format));
    }
    // The other formats always draw the modern bar, so they take its choices too.
    if (!options.modern && !OtherFormat(options)) {
        for (ColourPart part : ModernStyleParts) {
            if (options.stateColours[part])
                throw ToolError(QStringLiteral("%1 needs --modern").arg(OptionName(part)));
        }
        const std::pair<const char *, bool> modernOnly[] = {
            {"--width", options.width.has_value()},        {"--scope", options.scope.has_value()},
            {"--gutter", options.gutter},                  {"--dark-scheme", options.darkScheme.has_value()},
            {"--dark", options.darkFile.has_value()},      {"--dark-colours", options.darkColours.has_value()}};
        for (const auto &[name, given] : modernOnly) {
            if (given)
                throw ToolError(QStringLiteral("%1 needs --modern").arg(QLatin1String(name)));
        }
        if (options.darkWhen)
            throw ToolError(QStringLiteral("--dark-when needs --modern"));
        if (!options.themes.isEmpty())
            throw ToolError(QStringLiteral("--theme needs --modern"));
    }
    // The twin's choices need a twin; a theme's states need the theme,
    // which Style checks by its selector.
    if (!options.darkScheme && !options.darkFile && !options.darkColours) {
        std::optional<QString> given;
        if (options.darkWhen)
            given = QStringLiteral("--dark-when");
        for (ColourPart part : ModernStyleParts) {
            if (!given && IsStatePart(part) && options.darkStates[part])
                given = DarkOptionName(part);
        }
        if (given)
            throw ToolError(QStringLiteral("%1 needs a dark twin: --dark-scheme, --dark or --dark-colours").arg(*given));
    }
    if (options.themes.size() > MaxSiteThemes)
        throw ToolError(QStringLiteral("--theme given %1 times: at most %2 named themes")
                            .arg(options.themes.size())
                            .arg(MaxSiteThemes));
    return options;
}

// A text that a field takes from a file: upper-cased, as the field does with
// every text the program writes into it.
QString FieldText(const QString &text)
{
    return text.toUpper();
}

// A slot's text as a message quotes it, and what the message adds about it.
struct ShownText {
    QString quoted;
    QString note;
};

// The program reports a complete text that does not convert; so does the
// tool. `shown` gives a slot's text as the message quotes it.
void CheckConverts(const SlotTexts &texts, const QString &where,
                   const std::function<ShownText(ColourPart part)> &shown = nullptr)
{
    for (const ColourPartInfo &info : ColourParts) {
        const QString &text = texts[info.part];
        if (!IsComplete(text))
            continue;
        try {
            HexToColour(text);
        } catch (const EConvertError &) {
            const ShownText quoted = shown ? shown(info.part) : ShownText{Quoted(text), {}};
            throw ToolError(QStringLiteral("%1: slot %2 (%3): %4 is not a colour%5")
                                .arg(where)
                                .arg(int(info.part))
                                .arg(QLatin1String(info.name), quoted.quoted, quoted.note));
        }
    }
}

// The first six characters of a scheme file's line, as the field takes them,
// quoted with each byte that is not text written as \xNN (a byte-order mark
// read as GBK would show as a Chinese character and a replacement mark);
// empty when the line is all text.
ShownText SchemeLineShown(const QString &path, int line)
{
    QByteArray bytes;
    const ReadResult read = ReadRegularFile(path, MaxSchemeFileBytes);
    TextLineReader reader(read.bytes);
    for (int k = 1; k <= line; ++k) {
        if (!reader.next(&bytes))
            return {};
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QString text;
    bool escaped = false;
    const auto escape = [&](unsigned char b) {
        text += QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        escaped = true;
    };
    qsizetype i = 0;
    int characters = 0;
    if (bom) {
        for (; i < 3; ++i)
            escape(static_cast<unsigned char>(bytes[i]));
        // GBK reads the mark as two characters.
        characters = 2;
    }
    for (; i < bytes.size() && characters < CompleteLength; ++characters) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7F) {
            text += QChar(b).toUpper(); // as the field shows it
            ++i;
        } else if (IsGbkLead(b) && i + 1 < bytes.size() && IsGbkTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            const QString pair = FromGbk(bytes.mid(i, 2));
            if (pair.size() == 1 && pair[0] != QChar::ReplacementCharacter) {
                text += pair;
            } else {
                escape(b);
                escape(static_cast<unsigned char>(bytes[i + 1]));
            }
            i += 2;
        } else {
            escape(b);
            ++i;
        }
    }
    if (!escaped)
        return {};
    if (bom)
        return {Quoted(text),
                QStringLiteral("; line %1 begins with a UTF-8 byte-order mark: save the file without one").arg(line)};
    return {Quoted(text), QStringLiteral("; line %1 holds bytes that are not text").arg(line)};
}

// The warning lines of the colour arguments read for this run, in order.
QStringList &ColourWarnings()
{
    static thread_local QStringList warnings;
    return warnings;
}

// An argument colour: six hexadecimal digits or a CSS colour, or nothing
// where an unset slot is allowed. A colour outside sRGB adds a warning line.
QString ArgumentColour(const QString &text, bool mayBeEmpty, const QString &what)
{
    const ColourArgumentResult colour = ColourArgument(text, mayBeEmpty, what);
    if (!colour.ok)
        throw ToolError(colour.error);
    if (!colour.warning.isEmpty())
        ColourWarnings().append(colour.warning);
    return colour.text;
}

QString ListPath(const Options &options)
{
    return options.list ? *options.list : SchemeListPath();
}

QList<SchemeRecord> ReadList(const QString &path)
{
    const std::optional<QList<SchemeRecord>> records = ReadSchemeListFile(path);
    // A folder is refused explicitly, whatever the reader made of it, so that it is not taken for
    // a list with no schemes.
    if (!records || QFileInfo(path).isDir())
        throw EPlatformError::WithPath("Cannot open file %s", path);
    return *records;
}

SlotTexts Colours(const Options &options, const QString &coloursOption = QStringLiteral("--colours"))
{
    SlotTexts texts;
    if (options.schemeFile) {
        const SlotTexts lines = ReadSchemeFile(*options.schemeFile);
        for (ColourPart part : SchemeFileParts)
            texts[part] = FieldText(lines[part]);
        CheckConverts(texts, *options.schemeFile, [&](ColourPart part) {
            const auto at = std::find(SchemeFileParts.begin(), SchemeFileParts.end(), part);
            const ShownText shown = at == SchemeFileParts.end()
                                        ? ShownText{}
                                        : SchemeLineShown(*options.schemeFile, int(at - SchemeFileParts.begin()) + 1);
            return shown.quoted.isEmpty() ? ShownText{Quoted(texts[part]), {}} : shown;
        });
    } else if (options.scheme) {
        const QString path = ListPath(options);
        const QList<SchemeRecord> records = ReadList(path);
        // Two schemes of one name can stand in a hand-made list; the first counts.
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const SchemeRecord &r) { return r.name == *options.scheme; });
        if (record == records.end())
            throw ToolError(QStringLiteral("no scheme %1 in %2").arg(Quoted(*options.scheme), path));
        // As choosing it in the program's list puts it into the fields.
        texts = ChosenSchemeTexts(record->colours);
        CheckConverts(texts, QStringLiteral("scheme %1 in %2").arg(Quoted(*options.scheme), path));
    } else if (options.colours) {
        const QStringList parts = SplitColourList(*options.colours);
        if (parts.size() != qsizetype(ColoursParts.size()))
            throw ToolError(QStringLiteral("%1 takes seven texts separated by commas, not %2: %3")
                                .arg(coloursOption)
                                .arg(parts.size())
                                .arg(Quoted(*options.colours)));
        for (std::size_t i = 0; i < ColoursParts.size(); ++i) {
            const ColourPart part = ColoursParts[i];
            texts[part] = ArgumentColour(parts[qsizetype(i)], true,
                                         QStringLiteral("%1, slot %2 (%3)")
                                             .arg(coloursOption)
                                             .arg(int(part))
                                             .arg(QLatin1String(InfoOf(part).name)));
        }
    } else {
        // Base-colour mode: every other slot empty.
        texts[ColourPart::Base] = ArgumentColour(*options.base, false, QStringLiteral("--base"));
    }
    return texts;
}

// A file the tool writes must not be one it reads the colours from: the
// scheme file or the list would be replaced by the stylesheet.
void RefuseWritingAnInput(const Options &options)
{
    std::vector<QString> inputs;
    for (const std::optional<QString> &file : {options.schemeFile, options.darkFile}) {
        if (file)
            inputs.push_back(*file);
    }
    bool themeFromList = false;
    for (const QString &theme : options.themes) {
        const QString source = theme.left(theme.indexOf(u'='));
        if (IsSchemeFileSource(source))
            inputs.push_back(source);
        else
            themeFromList = true;
    }
    if (options.scheme || options.darkScheme || themeFromList)
        inputs.push_back(ListPath(options));
    const std::optional<QString> &written = options.output ? options.output : options.insert;
    for (const QString &input : inputs) {
        if (written && IsSameFile(input, *written))
            throw ToolError(QStringLiteral("%1 %2 is the file the colours are read from; nothing written")
                                .arg(options.output ? QStringLiteral("-o") : QStringLiteral("--insert"), *written));
    }
}

// What a --theme value's own text says where a name or a file name that
// holds "=" may have been meant: the value is split at its first "=".
QString EqualsNote(const Options &options, const QString &value)
{
    const QString note = QStringLiteral("; a scheme name or file name that holds \"=\" cannot be given to --theme");
    if (value.indexOf(QLatin1String(".tvf="), 0, Qt::CaseInsensitive) > value.indexOf(u'='))
        return note;
    const std::optional<QList<SchemeRecord>> records = ReadSchemeListFile(ListPath(options));
    for (const SchemeRecord &record : records.value_or(QList<SchemeRecord>())) {
        if (record.name.contains(u'=') && value.startsWith(record.name + u'='))
            return note;
    }
    return QString();
}

// The named themes and their own states: each source read as --dark-scheme
// and --dark read theirs, each selector checked as --scope is.
void AddThemes(const Options &options, ModernStyle &style)
{
    QStringList given; // the selectors as given, for the state options
    QStringList normal; // and as the rules write them, to find one given twice
    const QString twin = style.darkWhen == DarkWhen::Selector ? ScopeSelectors(style.darkSelector).join(u',') : QString();
    for (const QString &value : options.themes) {
        const qsizetype equals = value.indexOf(u'=');
        if (equals <= 0)
            throw ToolError(QStringLiteral("--theme %1: give SOURCE=SELECTOR, a list scheme's name or a .tvf file, "
                                           "then \"=\" and a selector list")
                                .arg(Quoted(value)));
        const QString source = value.left(equals);
        const QString selector = value.mid(equals + 1);
        if (selector.trimmed().isEmpty())
            throw ToolError(QStringLiteral("--theme %1: no selector after \"=\"").arg(Quoted(value)));
        if (const std::optional<ScopeProblem> problem = CheckScope(selector))
            throw ToolError(QStringLiteral("--theme %1: the selector %2: ")
                                .arg(Quoted(value), Quoted(selector))
                            + ScopeProblemText(*problem) + EqualsNote(options, value));
        const QString written = ScopeSelectors(selector).join(u',');
        if (normal.contains(written))
            throw ToolError(QStringLiteral("--theme: the selector %1 is given twice").arg(Quoted(selector)));
        if (written == twin)
            throw ToolError(QStringLiteral("--theme: the selector %1 is the dark twin's (--dark-when)").arg(Quoted(selector)));
        given << selector;
        normal << written;

        Options from;
        from.list = options.list;
        if (IsSchemeFileSource(source))
            from.schemeFile = source;
        else
            from.scheme = source;
        SiteTheme theme;
        theme.selector = selector.trimmed();
        theme.source = source;
        try {
            theme.texts = Colours(from);
        } catch (const ToolError &error) {
            throw ToolError(QStringLiteral("--theme: ") + FileNameFromBytes(error.what()) + EqualsNote(options, value));
        }
        style.themes << theme;
    }
    for (ColourPart part : ModernStyleParts) {
        if (!IsStatePart(part))
            continue;
        const QString option = ThemeOptionName(part);
        for (const QString &value : options.themeStates[part]) {
            const qsizetype equals = value.lastIndexOf(u'=');
            if (equals < 0)
                throw ToolError(QStringLiteral("%1 %2: give SELECTOR=COLOUR, SELECTOR as given to --theme")
                                    .arg(option, Quoted(value)));
            const QString selector = value.left(equals);
            const qsizetype at = given.indexOf(selector);
            if (at < 0)
                throw ToolError(QStringLiteral("%1: no --theme names the selector %2").arg(option, Quoted(selector)));
            std::optional<Rgb> &colour = style.themes[at].colours[part];
            if (colour)
                throw ToolError(QStringLiteral("%1 given twice for the selector %2").arg(option, Quoted(selector)));
            colour = SlotColour(ArgumentColour(value.mid(equals + 1), false, option + u' ' + Quoted(selector)));
        }
    }
}

// The modern form's choices, checked as the program's window checks them.
ModernStyle Style(const Options &options)
{
    ModernStyle style;
    for (ColourPart part : ModernStyleParts) {
        if (const std::optional<QString> &text = options.stateColours[part])
            style.colours[part] = SlotColour(ArgumentColour(*text, false, OptionName(part)));
    }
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
    // The twin's colours come the way the main ones do, from its own source.
    if (options.darkScheme || options.darkFile || options.darkColours) {
        Options twin;
        twin.list = options.list;
        twin.scheme = options.darkScheme;
        twin.schemeFile = options.darkFile;
        twin.colours = options.darkColours;
        style.dark = Colours(twin, QStringLiteral("--dark-colours"));
        style.darkName = options.darkScheme.value_or(QString());
    }
    if (options.darkWhen) {
        // The keywords win over a type selector of that name.
        const QString &when = *options.darkWhen;
        if (when == QLatin1String(DarkWhenName(DarkWhen::Os))) {
            style.darkWhen = DarkWhen::Os;
        } else if (when == QLatin1String(DarkWhenName(DarkWhen::ColorScheme))) {
            style.darkWhen = DarkWhen::ColorScheme;
        } else {
            if (when.trimmed().isEmpty())
                throw ToolError(QStringLiteral("--dark-when: give os, color-scheme or a selector list"));
            if (const std::optional<ScopeProblem> problem = CheckScope(when))
                throw ToolError(QStringLiteral("--dark-when: ") + ScopeProblemText(*problem));
            style.darkWhen = DarkWhen::Selector;
            style.darkSelector = when.trimmed();
        }
    }
    for (ColourPart part : ModernStyleParts) {
        if (!IsStatePart(part))
            continue;
        if (const std::optional<QString> &text = options.darkStates[part])
            style.darkColours[part] = SlotColour(ArgumentColour(*text, false, DarkOptionName(part)));
    }
    AddThemes(options, style);
    return style;
}

// A palette is named after the scheme it was made from.
QString PaletteName(const Options &options)
{
    if (options.scheme)
        return *options.scheme;
    if (options.schemeFile)
        return QFileInfo(*options.schemeFile).completeBaseName();
    return QString();
}

// Why the program would leave a page to the manual insertion window.
QString ManualReason(const PageInsertion &plan)
{
    if (plan.foreignPair)
        return QStringLiteral("its markers enclose text that the program did not write");
    if (plan.markersInText)
        return QStringLiteral("it holds the markers' text inside a script, a comment or other text, and no earlier "
                              "block to replace");
    if (plan.headNotTheHead)
        return QStringLiteral("its \"<HEAD>\" tag is not where a browser builds the page's head");
    if (plan.headAt >= 0)
        return QStringLiteral("it names \"SCROLLBAR\" already and holds no earlier block to replace");
    return QStringLiteral("it has no \"<HEAD>\" tag to put the block in place of, and no earlier block to replace");
}

// One line a pair that meets in the drawing: its name, ratio and colours;
// then, for a bar under the pointer target's size, a line that says so.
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
    if (style.width < TargetSize)
        report += TargetSizeLine(style.width).toUtf8() + '\n';
    return report;
}

// A failed save's message; where the place itself takes no file (a
// read-only file system, a mount point, a file system that cannot swap two
// names), the system's reason follows, since the path alone does not say
// what is wrong there.
void ThrowWithPlaceReason(const FileResult &result, const QString &path)
{
    const int error = result.error;
    if (!result && result.keptCopy.isEmpty()
        && (error == EROFS || error == EBUSY || error == EXDEV || error == EINVAL))
        throw EPlatformError(EPlatformError::WithPath(CannotCreateFile, path).what() + QStringLiteral(": ")
                             + result.errorText);
    ThrowIfFailed(result, CannotCreateFile, path);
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
        case Request::Help: return Out(HelpText()) ? CssToolDone : CssToolError;
        case Request::Version:
            return Out(QByteArrayLiteral("tavrel-css " TAVREL_VERSION "\n")) ? CssToolDone : CssToolError;
        case Request::Run: break;
        }
        try {
            // The lint inside the same catch: running out of memory is one
            // message and exit 2 whichever command it was.
            if (AsksForLint(arguments))
                return RunLintCommand(arguments, m_output);
            return Work(Parse(arguments));
        } catch (const ToolError &error) {
            return Fail(FileNameFromBytes(error.what()));
        } catch (const EPlatformError &error) {
            return Fail(FileNameFromBytes(error.what()));
        } catch (const std::bad_alloc &) {
            return Fail(QStringLiteral("out of memory"));
        }
    }

private:
    bool Out(const QByteArray &bytes) { return m_output.out(bytes); }

    int Fail(const QString &message)
    {
        // A file name in the message comes out as the bytes it was given as.
        m_output.err(FileNameBytes(ToolName + QStringLiteral(": ") + message + QLatin1Char('\n')));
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

        RefuseWritingAnInput(options);
        ColourWarnings().clear();
        const SlotTexts texts = Colours(options);
        const bool writesStylesheet = options.output || options.insert || !options.check;
        // The classic form has no property for the base colour: its block
        // would be empty.
        if (options.base && !options.modern && !OtherFormat(options) && writesStylesheet)
            throw ToolError(QStringLiteral("--base gives no classic stylesheet, which has no place for the base "
                                           "colour: add --modern"));
        const StylesheetForm form = options.modern ? StylesheetForm::Modern : StylesheetForm::Classic;
        const ModernStyle style = Style(options);
        for (const QString &warning : ColourWarnings())
            m_output.err((ToolName + QStringLiteral(": warning: ") + warning + QLatin1Char('\n')).toUtf8());
        // The check's lines are the output when the stylesheet goes nowhere
        // else; before a file or page they say how it will look. They go out
        // first, and a failing pair or lines that cannot go out leave the
        // file or page unwritten.
        if (options.check) {
            bool allPass = true;
            if (WriteOut(CheckReport(texts, style, &allPass)) != CssToolDone)
                return CssToolError;
            if (!allPass)
                return CssToolFailedCheck;
            if (!writesStylesheet)
                return CssToolDone;
        }
        if (options.insert)
            return Insert(*options.insert, texts, form, style, options.force);
        const ColourFormat format = options.format ? *ColourFormatNamed(*options.format) : ColourFormat::Css;
        // The stylesheet file's bytes exactly, as the export writes them.
        const QByteArray css = format == ColourFormat::Css
                                   ? ToGbk(JoinLines(ExportLines(texts, form, style)))
                                   : ColourFormatText(format, FormatColours{texts, style, PaletteName(options)});
        if (options.output)
            ThrowWithPlaceReason(SaveFile(*options.output, css, m_fault), *options.output);
        else if (WriteOut(css) != CssToolDone)
            return CssToolError;
        return CssToolDone;
    }

    int Insert(const QString &path, const SlotTexts &texts, StylesheetForm form, const ModernStyle &style,
               bool force)
    {
        const FileResult recovered = RecoverInterruptedSave(path);
        for (const QString &warning : recovered.warnings)
            m_output.err(FileNameBytes(ToolName + QStringLiteral(": warning: ") + warning + QLatin1Char('\n')));
        ThrowIfFailed(recovered, CannotOpenFile, path);
        // Once an interrupted save's copy went back, the page is no longer "unchanged".
        const QString unchanged =
            recovered.restored
                ? QStringLiteral("%1 holds its contents from before an interrupted save again, without the block")
                      .arg(path)
                : QStringLiteral("%1 is left unchanged").arg(path);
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
                QStringLiteral("%1: it is %2, and the block goes only into UTF-8 or GBK pages")
                    .arg(unchanged, QLatin1String(plan.refusedEncoding));
            m_output.err((ToolName + QStringLiteral(": ") + why + QLatin1Char('\n')).toUtf8());
            return CssToolPageUnchanged;
        }
        if (plan.insertionCase == InsertionCase::Manual) {
            const QString why =
                QStringLiteral("%1: %2; put the block between <HEAD> and </HEAD> by hand")
                    .arg(unchanged, ManualReason(plan));
            m_output.err((ToolName + QStringLiteral(": ") + why + QLatin1Char('\n')).toUtf8());
            return CssToolPageUnchanged;
        }
        if (form == StylesheetForm::Modern && !force) {
            if (const int refused = RefuseSwitchedOff(page, path, unchanged, plan); refused != CssToolDone)
                return refused;
        }
        // Unlike the program, the tool leaves the page's bytes after an old
        // block as they are: the new block's own line end would add one more
        // at every run of a build script.
        QByteArrayView block = plan.blockBytes;
        if (plan.insertionCase == InsertionCase::Replace && block.endsWith("\r\n"))
            block.chop(2);
        // A page that already holds these bytes is not written: its time stays.
        if (page.Bytes().sliced(plan.replaceFrom, plan.replaceLength) == block)
            return CssToolDone;
        const FileResult saved = page.ReplaceRange(plan.replaceFrom, plan.replaceLength, block, m_fault);
        if (saved.changedSinceRead)
            throw ToolError(QStringLiteral("%1 changed since it was read; nothing written").arg(path));
        // The page is there: say that it could not be written, and why (a
        // kept copy of its old bytes is named by the platform's message).
        if (!saved && saved.keptCopy.isEmpty() && !saved.restored)
            throw ToolError(QStringLiteral("%1 cannot be written (%2); the page is left as it was")
                                .arg(path, saved.errorText.isEmpty() ? QStringLiteral("unknown error") : saved.errorText));
        ThrowWithPlaceReason(saved, path);
        return CssToolDone;
    }

    // The modern block's drawing would be switched off by the page's own
    // styles: the findings, and nothing written.
    int RefuseSwitchedOff(PageFile &page, const QString &path, const QString &unchanged, const PageInsertion &plan)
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
                   + QStringLiteral(": %1: its own styles switch off the scroll-bar drawing in "
                                    "Chrome and Safari; give --force to insert all the same\n")
                         .arg(unchanged))
                      .toUtf8();
        m_output.err(report);
        return CssToolFailedCheck;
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
    try {
        return Run(output, fault)(arguments);
    } catch (const std::bad_alloc &) {
        // Where the memory ran out before the run's own catch (its help
        // text, its arguments): no room for a formatted message either.
        output.err(QByteArrayLiteral("tavrel-css: out of memory\n"));
        return CssToolError;
    }
}
