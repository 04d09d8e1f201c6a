#include "widgets/Application.h"

#include "base/UserStore.h"
#include "platform/Platform.h"
#include "widgets/DialogPlace.h"
#include "widgets/FocusRing.h"
#include "widgets/Form.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWindow>

#include <clocale>
#include <optional>

TApplication *Application = nullptr;

namespace {
// Texts of Qt's file dialogs that its Chinese translation lacks (the type
// column's "Folder" and its kin, which moved to a class of their own).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        struct Text {
            const char *source;
            const char *chinese;
        };
        static constexpr Text texts[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        for (const Text &text : texts)
            if (qstrcmp(source, text.source) == 0)
                return QString::fromUtf8(text.chinese);
        return QString();
    }
};
} // namespace

namespace {
// How long the caret blinks after the last key or click.
constexpr int CaretBlinkMs = 5000;
} // namespace

namespace {

const char *const TaskbarEntryName = "taskbarEntry";

// Watches the application window while it stands in the taskbar for the
// hidden windows: when the window manager gives it back (the user restores
// the entry), the windows come back with it; closing the entry closes the
// program, as closing the main window does.
class TaskbarEntry : public QObject {
public:
    TaskbarEntry(QWidget *handle, TApplication *application)
        : QObject(handle)
        , m_application(application)
    {
        setObjectName(QLatin1String(TaskbarEntryName));
        WatchIconic(handle, [this] { m_wasIconic = true; });
    }

    // A new minimise: the entry is given back only once the window manager
    // has had it iconic since. One that maps it as normal first, and only then
    // reads the request to iconify it, has not given it back.
    void Arm() { m_wasIconic = false; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return Guard(false, [&] {
            // The entry's native window is on the screen only once the window
            // manager has given it back. Its exposure tells that even when the
            // state change does not come through: Qt reads the state property
            // when it gets to the notice, and a restore that follows the
            // minimise quickly leaves it two notices of the same normal state.
            // A window manager that maps the entry as normal before it honours
            // the request to iconify it exposes it for a moment, and may read
            // the request only after the notice is handled: an exposure counts
            // only once the entry has been iconic.
            if (auto *native = qobject_cast<QWindow *>(watched)) {
                if (event->type() == QEvent::Expose && native->isExposed()) {
                    const QPointer<QWindow> window(native);
                    const QPointer<TaskbarEntry> entry(this);
                    TApplication *application = m_application;
                    QMetaObject::invokeMethod(application, Guarded([window, entry, application] {
                                                  if (window && entry && entry->m_wasIconic && window->isExposed()
                                                      && !IconicForWindowManager(window->winId()))
                                                      application->Restore();
                                              }),
                                              Qt::QueuedConnection);
                }
                return false;
            }
            auto *handle = static_cast<QWidget *>(watched);
            switch (event->type()) {
            case QEvent::WindowStateChange:
                if (m_wasIconic && handle->isVisible() && !(handle->windowState() & Qt::WindowMinimized)) {
                    // Not from inside the window's own state change. The notice
                    // may come late, after the window manager has iconified the
                    // entry again: what counts is its state once it is handled.
                    const QPointer<QWidget> window(handle);
                    TApplication *application = m_application;
                    QMetaObject::invokeMethod(application, Guarded([window, application] {
                                                  if (window && !IconicForWindowManager(window->winId()))
                                                      application->Restore();
                                              }),
                                              Qt::QueuedConnection);
                }
                return false;
            case QEvent::MouseButtonPress:
                // A manager that never iconifies leaves the entry on the
                // screen as a bare window: a click on it is a restore.
                QMetaObject::invokeMethod(m_application, Guarded(m_application, &TApplication::Restore),
                                          Qt::QueuedConnection);
                return true;
            case QEvent::Close:
                event->ignore();
                m_application->Restore();
                if (TForm *main = m_application->MainForm())
                    main->Close();
                return true;
            default: return false;
            }
        });
    }

private:
    TApplication *m_application;
    bool m_wasIconic = false;
};

} // namespace

QPalette ClassicPalette(QPalette palette)
{
    // The surfaces are the same in every state; the texts are black, except
    // that a disabled control's text is grey (COLOR_GRAYTEXT), so an inert
    // control looks inert.
    const QColor face(0xD4, 0xD0, 0xC8);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(text, Qt::black);
    // A disabled control keeps its bevels and surfaces; only its text turns grey.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, text, GrayText);
    return palette;
}

