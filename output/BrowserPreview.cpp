// The browser-preview command: a page made for a browser window, in the
// desktop's own web browser, so that the author can check it in the
// browsers they use.
#include "base/Gbk.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/BrowserPage.h"
#include "output/PreviewPage.h"
#include "output/ScopeSample.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"

#include <QDir>
#include <QPointer>
#include <QScopeGuard>

void TForm1::N19Click()
{
    // The preview page is written as the preview command writes it, and the
    // browser's page beside it; a failed write ends the command with its
    // error before any browser is asked.
    const auto emptyBuffer = qScopeGuard([this] { RichEdit1.clear(); });
    RichEdit1 = ScopedPreviewLines(FieldTexts(), OutputForm(), OutputStyle());
    const QString preview = PreviewPagePath(m_previewPath);
    SaveOrThrow(preview, ToGbk(JoinLines(RichEdit1)), CannotCreateFile, SaveFault);
    const QString page = BrowserPreviewPagePath(preview);
    SaveOrThrow(page, ToGbk(JoinLines(BrowserPreviewLines(FieldTexts(), OutputForm(), OutputStyle()))), CannotCreateFile,
                SaveFault);
    QPointer<TForm1> owner(this);
    ShellOpenFile(page, [owner, page](const QString &reason) {
        MessageBox(QStringLiteral("无法在浏览器中打开预览页面。\n%1\n\n预览页面已写好，可以在浏览器中手动打开它：\n%2")
                       .arg(reason, QDir::toNativeSeparators(page)),
                   QStringLiteral("在浏览器中预览"), MB_OK | MB_ICONERROR, owner);
    });
}
