/*
 * Runs Chromium or Firefox without a display on a local page and brings back what they made of it,
 * in two ways. The one-shot functions build an argument list, let RunBrowser start a process in a
 * throwaway home and wait for its end, then take the result from the screenshot file, standard
 * output or standard error. DevToolsSession instead keeps one Chromium running: Call sends a
 * numbered message through Send and reads with Receive until the answer of that number comes. Open
 * has to succeed before the session's other methods are of use, as it makes the pipes, home and
 * session id they share.
 */
#include "HeadlessBrowser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace headless {

namespace {

// A browser's first start on a loaded machine can take many seconds.
constexpr int RunTimeoutMs = 180'000;

QString Command(Browser browser)
{
    // The result is empty when the command is not on the PATH, which is what Missing tests for.
    return QStandardPaths::findExecutable(QLatin1String(Name(browser)));
}

QString PageAddress(const QString &pageFile)
{
    // A file URL needs an absolute path, so a relative one is resolved against the current folder.
    // Encoding keeps odd names whole: "a b.html" ends up as "a%20b.html".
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

QProcessEnvironment BrowserEnvironment(const QTemporaryDir &home)
{
    // The inherited environment is the base, so PATH and the locale stay; only the entries that
    // lead to the user's own files, display and bus are replaced or removed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
    // Nothing on the machine's session bus concerns a headless run.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

// The default of false makes an early return a failure. The two streams are kept apart because
// DumpDom reads the first and FirstContentfulPaint the second.
struct Outcome {
    bool ok = false;
    QByteArray output;
    QByteArray errors;
};

// Blocks until the browser ends, waiting up to RunTimeoutMs for its start and as long again for
// its end. The folder behind home has to outlive the call, and *log is overwritten, not appended
// to.
Outcome RunBrowser(Browser browser, const QStringList &arguments, const QTemporaryDir &home, std::string *log)
{
    QProcess process;
    process.setProcessEnvironment(BrowserEnvironment(home));
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray errors;
    // QProcess emits this signal from within the waitFor functions, so the stream is collected
    // without an event loop.
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] { errors += process.readAllStandardError(); });
    process.start(Command(browser), arguments);
    Outcome outcome;
    if (!process.waitForStarted(RunTimeoutMs)) {
        if (log)
            *log = std::string(Name(browser)) + " did not start: " + process.errorString().toStdString();
        return outcome;
    }
    QByteArray output;
    // Connecting after the start loses nothing: bytes that came earlier stay in QProcess's buffer
    // until the next read.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { output += process.readAllStandardOutput(); });
    const bool finished = process.waitForFinished(RunTimeoutMs);
    // The second wait gives the killed process time to go before the caller's temporary folder is
    // removed under it.
    if (!finished) {
        process.kill();
        process.waitForFinished(10'000);
    }
    // Picks up what arrived after the last signal.
    output += process.readAllStandardOutput();
    errors += process.readAllStandardError();
    // The exit code only means something after a normal exit, so a timeout and a crash are ruled
    // out first.
    outcome.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    outcome.output = output;
    outcome.errors = errors;
    if (log)
        *log = std::string(Name(browser))
               + (finished ? " exited with " + std::to_string(process.exitCode()) : std::string(" did not finish"))
               + "\n" + errors.toStdString();
    return outcome;
}

// Switches common to all Chromium runs, with the caller's at the end. The one-shot functions and
// Open append their own mode and address to the list.
QStringList ChromiumArguments(const QTemporaryDir &home, const QStringList &switches = {})
{
    // The profile lies in the run's own home, so two runs never share one. A scale factor of 1
    // makes a CSS pixel one picture pixel, and the file access switch lets the page's scripts read
    // local stylesheets.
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
    for (const QString &extra : switches) {
        // Given "--force-device-scale-factor=2", the default of 1 is taken out and only the 2
        // remains.
        if (extra.startsWith(QLatin1String("--force-device-scale-factor=")))
            arguments.removeAll(QStringLiteral("--force-device-scale-factor=1"));
    }
    return arguments + switches;
}

} // namespace

const char *Name(Browser browser)
{
    // The same text serves as the command to look up and as the name in log messages, so changing
    // it changes which program runs.
    return browser == Browser::Chromium ? "chromium" : "firefox-esr";
}

std::optional<std::string> Missing(Browser browser)
{
    // Only looks the command up. A browser that is installed but cannot start shows up later, in
    // RunBrowser's log.
    if (!Command(browser).isEmpty())
        return std::nullopt;
    return std::string(Name(browser)) + " is not installed (tools/install-deps.sh installs it); "
           + "the test cannot show the stylesheet in that browser";
}

QImage Screenshot(Browser browser, const QString &pageFile, QSize size, std::string *log)
{
    // The explicit Settings{} selects the overload below; with log in fourth place the call would
    // come back here.
    return Screenshot(browser, pageFile, size, Settings{}, log);
}

QImage Screenshot(Browser browser, const QString &pageFile, QSize size, const Settings &settings, std::string *log)
{
    // Removed with everything in it on return, so the picture has to be loaded into memory before
    // that.
    QTemporaryDir home;
    if (!home.isValid())
        return QImage();
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    const QString window = QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height());
    QStringList arguments;
    if (browser == Browser::Chromium) {
        arguments = ChromiumArguments(home, settings.chromiumSwitches);
        arguments << QStringLiteral("--screenshot=") + shot << window;
    } else {
        const QString profile = home.filePath(QStringLiteral("profile"));
        // The folder has to exist before user.js can be created in it.
        QDir().mkpath(profile);
        QFile prefs(profile + QStringLiteral("/user.js"));
        QByteArray preferences(FirefoxPreferences);
        // Each entry goes in as it stands, so the caller supplies the quotes:
        // "ui.systemUsesDarkTheme", 1 becomes user_pref("ui.systemUsesDarkTheme", 1); on a line of
        // its own.
        for (const QString &preference : settings.firefoxPreferences)
            preferences += "user_pref(" + preference.toUtf8() + ");\n";
        if (!prefs.open(QIODevice::WriteOnly) || prefs.write(preferences) < 0)
            return QImage();
        // Closing flushes the buffered text to disk before the browser looks for it.
        prefs.close();
        arguments = {QStringLiteral("--headless"),
                     QStringLiteral("--no-remote"),
                     QStringLiteral("--profile"),
                     profile,
                     QStringLiteral("--screenshot=") + shot,
                     window};
    }
    arguments << PageAddress(pageFile);
    // A picture counts even when the browser ended badly: if it wrote the file and then exited
    // with 1, the file is still loaded. A null image comes back when there is neither a good exit
    // nor a file.
    if (!RunBrowser(browser, arguments, home, log).ok && !QFileInfo::exists(shot))
        return QImage();
    QImage image(shot);
    // One fixed format lets pictures from both browsers be compared pixel by pixel. An unreadable
    // file gives a null image, which stays null here.
    return image.convertToFormat(QImage::Format_RGB32);
}

