#pragma once
// The desktop's "open" of an address: a web address goes to the user's
// default web browser. Whether anything opened is not reported back; the
// desktop shows its own complaint, if any.

#include <QString>
#include <functional>

void ShellOpen(const QString &address);

// Tests stand in their own opener; an empty function puts the desktop's back.
using ShellOpenFunction = std::function<void(const QString &address)>;
void SetShellOpenFunction(ShellOpenFunction function);
