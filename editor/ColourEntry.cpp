// Colour entry: the key filter, the change handling of each slot, the colour
// dialog and base-colour mode.
#include "editor/Unit1.h"

void TForm1::Edit1KeyPress(TEdit *, QChar &) {}
void TForm1::Edit1Click() {}
void TForm1::Edit2Click() {}
void TForm1::Edit3Click() {}
void TForm1::Edit4Click() {}
void TForm1::Edit5Click() {}
void TForm1::Edit6Click() {}
void TForm1::Edit7Click() {}
void TForm1::Edit1Change() {}
void TForm1::Edit2Change() {}
void TForm1::Edit3Change() {}
void TForm1::Edit4Change() {}
void TForm1::Edit5Change() {}
void TForm1::Edit6Change() {}
void TForm1::Edit7Change() {}
void TForm1::Edit8Change() {}
void TForm1::SpeedButton1Click() {}
void TForm1::SpeedButton2Click() {}
void TForm1::SpeedButton3Click() {}
void TForm1::SpeedButton4Click() {}
void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton6Click() {}
void TForm1::SpeedButton7Click() {}
void TForm1::SpeedButton8Click() {}
void TForm1::CheckBox1Click() {}
void TForm1::ResetAndClearField(int) {}
