// Varnelo, the WAP site builder: the application object, the program's
// windows, and the message loop until the main window closes.
#include "errorbox.h"
#include "mainwindow.h"
#include "processsetup.h"
#include "startup.h"

int main(int argc, char **argv)
{
    prepareProcess();
    VarneloApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    int status = 0;
    {
        ApplicationWindows windows;
        windows.mainWindow().show();
        status = app.exec();
    }
    return status;
}
