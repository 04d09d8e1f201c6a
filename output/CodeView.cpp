// The view-code command.
#include "app/Forms.h"
#include "editor/Unit1.h"
#include "output/Stylesheet.h"
#include "output/Unit3.h"

#include <QPlainTextEdit>

void TForm1::ToolButton5Click()
{
    // Every showing starts from the fields as they stand; what the user typed
    // into the box last time is gone.
    Form3->RichEdit1->setPlainText(CodeViewLines(FieldTexts()).join(u'\n'));
    Form3->ShowModal();
}
