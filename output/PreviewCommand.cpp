// The preview command.
#include "editor/Unit1.h"

void TForm1::ToolButton3Click() {}
