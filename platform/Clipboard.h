#pragma once
// The clipboard as plain text, the one format the program exchanges.

#include <QString>

// The clipboard's text; empty when it holds none.
QString ClipboardText();

// Puts text on the clipboard, replacing what it held. The program serves the
// text for as long as it runs, whichever window has the focus.
void SetClipboardText(const QString &text);
