#pragma once
// One program-wide reference per window, valid from start-up to the end.

class TForm1;
class TForm2;
class TForm3;
class TForm5;
class TForm6;
class TForm7;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm5 *Form5;
extern TForm6 *Form6;
// Made when the modern style window is first opened; null until then.
extern TForm7 *Form7;
