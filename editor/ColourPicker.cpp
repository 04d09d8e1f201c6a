// The screen colour picker: press on the swatch and drag over the screen.
#include "editor/Unit1.h"

void TForm1::Shape1MouseDown(Qt::MouseButton) {}
void TForm1::Shape1MouseUp(Qt::MouseButton) {}
void TForm1::Timer1Timer() {}
