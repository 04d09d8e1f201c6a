#pragma once
// Today's browsers, run headless on a local page: a screenshot, or the
// document as its scripts left it. Each run gets a home and a profile of its
// own in a temporary folder and is kept off the network, so runs neither
// see each other nor the user's browsers.

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace headless {

enum class Browser { Chromium, Firefox };

// "chromium", "firefox-esr": the Debian packages and their commands.
const char *Name(Browser browser);

// Why the browser cannot run here (its command is not installed), or nothing.
std::optional<std::string> Missing(Browser browser);

// The page at `size` as the browser paints it; a null image when the run
// failed, with the browser's output in *log. Chromium's screenshot shows the
// page's own scroll bars; Firefox's leaves them out but shows those of
// elements that scroll.
QImage Screenshot(Browser browser, const QString &pageFile, QSize size = {400, 300}, std::string *log = nullptr);

// The reader's settings a run can take: Chromium's switches
// ("--force-high-contrast", "--force-dark-mode") and Firefox's preferences
// as `name, value` of its user.js ("\"ui.systemUsesDarkTheme\", 1"). A
// scale switch given here wins over the default of 1.
struct Settings {
    QStringList chromiumSwitches;
    QStringList firefoxPreferences;
};
QImage Screenshot(Browser browser, const QString &pageFile, QSize size, const Settings &settings,
                  std::string *log = nullptr);

// Chromium only: the page's document after its scripts ran, serialised;
// empty when the run failed. Local stylesheets the page links can be read
// by its scripts.
QString DumpDom(const QString &pageFile, std::string *log = nullptr);

// Headless Chromium driven through its DevTools protocol over a pipe (fd 3
// for commands, fd 4 for answers, each message NUL-terminated JSON): a real
// pointer over the page, and pictures of what it then draws.
class DevToolsSession {
public:
    DevToolsSession();
    ~DevToolsSession();
    DevToolsSession(const DevToolsSession &) = delete;
    DevToolsSession &operator=(const DevToolsSession &) = delete;

    // Starts the browser with a viewport of `size` and loads the page; false
    // with the reason in log() when that fails.
    bool Open(const QString &pageFile, QSize size, const QStringList &switches = {});

    // The pointer: moved to, pressed and released at a place, left button.
    bool MouseMoved(QPoint at);
    bool MousePressed(QPoint at);
    bool MouseReleased(QPoint at);

    // A script run in the page (Runtime.evaluate; a class set on <html> ...),
    // waiting for the promise it gives, if any: its value, or nothing after
    // an error or an exception it threw (the reason in log()).
    std::optional<QJsonValue> Evaluate(const QString &expression);

    // The viewport with its bars, after the next two frames were drawn (so
    // that a state change has reached the picture); null on failure.
    QImage Capture();

    const std::string &log() const { return m_log; }

private:
    // The answer's "result", or nothing after an error (logged).
    std::optional<QJsonObject> Call(const QString &method, const QJsonObject &params = {});
    bool Mouse(const char *type, QPoint at);
    bool Send(const QJsonObject &message);
    std::optional<QJsonObject> Receive(int timeoutMs);

    int m_pid = -1;
    int m_commands = -1; // our end of the browser's fd 3
    int m_answers = -1; // our end of the browser's fd 4
    int m_nextId = 1;
    QString m_session;
    QByteArray m_buffer;
    std::string m_log;
    struct Home;
    Home *m_home = nullptr;
};

// Chromium only: when the page's first contentful paint came, in ms from
// the start of its navigation, as the page's own paint timing reports it;
// nothing when the run failed.
std::optional<double> FirstContentfulPaint(const QString &pageFile, std::string *log = nullptr);

} // namespace headless

// Skips the test, saying why, when the browser is not installed. The
// install step puts both browsers on every machine, so this is the only
// way a browser test does not run.
#define SKIP_WITHOUT_BROWSER(browser)                                                                                  \
    do {                                                                                                               \
        if (const auto missing = headless::Missing(browser))                                                           \
            GTEST_SKIP() << *missing;                                                                                  \
    } while (false)
