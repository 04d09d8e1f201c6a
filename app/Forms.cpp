/*
 * Defines the global window pointers, null until CreateForms fills them in order, so a window's
 * creation cannot rely on later ones.
 */
#include "app/Forms.h"

#include "app/Unit6.h"
#include "editor/Unit1.h"
#include "output/Unit2.h"
#include "output/Unit3.h"
#include "output/Unit5.h"
#include "output/Unit7.h"
#include "widgets/Application.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm5 *Form5 = nullptr;
TForm6 *Form6 = nullptr;
TForm7 *Form7 = nullptr;

void CreateForms(TApplication &application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form5);
    // Built without an owner; start-up and N10Click show this same object.
    Form6 = new TForm6();
}
