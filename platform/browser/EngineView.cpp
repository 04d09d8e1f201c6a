// The browser engine library: a web view on the embedded Chromium engine,
// loaded by the browser control when it is first shown.

#include "base/Guard.h"
#include "platform/BrowserEngine.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <unistd.h>

namespace {

const QString StyleScriptName = QStringLiteral("tavrel-scrollbar-colours");

// Settings the engine reads once, when its first profile is made.
void PrepareEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    // Chromium refuses to run as root inside its sandbox. Everyone else keeps
    // the sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // No GPU is assumed (a virtual display has none, and the program did not
    // set up shared OpenGL contexts before its application object): Qt Quick
    // draws the view in software and Chromium then composites in software.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // The engine's start-up report reads the shared OpenGL context, which a
    // program that loads the engine late does not have; this engine version
    // crashes there unless the report is off.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

    // The engine's own texts (error pages, the languages a page is asked
    // for) in the program's language; flags the user set are kept.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang"))
        flags += flags.isEmpty() ? "--lang=zh-CN" : " --lang=zh-CN";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

QString JavaScriptString(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Adds (or, run again, replaces) a stylesheet of the program's own after the
// page's. It runs in a world of its own, so the page's scripts never see it.
QString StyleSource(const QString &css)
{
    return QStringLiteral("(function (css) {"
                          "  var sheet = window.tavrelScrollbarSheet;"
                          "  if (!sheet) {"
                          "    if (!css) return;"
                          "    sheet = window.tavrelScrollbarSheet = new CSSStyleSheet();"
                          "    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);"
                          "  }"
                          "  sheet.replaceSync(css);"
                          "})(%1);")
        .arg(JavaScriptString(css));
}

// Stands in for a new window just long enough to learn where it was to go.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile *profile, const browser::EngineHost *host, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_host(host)
    {
        // Some requests show only as the new page's first address.
        connect(this, &QWebEnginePage::urlChanged, this, Guarded([this](const QUrl &address) { Catch(address); }));
    }

protected:
    bool acceptNavigationRequest(const QUrl &address, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            Catch(address);
        return false;
    }

private:
    void Catch(const QUrl &address)
    {
        // A script's new window starts blank before it is sent anywhere.
        if (m_caught || address.isEmpty() || address.scheme() == QLatin1String("about"))
            return;
        m_caught = true;
        if (m_host->openNewWindow)
            m_host->openNewWindow(address);
        deleteLater();
    }

    const browser::EngineHost *m_host;
    bool m_caught = false;
};

class PreviewPage : public QWebEnginePage {
public:
    PreviewPage(QWebEngineProfile *profile, const browser::EngineHost *host, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_host(host)
    {
        // The script put in place before the load may lose the race with the
        // new document in the renderer; once loaded, the sheet is set again.
        connect(this, &QWebEnginePage::loadFinished, this,
                Guarded([this](bool) { runJavaScript(StyleSource(m_css), QWebEngineScript::ApplicationWorld); }));
    }

protected:
    bool acceptNavigationRequest(const QUrl &address, NavigationType, bool isMainFrame) override
    {
        // Every load of a page, reloads included, reads its colours afresh.
        if (isMainFrame)
            SetPageStyle(address.isLocalFile() && m_host->pageStyle ? m_host->pageStyle(address.toLocalFile())
                                                                    : QString());
        return true;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return new NewWindowCatcher(profile(), m_host, this); }

    // The page's console is not the user's concern.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    void SetPageStyle(const QString &css)
    {
        m_css = css;
        QWebEngineScriptCollection &collection = scripts();
        for (const QWebEngineScript &old : collection.find(StyleScriptName))
            collection.remove(old);
        if (css.isEmpty())
            return;
        QWebEngineScript script;
        script.setName(StyleScriptName);
        script.setSourceCode(StyleSource(css));
        // Before the page's own content, so its first paint has the colours.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(false);
        collection.insert(script);
    }

    const browser::EngineHost *m_host;
    QString m_css;
};

class PreviewView : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;

protected:
    // The engine's own menu speaks English and offers things (saving,
    // inspecting, page source) that a preview has no use for.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        Guard([&] {
            auto *menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            auto add = [this, menu](QWebEnginePage::WebAction action, const QString &text) {
                QAction *item = menu->addAction(text);
                item->setEnabled(page()->action(action)->isEnabled());
                connect(item, &QAction::triggered, this, Guarded([this, action] { page()->triggerAction(action); }));
            };
            add(QWebEnginePage::Back, QStringLiteral("后退(&B)"));
            add(QWebEnginePage::Forward, QStringLiteral("前进(&O)"));
            add(QWebEnginePage::Reload, QStringLiteral("刷新(&R)"));
            menu->addSeparator();
            add(QWebEnginePage::Copy, QStringLiteral("复制(&C)"));
            add(QWebEnginePage::SelectAll, QStringLiteral("全选(&A)"));
            menu->popup(event->globalPos());
        });
    }
};

class EngineViewImpl final : public browser::EngineView {
public:
    EngineViewImpl(QWidget *parent, const browser::EngineHost *host)
        // Off the record: nothing of the preview goes to disk, no cache
        // outlives the run.
        : m_profile(std::make_unique<QWebEngineProfile>())
        , m_view(new PreviewView(parent))
    {
        m_profile->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        auto *page = new PreviewPage(m_profile.get(), host, m_view);
        m_view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadFinished, m_view, Guarded([host](bool ok) {
                             if (host->loadFinished)
                                 host->loadFinished(ok);
                         }));
    }

    ~EngineViewImpl() override
    {
        // The view and its page go before the profile they use.
        delete m_view.data();
    }

    QWidget *Widget() override { return m_view; }

    void Load(const QUrl &address) override { m_view->load(address); }

    void Reload(const QUrl &address) override
    {
        if (m_view->url() == address)
            m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        else
            m_view->load(address);
    }

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
    QPointer<PreviewView> m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT browser::EngineView *TavrelCreateEngineView(int version, QWidget *parent,
                                                                     const browser::EngineHost *host)
{
    if (version != browser::InterfaceVersion || !host)
        return nullptr;
    PrepareEngine();
    return new EngineViewImpl(parent, host);
}
