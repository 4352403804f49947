/*
 * Every modal run and message box goes through the current interface. That is a file-local
 * default, which blocks in exec(), until ustawOknaModalne installs another.
 */
#include "okna_modalne.h"

#include <QDialog>

namespace {
OknaModalne domyslneOkna;
OknaModalne *biezaceOkna = &domyslneOkna;
} // namespace

void OknaModalne::wykonaj(QDialog *dialog)
{
    dialog->exec();
}

void OknaModalne::komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst, QMessageBox::Icon ikona)
{
    QMessageBox okno(ikona, tytul, tekst, QMessageBox::Ok, rodzic);
    okno.setTextFormat(Qt::PlainText);
    okno.exec();
}

OknaModalne &oknaModalne()
{
    return *biezaceOkna;
}

void ustawOknaModalne(OknaModalne *okna)
{
    biezaceOkna = okna ? okna : &domyslneOkna;
}
