// Sorvane: start-up. The windows that live for the whole run are made and
// owned by OknaProgramu.
#include "okna_programu.h"
#include "okno_glowne.h"
#include "proces.h"
#include "pulpit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    przygotujProces();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    wlaczKlawiszPomocy(&app);
    wlaczPolskieNapisyQt(&app);
    polaczOknaModalneZPulpitem();

    OknaProgramu okna;
    okna.glowne().show();
    return app.exec();
}
