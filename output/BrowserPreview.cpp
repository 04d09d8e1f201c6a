// The browser-preview command: the preview page in the desktop's own web
// browser, so that the author can check it in the browsers they use.
#include "base/Gbk.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/PreviewPage.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QScopeGuard>

void TForm1::N19Click()
{
    // The page is written as the preview command writes it; a failed write
    // ends the command with its error before any browser is asked.
    const auto emptyBuffer = qScopeGuard([this] { RichEdit1.clear(); });
    RichEdit1 = PreviewLines(FieldTexts(), OutputForm(), OutputStyle());
    const QString page = PreviewPagePath(m_previewPath);
    SaveOrThrow(page, ToGbk(JoinLines(RichEdit1)), CannotCreateFile, SaveFault);
    QPointer<TForm1> owner(this);
    ShellOpenFile(page, [owner](const QString &reason) {
        MessageBox(QStringLiteral("无法在浏览器中打开预览页面。\n") + reason, QStringLiteral("在浏览器中预览"),
                   MB_OK | MB_ICONERROR, owner);
    });
}
