// The export command: the stylesheet as a .css file.
#include "base/Gbk.h"
#include "base/SaveOrThrow.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QScopeGuard>

void TForm1::ToolButton2Click()
{
    // The buffer is left empty however the command ends: cancel, No, a
    // write or a failure.
    const auto emptyBuffer = qScopeGuard([this] { RichEdit1.clear(); });
    RichEdit1 = ExportLines(FieldTexts(), OutputForm(), OutputStyle());

    SaveDialog1->Filter = QStringLiteral("Styls Sheet Files (*.css)|*.css");
    if (!SaveDialog1->Execute())
        return;

    const std::optional<QString> path = ChosenSavePath(QStringLiteral(".css"));
    if (!path)
        return;
    // The system's code page, as the program's other text files; the rule
    // itself is ASCII.
    SaveOrThrow(*path, ToGbk(JoinLines(RichEdit1)), CannotCreateFile, SaveFault);
}
