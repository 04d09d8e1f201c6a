// The export command: the stylesheet as a .css file.
#include "base/Gbk.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"
#include "schemes/SaveTarget.h"

#include <QFileInfo>
#include <QScopeGuard>

void TForm1::ToolButton2Click()
{
    // The buffer is left empty however the command ends: cancel, No, a
    // write or a failure.
    const auto emptyBuffer = qScopeGuard([this] { RichEdit1.clear(); });
    RichEdit1 = ExportLines(FieldTexts(), OutputForm());

    SaveDialog1->Filter = QStringLiteral("Styls Sheet Files (*.css)|*.css");
    if (!SaveDialog1->Execute())
        return;

    const SaveTarget target =
        ChooseSaveTarget(SaveDialog1->FileName, QStringLiteral(".css"), NameExists, [this](const QString &) {
            return MessageBox(QStringLiteral("文件已存在，是否替换？"), QStringLiteral("文件已存在"), MB_YESNO, this)
                   == IDYES;
        });
    if (!target.path)
        return;
    // The system's code page, as the program's other text files; the rule
    // itself is ASCII.
    SaveOrThrow(*target.path, ToGbk(JoinLines(RichEdit1)), CannotCreateFile, SaveFault);
}
