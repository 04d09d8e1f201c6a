// The scheme store: the list file read into the table and the combo box, and
// a chosen scheme put into the colour fields.
#include "editor/Unit1.h"

#include "base/FieldWrites.h"
#include "base/ProgramFiles.h"
#include "base/SafeFile.h"
#include "platform/Platform.h"
#include "schemes/SchemeListFile.h"
#include "widgets/Edit.h"

#include <QComboBox>
#include <QToolButton>

namespace {
// Items 1 to 5 are the protected schemes; the delete button serves item 6 on.
constexpr int LastProtectedItem = 5;
} // namespace

void TForm1::ReadSchemeList()
{
    // A list file that cannot be read is an empty list, without a message;
    // one that is no list file at all (a pipe, a device, a huge file) says so.
    const QString path = SchemeListPath();
    OpenProblem problem = OpenProblem::None;
    const std::optional<QList<SchemeRecord>> read = ReadSchemeListFile(path, &problem);
    if (problem == OpenProblem::NotRegular || problem == OpenProblem::TooLarge) {
        MessageBox(problem == OpenProblem::NotRegular
                       ? QStringLiteral("“%1”不是普通文件，无法读入方案列表。").arg(path)
                       : QStringLiteral("方案列表文件“%1”超过 %2 MB，不像本程序的方案列表，没有读入。")
                             .arg(path)
                             .arg(MaxSchemeListBytes >> 20),
                   QStringLiteral("提示："), MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (!read)
        return;
    const QList<SchemeRecord> &records = *read;
    // Schemes past the table's room stay in the file (a deletion keeps
    // them) but are not offered.
    // Record 0 belongs to the placeholder.
    const int room = int(m_schemeTable.size()) - 1;
    const int count = int(qMin<qsizetype>(records.size(), room));
    for (int r = 1; r <= count; ++r) {
        const SchemeRecord &record = records[r - 1];
        m_schemeTable[r] = {record.name, record.colours};
        m_schemeTableBytes[r] = record.lineBytes;
        ComboBox1->addItem(record.name);
    }
}

void TForm1::ComboBox1Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= int(m_schemeTable.size()))
        return;
    m_currentSchemeIndex = index;
    if (index == 0) {
        for (ColourPart part : ListFileParts)
            Field(part)->SetText(QString());
    }
    // An invalid colour of a hand-made list is reported after the whole
    // scheme is in place.
    FieldWrites writes;
    for (ColourPart part : ListFileParts) {
        const QString &colour = m_schemeTable[index].colours[part];
        if (IsNullColour(colour))
            writes.Run([&] { ResetAndClearField(int(part)); });
        else
            writes.Run([&] { Field(part)->SetText(colour.left(CompleteLength)); });
    }
    SpeedButton9->setEnabled(m_currentSchemeIndex > LastProtectedItem);
    writes.Finish();
}
