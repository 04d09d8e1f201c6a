#include "platform/Platform.h"

#include "base/Guard.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr QSize helpWindowSize{720, 560};

// A help document is some dozens of kilobytes. The viewer lays a document
// out whole, and Qt's text layout crashes on some 150 million characters;
// a file far beyond any help text is refused before it is read.
constexpr qint64 LargestHelpFile = qint64(16) << 20;
const QString viewerCaption = QStringLiteral("帮助");

class THelpWindow : public QWidget {
public:
    THelpWindow()
        : QWidget(nullptr, Qt::Window)
    {
        setAttribute(Qt::WA_QuitOnClose, false);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        auto *tools = new QToolBar(this);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_contents = tools->addAction(QStringLiteral("目录(&C)"));
        m_back = tools->addAction(QStringLiteral("后退(&B)"));
        m_forward = tools->addAction(QStringLiteral("前进(&F)"));
        tools->addSeparator();
        QAction *close = tools->addAction(QStringLiteral("关闭"));
        layout->addWidget(tools);

        Browser = new QTextBrowser(this);
        Browser->setOpenLinks(false);
        Browser->setFrameShape(QFrame::NoFrame);
        // A reading font of the desktop's own rather than the small dialog
        // font of the program's windows; Chinese falls back as the system decides.
        QFont reading = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        reading.setPixelSize(14);
        Browser->setFont(reading);
        Browser->document()->setDocumentMargin(12);
        layout->addWidget(Browser, 1);

        connect(m_contents, &QAction::triggered, Browser, &QTextBrowser::home);
        connect(m_back, &QAction::triggered, Browser, &QTextBrowser::backward);
        connect(m_forward, &QAction::triggered, Browser, &QTextBrowser::forward);
        connect(close, &QAction::triggered, this, &QWidget::close);
        connect(Browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
        connect(Browser, &QTextBrowser::anchorClicked, this, Guarded(this, &THelpWindow::Follow));
        m_back->setEnabled(false);
        m_forward->setEnabled(false);

        setWindowIcon(QIcon(QStringLiteral(":/icons/tavrel-48.png")));
        resize(helpWindowSize);
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect area = QRect(QPoint(), helpWindowSize);
            area.moveCenter(screen->availableGeometry().center());
            move(area.topLeft());
        }
    }

    void Open(const QString &path)
    {
        // The document is read anew at every request, so an edited file shows as it now is.
        Browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
        Browser->reload();
        // Back must not lead to a document from an earlier request, since each request starts
        // afresh.
        Browser->clearHistory();
        // A reused window may still be scrolled down from the last reading.
        Browser->verticalScrollBar()->setValue(0);
        const QString title = Browser->documentTitle().trimmed();
        setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
    }

    QTextBrowser *Browser = nullptr;

private:
    // Links within the document stay in the viewer; web addresses go to the browser.
    void Follow(const QUrl &link)
    {
        const QUrl target = Browser->source().resolved(link);
        if (target.isLocalFile() || target.scheme().isEmpty())
            Browser->setSource(target, QTextDocument::HtmlResource);
        else
            ShellOpen(target.toString());
    }

    QAction *m_contents = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
};

// Becomes null by itself if the window is deleted, so the next request makes a new one instead of
// using a dead pointer.
QPointer<THelpWindow> helpWindow;

void DeleteHelpWindow() noexcept
{
    delete helpWindow.data();
}

// Tests only that the name is an existing file, not a folder. Permission to read is tested apart
// in ShowHelpContents, which lets it tell "not found" from "cannot be opened".
bool IsReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile();
}

} // namespace

QString FindHelpFile(const QString &fileName)
{
    // The program's own copy first: a file of that name in whatever folder
    // the program was started from (a shared one, say) is anybody's.
    const QString inProgram = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(fileName);
    if (IsReadableFile(inProgram))
        return QDir::cleanPath(inProgram);
    const QString inCurrent = QDir::current().absoluteFilePath(fileName);
    if (IsReadableFile(inCurrent))
        return QDir::cleanPath(inCurrent);
    return QString();
}

void ShowHelpContents(const QString &fileName)
{
    const QString path = FindHelpFile(fileName);
    if (path.isEmpty()) {
        MessageBox(QStringLiteral("找不到帮助文件“%1”。\n\n已在程序所在的文件夹和当前文件夹中查找。").arg(fileName),
                   viewerCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    const QFileInfo info(path);
    if (!info.isReadable()) {
        MessageBox(QStringLiteral("无法打开帮助文件“%1”。").arg(QDir::toNativeSeparators(path)), viewerCaption,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    if (info.size() > LargestHelpFile) {
        MessageBox(QStringLiteral("帮助文件“%1”有 %2 MB，帮助窗口只能显示 %3 MB 以内的文件，没有打开它。")
                       .arg(QDir::toNativeSeparators(path), QString::number(double(info.size()) / (1 << 20), 'f', 1))
                       .arg(LargestHelpFile >> 20),
                   viewerCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!helpWindow) {
        helpWindow = new THelpWindow();
        qAddPostRoutine(DeleteHelpWindow);
    }
    helpWindow->Open(path);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

QWidget *HelpWindow()
{
    return helpWindow.data();
}

QTextBrowser *HelpBrowser()
{
    return helpWindow ? helpWindow->Browser : nullptr;
}
