/*
 * Turns lint findings into a SARIF log or single annotation lines, and turns text into a form that
 * is fit to print. Both outputs start from a finding's file, severity, rule and message: paths are
 * first resolved against a folder, and text goes through LintShownText before it is written. The
 * SARIF path then percent-encodes file addresses byte by byte, while the annotation path escapes
 * the few characters that its syntax reserves. The rule table feeds only the SARIF rule list, and
 * a rule absent from it is still reported under its bare id. Nothing is kept between calls, as the
 * table is constant.
 */
#include "web/LintReport.h"

#include "base/FileNames.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <iterator>

namespace {

// The manual page's account of each rule, in the words code-scanning
// services show beside a finding.
const LintRuleText RuleTexts[] = {
    {"switches-off-drawing", "A standard scroll-bar property switches off the ::-webkit-scrollbar drawing.",
     "A scrollbar-color or scrollbar-width other than auto that Chromium (since version 121) and Safari apply to an "
     "element whose bar the sheets draw with ::-webkit-scrollbar rules: on the element itself, on every element (*), "
     "or inherited (scrollbar-color only) from html, :root, body or a class that could match an ancestor. The "
     "drawing then turns into two flat colours or the default bar.",
     "Put the standard properties inside @supports not selector(::-webkit-scrollbar-thumb) { ... } (Chromium and "
     "Safari skip it, Firefox reads it), or remove them."},
    {"wrong-guard", "The drawing or the standard properties are behind a guard that every browser answers alike.",
     "The drawing inside @supports not (scrollbar-color: auto) (every current browser then shows two flat colours), "
     "or the standard properties inside @supports selector(::-webkit-scrollbar) (Firefox answers it with true too).",
     "Leave the drawing unguarded and guard the standard properties with @supports not "
     "selector(::-webkit-scrollbar-thumb)."},
    {"body-not-root", "A standard scroll-bar property on body never reaches the page's own scroll bar.",
     "scrollbar-color or scrollbar-width on body only: it never reaches the page's own scroll bar.",
     "Set it on :root (or html)."},
    {"ie-only", "Only the classic scroll-bar colour properties, which no current browser draws.",
     "The classic scrollbar-face-color and its seven sisters with nothing that a current browser draws.",
     "Add the modern form (tavrel-css --modern)."},
    {"button-pseudo", "::-webkit-scrollbar-button styled without :single-button or :double-button.",
     "::-webkit-scrollbar-button styled without :single-button or :double-button, which shows the arrow buttons "
     "twice or not at all.",
     "Style ::-webkit-scrollbar-button:single-button and give :double-button display: none."},
    {"svg-hash", "An unescaped # ends the data:image/svg+xml address of a scroll-bar rule.",
     "An unescaped # inside a data:image/svg+xml address of a scroll-bar rule: the address ends there and the "
     "picture is not drawn.",
     "Write # as %23."},
    {"forced-colours", "Scroll-bar drawing is kept in forced-colours (high contrast) mode.",
     "Scroll-bar drawing that is kept in forced-colours (high contrast) mode, where Chromium forces its colours but "
     "not those of SVG arrows, so a dark scheme can become a white bar with light arrows and no visible thumb.",
     "Put the drawing inside @media (forced-colors: none) { ... } (or @media not (forced-colors: active)), which "
     "gives the browser's own bar back in that mode."},
    {"contrast", "A thumb against its track under 3:1.",
     "A thumb against its track under 3:1 where both are plain colours (a scrollbar-color pair, or a flat "
     "::-webkit-scrollbar-thumb on its track), in the wording of tavrel-css --check.",
     "A darker thumb or a lighter track, or an edge (a border or inset shadow) that stands apart from the track."},
    {"sheet-not-read", "A linked or imported sheet was not checked.",
     "A linked or imported sheet that is missing or cannot be read (a warning: what it holds was not checked), or "
     "one elsewhere than on this computer, such as an https:// address (a note).",
     "Correct the address, or check the remote sheet on its own."},
    {"too-deep", "Rules nested more than 256 deep were not read.",
     "Blocks, or brackets and functions within one selector or value, nested more than 256 deep: the rest of that "
     "rule is not read, so what it holds is not checked.",
     "No real sheet nests so far; look for a generated or damaged file."},
    {"too-long", "A rule longer than 65536 tokens or 1 MiB was not read.",
     "A selector list, an at-rule's conditions or one declaration longer than 65536 tokens or 1 MiB: the rest of "
     "that rule is not read, so what it holds is not checked.",
     "No real sheet has rules so long; look for a generated or damaged file."},
};

// Each such unit is 0xDC00 plus the raw byte. The range starts at 0x80 because a byte below that
// is ASCII and so is always valid UTF-8.
constexpr char16_t EscapedByteFirst = 0xDC80, EscapedByteLast = 0xDCFF; // as base/FileNames carries them

const char *LevelName(LintSeverity severity)
{
    // Not a switch: a later severity reads as the mildest.
    return severity == LintSeverity::Error ? "error" : severity == LintSeverity::Warning ? "warning" : "note";
}

bool IsControl(char16_t unit)
{
    // The second range matters as much as the first: 0x9B alone can open a control sequence on a
    // terminal that honours C1 codes, with no ESC before it.
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// Whether the name holds a byte that is not part of UTF-8.
bool HasEscapedBytes(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper pair is stepped over whole. Its low half can lie in the escaped-byte range:
        // U+1F480 is D83D DC80, and looking at single units would take its second half for a stray
        // byte 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            return true;
    }
    return false;
}

// Writes exactly `digits` hex digits, highest first, padded with zeros; higher bits of a larger
// value are dropped. With 4 digits the shifts are 12, 8, 4 and 0, so 0x1B gives 001B.
void AppendHex(QString &out, const char *prefix, unsigned value, int digits)
{
    static const char Digits[] = "0123456789ABCDEF";
    out += QLatin1String(prefix);
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += QLatin1Char(Digits[(value >> shift) & 0xF]);
}

// An address's path: unreserved characters and '/' as they are, every
// other byte as %XX.
QString PercentEncoded(const QByteArray &bytes)
{
    // Working on bytes rather than characters gives the form an address needs: a space becomes
    // %20, and an e with an acute accent, C3 A9 in UTF-8, becomes %C3%A9. A '%' in a name becomes
    // %25, so it can't be read as an escape.
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || std::strchr("-._~/", b))
            out += QLatin1Char(char(b));
        else
            AppendHex(out, "%", b, 2);
    }
    return out;
}

