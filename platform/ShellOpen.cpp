#include "platform/Platform.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
ShellOpenFunction shellOpenFunction;
}

void ShellOpen(const QString &address)
{
    if (shellOpenFunction) {
        shellOpenFunction(address);
        return;
    }
    // Qt hands the address to xdg-open (or the desktop portal) and returns at
    // once; the browser runs on its own.
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void SetShellOpenFunction(ShellOpenFunction function)
{
    shellOpenFunction = std::move(function);
}