QString DumpDom(const QString &pageFile, std::string *log)
{
    QTemporaryDir home;
    if (!home.isValid())
        return QString();
    QStringList arguments = ChromiumArguments(home);
    arguments << QStringLiteral("--dump-dom") << PageAddress(pageFile);
    const Outcome outcome = RunBrowser(Browser::Chromium, arguments, home, log);
    // Unlike Screenshot, this insists on a good exit, since the output of a run that broke off
    // could be half a document.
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
    // The picture is not read; asking for it makes Chromium paint the page and then quit.
    arguments << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0")
              << QStringLiteral("--screenshot=") + home.filePath(QStringLiteral("shot.png"))
              << QStringLiteral("--window-size=400,300") << PageAddress(pageFile);
    const Outcome outcome = RunBrowser(Browser::Chromium, arguments, home, log);
    // The page's marker decides, not the exit status. Without it, as when the browser did not
    // start, there is no time to report.
    const qsizetype at = outcome.errors.indexOf("TAVREL-FCP ");
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // The marker is 11 characters long with its space, and at most 16 after it are looked at. From
    // TAVREL-FCP 123.4", source the part up to the quote is 123.4; text that is no number leaves
    // ok false.
    const double ms = outcome.errors.mid(at + 11, 16).split('"').first().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

// --- DevTools over a pipe ------------------------------------------------------

struct DevToolsSession::Home {
    // Holds the profile and chromium.log, and is deleted from disk together with Home.
    QTemporaryDir dir;
};

DevToolsSession::DevToolsSession() = default;

DevToolsSession::~DevToolsSession()
{
    // Also true when Open failed after the fork, so a half-opened session still ends its browser.
    if (m_pid > 0) {
        // Asked to close, the browser ends its child processes itself.
        Send(QJsonObject{{QStringLiteral("id"), m_nextId++}, {QStringLiteral("method"), QStringLiteral("Browser.close")}});
        const QDeadlineTimer deadline(30'000);
        int status = 0;
        // waitpid gives 0 while the child runs; its pid or an error ends the loop. The browser has
        // 30 seconds to close, and after SIGKILL the blocking wait collects it so that no zombie
        // stays.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            // With no descriptors to watch, poll is just a pause of 20 ms.
            pollfd none{};
            poll(&none, 0, 20);
        }
    }
    if (m_commands >= 0)
        close(m_commands);
    if (m_answers >= 0)
        close(m_answers);
    // Comes last because the browser writes into this folder while it runs. The pointer is null if
    // Open was never called.
    delete m_home;
}

// Call it once per session: it creates a home, pipes and a process each time. Its DevTools steps
// depend on each other: create a target, attach to it, set its size, enable page events, navigate,
// wait for the load.
bool DevToolsSession::Open(const QString &pageFile, QSize size, const QStringList &switches)
{
    m_home = new Home;
    if (!m_home->dir.isValid()) {
        m_log = "no temporary folder";
        return false;
    }
    const QString command = Command(Browser::Chromium);
    QStringList arguments = ChromiumArguments(m_home->dir, switches);
    arguments << QStringLiteral("--remote-debugging-pipe")
              << QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()) << QStringLiteral("about:blank");

    int toBrowser[2], fromBrowser[2];
    // Close-on-exec makes the original pipe ends vanish from the browser when it starts, so it
    // does not hold our ends open itself.
    if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0) {
        m_log = "no pipe";
        return false;
    }
    // All strings are made before the fork, because the child of a process with several threads
    // may only make async-signal-safe calls, which allocation is not. The first entry is the full
    // path, as execve does not search the PATH.
    std::vector<QByteArray> argv{command.toLocal8Bit()}, envp;
    for (const QString &argument : arguments)
        argv.push_back(argument.toLocal8Bit());
    for (const QString &entry : BrowserEnvironment(m_home->dir).toStringList())
        envp.push_back(entry.toLocal8Bit());
    std::vector<char *> argvp, envpp;
    // Pointers are taken once the list is complete, and the byte arrays stay untouched until
    // execve, which reads through them.
    for (QByteArray &a : argv)
        argvp.push_back(a.data());
    argvp.push_back(nullptr);
    for (QByteArray &e : envp)
        envpp.push_back(e.data());
    envpp.push_back(nullptr);
    const QByteArray errorLog = m_home->dir.filePath(QStringLiteral("chromium.log")).toLocal8Bit();

    m_pid = fork();
    if (m_pid == 0) {
        // Out of the way of 3 and 4 first, then onto them.
        const int in = fcntl(toBrowser[0], F_DUPFD, 10), out = fcntl(fromBrowser[1], F_DUPFD, 10);
        // Standard output and error both go to chromium.log, whose end Receive copies into m_log
        // when it gives up.
        const int nullIn = open("/dev/null", O_RDONLY), logFd = open(errorLog.constData(), O_WRONLY | O_CREAT, 0600);
        // Copies at 10 or above keep one dup2 from closing the other pipe. They also matter if the
        // read end already is 3: dup2(3, 3) would change nothing and leave close-on-exec set, so
        // the browser would start without its command pipe.
        if (in < 0 || out < 0 || nullIn < 0 || logFd < 0 || dup2(in, 3) < 0 || dup2(out, 4) < 0 || dup2(nullIn, 0) < 0
            || dup2(logFd, 1) < 0 || dup2(logFd, 2) < 0)
            _exit(127);
        execve(argvp[0], argvp.data(), envpp.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // If the parent kept the write end of fromBrowser, Receive would not see end of file when the
    // browser dies and would sit out its timeout.
    close(toBrowser[0]);
    close(fromBrowser[1]);
    m_commands = toBrowser[1];
    m_answers = fromBrowser[0];
    // Tested after the pipe ends are stored, so the destructor closes them in this case too.
    if (m_pid < 0) {
        m_log = "fork failed";
        return false;
    }

    const auto target = Call(QStringLiteral("Target.createTarget"),
                             {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    if (!target)
        return false;
    // With flatten, messages for the page travel over the same pipe and are told apart by their
    // sessionId.
    const auto attached = Call(QStringLiteral("Target.attachToTarget"),
                               {{QStringLiteral("targetId"), target->value(QStringLiteral("targetId"))},
                                {QStringLiteral("flatten"), true}});
    if (!attached)
        return false;
    // From here on Call addresses the page rather than the browser.
    m_session = attached->value(QStringLiteral("sessionId")).toString();
    // A new target's window has a size of its own; the page gets ours.
    if (!Call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
              {{QStringLiteral("width"), size.width()},
               {QStringLiteral("height"), size.height()},
               {QStringLiteral("deviceScaleFactor"), 1},
               {QStringLiteral("mobile"), false}})
        || !Call(QStringLiteral("Page.enable")))
        return false;
    const QString address =
        QUrl::fromLocalFile(QFileInfo(pageFile).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // Page.enable has to come earlier, or no load event would be sent. The answer to Page.navigate
    // does not wait for that event, hence the loop after it.
    if (!Call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address}}))
        return false;
    // The page's load event, from our session.
    while (const auto message = Receive(RunTimeoutMs)) {
        if (message->value(QStringLiteral("method")).toString() == QLatin1String("Page.loadEventFired")
            && message->value(QStringLiteral("sessionId")).toString() == m_session)
            return true;
    }
    m_log += "\nthe page did not load";
    return false;
}

