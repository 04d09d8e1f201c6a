#pragma once
// The lint's findings in the forms that CI services, code-scanning services
// and terminals read: SARIF 2.1.0, the CI annotation lines, and text that a
// site's sheet cannot turn into terminal control sequences.

#include "web/CssLint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// What a rule finds and how to fix it, for code-scanning services.
struct LintRuleText {
    const char *id;
    const char *shortText;
    const char *fullText;
    const char *help;
};

// The text of the rule named `id`, or null for a rule it does not know.
const LintRuleText *LintRuleTextOf(const char *id);

// Text fit for a terminal and for one line: control characters (C0, DEL
// and C1, line ends included) as \u001B, and the bytes of a file name that
// are not UTF-8 (carried as U+DC80 to U+DCFF) as \xFF. Other text is kept.
QString LintShownText(QStringView text);

// A finding's file as a SARIF artifact address: the path relative to
// `folder` (escaped as an address's path is) where the file lies inside it
// and its name is UTF-8; otherwise the absolute `file:` address.
QString LintArtifactUri(const QString &file, const QString &folder);

// The findings as one SARIF 2.1.0 log of one run, its rules included;
// paths relative to `folder` (the current folder) where they can be.
QByteArray LintFindingsSarif(const QList<LintFinding> &findings, const QString &folder, const QString &version);

// One CI annotation line, without a line end:
// "::error file=F,line=L,col=C,title=RULE::MESSAGE", escaped as that form
// says; F relative to `folder` where it lies inside it.
QString LintFindingAnnotation(const LintFinding &finding, const QString &folder);
