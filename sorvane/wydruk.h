// Printing on the program's printer: a printer of the system, or a PDF file
// where the system has none (or the user chose one in the printer set-up).
// Marks and text are placed from the origin of the printable area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class PlikDoZatwierdzenia;
class QPrinter;
class QWidget;

// A print job that could not start or end; what() is the message shown.
class BladWydruku : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The printer's figures, as its device reports them.
struct ParametryDrukarki
{
    double dpiX = 0; // pixels per inch
    double dpiY = 0;
    QSize strona; // the physical page, in pixels
    QPoint margines; // the unprintable margins on the left and at the top, in pixels
    QSizeF obszarMm; // the printable area, in millimetres
};
ParametryDrukarki czytajParametryDrukarki(const QPrinter &drukarka);

// The output of one printing command, made anew for each: a fresh printer
// with the program's printer's settings, so that a printout that failed
// leaves nothing behind for the next. A printer that writes PDF files asks
// for the file every time (through the Pulpit, proposing the file of the last
// printout, with the question before an existing file is replaced); a file
// without any write permission bit is refused. The PDF is written to a
// temporary file beside the chosen one and put in its place only when the
// printout has ended whole, so that a failed one leaves the old file as it
// was. Every failure is shown in the "BŁĄD" box.
class WyjscieWydruku
{
public:
    WyjscieWydruku(QWidget *rodzic, QPrinter &drukarka);
    ~WyjscieWydruku();
    WyjscieWydruku(const WyjscieWydruku &) = delete;
    WyjscieWydruku &operator=(const WyjscieWydruku &) = delete;
    // False: no file given or it cannot be written, nothing is to be printed.
    bool gotowe() const { return m_gotowe; }
    // The printer to print on (valid while gotowe()).
    QPrinter &drukarka() { return *m_kopia; }
    // Runs the printing on drukarka(); a BladWydruku that escapes it is
    // reported, then for a PDF file the printout is checked and put in
    // place. False when nothing was printed.
    bool drukuj(const std::function<void(QPrinter &)> &wydruk);

private:
    bool ustawPlik(const QString &plik);
    bool umiescPdf();
    void zglos(const QString &tekst);

    QWidget *m_rodzic;
    QPrinter &m_drukarka;
    std::unique_ptr<QPrinter> m_kopia;
    QString m_plik; // the chosen PDF file
    std::unique_ptr<PlikDoZatwierdzenia> m_zapis; // the file the printer writes; none for a printer of the system
    bool m_gotowe = true;
};

// Called with the temporary PDF file once the printer has finished writing
// it, before it is checked: tests cut or remove the file here, as a full
// disk would. Null (the default) does nothing.
void ustawPrzerwanieWydruku(std::function<void(const QString &tymczasowy)> przerwanie);

// How many lines of `wysokoscLinii` fit on a page of `wysokoscStrony`; at
// least one, so that a page too small for a line still moves on.
int liniiNaStronie(int wysokoscStrony, int wysokoscLinii);

// Prints the lines as plain text in one job, one line under another in a
// fixed-width font; a new page begins when a page is full.
void drukujTekst(QPrinter &drukarka, const QStringList &linie);
// A printing command's text: DrukujTekst on the program's printer through
// WyjscieWydruku; nothing without a printer or when no file name was given.
// False when nothing was printed.
bool drukujTekst(QWidget *rodzic, QPrinter *drukarka, const QStringList &linie);

// Prints filled black rectangles (printer pixels), one job for each list; a
// PDF file gets one page for each instead, so that no job overwrites the one
// before it.
void drukujZnaki(QPrinter &drukarka, const std::vector<std::vector<QRect>> &zadania);
