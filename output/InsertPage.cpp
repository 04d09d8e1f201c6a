// The insert command.
#include "editor/Unit1.h"

void TForm1::ToolButton13Click() {}
