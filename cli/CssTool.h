#pragma once
// tavrel-css: the program's stylesheet for build scripts, without a window.
// The colours come from a scheme file, a scheme of the list file, seven texts
// or a base colour; what comes out is the program's own export text or page
// insertion, made by the same core code.

#include <QByteArrayView>
#include <QStringList>

#include <functional>

// Where the tool's text goes; a sink returns false when it cannot take it
// (standard output closed or full).
struct CssToolOutput {
    std::function<bool(QByteArrayView)> out;
    std::function<bool(QByteArrayView)> err;
};

// The exit statuses, one meaning each.
inline constexpr int CssToolDone = 0;
inline constexpr int CssToolFailedCheck = 1; // a check failed (--check, --lint, the page before --insert); nothing written
inline constexpr int CssToolError = 2; // nothing written
inline constexpr int CssToolPageUnchanged = 3; // the block is to be placed by hand

// Runs the tool on its arguments (without the program name).
struct FileFault;
// `fault`: failures the tool's saves act out, for tests; null otherwise.
int RunCssTool(const QStringList &arguments, const CssToolOutput &output, const FileFault *fault = nullptr);
