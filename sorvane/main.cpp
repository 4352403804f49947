// Sorvane: start-up. The windows that live for the whole run are made in
// this order: the main window, the number field dialog (which loads the
// field styles) with the legend dialog, and the progress dialog.
#include "d_legen.h"
#include "d_oblicz.h"
#include "d_pola.h"
#include "o_glowne.h"
#include "pulpit.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    WlaczKlawiszPomocy(&app);
    PolaczOknaModalneZPulpitem();

    auto glowne = std::make_unique<Tokno_glowne>();
    okno_glowne = glowne.get();
    std::unique_ptr<Tdialog_pola> pola(UtworzDialogPola(nullptr));
    pola->setProperty(WlasnoscKontekstuPomocy, 2);
    std::unique_ptr<Tdialog_legen> legenda(dialog_legen);
    auto oblicz = std::make_unique<Tdialog_oblicz>(&glowne->Przerwij);
    dialog_oblicz = oblicz.get();

    glowne->show();
    const int wynik = app.exec();

    dialog_oblicz = nullptr;
    okno_glowne = nullptr;
    return wynik;
}
