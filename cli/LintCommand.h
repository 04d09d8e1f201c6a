#pragma once
// tavrel-css --lint: a site's own stylesheets and pages checked for what
// undoes or spoils the scroll-bar drawing, one line per finding in the
// form editors and CI annotate.

#include "cli/CssTool.h"

#include <QStringList>

// Whether the arguments ask for the check (an argument "--lint" before "--").
bool AsksForLint(const QStringList &arguments);

// Runs it: 0 no error (with --strict: no finding), 1 an error (with
// --strict: any finding), 2 a file that could not be checked.
int RunLintCommand(const QStringList &arguments, const CssToolOutput &output);