namespace {

// Qt takes its system locale from the environment once, when it is first
// asked, and its file dialogs write dates and sizes in that locale rather
// than in the default one. The interface is Chinese whatever the session's
// locale, so Qt is shown a Chinese environment while the application starts,
// and the environment is put back at once: the programs it starts (a
// browser, the help viewer) see the user's locale, and so does the C library.
constexpr const char *LocaleVariables[] = {"LC_ALL",      "LC_TIME", "LC_NUMERIC",     "LC_MONETARY",
                                           "LC_MESSAGES", "LANG",    "LC_MEASUREMENT", "LC_COLLATE"};

QList<std::optional<QByteArray>> &SavedLocaleVariables()
{
    static QList<std::optional<QByteArray>> saved;
    return saved;
}

int &WithChineseLocaleEnvironment(int &argc)
{
    auto &saved = SavedLocaleVariables();
    saved.clear();
    for (const char *name : LocaleVariables) {
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    qputenv("LANG", "zh_CN.UTF-8");
    return argc;
}

void RestoreLocaleEnvironment()
{
    const auto &saved = SavedLocaleVariables();
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(LocaleVariables[i], *saved[i]);
        else
            qunsetenv(LocaleVariables[i]);
    }
    std::setlocale(LC_ALL, "");
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(WithChineseLocaleEnvironment(argc), argv)
{
    (void)QLocale::system(); // read now, while the environment says Chinese
    RestoreLocaleEnvironment();
    // Qt's own texts, dates and month names follow the Chinese interface.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Application = this;
    SetFailureReport([](const std::exception &error) {
        if (Application)
            Application->ShowException(error);
    });
    // Windows are hidden and shown again all the time; only closing the main
    // window ends the program.
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    delete m_handle;
    if (Application == this) {
        Application = nullptr;
        SetFailureReport(nullptr);
    }
}

void TApplication::Initialize()
{
    // Where the program's own files live is settled before any window reads one.
    UseUserStoreWhereNeeded();
    FinishFontWarmUp();
    InstallFontSubstitutes();
    setFont(SongFont());
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    setPalette(ClassicPalette(style()->standardPalette()));
    TFocusRing::Install();

    m_caretFlashTime = cursorFlashTime() > 0 ? cursorFlashTime() : 1000;
    m_caretRest = new QTimer(this);
    m_caretRest->setSingleShot(true);
    m_caretRest->setInterval(CaretBlinkMs);
    connect(m_caretRest, &QTimer::timeout, this, Guarded([] { setCursorFlashTime(0); }));
    m_caretRest->start();

    // The standard dialogs speak Chinese too.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qtbase = new QTranslator(this);
    if (qtbase->load(QStringLiteral("qtbase_zh_CN"), dir))
        installTranslator(qtbase);
    installTranslator(new MissingQtTexts(this));
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    if (!m_handle) {
        m_handle = new QWidget(nullptr, Qt::Window);
        m_handle->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    m_handle->setWindowTitle(title);
    // A native window exists from now on (never mapped), so other copies see the title.
    m_handle->winId();
    setApplicationDisplayName(QString());
}

void TApplication::Register(TForm *form)
{
    if (!m_mainForm)
        m_mainForm = form;
    form->FormCreate();
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    connect(m_mainForm, &TForm::Closed, this, &QCoreApplication::quit, Qt::QueuedConnection);
    m_mainForm->show();
    exec();
}

void TApplication::ShowException(const std::exception &error)
{
    const QString message = QString::fromUtf8(error.what());
    emit Exception(message);
    MessageBox(message, m_title, MB_OK | MB_ICONSTOP);
}

void TApplication::Minimize()
{
    // Without a window manager there is no taskbar to come back from, and
    // hidden windows would be lost to the user: then the windows stay.
    if (!m_handle || !WindowManagerRunning())
        return;
    auto *entry =
        static_cast<TaskbarEntry *>(m_handle->findChild<QObject *>(TaskbarEntryName, Qt::FindDirectChildrenOnly));
    if (!entry) {
        entry = new TaskbarEntry(m_handle, this);
        m_handle->installEventFilter(entry);
        if (QWindow *native = m_handle->windowHandle())
            native->installEventFilter(entry);
    }
    entry->Arm();
    m_minimised.clear();
    for (QWidget *w : topLevelWidgets()) {
        if (!w->isVisible() || w == m_handle)
            continue;
        // Tool tips and popups just go; only real windows come back.
        if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
            m_minimised.append(w);
        w->hide();
    }
    // The application's own window, titled as the program, stands for all of
    // them as one iconified taskbar entry. It takes the main window's place,
    // so that what a window manager shows while restoring it is in the right
    // spot. Qt's window is given the same geometry, as otherwise showing would
    // apply it, and Qt takes a new geometry for a return to the normal state.
    if (m_mainForm && m_handle->windowHandle()) {
        m_handle->setGeometry(m_mainForm->geometry());
        m_handle->windowHandle()->setGeometry(m_mainForm->geometry());
    }
    ShowIconified(m_handle);
}

void TApplication::Restore()
{
    if (m_handle && m_handle->isVisible())
        m_handle->hide();
    for (const QPointer<QWidget> &w : std::as_const(m_minimised))
        if (w)
            w->show();
    m_minimised.clear();
}

void TApplication::WakeCaret()
{
    if (cursorFlashTime() == 0)
        setCursorFlashTime(m_caretFlashTime);
    m_caretRest->start();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // The last net: a failure that escapes an event handler stops that
    // command only; it is reported and the program carries on.
    return Guard(true, [&] {
        if (m_caretRest
            && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::FocusIn))
            WakeCaret();
        const bool handled = QApplication::notify(receiver, event);
        // After the dialog's own show handling has given it its final size,
        // and before it is mapped.
        if (event->type() == QEvent::Show && receiver->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(receiver);
            if (dialog && dialog->isWindow()) {
                CentreOverOwner(dialog);
                // The window that opened it gets the keyboard back when it closes.
                QWidget *opener = activeWindow();
                if (!opener && dialog->parentWidget())
                    opener = dialog->parentWidget()->window();
                if (opener && opener != dialog)
                    m_openers.insert(dialog, opener);
            }
        }
        if (event->type() == QEvent::Hide && receiver->isWidgetType() && !event->spontaneous())
            if (auto *dialog = qobject_cast<QDialog *>(receiver); dialog && dialog->isWindow()) {
                const QPointer<QWidget> opener = m_openers.take(dialog);
                if (opener && opener->isVisible() && !opener->isMinimized())
                    opener->activateWindow();
            }
        return handled;
    });
}
