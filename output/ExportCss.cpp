// The export command.
#include "editor/Unit1.h"

void TForm1::ToolButton2Click() {}
