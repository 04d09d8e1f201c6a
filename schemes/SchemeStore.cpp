// The scheme store: the list file read into the table and the combo box.
#include "editor/Unit1.h"

void TForm1::ReadSchemeList() {}
void TForm1::ComboBox1Click() {}
