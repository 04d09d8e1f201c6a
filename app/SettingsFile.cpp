// The settings file: the last colours and the preview page path, in the
// INI file beside the executable.
#include "editor/Unit1.h"

#include "base/FieldWrites.h"
#include "base/Guard.h"
#include "base/ProfileText.h"
#include "base/ProgramFiles.h"
#include "base/SafeFile.h"
#include "widgets/Application.h"
#include "widgets/Edit.h"

namespace {
const QString OutputSection = QStringLiteral("Output");
const QString ModernKey = QStringLiteral("Modern");
QString SectionOf(ColourPart part)
{
    return QString::fromLatin1(InfoOf(part).settingsSection);
}
QString KeyOf(ColourPart part)
{
    return QString::fromLatin1(InfoOf(part).settingsKey);
}

// The style's keys in one write of the file, which stays untouched when
// they change none of its bytes.
void SaveModernStyle(const QString &settings, const ModernStyle &style, const FileFault *fault)
{
    const std::optional<QByteArray> old = ReadContentsForUpdate(settings);
    if (!old)
        throw EPlatformError::WithPath("Unable to write to %s", settings);
    const QByteArray updated = WriteModernStyle(*old, style);
    if (updated != *old && !SaveFile(settings, updated, fault))
        throw EPlatformError::WithPath("Unable to write to %s", settings);
}
} // namespace

void TForm1::FormCreate()
{
    const QString settings = SettingsFilePath();
    m_previewPath = GetProfileString(settings, QStringLiteral("path"), QStringLiteral("path"), QString());
    // A field whose text does not change keeps its start colours; every other
    // write runs the slot's change handling.
    FieldWrites writes;
    for (ColourPart part : SettingsParts)
        writes.Run([&] { Field(part)->SetText(GetProfileString(settings, SectionOf(part), KeyOf(part), QString())); });
    // Anything but "1" (a missing key, an older file, a hand-edited value)
    // leaves the modern form off.
    N18->setChecked(GetProfileString(settings, OutputSection, ModernKey, QString()).trimmed() == QLatin1String("1"));
    ReadSchemeList();
    // A hand-edited colour that the field refuses is reported, but it must
    // not stop the program from starting, as a failure of creation would.
    Guard([&] { writes.Finish(); });
}

void TForm1::FormClose()
{
    // The texts exactly as they stand, empty ones included. A failed write
    // stops here with the error; the window still closes.
    const QString settings = SettingsFilePath();
    for (ColourPart part : SettingsParts)
        SetProfileString(settings, SectionOf(part), KeyOf(part), Field(part)->Text(), SaveFault);
    // A file that never had the modern form on stays as it always was;
    // once the key is there, it follows the item both ways.
    const QString absent = QStringLiteral("\n"); // no value read holds a line break
    if (N18->isChecked())
        SetProfileString(settings, OutputSection, ModernKey, QStringLiteral("1"), SaveFault);
    else if (GetProfileString(settings, OutputSection, ModernKey, absent) != absent)
        SetProfileString(settings, OutputSection, ModernKey, QStringLiteral("0"), SaveFault);
    // The modern style window's values, once it took some; each key only
    // where it differs from the default or is there already.
    if (m_modernStyleTaken)
        SaveModernStyle(settings, *m_modernStyle, SaveFault);
}
