#pragma once
// The check of a site's own stylesheets against the scroll-bar drawing:
// what in a sheet or a page (its style elements, style attributes and the
// local sheets it links or imports) would undo or spoil bars drawn with
// ::-webkit-scrollbar rules in Chrome and Safari, or colour them only in a
// browser that no longer exists. Sheets are read as a stream, one
// declaration at a time.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

// A note tells what was not checked; it fails nothing, not even --strict.
enum class LintSeverity { Error, Warning, Note };

inline const char *LintSeverityName(LintSeverity severity)
{
    return severity == LintSeverity::Error ? "error" : severity == LintSeverity::Warning ? "warning" : "note";
}

struct LintFinding {
    QString file; // as the path was given, or the linked sheet's path
    qint64 line = 1;
    qint64 column = 1;
    LintSeverity severity = LintSeverity::Warning;
    QString message;
    const char *rule = ""; // "switches-off-drawing", "wrong-guard", ...
};

// The rules, in the order of the manual page.
inline constexpr const char *LintRules[] = {
    "switches-off-drawing", "wrong-guard", "body-not-root", "ie-only",
    "button-pseudo",        "svg-hash",    "forced-colours", "contrast",
    "sheet-not-read",       "too-deep",      "too-long",
};

// Files larger than this are refused rather than read.
inline constexpr qint64 MaxLintFileBytes = qint64(256) * 1024 * 1024;

enum class LintProblem { None, Unreadable, NotRegular, TooLarge };

struct LintResult {
    LintProblem problem = LintProblem::None;
    QList<LintFinding> findings; // in file order, the linked sheets' after the page's
};

// A stylesheet, or a page (.html, .htm, or text that starts as markup) with
// the local sheets it uses, followed as the preview follows them: links
// and imports relative to the sheet naming them, eight levels at most, each
// sheet once.
LintResult LintFile(const QString &path);

// A page held in memory (`path` names it in the findings and is where its
// links are resolved from).
QList<LintFinding> LintPage(QByteArrayView page, const QString &path);
// A stylesheet held in memory.
QList<LintFinding> LintStylesheet(QByteArrayView css, const QString &file = QString());

// Before an insertion in the modern form: the findings on a page and what
// it links that would switch off the drawing of `block`, the markup to be
// inserted (whose own findings are not reported).
QList<LintFinding> DrawingSwitchOffFindings(QByteArrayView page, const QString &path, const QString &block);

// The rules of a sheet as the check sees them, one line each, for the
// comparison with a browser's object model: "@media COND", "@supports
// COND", "@layer NAME" and "rule SELECTOR" (letters small, blanks
// removed), each rule followed by "scrollbar-color=auto|set" and
// "scrollbar-width=auto|set" where it sets them, and "end" after each
// block. Rules Chromium drops (a selector it cannot read, @document) are
// left out, as are blocks of descriptors (@font-face, @keyframes).
QStringList LintOutline(QByteArrayView css);

// "FILE:LINE:COLUMN: error|warning: message [rule]", without a line end.
QString LintFindingLine(const LintFinding &finding);
// The findings as one JSON array, for tools.
QByteArray LintFindingsJson(const QList<LintFinding> &findings);
