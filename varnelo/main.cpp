// Varnelo, the WAP site builder: the application object, the program's
// windows, and the message loop until the main window closes.
#include "Unit1.h"
#include "apperror.h"
#include "startup.h"

int main(int argc, char **argv)
{
    VarneloApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    TForm1 *main = CreateApplicationWindows();
    main->show();
    const int status = app.exec();
    DestroyApplicationWindows();
    return status;
}
