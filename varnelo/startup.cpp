#include "startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

TForm1 *CreateApplicationWindows()
{
    // The database source dialog asks the toolkit for its sources, so the
    // main window, which takes the handle, comes first.
    new TForm1;
    TForm1 *main = Form1;
    Form3 = new TForm3(main);
    Form4 = new TForm4(main);
    Form5 = new TForm5(main->SettingsFormReady, main);
    Form2 = new TForm2(main);
    Form6 = new TForm6(main);
    Form7 = new TForm7(main);
    Form8 = new TForm8(main);
    return main;
}

namespace {

template<class T>
void Free(T *&form)
{
    delete form;
    form = nullptr;
}

} // namespace

void DestroyApplicationWindows()
{
    // The dialogs first, in the reverse order of their making, so that none
    // outlives the main window's state; then the main window, whose ending
    // frees the toolkit handle and writes the settings file.
    Free(Form8);
    Free(Form7);
    Free(Form6);
    Free(Form2);
    Free(Form5);
    Free(Form4);
    Free(Form3);
    Free(Form1);
}
