// Varnelo, the WAP site builder: the application object, the program's eight
// windows in their order, and the message loop until the main window closes.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "apperror.h"

int main(int argc, char **argv)
{
    VarneloApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));

    // The main window takes the toolkit handle while it is created; the
    // database source dialog asks the toolkit for its sources, so it follows.
    new TForm1;
    TForm1 *main = Form1;
    Form3 = new TForm3(main);
    Form4 = new TForm4(main);
    Form5 = new TForm5(main->SettingsFormReady, main);
    Form2 = new TForm2(main);
    Form6 = new TForm6(main);
    Form7 = new TForm7(main);
    Form8 = new TForm8(main);

    main->show();
    const int status = app.exec();
    // Ending: the toolkit handle is freed and the settings file written; the
    // other windows belong to the main window and go with it.
    delete main;
    return status;
}
