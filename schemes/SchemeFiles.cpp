// New, open and save of scheme files.
#include "editor/Unit1.h"

void TForm1::ToolButton9Click() {}
void TForm1::ToolButton8Click() {}
void TForm1::ToolButton6Click() {}
