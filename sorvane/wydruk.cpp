#include "wydruk.h"

#include "pulpit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

ParametryDrukarki CzytajParametryDrukarki(const QPrinter &drukarka)
{
    ParametryDrukarki p;
    p.dpiX = drukarka.logicalDpiX();
    p.dpiY = drukarka.logicalDpiY();
    const QRect papier = drukarka.paperRect(QPrinter::DevicePixel).toRect();
    const QRect strona = drukarka.pageRect(QPrinter::DevicePixel).toRect();
    p.strona = papier.size();
    p.margines = strona.topLeft() - papier.topLeft();
    p.obszarMm = drukarka.pageRect(QPrinter::Millimeter).size();
    return p;
}

WyjscieWydruku::WyjscieWydruku(QWidget *rodzic, QPrinter &drukarka) : m_drukarka(drukarka)
{
    if (drukarka.outputFormat() != QPrinter::PdfFormat || !drukarka.outputFileName().isEmpty())
        return;
    const QString plik = PlikDoZapisu(rodzic, QStringLiteral("Wydruk do pliku PDF"), QString(),
        QStringLiteral("Pliki PDF (*.pdf)"), QStringLiteral("pdf"));
    m_gotowe = !plik.isEmpty();
    if (m_gotowe) {
        drukarka.setOutputFileName(plik);
        m_zapytano = true;
    }
}

WyjscieWydruku::~WyjscieWydruku()
{
    if (m_zapytano)
        m_drukarka.setOutputFileName(QString());
}

int LiniiNaStronie(int wysokoscStrony, int wysokoscLinii)
{
    if (wysokoscLinii <= 0)
        return 1;
    return std::max(1, wysokoscStrony / wysokoscLinii);
}

namespace {

void Rozpocznij(QPainter &p, QPrinter &drukarka)
{
    if (!p.begin(&drukarka)) {
        const QString cel = drukarka.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("pliku ") + drukarka.outputFileName()
            : QStringLiteral("drukarki ") + drukarka.printerName();
        throw BladWydruku(QStringLiteral("Nie można rozpocząć wydruku do %1.").arg(cel).toStdString());
    }
}

void Zakoncz(QPainter &p)
{
    if (!p.end())
        throw BladWydruku("Wydruk nie został zakończony.");
}

} // namespace

void DrukujTekst(QPrinter &drukarka, const QStringList &linie)
{
    drukarka.setDocName(QStringLiteral("Sorvane"));
    QPainter p;
    Rozpocznij(p, drukarka);
    QFont czcionka = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    czcionka.setPointSizeF(10);
    p.setFont(czcionka);
    p.setPen(Qt::black);
    const QFontMetrics miary = p.fontMetrics();
    const int wysokosc = miary.lineSpacing();
    const int naStronie = LiniiNaStronie(drukarka.pageRect(QPrinter::DevicePixel).toRect().height(), wysokosc);
    for (qsizetype i = 0; i < linie.size(); ++i) {
        const int wiersz = static_cast<int>(i % naStronie);
        if (i > 0 && wiersz == 0 && !drukarka.newPage())
            throw BladWydruku("Nie można rozpocząć nowej strony wydruku.");
        p.drawText(0, wiersz * wysokosc + miary.ascent(), linie[i]);
    }
    Zakoncz(p);
}

void DrukujTekst(QWidget *rodzic, QPrinter *drukarka, const QStringList &linie)
{
    if (!drukarka)
        return;
    WyjscieWydruku wyjscie(rodzic, *drukarka);
    if (wyjscie.gotowe())
        DrukujTekst(*drukarka, linie);
}

void DrukujZnaki(QPrinter &drukarka, const std::vector<std::vector<QRect>> &zadania)
{
    drukarka.setDocName(QStringLiteral("Sorvane"));
    const bool plik = drukarka.outputFormat() == QPrinter::PdfFormat;
    QPainter p;
    for (size_t i = 0; i < zadania.size(); ++i) {
        if (!plik || i == 0) {
            Rozpocznij(p, drukarka);
        } else if (!drukarka.newPage()) {
            throw BladWydruku("Nie można rozpocząć nowej strony wydruku.");
        }
        for (const QRect &r : zadania[i])
            p.fillRect(r, Qt::black);
        if (!plik || i + 1 == zadania.size())
            Zakoncz(p);
    }
}
