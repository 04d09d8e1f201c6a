// The preview command: the current colours on a real page in the preview window.
#include "base/Gbk.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/PreviewPage.h"
#include "output/ScopeSample.h"
#include "output/Stylesheet.h"
#include "output/Unit2.h"

#include <QScopeGuard>

void TForm1::ToolButton3Click()
{
    // A failed write ends the command before the window shows; the buffer
    // is left empty either way.
    const auto emptyBuffer = qScopeGuard([this] { RichEdit1.clear(); });
    RichEdit1 = ScopedPreviewLines(FieldTexts(), OutputForm(), OutputStyle());
    // The page declares gb2312; the whole former content goes.
    SaveOrThrow(PreviewPagePath(m_previewPath), ToGbk(JoinLines(RichEdit1)), CannotCreateFile, SaveFault);
    RichEdit1.clear();
    // Showing the window reloads the page just written.
    Form2->ShowModal();
}
