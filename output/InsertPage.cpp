// The insert command: the stylesheet into a web page.
#include "app/Forms.h"
#include "editor/Unit1.h"
#include "output/PageFile.h"
#include "output/PageInsertion.h"
#include "output/Unit5.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"

#include <QLabel>
#include <QScopeGuard>

void TForm1::ToolButton13Click()
{
    // The page is worked on as bytes rather than through the line buffers, so
    // that nothing outside the block is re-encoded and a large page is never
    // copied; the buffers are still left empty for the next command.
    const auto emptyBuffers = qScopeGuard([this] {
        RichEdit1.clear();
        RichEdit2.clear();
    });

    OpenDialog1->Filter =
        QStringLiteral("所有文件|*.*|HTML文件|*.htm;*.html|ASP文件|*.asp|JSP文件|*.jsp|PHP文件|*php");
    OpenDialog1->FilterIndex = 1;
    if (!OpenDialog1->Execute())
        return;

    const QString path = OpenDialog1->FileName;
    QByteArray manualPage;
    PageInsertion plan;
    {
        PageFile page(path);
        plan = PlanInsertion(page.Bytes(), FieldTexts(), OutputForm());
        if (plan.insertionCase != InsertionCase::Manual) {
            page.ReplaceRange(plan.replaceFrom, plan.replaceLength, plan.blockBytes);
            ShowInsertionSuccess(this);
            return;
        }
        manualPage = page.Bytes().toByteArray();
    }

    Form5->ShowNote(OutputForm());
    Form5->LoadPage(manualPage, *plan.codec);
    Form5->MarkHeadTags(plan.headAt, plan.headEndAt);
    Form5->Label3->setText(path);
    SetClipboardText(plan.block);
    Form5->ShowModal();
}
