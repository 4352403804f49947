// Plain-text printouts: every line printed as one line of text, first to
// last, empty lines keeping their place, in one print job, in a fixed-pitch
// font with a new page where a page is full; no title or header.
#pragma once

#include <QStringList>

class QPagedPaintDevice;
class QWidget;

// Prints the lines on the device (a printer, or a PDF writer) as one job.
// Throws std::runtime_error when the job cannot start.
void DrukujLinie(QPagedPaintDevice &urzadzenie, const QStringList &linie);
// How many lines fit on one page of the device.
int LiniiNaStronie(QPagedPaintDevice &urzadzenie);

// The printout of a window's lines: the print dialog (through the Pulpit),
// then the job. A PDF file is written whole through a temporary file.
// Throws std::runtime_error with the reason when the printout fails.
void DrukujTekst(QWidget *rodzic, const QStringList &linie);
