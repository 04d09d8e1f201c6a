// The scheme store: the list file read into the table and the combo box, and
// a chosen scheme put into the colour fields.
#include "editor/Unit1.h"

#include "app/ProgramFiles.h"
#include "platform/Edit.h"
#include "schemes/FieldWrites.h"
#include "schemes/SchemeListFile.h"

#include <QComboBox>
#include <QToolButton>

namespace {
// Items 1 to 5 are the protected schemes; the delete button serves item 6 on.
constexpr int LastProtectedItem = 5;
} // namespace

void TForm1::ReadSchemeList()
{
    // A list file that cannot be read is an empty list, without a message.
    const std::optional<QList<SchemeRecord>> read = ReadSchemeListFile(SchemeListPath());
    if (!read)
        return;
    const QList<SchemeRecord> &records = *read;
    // Schemes past the table's room stay in the file (a deletion keeps
    // them) but are not offered.
    // Record 0 belongs to the placeholder.
    const int room = int(SchemeTable.size()) - 1;
    const int count = int(qMin<qsizetype>(records.size(), room));
    for (int r = 1; r <= count; ++r) {
        const SchemeRecord &record = records[r - 1];
        SchemeTable[r][0] = record.name;
        for (int k = 1; k <= 7; ++k)
            SchemeTable[r][k] = record.colour[k - 1];
        ComboBox1->addItem(record.name);
    }
}

void TForm1::ComboBox1Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= int(SchemeTable.size()))
        return;
    CurrentSchemeIndex = index;
    if (index == 0) {
        for (int k = 1; k <= 7; ++k)
            Field(k)->SetText(QString());
    }
    // An invalid colour of a hand-made list is reported after the whole
    // scheme is in place.
    FieldWrites writes;
    for (int k = 1; k <= 7; ++k) {
        const QString &colour = SchemeTable[index][k];
        if (IsNullColour(colour))
            writes.Run([&] { ResetAndClearField(k); });
        else
            writes.Run([&] { Field(k)->SetText(colour.left(CompleteLength)); });
    }
    SpeedButton9->setEnabled(CurrentSchemeIndex > LastProtectedItem);
    writes.Finish();
}
