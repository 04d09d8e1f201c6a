#include "platform/BrowserControl.h"

#include "base/Errors.h"
#include "base/Guard.h"
#include "platform/BrowserEngine.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>
#include <QTimer>

namespace {

QString &LibraryPathOverride()
{
    static QString path;
    return path;
}

// Two warnings of the engine's start-up concern drawing through OpenGL,
// which this engine does not use (it draws in software): that it was not set
// up before the application object, and that no OpenGL platform was found.
class QuietEngineStartWarnings {
public:
    QuietEngineStartWarnings() { s_previous = qInstallMessageHandler(&Filter); }
    ~QuietEngineStartWarnings() { qInstallMessageHandler(s_previous); }

private:
    static void Filter(QtMsgType type, const QMessageLogContext &context, const QString &message) noexcept
    {
        if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin"))
            || message.startsWith(QLatin1String("No suitable graphics backend found")))
            return;
        s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Loaded once and never unloaded: the engine's threads and processes cannot
// be taken down and started again within one run.
QLibrary *EngineLibrary(QString *error)
{
    static QLibrary *library = nullptr;
    if (library)
        return library;
    auto *candidate = new QLibrary(TBrowserControl::EngineLibraryPath());
    if (!candidate->load()) {
        *error = candidate->errorString();
        delete candidate;
        return nullptr;
    }
    library = candidate;
    return library;
}

// What a new browser window would have shown goes to the user's browser;
// addresses of the engine's own (view-source:, data:, javascript: ...) go nowhere.
void OpenInWebBrowser(const QUrl &address)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("mailto"), QStringLiteral("file")};
    if (address.isValid() && schemes.contains(address.scheme().toLower()))
        ShellOpen(address.toString(QUrl::FullyEncoded));
}

} // namespace

TBrowserControl::TBrowserControl(QWidget *parent)
    : QWidget(parent)
    , m_host(std::make_unique<browser::EngineHost>())
{
    setFocusPolicy(Qt::StrongFocus);
    m_host->openNewWindow = OpenInWebBrowser;
    m_host->loadFinished = [this](bool ok) { emit DocumentComplete(ok); };
    // The engine's pages have to be gone before the application object.
    connect(qApp, &QCoreApplication::aboutToQuit, this, Guarded(this, &TBrowserControl::StopEngine));
}

void TBrowserControl::SetPageStyle(PageStyle style)
{
    m_host->pageStyle = std::move(style);
}

TBrowserControl::~TBrowserControl()
{
    StopEngine();
}

QString TBrowserControl::EngineLibraryPath()
{
    if (!LibraryPathOverride().isEmpty())
        return LibraryPathOverride();
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(browser::EngineLibraryName);
}

void TBrowserControl::SetEngineLibraryPath(const QString &path)
{
    LibraryPathOverride() = path;
}

void TBrowserControl::Navigate(const QString &path)
{
    m_path = path;
    Request(Pending::Load);
}

void TBrowserControl::Refresh()
{
    Request(Pending::Reload);
}

void TBrowserControl::Request(Pending what)
{
    if (m_path.isEmpty())
        return;
    if (!m_view) {
        // The first showing loads the file as it is then, which is all a
        // reload could show.
        m_pending = Pending::Load;
        return;
    }
    const QUrl address = QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath());
    if (what == Pending::Load)
        m_view->Load(address);
    else
        m_view->Reload(address);
    m_pending = Pending::Nothing;
}

void TBrowserControl::showEvent(QShowEvent *event)
{
    Guard([&] {
        QWidget::showEvent(event);
        if (m_view || m_startQueued)
            return;
        // Started once the window is up, so its frame shows at once and the
        // engine's start-up takes place behind a painted window.
        m_startQueued = true;
        QTimer::singleShot(0, this, Guarded([this] {
                               m_startQueued = false;
                               if (isVisible() && !m_view)
                                   StartEngine();
                           }));
    });
}

void TBrowserControl::StartEngine()
{
    auto fail = [this](const QString &reason) {
        m_failure = QStringLiteral("无法启动网页浏览组件：%1").arg(reason);
        update();
        throw EPlatformError(m_failure);
    };
    QuietEngineStartWarnings quiet;
    QString error;
    QLibrary *library = EngineLibrary(&error);
    if (!library)
        fail(error);
    const auto create =
        reinterpret_cast<browser::CreateEngineViewFunction>(library->resolve(browser::CreateEngineViewSymbol));
    if (!create)
        fail(library->errorString());
    browser::EngineView *view = create(browser::InterfaceVersion, this, m_host.get());
    if (!view)
        fail(QStringLiteral("%1 的版本与程序不符").arg(library->fileName()));
    m_failure.clear();
    m_view.reset(view);
    QWidget *widget = m_view->Widget();
    widget->setGeometry(rect());
    widget->show();
    setFocusProxy(widget);
    if (m_pending != Pending::Nothing)
        Request(Pending::Load);
}

void TBrowserControl::StopEngine()
{
    setFocusProxy(nullptr);
    m_view.reset();
}

void TBrowserControl::paintEvent(QPaintEvent *)
{
    Guard([&] {
        // An empty page until the engine paints over it.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_failure.isEmpty()) {
            painter.setPen(Qt::black);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_failure);
        }
    });
}

void TBrowserControl::resizeEvent(QResizeEvent *event)
{
    Guard([&] {
        QWidget::resizeEvent(event);
        if (m_view)
            m_view->Widget()->setGeometry(rect());
    });
}
