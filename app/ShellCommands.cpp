// Help, the website, the about box and exit.
#include "app/ShellCommands.h"

#include "app/Unit6.h"
#include "base/Website.h"
#include "editor/Unit1.h"
#include "platform/Platform.h"

namespace {

// Named without a folder: the help viewer's own search decides which file is shown.
const QString helpFileName = QStringLiteral("tavrel.hlp");

} // namespace

void OpenWebsite()
{
    ShellOpen(WebsiteAddress());
}

void TForm1::N8Click()
{
    ShowHelpContents(helpFileName);
}

void TForm1::ToolButton12Click()
{
    OpenWebsite();
}

void TForm1::N10Click()
{
    Form6->ShowModal();
}

// Closing the main window saves the last colours (FormClose) and ends the program.
void TForm1::N16Click()
{
    Close();
}
