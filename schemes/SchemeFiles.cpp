// New, open and save of scheme files (".tvf"): the seven colour fields as a
// whole.
#include "editor/Unit1.h"

#include "widgets/Edit.h"
#include "platform/Platform.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "base/FieldWrites.h"
#include "schemes/SaveTarget.h"
#include "schemes/SchemeFile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace {

const QString SchemeFileFilter = QStringLiteral("Tavrel Files (*.tvf)|*.tvf");
const QString SchemeFileExtension = QStringLiteral(".tvf");
constexpr int SchemeFileLines = 7;

// The start of a file up to the end of its seventh line: the rest is never
// used, and a large file picked by mistake is not read whole.
QByteArray ReadFirstLines(QFile &file, int lines)
{
    constexpr qint64 Chunk = 4096;
    QByteArray bytes;
    int seen = 0;
    while (seen < lines) {
        const QByteArray chunk = file.read(Chunk);
        if (chunk.isEmpty())
            break;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == '\n' && ++seen == lines) {
                bytes += chunk.left(i + 1);
                return bytes;
            }
        }
        bytes += chunk;
    }
    return bytes;
}

// The line buffer is emptied however the save ends.
struct ClearOnExit {
    QStringList &buffer;
    ~ClearOnExit() { buffer.clear(); }
};

} // namespace

void TForm1::ToolButton9Click()
{
    for (int k = 1; k <= StoredSlotCount; ++k)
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
        SaveDialog1->FileName, SchemeFileExtension, [](const QString &path) { return QFileInfo::exists(path); },
        [this](const QString &) {
            return MessageBox(QStringLiteral("文件已存在，是否替换？"), QStringLiteral("文件已存在"), MB_YESNO, this) ==
                   IDYES;
        });
    if (!target.path)
        return;

    StoredColours lines;
    for (int k = 0; k < SchemeFileLines; ++k)
        lines[k] = RichEdit1.value(k);
    if (!ReplaceFileContents(*target.path, SchemeFileBytes(lines)))
        throw EPlatformError::WithPath("Cannot create file %s", *target.path);
}

void TForm1::ToolButton8Click()
{
    OpenDialog1->Filter = SchemeFileFilter;
    if (!OpenDialog1->Execute())
        return;

    for (int k = 1; k <= StoredSlotCount; ++k)
        Field(k)->SetText(QString());

    QFile file(OpenDialog1->FileName);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(file.fileName()).isDir())
        throw EPlatformError::WithPath("Cannot open file %s", OpenDialog1->FileName);
    const StoredColours texts = ParseSchemeFile(ReadFirstLines(file, SchemeFileLines));
    // An invalid colour of a hand-made file is reported after every line is in.
    FieldWrites writes;
    for (int k = 1; k <= StoredSlotCount; ++k)
        writes.Run([&] { Field(k)->SetText(texts[k - 1]); });
    writes.Finish();
}
