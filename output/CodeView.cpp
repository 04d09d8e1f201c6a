// The view-code command.
#include "editor/Unit1.h"

void TForm1::ToolButton5Click() {}
