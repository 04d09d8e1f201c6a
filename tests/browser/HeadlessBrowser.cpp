/*
 * Runs an installed Chromium or Firefox headless on a local page and hands back a picture of it,
 * its DOM as text or its first paint time. The three page functions each make a temporary home,
 * build a command line around it and pass both to RunBrowser, which blocks until the browser exits
 * or times out. The home must outlive that run and any reading of files the browser left there,
 * since its destructor deletes them. Failures come back as null or empty values, with details in
 * the optional log once a browser launch was attempted.
 */
#include "HeadlessBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace headless {

namespace {

// A browser's first start on a loaded machine can take many seconds.
constexpr int RunTimeoutMs = 180'000;

// Looks the name up on PATH and gives an empty string when nothing is found, which is what Missing
// tests for.
QString Command(Browser browser)
{
    return QStandardPaths::findExecutable(QLatin1String(Name(browser)));
}

// The path is made absolute first because a file URL has no working directory to resolve against.
// Full encoding turns a space into %20, so the address stays one valid URL.
QString PageAddress(const QString &pageFile)
{
    return QUrl::fromLocalFile(QFileInfo(pageFile).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// Preferences of a fresh Firefox profile that keep it from calling home.
const char FirefoxPreferences[] = R"(user_pref("app.update.enabled", false);
user_pref("app.normandy.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.prefetch-next", false);
user_pref("geo.provider.network.url", "");
user_pref("browser.region.network.url", "");
)";

struct Outcome {
    bool ok = false;
    QByteArray output;
    QByteArray errors;
};

// Start and finish each get the full RunTimeoutMs, so a stuck browser can hold the caller for
// longer than one timeout. A given log is overwritten, not appended to.
Outcome RunBrowser(Browser browser, const QStringList &arguments, const QTemporaryDir &home, std::string *log)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
    // Nothing on the machine's session bus concerns a headless run.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // With no X display named, the browser cannot open a window on the caller's X screen.
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray errors;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] { errors += process.readAllStandardError(); });
    process.start(Command(browser), arguments);
    Outcome outcome;
    if (!process.waitForStarted(RunTimeoutMs)) {
        if (log)
            *log = std::string(Name(browser)) + " did not start: " + process.errorString().toStdString();
        return outcome;
    }
    QByteArray output;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { output += process.readAllStandardOutput(); });
    const bool finished = process.waitForFinished(RunTimeoutMs);
    // A killed browser gets up to ten seconds to end, so what it wrote before can still be
    // collected below. The outcome stays not ok even if it ends in that time.
    if (!finished) {
        process.kill();
        process.waitForFinished(10'000);
    }
    // Picks up whatever arrived after the last ready signal; the lambdas have already taken the
    // rest.
    output += process.readAllStandardOutput();
    errors += process.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is ruled out before it is
    // compared with 0.
    outcome.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    outcome.output = output;
    outcome.errors = errors;
    if (log)
        *log = std::string(Name(browser))
               + (finished ? " exited with " + std::to_string(process.exitCode()) : std::string(" did not finish"))
               + "\n" + errors.toStdString();
    return outcome;
}

QStringList ChromiumArguments(const QTemporaryDir &home)
{
    // The profile lies inside the temporary home, so each run starts without earlier state. A
    // scale factor of 1 keeps one CSS pixel to one picture pixel.
    QStringList arguments{QStringLiteral("--headless=new"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--user-data-dir=") + home.filePath(QStringLiteral("profile")),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--disable-extensions"),
                          QStringLiteral("--disable-default-apps"),
                          QStringLiteral("--disable-breakpad"),
                          QStringLiteral("--metrics-recording-only"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--force-device-scale-factor=1"),
                          QStringLiteral("--allow-file-access-from-files")};
    // Its sandbox refuses to run as root; everyone else keeps it.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

} // namespace

const char *Name(Browser browser)
{
    return browser == Browser::Chromium ? "chromium" : "firefox-esr";
}

// An empty optional means the browser was found; otherwise the text says why the test cannot run.
std::optional<std::string> Missing(Browser browser)
{
    if (!Command(browser).isEmpty())
        return std::nullopt;
    return std::string(Name(browser)) + " is not installed (tools/install-deps.sh installs it); "
           + "the test cannot show the stylesheet in that browser";
}

// Returns a null image on failure, so callers have to check isNull before using the pixels.
QImage Screenshot(Browser browser, const QString &pageFile, QSize size, std::string *log)
{
    QTemporaryDir home;
    if (!home.isValid())
        return QImage();
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    const QString window = QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height());
    QStringList arguments;
    if (browser == Browser::Chromium) {
        arguments = ChromiumArguments(home);
        arguments << QStringLiteral("--screenshot=") + shot << window;
    } else {
        const QString profile = home.filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        // Firefox reads user.js from the profile as it starts, so the file has to be written and
        // closed before the launch.
        QFile prefs(profile + QStringLiteral("/user.js"));
        if (!prefs.open(QIODevice::WriteOnly) || prefs.write(FirefoxPreferences) < 0)
            return QImage();
        prefs.close();
        arguments = {QStringLiteral("--headless"),
                     QStringLiteral("--no-remote"),
                     QStringLiteral("--profile"),
                     profile,
                     QStringLiteral("--screenshot=") + shot,
                     window};
    }
    arguments << PageAddress(pageFile);
    // A bad exit or a timeout is tolerated as long as the picture file exists; only both together
    // give up here.
    if (!RunBrowser(browser, arguments, home, log).ok && !QFileInfo::exists(shot))
        return QImage();
    // A missing or unreadable file loads as a null image, and converting that yields null again.
    // The fixed format gives callers the same pixel layout for both browsers.
    QImage image(shot);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Only standard output becomes the result, so browser messages on the error stream do not mix with
// the DOM. Unlike Screenshot, it needs a clean exit.
QString DumpDom(const QString &pageFile, std::string *log)
{
    QTemporaryDir home;
    if (!home.isValid())
        return QString();
    QStringList arguments = ChromiumArguments(home);
    arguments << QStringLiteral("--dump-dom") << PageAddress(pageFile);
    const Outcome outcome = RunBrowser(Browser::Chromium, arguments, home, log);
    return outcome.ok ? QString::fromUtf8(outcome.output) : QString();
}

std::optional<double> FirstContentfulPaint(const QString &pageFile, std::string *log)
{
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    // The page reports its paint timing on the console, which Chromium's
    // log writes to its error output.
    QStringList arguments = ChromiumArguments(home);
    // The picture is never read and disappears with the temporary home.
    arguments << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0")
              << QStringLiteral("--screenshot=") + home.filePath(QStringLiteral("shot.png"))
              << QStringLiteral("--window-size=400,300") << PageAddress(pageFile);
    const Outcome outcome = RunBrowser(Browser::Chromium, arguments, home, log);
    // The exit status is not consulted: a reported time counts even if the browser ended badly. If
    // it never started, the errors are empty and the search gives -1.
    const qsizetype at = outcome.errors.indexOf("TAVREL-FCP ");
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // The marker is 11 bytes long, and the number must end within the next 16, at a quote. From
    // TAVREL-FCP 84.5", source the slice begins 84.5", the split leaves 84.5, and that converts to
    // 84.5 ms. Text that is no number clears ok and gives an empty optional.
    const double ms = outcome.errors.mid(at + 11, 16).split('"').first().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

} // namespace headless