bool DevToolsSession::Mouse(const char *type, QPoint at)
{
    // A press has buttons 1 and clickCount 1, a release buttons 0 and clickCount 1, a move 0 for
    // both and button "none". Coordinates are CSS pixels of the viewport, which match Capture's
    // pixels at the scale of 1 set in Open.
    QJsonObject params{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("x"), at.x()},
                       {QStringLiteral("y"), at.y()}, {QStringLiteral("button"), QStringLiteral("left")},
                       {QStringLiteral("buttons"), QLatin1String(type) == QLatin1String("mousePressed") ? 1 : 0},
                       {QStringLiteral("clickCount"), QLatin1String(type) == QLatin1String("mouseMoved") ? 0 : 1}};
    if (QLatin1String(type) == QLatin1String("mouseMoved"))
        params[QStringLiteral("button")] = QStringLiteral("none");
    return Call(QStringLiteral("Input.dispatchMouseEvent"), params).has_value();
}

bool DevToolsSession::MouseMoved(QPoint at)
{
    return Mouse("mouseMoved", at);
}

bool DevToolsSession::MousePressed(QPoint at)
{
    return Mouse("mousePressed", at);
}

bool DevToolsSession::MouseReleased(QPoint at)
{
    return Mouse("mouseReleased", at);
}