QString FolderPrefix(const QString &folder)
{
    // cleanPath drops a trailing slash except on the root, so the result ends in exactly one slash
    // and "/" does not become "//".
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

// The path relative to the folder, or empty where the file is not inside it.
QString RelativeInside(const QString &file, const QString &folder)
{
    // Cleaning resolves ".." before the comparison, so with the folder /w/site, "../site/a.css"
    // counts as inside and "../a.css" does not. The folder must be absolute, since a relative one
    // would never be a prefix of the absolute path.
    const QString absolute = QDir::cleanPath(QDir(folder).absoluteFilePath(file));
    const QString prefix = FolderPrefix(folder);
    // The slash that ends the prefix keeps /w/site2/a.css from passing as a file inside /w/site.
    return absolute.startsWith(prefix) && absolute.size() > prefix.size() ? absolute.mid(prefix.size()) : QString();
}

// The CI annotation form's escapes: a property's value escapes ':' and ','
// as well as the message's '%', CR and LF.
QString AnnotationEscaped(const QString &text, bool property)
{
    // One pass over the input, so the '%' of an escape just written is not escaped again. "50%:a"
    // becomes "50%25%3Aa" as a property and "50%25:a" as a message.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '\r': out += QLatin1String("%0D"); break;
        case '\n': out += QLatin1String("%0A"); break;
        case ':': out += property ? QLatin1String("%3A") : QLatin1String(":"); break;
        case ',': out += property ? QLatin1String("%2C") : QLatin1String(","); break;
        default: out += c; break;
        }
    }
    return out;
}

QJsonObject TextObject(const QString &text)
{
    return QJsonObject{{QStringLiteral("text"), text}};
}

} // namespace

const LintRuleText *LintRuleTextOf(const char *id)
{
    // Ids are compared by content, so `id` must be a real string, not null. The pointer returned
    // leads into the constant table: it stays valid for the whole run and is not the caller's to
    // free.
    for (const LintRuleText &rule : RuleTexts)
        if (std::strcmp(rule.id, id) == 0)
            return &rule;
    return nullptr;
}

QString LintShownText(QStringView text)
{
    // A quick test for the common case. It turns down valid surrogate pairs too; that costs only
    // the slower loop below, which keeps them unchanged.
    const auto plain = [](QStringView t) {
        for (const QChar c : t)
            if (IsControl(c.unicode()) || c.isSurrogate())
                return false;
        return true;
    };
    if (plain(text))
        return text.toString();
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Pairs must be tested before the escaped-byte range, or the second half of U+1F480 (DC80)
        // would be shown as \x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text.sliced(i, 2);
            ++i;
        } else if (unit >= EscapedByteFirst && unit <= EscapedByteLast) {
            // Taking off 0xDC00 gives the byte back: 0xDCFF is shown as \xFF.
            AppendHex(out, "\\x", unit - 0xDC00, 2);
        } else if (IsControl(unit) || QChar::isSurrogate(unit)) {
            AppendHex(out, "\\u", unit, 4);
        } else {
            // A backslash is kept as it is, so the result is for reading and can't be turned back
            // into the original without doubt.
            out += QChar(unit);
        }
    }
    return out;
}

QString LintArtifactUri(const QString &file, const QString &folder)
{
    const QString relative = RelativeInside(file, folder);
    // A relative address is resolved against the folder's own address, so a folder name with bytes
    // outside UTF-8 also rules out the short form, even when the part below it is good.
    if (!relative.isEmpty() && !HasEscapedBytes(relative) && !HasEscapedBytes(folder))
        return PercentEncoded(FileNameBytes(relative));
    const QString absolute = QDir::cleanPath(QDir(folder).absoluteFilePath(file));
    return QStringLiteral("file://") + PercentEncoded(FileNameBytes(absolute));
}

