// Save as a named scheme and delete a scheme. Both change the list file first
// and then read it again, so the file, the table and the combo box always
// show the same list; a file that cannot be written changes none of them.
#include "editor/Unit1.h"

#include "base/Errors.h"
#include "base/ProgramFiles.h"
#include "base/SafeFile.h"
#include "base/SaveOrThrow.h"
#include "platform/Platform.h"
#include "schemes/SchemeListFile.h"
#include "widgets/Edit.h"

#include <QComboBox>
#include <QToolButton>

namespace {

const QString NoteCaption = QStringLiteral("提示：");

void Note(TForm1 *form, const QString &text)
{
    MessageBox(text, NoteCaption, MB_OK | MB_ICONINFORMATION, form);
}

[[noreturn]] void CannotWrite(const QString &path)
{
    throw EPlatformError::WithPath("Unable to write to %s", path);
}

// The list file as it stands; a file that exists but cannot be read is a
// failure, since rewriting it would lose its schemes.
QByteArray ListBytesForUpdate(const QString &path)
{
    const ReadResult read = ReadRegularFile(path, MaxSchemeListBytes);
    if (read.problem == OpenProblem::Missing)
        return QByteArray();
    if (!read)
        CannotWrite(path);
    return read.bytes;
}

void ReplaceList(const QString &path, const QByteArray &bytes, const FileFault *fault)
{
    SaveOrThrow(path, bytes, UnableToWrite, fault);
}

// Emptying the items drops the selection; adding the placeholder to the
// empty box would select it, so the box is left showing nothing again.
void ReadListAgain(TForm1 *form)
{
    form->ComboBox1->clear();
    form->ComboBox1->addItem(QStringLiteral("没有方案"));
    form->ReadSchemeList();
    form->ComboBox1->setCurrentIndex(-1);
}

} // namespace

void TForm1::N3Click()
{
    const QString name = InputBox(QStringLiteral("另存为方案"), QStringLiteral("名称:"), QString(), this);
    if (name.isEmpty())
        return;

    // A line of the list file holds ten bytes, so longer names would not
    // read back in every copy of the program.
    switch (CheckSchemeName(name)) {
    case NameProblem::TooLong: Note(this, QStringLiteral("名称太长！名称最多 5 个汉字或 10 个字母。")); return;
    case NameProblem::NotEncodable: Note(this, QStringLiteral("名称中有不能保存的字符！")); return;
    case NameProblem::None: break;
    }

    const int items = ComboBox1->count();
    for (int i = 0; i < items && i < int(m_schemeTable.size()); ++i) {
        if (m_schemeTable[i].name == name) {
            Note(this, QStringLiteral("名称已存在！"));
            return;
        }
    }
    const int room = int(m_schemeTable.size()) - 1;
    if (items - 1 >= room) {
        Note(this, QStringLiteral("方案已满 %1 个！请先删除不用的方案。").arg(room));
        return;
    }

    const QString path = SchemeListPath();
    ReplaceList(path, AppendRecord(ListBytesForUpdate(path), name, FieldTexts()), SaveFault);
    ReadListAgain(this);
}

void TForm1::SpeedButton9Click()
{
    const int items = ComboBox1->count();
    if (m_currentSchemeIndex < 1 || m_currentSchemeIndex >= items)
        return;
    if (MessageBox(QStringLiteral("确实要删除此方案吗？"), QStringLiteral("删除"), MB_YESNO, this) != IDYES)
        return;

    // The list is written from the table, in table order, without the chosen record.
    QList<SchemeRecord> kept;
    for (int i = 1; i < items; ++i) {
        if (i == m_currentSchemeIndex)
            continue;
        kept.append({m_schemeTable[i].name, m_schemeTable[i].colours, m_schemeTableBytes[i], true});
    }
    const QString path = SchemeListPath();
    // A hand-made list may hold more schemes than the table has room for;
    // those come from the file so that a deletion never drops them.
    const int room = int(m_schemeTable.size()) - 1;
    if (items - 1 >= room)
        kept += ParseSchemeList(ListBytesForUpdate(path)).mid(room);
    ReplaceList(path, SerializeSchemeList(kept), SaveFault);

    ReadListAgain(this);
    for (ColourPart part : ListFileParts)
        ResetAndClearField(int(part));
    SpeedButton9->setEnabled(false);
}
