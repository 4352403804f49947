/*
 * Prints text and black rectangles through a fresh copy of the program's printer, routing PDF
 * output into a temporary file that is committed over the chosen file only when whole.
 * WyjscieWydruku's constructor copies the printer, asks for the PDF file and creates the temporary
 * file. drukuj draws on the copy, then swaps in a new copy so the temporary file is released
 * before umiescPdf checks and commits it. Drawing failures arrive as BladWydruku and are reported
 * by drukuj.
 */
#include "wydruk.h"

#include "pulpit.h"
#include "zapis_pliku.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

ParametryDrukarki czytajParametryDrukarki(const QPrinter &drukarka)
{
    ParametryDrukarki p;
    p.dpiX = drukarka.logicalDpiX();
    p.dpiY = drukarka.logicalDpiY();
    const QRect papier = drukarka.paperRect(QPrinter::DevicePixel).toRect();
    const QRect strona = drukarka.pageRect(QPrinter::DevicePixel).toRect();
    p.strona = papier.size();
    // The margin is the page rect's corner measured from the paper's: a paper at (0,0) and a page
    // at (50,60) give a margin of (50,60).
    p.margines = strona.topLeft() - papier.topLeft();
    p.obszarMm = drukarka.pageRect(QPrinter::Millimeter).size();
    return p;
}

namespace {

std::function<void(const QString &)> &Przerwanie()
{
    // One hook for the whole process, empty until ustawPrzerwanieWydruku sets it.
    static std::function<void(const QString &)> przerwanie;
    return przerwanie;
}

// A new printer with the settings of the program's printer: the same
// device, page and resolution, so that what was laid out for the one prints
// alike on the other.
std::unique_ptr<QPrinter> kopiaDrukarki(const QPrinter &zrodlo)
{
    auto kopia = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Only a native printer with a name gets one; a PDF copy keeps the default.
    if (zrodlo.outputFormat() == QPrinter::NativeFormat && !zrodlo.printerName().isEmpty())
        kopia->setPrinterName(zrodlo.printerName());
    // Set after the name, so the source's format is the one that stays.
    kopia->setOutputFormat(zrodlo.outputFormat());
    kopia->setResolution(zrodlo.resolution());
    kopia->setFullPage(zrodlo.fullPage());
    kopia->setPageLayout(zrodlo.pageLayout());
    kopia->setColorMode(zrodlo.colorMode());
    kopia->setCopyCount(zrodlo.copyCount());
    kopia->setCollateCopies(zrodlo.collateCopies());
    kopia->setDuplex(zrodlo.duplex());
    kopia->setPageOrder(zrodlo.pageOrder());
    return kopia;
}

// A PDF file that the printer finished: not empty, and its last bytes hold
// the end-of-file mark that a cut file lacks.
bool pdfCaly(const QString &sciezka)
{
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly))
        return false;
    const qint64 rozmiar = plik.size();
    // Under 8 bytes counts as cut. Only the last 1024 bytes are read: for a 4000-byte file, from
    // byte 2976 on, and from byte 0 when the file is smaller.
    if (rozmiar < 8 || !plik.seek(std::max<qint64>(0, rozmiar - 1024)))
        return false;
    return plik.readAll().contains("%%EOF");
}

QString komunikatBleduZapisu(const QString &plik)
{
    return QStringLiteral("Nastąpił błąd zapisu. Wydruk nie został zapisany do pliku %1.").arg(plik);
}

} // namespace

void ustawPrzerwanieWydruku(std::function<void(const QString &)> przerwanie)
{
    // An empty function turns the hook off again.
    Przerwanie() = std::move(przerwanie);
}

WyjscieWydruku::WyjscieWydruku(QWidget *rodzic, QPrinter &drukarka) : m_rodzic(rodzic), m_drukarka(drukarka)
{
    // Made for system printers too, so drukarka() always has a printer to return.
    m_kopia = kopiaDrukarki(drukarka);
    // Printer output stays ready with no m_zapis.
    if (drukarka.outputFormat() != QPrinter::PdfFormat)
        return;
    // Every printout asks for its file; the last one is proposed.
    const QString plik = wybierzPlikDoZapisu(rodzic, QStringLiteral("Wydruk do pliku PDF"), drukarka.outputFileName(),
        QStringLiteral("Pliki PDF (*.pdf)"), QStringLiteral("pdf"));
    // A cancelled dialog gives an empty name: nothing is printed and nothing is shown.
    m_gotowe = !plik.isEmpty() && ustawPlik(plik);
}

WyjscieWydruku::~WyjscieWydruku()
{
    // The printer lets go of the temporary file before it is removed.
    m_kopia.reset();
    m_zapis.reset();
}

void WyjscieWydruku::zglos(const QString &tekst)
{
    pokazBlad(m_rodzic, tekst);
}

bool WyjscieWydruku::ustawPlik(const QString &plik)
{
    const QFileInfo info(plik);
    m_plik = info.absoluteFilePath();
    // Set on the program's printer even when refused, so the next dialog proposes this name.
    m_drukarka.setOutputFileName(m_plik);
    // Checked before the temporary file is made, so a read-only target leaves nothing behind.
    if (chronionyPrzedZapisem(m_plik)) {
        zglos(QStringLiteral("Plik %1 jest tylko do odczytu. Wydruk nie został zapisany.").arg(m_plik));
        return false;
    }
    // Kept local until created, so m_zapis stays null on failure.
    auto zapis = std::make_unique<PlikDoZatwierdzenia>(m_plik);
    if (!zapis->utworz()) {
        zglos(komunikatBleduZapisu(m_plik) + QLatin1Char('\n') + zapis->blad());
        return false;
    }
    m_zapis = std::move(zapis);
    // The copy writes into the temporary file, never straight into the chosen one.
    m_kopia->setOutputFileName(m_zapis->sciezka());
    return true;
}

