// The settings file: the last seven colours and the preview page path.
#include "editor/Unit1.h"

void TForm1::FormCreate() {}
void TForm1::FormClose() {}
