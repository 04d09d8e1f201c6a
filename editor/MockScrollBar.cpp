// The drawn scroll bar as input: pointing at a part marks its slot.
#include "editor/Unit1.h"

void TForm1::Label13MouseMove() {}
void TForm1::Label15MouseMove() {}
void TForm1::Label10MouseMove() {}
void TForm1::Label14MouseMove() {}
void TForm1::Label11MouseMove() {}
void TForm1::Label12MouseMove() {}
void TForm1::Label22MouseMove() {}
void TForm1::FormMouseMove() {}
