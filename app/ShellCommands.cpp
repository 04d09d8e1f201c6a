// Help, the website, the about box and exit.
#include "editor/Unit1.h"

void TForm1::N8Click() {}
void TForm1::ToolButton12Click() {}
void TForm1::N10Click() {}
void TForm1::N16Click() { Close(); }
