// Save as a named scheme and delete a scheme.
#include "editor/Unit1.h"

void TForm1::N3Click() {}
void TForm1::SpeedButton9Click() {}
