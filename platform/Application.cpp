#include "platform/Application.h"

#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"

#include <QLibraryInfo>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Application = this;
    // Windows are hidden and shown again all the time; only closing the main
    // window ends the program.
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    delete m_handle;
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    InstallFontSubstitutes();
    setFont(SongFont());
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // A classic light palette, so that the system colours the editor uses
    // (window, button face, window text) are the familiar ones.
    QPalette palette = style()->standardPalette();
    palette.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
    palette.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    setPalette(palette);

    // The standard dialogs speak Chinese too.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qtbase = new QTranslator(this);
    if (qtbase->load(QStringLiteral("qtbase_zh_CN"), dir))
        installTranslator(qtbase);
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
    m_minimised.clear();
    for (QWidget *w : topLevelWidgets()) {
        if (w->isVisible() && w != m_handle) {
            m_minimised.append(w);
            w->hide();
        }
    }
}

void TApplication::Restore()
{
    for (const QPointer<QWidget> &w : std::as_const(m_minimised))
        if (w)
            w->show();
    m_minimised.clear();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // A failure that escapes an event handler stops that command only: it is
    // reported and the program carries on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
    return true;
}
