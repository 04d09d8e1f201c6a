#include "platform/Platform.h"

#include "base/Guard.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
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

namespace {

// xdg-open's exit codes. Without a desktop of its own it tries one browser
// after another and answers 3 when none opened the page, whether none was
// there or each one failed.
QString OpenerFailure(int code)
{
    switch (code) {
    case 1: return QStringLiteral("打开网页的程序 xdg-open 不接受所给的网页地址（xdg-open 返回 1）。");
    case 2: return QStringLiteral("要打开的文件不存在（xdg-open 返回 2）。");
    case 3:
        return QStringLiteral("打开网页的程序 xdg-open 没有找到能打开网页的浏览器，或者它试过的浏览器都出错退出了"
                              "（xdg-open 返回 3）。");
    case 4: return QStringLiteral("浏览器打开网页失败（xdg-open 返回 4）。");
    default: return QStringLiteral("打开网页的程序 xdg-open 报告失败（xdg-open 返回 %1）。").arg(code);
    }
}

} // namespace

void ShellOpenFile(const QString &path, std::function<void(const QString &reason)> failed)
{
    const QString address = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (shellOpenFunction) {
        shellOpenFunction(address);
        return;
    }
    // Not QDesktopServices: it tells only whether the opener started, and
    // the opener's own failure (no browser set up, say) would go unseen.
    // Without a desktop of its own the opener runs the browser in the
    // foreground, so the answer is awaited, never waited for.
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({address});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener, Guarded([opener, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed(QStringLiteral("找不到打开网页的程序 xdg-open。"));
                         opener->deleteLater();
                     }));
    QObject::connect(opener, &QProcess::finished, opener,
                     Guarded([opener, failed](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             failed(QStringLiteral("打开网页的程序 xdg-open 意外退出。"));
                         else if (code != 0)
                             failed(OpenerFailure(code));
                         opener->deleteLater();
                     }));
    opener->start();
}
