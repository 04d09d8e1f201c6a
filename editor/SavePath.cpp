// Where the main window's saves of files with an extension of their own go
// (scheme files, stylesheets): the name chosen in the save dialog, by the
// rule of base/SaveTarget, with the one replace question.
#include "editor/Unit1.h"

#include "base/SaveTarget.h"
#include "platform/Platform.h"

std::optional<QString> TForm1::ChosenSavePath(const QString &extension)
{
    return ChooseSaveTarget(SaveDialog1->FileName, extension, NameExists,
                            [this](const QString &) {
                                return MessageBox(QStringLiteral("文件已存在，是否替换？"),
                                                  QStringLiteral("文件已存在"), MB_YESNO, this)
                                       == IDYES;
                            })
        .path;
}
