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

// The exit statuses.
inline constexpr int CssToolDone = 0;
inline constexpr int CssToolFailedCheckOrPageUnchanged = 1;
inline constexpr int CssToolError = 2;

// Runs the tool on its arguments (without the program name).
int RunCssTool(const QStringList &arguments, const CssToolOutput &output);
