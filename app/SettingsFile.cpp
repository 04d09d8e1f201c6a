// The settings file: the last seven colours and the preview page path, in the
// INI file beside the executable.
#include "editor/Unit1.h"

#include "app/ProgramFiles.h"
#include "platform/Edit.h"
#include "platform/ProfileText.h"

namespace {
const QString FormSection = QStringLiteral("Form");
QString ColourKey(int slot)
{
    return QStringLiteral("Edit%1").arg(slot);
}
} // namespace

void TForm1::FormCreate()
{
    const QString settings = SettingsFilePath();
    PreviewPath = GetProfileString(settings, QStringLiteral("path"), QStringLiteral("path"), QString());
    // A field whose text does not change keeps its start colours; every other
    // write runs the slot's change handling.
    for (int k = 1; k <= 7; ++k)
        Field(k)->SetText(GetProfileString(settings, FormSection, ColourKey(k), QString()));
    ReadSchemeList();
}

void TForm1::FormClose()
{
    // The texts exactly as they stand, empty ones included. A failed write
    // stops here with the error; the window still closes.
    const QString settings = SettingsFilePath();
    for (int k = 1; k <= 7; ++k)
        SetProfileString(settings, FormSection, ColourKey(k), Field(k)->Text());
}
