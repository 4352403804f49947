#include "errorbox.h"

#include "desktop.h"
#include "programstyle.h"

void showApplicationError(const QString &message)
{
    desktop().message(QApplication::activeWindow(), QString::fromLatin1(kApplicationTitle), errorBoxText(message),
        QMessageBox::Critical, QMessageBox::Ok);
}

VarneloApplication::VarneloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
}

bool VarneloApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showApplicationError(currentExceptionMessage());
        return false;
    }
}
