#include "errorbox.h"

#include "desktop.h"
#include "editortext.h"
#include "programstyle.h"

#include <QFont>

void showApplicationError(const QString &message)
{
    desktop().message(QApplication::activeWindow(), QString::fromLatin1(kApplicationTitle), errorBoxText(message),
        QMessageBox::Critical, QMessageBox::Ok);
}

VarneloApplication::VarneloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
    // The windows' font, "MS Sans Serif" 8 points (13 pixels high), that of
    // the memos' normal text too, whatever the desktop's own.
    setFont(QFont(msSansSerifFamily(), 8));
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