std::optional<QJsonValue> DevToolsSession::Evaluate(const QString &expression)
{
    const auto answer = Call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                  {QStringLiteral("returnByValue"), true},
                                                                  {QStringLiteral("awaitPromise"), true}});
    if (!answer)
        return std::nullopt;
    // A script that throws is no protocol error: Call succeeds and the exception lies within its
    // result.
    if (answer->contains(QStringLiteral("exceptionDetails"))) {
        m_log += "\n" + expression.toStdString() + ": "
                 + QJsonDocument(answer->value(QStringLiteral("exceptionDetails")).toObject()).toJson().toStdString();
        return std::nullopt;
    }
    // For 1 + 2 the answer holds {"result": {"type": "number", "value": 3}}, which gives 3. A
    // script that yields undefined has no "value"; the optional is then filled with an undefined
    // QJsonValue, distinct from a failure.
    return answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

QImage DevToolsSession::Capture()
{
    // The first callback runs before a frame is painted, the second one frame later, when the
    // earlier frame has been through. awaitPromise holds the answer back until then.
    if (!Call(QStringLiteral("Runtime.evaluate"),
              {{QStringLiteral("expression"),
                QStringLiteral("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")},
               {QStringLiteral("awaitPromise"), true}}))
        return QImage();
    const auto shot = Call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
    if (!shot)
        return QImage();
    QImage image = QImage::fromData(QByteArray::fromBase64(shot->value(QStringLiteral("data")).toString().toLatin1()));
    return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<QJsonObject> DevToolsSession::Call(const QString &method, const QJsonObject &params)
{
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    // Target methods are for the browser itself and go without a session; Page.enable, for one,
    // carries it.
    if (!m_session.isEmpty() && !method.startsWith(QLatin1String("Target.")))
        message[QStringLiteral("sessionId")] = m_session;
    if (!Send(message))
        return std::nullopt;
    // The timeout starts anew with each message received.
    while (const auto answer = Receive(RunTimeoutMs)) {
        // Events have no id and read as -1, which matches no call since ids start at 1. Messages
        // passed over here are dropped, not kept for later.
        if (answer->value(QStringLiteral("id")).toInt(-1) != id)
            continue; // an event, or an answer to no one
        if (answer->contains(QStringLiteral("error"))) {
            m_log += "\n" + method.toStdString() + ": "
                     + QJsonDocument(answer->value(QStringLiteral("error")).toObject()).toJson().toStdString();
            return std::nullopt;
        }
        // Methods with nothing to report answer with an empty object, so success is has_value(),
        // not a filled result.
        return answer->value(QStringLiteral("result")).toObject();
    }
    m_log += "\n" + method.toStdString() + ": no answer";
    return std::nullopt;
}

bool DevToolsSession::Send(const QJsonObject &message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // JSON text escapes control characters, so the NUL can only be the end of a message.
    bytes += '\0';
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // A pipe may take only part: of 70000 bytes, 65536 may go first and the loop then sends
        // the other 4464.
        const ssize_t n = write(m_commands, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_log += "\nthe browser's pipe is closed";
            return false;
        }
        sent += n;
    }
    return true;
}

std::optional<QJsonObject> DevToolsSession::Receive(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // One read can bring several messages or a piece of one, so m_buffer carries the rest over
        // between calls. With {"id":1} and {"id":2} buffered, the NUL is at 8: eight bytes are
        // taken, nine removed, and the second waits for the next call.
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            const QByteArray text = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            return QJsonDocument::fromJson(text).object();
        }
        pollfd answers{m_answers, POLLIN, 0};
        // Kept from going negative, which poll would take as no time limit.
        const int ready = poll(&answers, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char chunk[65536];
        const ssize_t n = read(m_answers, chunk, sizeof chunk);
        // Zero means that the browser has closed its end, usually by exiting.
        if (n <= 0)
            break;
        m_buffer.append(chunk, n);
    }
    // Timeout, poll or read error and end of file all come here, and the last 4000 bytes of the
    // browser's log join m_log to explain them.
    QFile errors(m_home->dir.filePath(QStringLiteral("chromium.log")));
    if (errors.open(QIODevice::ReadOnly))
        m_log += "\n" + errors.readAll().right(4000).toStdString();
    return std::nullopt;
}

} // namespace headless
