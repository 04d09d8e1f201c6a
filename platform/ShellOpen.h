#pragma once
// The desktop's "open" of an address: a web address goes to the user's
// default web browser. Whether anything opened is not reported back; the
// desktop shows its own complaint, if any.

#include <QString>
#include <functional>

void ShellOpen(const QString &address);

// Opens a local file with the desktop's program for it (its default web
// browser for a page), through xdg-open. Returns at once; when the opener
// cannot be started or reports that it failed, `failed` is called later
// with the reason, in the program's language.
void ShellOpenFile(const QString &path, std::function<void(const QString &reason)> failed);

// Tests stand in their own opener; an empty function puts the desktop's back.
using ShellOpenFunction = std::function<void(const QString &address)>;
void SetShellOpenFunction(ShellOpenFunction function);
