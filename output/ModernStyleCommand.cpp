// The modern style window's command, and the style the outputs carry.
#include "base/ProfileText.h"
#include "base/ProgramFiles.h"
#include "editor/Unit1.h"
#include "output/Unit7.h"
#include "schemes/SchemeListFile.h"
#include "widgets/Application.h"
#include "widgets/ComboBox.h"

#include <QFile>

ModernStyle TForm1::ModernOptions()
{
    if (!m_modernStyle) {
        QFile settings(SettingsFilePath());
        m_modernStyle = ReadModernStyle(settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray());
    }
    return *m_modernStyle;
}

ModernStyle TForm1::OutputStyle()
{
    if (OutputForm() != StylesheetForm::Modern)
        return ModernStyle{};
    return ModernOptionsWithTwin();
}

ModernStyle TForm1::ModernOptionsWithTwin()
{
    ModernStyle style = ModernOptions();
    // The twin by its name in the list, its colours as choosing it in the
    // combo box would put them into the fields; a name the list no longer
    // has gives no twin.
    if (!style.darkName.isEmpty()) {
        for (int index = 1; index < int(m_schemeTable.size()); ++index) {
            const SchemeEntry &entry = m_schemeTable[index];
            if (entry.name.isEmpty() || entry.name != style.darkName)
                continue;
            style.dark = ChosenSchemeTexts(entry.colours);
            break;
        }
    }
    return style;
}

void TForm1::N20Click()
{
    // Made the first time it is wanted: a run that never opens it pays nothing.
    if (!Form7)
        Application->CreateForm(Form7);
    QStringList names;
    for (int index = 1; index < int(m_schemeTable.size()) && index < ComboBox1->count(); ++index)
        names << m_schemeTable[index].name;
    Form7->SetSchemeNames(names);
    Form7->SetStyle(ModernOptions());
    Form7->ShowModal();
    if (const std::optional<ModernStyle> &taken = Form7->TakenStyle()) {
        m_modernStyle = *taken;
        m_modernStyleTaken = true;
    }
}