QByteArray LintFindingsSarif(const QList<LintFinding> &findings, const QString &folder, const QString &version)
{
    // One name used in two places: as each relative artifact's uriBaseId and as the key under
    // originalUriBaseIds. They must match for a reader to resolve the paths.
    const QString root = QStringLiteral("%SRCROOT%");
    QJsonArray rules;
    QStringList ruleIds;
    // Appends to `rules` and `ruleIds` together, so an id's position in one is its position in the
    // other; ruleIndex below relies on that. A rule without a text uses its id for all three
    // descriptions.
    const auto addRule = [&](const char *id) {
        const LintRuleText *text = LintRuleTextOf(id);
        const QString name = QString::fromLatin1(id);
        rules.append(QJsonObject{
            {QStringLiteral("id"), name},
            {QStringLiteral("shortDescription"), TextObject(text ? QString::fromUtf8(text->shortText) : name)},
            {QStringLiteral("fullDescription"), TextObject(text ? QString::fromUtf8(text->fullText) : name)},
            {QStringLiteral("help"), TextObject(text ? QString::fromUtf8(text->help) : name)},
        });
        ruleIds << name;
    };
    // The known rules are listed first, whether or not they have findings, so their indexes do not
    // depend on what was found.
    for (const char *id : LintRules)
        addRule(id);

    QJsonArray results;
    for (const LintFinding &f : findings) {
        const QString rule = QString::fromLatin1(f.rule);
        // A rule outside the list is added at its first finding, before ruleIndex is looked up;
        // otherwise indexOf would give -1.
        if (!ruleIds.contains(rule))
            addRule(f.rule);
        QJsonObject artifact{{QStringLiteral("uri"), LintArtifactUri(f.file, folder)}};
        // Only relative addresses get the base. The test can't mistake a relative name that begins
        // with "file:", because PercentEncoded has already made its colon %3A.
        if (!artifact.value(QStringLiteral("uri")).toString().startsWith(QLatin1String("file:")))
            artifact.insert(QStringLiteral("uriBaseId"), root);
        const QJsonObject region{{QStringLiteral("startLine"), f.line}, {QStringLiteral("startColumn"), f.column}};
        const QJsonObject location{
            {QStringLiteral("physicalLocation"),
             QJsonObject{{QStringLiteral("artifactLocation"), artifact}, {QStringLiteral("region"), region}}}};
        results.append(QJsonObject{
            {QStringLiteral("ruleId"), rule},
            {QStringLiteral("ruleIndex"), ruleIds.indexOf(rule)},
            {QStringLiteral("level"), QLatin1String(LevelName(f.severity))},
            {QStringLiteral("message"), TextObject(LintShownText(f.message))},
            {QStringLiteral("locations"), QJsonArray{location}},
        });
    }

    // The base must end in a slash: when an address is resolved, whatever follows the last slash
    // of the base is replaced, so without it the folder's own name would be lost.
    const QString base = QStringLiteral("file://") + PercentEncoded(FileNameBytes(FolderPrefix(folder)));
    const QJsonObject driver{
        {QStringLiteral("name"), QStringLiteral("tavrel-css")},
        {QStringLiteral("version"), version},
        {QStringLiteral("rules"), rules},
    };
    const QJsonObject run{
        {QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
        {QStringLiteral("originalUriBaseIds"), QJsonObject{{root, QJsonObject{{QStringLiteral("uri"), base}}}}},
        {QStringLiteral("columnKind"), QStringLiteral("unicodeCodePoints")},
        {QStringLiteral("results"), results},
    };
    const QJsonObject log{
        {QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("runs"), QJsonArray{run}},
    };
    return QJsonDocument(log).toJson(QJsonDocument::Indented);
}

QString LintFindingAnnotation(const LintFinding &f, const QString &folder)
{
    const QString relative = RelativeInside(f.file, folder);
    // A file outside the folder keeps the name it was given, not made absolute as in
    // LintArtifactUri. A name with bytes outside UTF-8 may stay relative here, since LintShownText
    // makes them visible.
    const QString file = relative.isEmpty() ? f.file : relative;
    // The mildest level is called "notice" here but "note" in SARIF, so LevelName can't be used
    // for both.
    const char *level = f.severity == LintSeverity::Error     ? "error"
                        : f.severity == LintSeverity::Warning ? "warning"
                                                              : "notice";
    // Joined, not QString::arg: a name or message may hold "%1" itself.
    return QStringLiteral("::") + QLatin1String(level) + QStringLiteral(" file=")
           + AnnotationEscaped(LintShownText(file), true) + QStringLiteral(",line=") + QString::number(f.line)
           + QStringLiteral(",col=") + QString::number(f.column) + QStringLiteral(",title=")
           + AnnotationEscaped(QString::fromLatin1(f.rule), true) + QStringLiteral("::")
           + AnnotationEscaped(LintShownText(f.message), false);
}
