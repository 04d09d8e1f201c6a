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

#include <algorithm>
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

    // The list as it is on disk now: another copy of the program, or a hand,
    // may have added to it since it was read.
    const QString path = SchemeListPath();
    const QByteArray list = ListBytesForUpdate(path);
    const QList<SchemeRecord> onDisk = ParseSchemeList(list);
    const int items = ComboBox1->count();
    bool taken = std::any_of(onDisk.begin(), onDisk.end(), [&](const SchemeRecord &r) { return r.name == name; });
    for (int i = 0; i < items && i < int(m_schemeTable.size()); ++i)
        taken = taken || m_schemeTable[i].name == name;
    if (taken) {
        Note(this, QStringLiteral("名称已存在！"));
        return;
    }
    const int room = int(m_schemeTable.size()) - 1;
    if (qMax<qsizetype>(items - 1, onDisk.size()) >= room) {
        Note(this, QStringLiteral("方案已满 %1 个！请先删除不用的方案。").arg(room));
        return;
    }

    ReplaceList(path, AppendRecord(list, name, FieldTexts()), SaveFault);
    ReadListAgain(this);
}

void TForm1::SpeedButton9Click()
{
    const int items = ComboBox1->count();
    if (m_currentSchemeIndex < 1 || m_currentSchemeIndex >= items)
        return;
    if (MessageBox(QStringLiteral("确实要删除此方案吗？"), QStringLiteral("删除"), MB_YESNO, this) != IDYES)
        return;

    // Exactly the chosen record's lines go, from the file as it is now, so
    // that schemes saved since it was read and every byte of a hand-made
    // list stay as they are.
    const QString path = SchemeListPath();
    SchemeRecord chosen{m_schemeTable[m_currentSchemeIndex].name, {}, m_schemeTableBytes[m_currentSchemeIndex], true};
    const std::optional<QByteArray> kept = RemoveRecord(ListBytesForUpdate(path), m_currentSchemeIndex, chosen);
    if (!kept) {
        Note(this, QStringLiteral("方案“%1”已不在方案列表文件中，没有删除。").arg(chosen.name));
        ReadListAgain(this);
        SpeedButton9->setEnabled(false);
        return;
    }
    ReplaceList(path, *kept, SaveFault);

    ReadListAgain(this);
    for (ColourPart part : ListFileParts)
        ResetAndClearField(int(part));
    SpeedButton9->setEnabled(false);
}
