/*
 * Prints a list of text lines on a paged device in the system's fixed-pitch font at 10 points, one
 * line per row, starting a new page when a page's rows are used up. DrukujTekst sets up the
 * printer through the pulpit dialog. For PDF output it paints into a QPdfWriter over an in-memory
 * buffer, with the printer's layout and resolution, and then hands the bytes to ZapiszPlik under
 * the chosen file name.
 */
#include "wydruk_tekstu.h"

#include "plik_tekstowy.h"
#include "pulpit.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace {

QFont CzcionkaWydruku(QPaintDevice &urzadzenie)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(10);
    // Binding the font to the device makes its metrics follow the device's resolution rather than
    // the screen's.
    return QFont(f, &urzadzenie);
}

} // namespace

int LiniiNaStronie(QPagedPaintDevice &urzadzenie)
{
    const QFontMetrics m(CzcionkaWydruku(urzadzenie), &urzadzenie);
    // Example: a page 3000 device units high with a line spacing of 50 holds 60 lines; both max
    // calls keep the count at least 1 and the divisor non-zero.
    return std::max(1, urzadzenie.height() / std::max(1, m.lineSpacing()));
}

void DrukujLinie(QPagedPaintDevice &urzadzenie, const QStringList &linie)
{
    const int naStronie = LiniiNaStronie(urzadzenie);
    QPainter p;
    if (!p.begin(&urzadzenie))
        throw std::runtime_error("Nie można rozpocząć wydruku.");
    const QFont czcionka = CzcionkaWydruku(urzadzenie);
    p.setFont(czcionka);
    const QFontMetrics m(czcionka, &urzadzenie);
    int wiersz = 0;
    for (const QString &linia : linie) {
        if (wiersz == naStronie) {
            if (!urzadzenie.newPage())
                throw std::runtime_error("Nie można rozpocząć nowej strony wydruku.");
            wiersz = 0;
        }
        // Each row sits one line spacing below the last, with its baseline lowered by the ascent
        // so the first row starts at the page top.
        p.drawText(0, wiersz * m.lineSpacing() + m.ascent(), linia);
        ++wiersz;
    }
    if (!p.end())
        throw std::runtime_error("Wydruk nie został zakończony.");
}

void DrukujTekst(QWidget *rodzic, const QStringList &linie)
{
    QPrinter drukarka;
    // A false answer from the dialog step ends the printout quietly, with nothing printed and no
    // exception.
    if (!pulpit().ustawDrukarke(rodzic, drukarka))
        return;
    if (drukarka.outputFormat() != QPrinter::PdfFormat) {
        DrukujLinie(drukarka, linie);
        return;
    }
    const QString plik = drukarka.outputFileName();
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bufor);
        pdf.setPageLayout(drukarka.pageLayout());
        pdf.setResolution(drukarka.resolution());
        DrukujLinie(pdf, linie);
    }
    if (!ZapiszPlik(plik, bufor.data()))
        throw std::runtime_error(("Nie można zapisać pliku " + plik + ".").toStdString());
}
