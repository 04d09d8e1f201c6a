// The modern style window's command, and the style the outputs carry.
#include "base/ProfileText.h"
#include "base/ProgramFiles.h"
#include "editor/Unit1.h"
#include "output/Unit7.h"
#include "widgets/Application.h"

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
    return OutputForm() == StylesheetForm::Modern ? ModernOptions() : ModernStyle{};
}

void TForm1::N20Click()
{
    // Made the first time it is wanted: a run that never opens it pays nothing.
    if (!Form7)
        Application->CreateForm(Form7);
    Form7->SetStyle(ModernOptions());
    Form7->ShowModal();
    if (const std::optional<ModernStyle> &taken = Form7->TakenStyle()) {
        m_modernStyle = *taken;
        m_modernStyleTaken = true;
    }
}
