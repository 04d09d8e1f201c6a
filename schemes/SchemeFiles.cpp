// New, open and save of scheme files (".tvf"): the seven colour fields as a
// whole.
#include "editor/Unit1.h"

#include "platform/Edit.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "output/OutputFile.h"
#include "schemes/FieldWrites.h"
#include "schemes/SaveTarget.h"
#include "schemes/SchemeFile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace {

// A scheme file is seven short lines; a file beyond this is none.
constexpr qint64 MaxSchemeFileBytes = qint64(1) << 20;

const QString SchemeFileFilter = QStringLiteral("Tavrel Files (*.tvf)|*.tvf");
const QString SchemeFileExtension = QStringLiteral(".tvf");
constexpr int SchemeFileLines = 7;

// The line buffer is emptied however the save ends.
struct ClearOnExit {
    QStringList &buffer;
    ~ClearOnExit() { buffer.clear(); }
};

} // namespace

void TForm1::ToolButton9Click()
{
    for (int k = 1; k <= 7; ++k)
        Field(k)->SetText(QString());
    // Set by the program, so the combo box's choice handler does not run and
    // the chosen scheme and the delete button stay as they were.
    ComboBox1->setCurrentIndex(0);
}

void TForm1::ToolButton6Click()
{
    ClearOnExit clear{RichEdit1};
    RichEdit1.clear();
    for (int k = 1; k <= SchemeFileLines; ++k)
        RichEdit1 << Field(k)->Text();

    SaveDialog1->Filter = SchemeFileFilter;
    if (!SaveDialog1->Execute())
        return;

    const SaveTarget target = ChooseSaveTarget(
        SaveDialog1->FileName, SchemeFileExtension, NameExists,
        [this](const QString &) {
            return MessageBox(QStringLiteral("文件已存在，是否替换？"), QStringLiteral("文件已存在"), MB_YESNO, this) ==
                   IDYES;
        });
    if (!target.path)
        return;

    std::array<QString, 7> lines;
    for (int k = 0; k < SchemeFileLines; ++k)
        lines[k] = RichEdit1.value(k);
    SaveOrThrow(*target.path, SchemeFileBytes(lines), CannotCreateFile, SaveFault);
}

void TForm1::ToolButton8Click()
{
    OpenDialog1->Filter = SchemeFileFilter;
    if (!OpenDialog1->Execute())
        return;

    for (int k = 1; k <= 7; ++k)
        Field(k)->SetText(QString());

    const QString path = OpenDialog1->FileName;
    const ReadResult read = ReadRegularFile(path, MaxSchemeFileBytes);
    if (read.problem == OpenProblem::NotRegular)
        throw EPlatformError::NotRegularFile(path);
    if (read.problem == OpenProblem::TooLarge)
        throw EPlatformError(QStringLiteral("“%1”超过 %2 MB，不是方案文件（方案文件只有七行颜色）。")
                                 .arg(path)
                                 .arg(MaxSchemeFileBytes >> 20));
    if (!read)
        throw EPlatformError::WithPath("Cannot open file %s", path);
    const std::array<QString, 7> texts = ParseSchemeFile(read.bytes);
    // An invalid colour of a hand-made file is reported after every line is in.
    FieldWrites writes;
    for (int k = 1; k <= 7; ++k)
        writes.Run([&] { Field(k)->SetText(texts[k - 1]); });
    writes.Finish();
}