bool WyjscieWydruku::drukuj(const std::function<void(QPrinter &)> &wydruk)
{
    if (!m_gotowe)
        return false;
    try {
        // Only BladWydruku is caught; any other exception leaves drukuj.
        wydruk(*m_kopia);
    } catch (const BladWydruku &e) {
        const QString tekst = QString::fromUtf8(e.what());
        // m_plik is empty for a system printer, so the plain message is shown.
        zglos(m_plik.isEmpty() ? tekst : komunikatBleduZapisu(m_plik) + QLatin1Char('\n') + tekst);
        return false;
    }
    if (!m_zapis)
        return true;
    // The printer lets go of the file before it is checked and moved.
    m_kopia = kopiaDrukarki(m_drukarka);
    return umiescPdf();
}

bool WyjscieWydruku::umiescPdf()
{
    // The hook sees the file after the printer has let go of it and before the check.
    if (Przerwanie())
        Przerwanie()(m_zapis->sciezka());
    const QString blad = komunikatBleduZapisu(m_plik);
    if (!pdfCaly(m_zapis->sciezka())) {
        zglos(blad);
        return false;
    }
    // Synced, and put in place of the chosen file with its permissions.
    switch (m_zapis->zatwierdz()) {
    case PlikDoZatwierdzenia::Wynik::Zapisany:
        return true;
    case PlikDoZatwierdzenia::Wynik::TylkoDoOdczytu:
        zglos(QStringLiteral("Plik %1 jest tylko do odczytu. Wydruk nie został zapisany.").arg(m_plik));
        return false;
    // Blad falls out of the switch to the general save message.
    case PlikDoZatwierdzenia::Wynik::Blad:
        break;
    }
    zglos(blad);
    return false;
}

int liniiNaStronie(int wysokoscStrony, int wysokoscLinii)
{
    // A zero or negative line height would divide by zero, so it is treated as one line per page.
    if (wysokoscLinii <= 0)
        return 1;
    // A page of 3000 with lines of 48 gives 62; a page of 30 gives 0, raised to 1.
    return std::max(1, wysokoscStrony / wysokoscLinii);
}

namespace {

void rozpocznij(QPainter &p, QPrinter &drukarka)
{
    // begin fails here before anything is drawn, and the job is reported by drukuj.
    if (!p.begin(&drukarka)) {
        // A PDF file's own name is told by the caller: the printer writes a
        // temporary file beside it.
        const QString cel = drukarka.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("pliku PDF")
            : QStringLiteral("drukarki ") + drukarka.printerName();
        throw BladWydruku(QStringLiteral("Nie można rozpocząć wydruku do %1.").arg(cel).toStdString());
    }
}

void zakonczRysowanie(QPainter &p)
{
    if (!p.end())
        throw BladWydruku("Wydruk nie został zakończony.");
}

} // namespace

void drukujTekst(QPrinter &drukarka, const QStringList &linie)
{
    drukarka.setDocName(QStringLiteral("Sorvane"));
    QPainter p;
    rozpocznij(p, drukarka);
    QFont czcionka = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    czcionka.setPointSizeF(10);
    p.setFont(czcionka);
    p.setPen(Qt::black);
    const QFontMetrics miary = p.fontMetrics();
    const int wysokosc = miary.lineSpacing();
    // The count comes from the printable area's height, since drawing starts at its origin.
    const int naStronie = liniiNaStronie(drukarka.pageRect(QPrinter::DevicePixel).toRect().height(), wysokosc);
    for (qsizetype i = 0; i < linie.size(); ++i) {
        const int wiersz = static_cast<int>(i % naStronie);
        if (i > 0 && wiersz == 0 && !drukarka.newPage())
            throw BladWydruku("Nie można rozpocząć nowej strony wydruku.");
        // drawText takes the baseline, so the ascent is added to reach the row's top.
        p.drawText(0, wiersz * wysokosc + miary.ascent(), linie[i]);
    }
    zakonczRysowanie(p);
}

bool drukujTekst(QWidget *rodzic, QPrinter *drukarka, const QStringList &linie)
{
    // A null printer returns before any file dialog is shown.
    if (!drukarka)
        return false;
    // Made anew for each call, so every printout asks for its file again.
    WyjscieWydruku wyjscie(rodzic, *drukarka);
    return wyjscie.drukuj([&](QPrinter &p) { drukujTekst(p, linie); });
}

void drukujZnaki(QPrinter &drukarka, const std::vector<std::vector<QRect>> &zadania)
{
    drukarka.setDocName(QStringLiteral("Sorvane"));
    const bool plik = drukarka.outputFormat() == QPrinter::PdfFormat;
    QPainter p;
    for (size_t i = 0; i < zadania.size(); ++i) {
        // A system printer begins and ends a job for each list. A PDF begins once and calls
        // newPage between lists: three lists give begin, newPage, newPage, end. An empty list of
        // jobs starts nothing.
        if (!plik || i == 0) {
            rozpocznij(p, drukarka);
        } else if (!drukarka.newPage()) {
            throw BladWydruku("Nie można rozpocząć nowej strony wydruku.");
        }
        for (const QRect &r : zadania[i])
            p.fillRect(r, Qt::black);
        if (!plik || i + 1 == zadania.size())
            zakonczRysowanie(p);
    }
}
