// New, open and save of scheme files (".tvf"): the seven colour fields as a
// whole.
#include "editor/Unit1.h"

#include "base/Errors.h"
#include "base/FieldWrites.h"
#include "base/SaveOrThrow.h"
#include "platform/Platform.h"
#include "schemes/SchemeFile.h"
#include "widgets/Edit.h"

#include <QComboBox>
#include <QFileInfo>

namespace {

const QString SchemeFileFilter = QStringLiteral("Tavrel Files (*.tvf)|*.tvf");
const QString SchemeFileExtension = QStringLiteral(".tvf");

// The line buffer is emptied however the save ends.
struct ClearOnExit {
    QStringList &buffer;
    ~ClearOnExit() { buffer.clear(); }
};

} // namespace

void TForm1::ToolButton9Click()
{
    for (ColourPart part : SchemeFileParts)
        Field(part)->SetText(QString());
    // Set by the program, so the combo box's choice handler does not run and
    // the chosen scheme and the delete button stay as they were.
    ComboBox1->setCurrentIndex(0);
}

void TForm1::ToolButton6Click()
{
    ClearOnExit clear{RichEdit1};
    RichEdit1.clear();
    for (ColourPart part : SchemeFileParts)
        RichEdit1 << Field(part)->Text();

    SaveDialog1->Filter = SchemeFileFilter;
    if (!SaveDialog1->Execute())
        return;

    const std::optional<QString> path = ChosenSavePath(SchemeFileExtension);
    if (!path)
        return;

    SlotTexts lines;
    for (std::size_t k = 0; k < SchemeFileParts.size(); ++k)
        lines[SchemeFileParts[k]] = RichEdit1.value(qsizetype(k));
    SaveOrThrow(*path, SchemeFileBytes(lines), CannotCreateFile, SaveFault);
}

void TForm1::ToolButton8Click()
{
    OpenDialog1->Filter = SchemeFileFilter;
    if (!OpenDialog1->Execute())
        return;

    for (ColourPart part : SchemeFileParts)
        Field(part)->SetText(QString());

    const SlotTexts texts = ReadSchemeFile(OpenDialog1->FileName);
    // An invalid colour of a hand-made file is reported after every line is in.
    FieldWrites writes;
    for (ColourPart part : SchemeFileParts)
        writes.Run([&] { Field(part)->SetText(texts[part]); });
    writes.Finish();
}
