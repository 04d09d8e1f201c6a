// The view-code command.
#include "editor/Unit1.h"
#include "output/Contrast.h"
#include "output/NotePanel.h"
#include "output/Stylesheet.h"
#include "output/Unit3.h"

#include <QPlainTextEdit>

void TForm1::ToolButton5Click()
{
    // Every showing starts from the fields as they stand; what the user typed
    // into the box last time is gone.
    const SlotTexts texts = FieldTexts();
    const StylesheetForm form = OutputForm();
    Form3->RichEdit1->setPlainText(CodeViewLines(texts, form, OutputStyle()).join(u'\n'));
    Form3->ShowNotes(form, form == StylesheetForm::Modern && ThumbContrastTooLow(texts)
                               ? std::optional<double>(DrawingContrastPairs(texts).last().ratio)
                               : std::nullopt);
    // The code carries every field as it stands; a text that is no colour is
    // named, so that it is not copied into a page unseen.
    Form3->ShowNoColourNote(NoColourNote(SlotsHoldingNoColour(texts, true)));
    Form3->ShowModal();
}
