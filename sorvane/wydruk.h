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

#include <stdexcept>
#include <vector>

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
ParametryDrukarki CzytajParametryDrukarki(const QPrinter &drukarka);

// The output of one printing command. A printer that writes a PDF file but
// has no file name yet asks for one (through the Pulpit, with the question
// before an existing file is replaced); the name holds for this command only.
class WyjscieWydruku
{
public:
    WyjscieWydruku(QWidget *rodzic, QPrinter &drukarka);
    ~WyjscieWydruku();
    WyjscieWydruku(const WyjscieWydruku &) = delete;
    WyjscieWydruku &operator=(const WyjscieWydruku &) = delete;
    // False: the user gave no file name, nothing is to be printed.
    bool gotowe() const { return m_gotowe; }

private:
    QPrinter &m_drukarka;
    bool m_gotowe = true;
    bool m_zapytano = false;
};

// How many lines of `wysokoscLinii` fit on a page of `wysokoscStrony`; at
// least one, so that a page too small for a line still moves on.
int LiniiNaStronie(int wysokoscStrony, int wysokoscLinii);

// Prints the lines as plain text in one job, one line under another in a
// fixed-width font; a new page begins when a page is full.
void DrukujTekst(QPrinter &drukarka, const QStringList &linie);
// A printing command's text: DrukujTekst on the program's printer through
// WyjscieWydruku; nothing without a printer or when no file name was given.
void DrukujTekst(QWidget *rodzic, QPrinter *drukarka, const QStringList &linie);

// Prints filled black rectangles (printer pixels), one job for each list; a
// PDF file gets one page for each instead, so that no job overwrites the one
// before it.
void DrukujZnaki(QPrinter &drukarka, const std::vector<std::vector<QRect>> &zadania);
