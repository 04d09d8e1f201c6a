#pragma once
// Today's browsers, run headless on a local page: a screenshot, or the
// document as its scripts left it. Each run gets a home and a profile of its
// own in a temporary folder and is kept off the network, so runs neither
// see each other nor the user's browsers.

#include <QImage>
#include <QSize>
#include <QString>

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

// Chromium only: the page's document after its scripts ran, serialised;
// empty when the run failed. Local stylesheets the page links can be read
// by its scripts.
QString DumpDom(const QString &pageFile, std::string *log = nullptr);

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
