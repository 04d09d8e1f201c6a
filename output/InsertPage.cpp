// The insert command: the stylesheet into a web page.
#include "base/Errors.h"
#include "base/PageFile.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/NotePanel.h"
#include "output/PageInsertion.h"
#include "output/Unit5.h"
#include "platform/Platform.h"
#include "web/CssLint.h"
#include "widgets/Application.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

// A size for a message: megabytes with one decimal.
QString SizeInMb(qint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

} // namespace

void TForm1::ToolButton13Click()
{
    // The page is worked on as bytes rather than through the line buffers, so
    // that nothing outside the block is re-encoded and a large page is never
    // copied; the buffers are still left empty for the next command.
    const auto emptyBuffers = qScopeGuard([this] {
        RichEdit1.clear();
        RichEdit2.clear();
    });

    OpenDialog1->Filter = QStringLiteral("所有文件|*.*|HTML文件|*.htm;*.html|ASP文件|*.asp|JSP文件|*.jsp|PHP文件|*php");
    OpenDialog1->FilterIndex = 1;
    if (!OpenDialog1->Execute())
        return;

    const QString path = OpenDialog1->FileName;
    const FileResult recovered = RecoverInterruptedSave(path);
    // Copies that are not provably this program's, or whose page has changed
    // since, are left as they are: the user learns of them, and the insert goes on.
    if (!recovered.warnings.isEmpty())
        MessageBox(recovered.warnings.join(QLatin1Char('\n')), Application->Title(), MB_OK | MB_ICONSTOP, this);
    ThrowIfFailed(recovered, CannotOpenFile, path);
    // Once an interrupted save's copy went back, the page is no longer "unchanged".
    const QString unchanged = recovered.restored ? QStringLiteral("网页已恢复为中断的保存之前的内容，代码没有插入。")
                                                 : QStringLiteral("网页没有改动。");
    PageFile page;
    switch (page.Open(path)) {
    case OpenProblem::None: break;
    case OpenProblem::NotRegular: throw EPlatformError::NotRegularFile(path);
    default: throw EPlatformError::WithPath("Cannot open file %s", path);
    }
    const std::optional<PageInsertion> planned = PlanPageInsertion(page, FieldTexts(), OutputForm(), OutputStyle());
    if (!planned)
        throw EPlatformError::WithPath("Cannot open file %s", path);
    const PageInsertion &plan = *planned;
    if (plan.insertionCase != InsertionCase::Refused) {
        // The block carries each field as it stands: a text that is no
        // colour goes into the page only when the user says so.
        const SlotTexts texts = FieldTexts();
        QString fields;
        for (int slot : SlotsHoldingNoColour(texts, false))
            fields += QStringLiteral("%1：%2\n").arg(SlotName(slot), texts[slot]);
        if (!fields.isEmpty()
            && MessageBox(QStringLiteral("以下框中的文字不是颜色，仍会写进网页：\n%1仍要插入吗？").arg(fields),
                          QStringLiteral("插入代码"), MB_YESNO | MB_ICONWARNING, this)
                   != IDYES)
            return;
    }
    if (plan.insertionCase != InsertionCase::Refused && OutputForm() == StylesheetForm::Modern) {
        // The modern block draws the bars with ::-webkit-scrollbar rules; a
        // scrollbar-color or -width of the page's own would switch them off.
        if (!page.IsWhole() && !page.ReadRest())
            throw EPlatformError::WithPath("Cannot open file %s", path);
        const QList<LintFinding> found = DrawingSwitchOffFindings(page.Bytes(), path, plan.block);
        if (!found.isEmpty()
            && MessageBox(QStringLiteral("网页自身的样式会使滚动条颜色在Chrome和Safari中失效：\n%1:%2:%3 [%4]\n仍要插入吗？")
                              .arg(found.first().file)
                              .arg(found.first().line)
                              .arg(found.first().column)
                              .arg(QLatin1String(found.first().rule)),
                          QStringLiteral("插入代码"), MB_YESNO | MB_ICONWARNING, this)
                   != IDYES)
            return;
    }
    switch (plan.insertionCase) {
    case InsertionCase::Refused:
        MessageBox(QStringLiteral("网页“%1”是 %2 编码的，本程序只能在 UTF-8 或 GBK 编码的网页中插入代码。%3")
                       .arg(path, QLatin1String(plan.refusedEncoding), unchanged),
                   QStringLiteral("插入代码"), MB_OK | MB_ICONWARNING, this);
        return;
    case InsertionCase::Replace:
    case InsertionCase::HeadTag:
    {
        const FileResult saved = page.ReplaceRange(plan.replaceFrom, plan.replaceLength, plan.blockBytes, SaveFault);
        if (saved.changedSinceRead) {
            MessageBox(PageChangedText(path), QStringLiteral("插入代码"), MB_OK | MB_ICONWARNING, this);
            return;
        }
        ThrowIfFailed(saved, CannotCreateFile, path);
        ShowInsertionSuccess(this);
        return;
    }
    case InsertionCase::Manual: break;
    }

    // The block still reaches the clipboard, for the user's own editor.
    if (page.Size() > TForm5::LargestPage) {
        SetClipboardText(plan.block);
        MessageBox(QStringLiteral("无法确定插入点，而网页“%1”有 %2 MB，插入代码窗口只能显示 %3 MB 以内的网页。"
                                  "%4\n\n代码已复制到剪贴板，请用其他编辑器将它插入到网页的<HEAD>与</HEAD>之间。")
                       .arg(path, SizeInMb(page.Size()))
                       .arg(TForm5::LargestPage >> 20)
                       .arg(unchanged),
                   QStringLiteral("插入代码"), MB_OK | MB_ICONWARNING, this);
        return;
    }

    Form5->ShowNote(OutputForm());
    Form5->LoadPage(page.Bytes().toByteArray(), *plan.codec);
    Form5->MarkHeadTags(plan.headAt, plan.headEndAt);
    Form5->Label3->setText(path);
    Form5->SetPageStamp(page.Stamp());
    SetClipboardText(plan.block);
    Form5->ShowModal();
}
