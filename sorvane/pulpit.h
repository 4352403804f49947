// Everything modal or outside the process goes through Pulpit: message boxes,
// file dialogs, modal forms, the number field dialog and opening a file or web
// page (the help) in the desktop's default program. Tests install their own
// Pulpit, so nothing blocks and every request can be seen.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>

class QDialog;
class QObject;
class QPrintDialog;
class QPrinter;
class QWidget;
class DialogPolaLiczb;

class QTranslator;
class QCoreApplication;

class Pulpit
{
public:
    virtual ~Pulpit() = default;

    // Plain-text message box; returns the button pressed.
    virtual QMessageBox::StandardButton komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst,
        QMessageBox::Icon ikona, QMessageBox::StandardButtons przyciski = QMessageBox::Ok,
        QMessageBox::StandardButton domyslny = QMessageBox::NoButton);
    // Empty result = cancelled. The save dialog does not ask before an
    // existing file is replaced: wybierzPlikDoZapisu below asks, through komunikat.
    virtual QString plikDoOtwarcia(QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr);
    virtual QString plikDoZapisu(QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr,
        const QString &rozszerzenie);
    // Runs a form modally; returns QDialog::Accepted or Rejected.
    virtual int uruchomModalnie(QDialog *okno);
    // The number field dialog `pole` (see edytujPola in dialog_pola_liczb.h): the
    // selection is changed in place.
    virtual void edytujPola(
        DialogPolaLiczb *pole, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul);
    // The desktop's "open": files, web pages, mail addresses.
    virtual bool otworzUrl(const QUrl &url);
    // The printer set-up: the user chooses the printer (or a PDF file) and
    // its page; false when cancelled.
    virtual bool ustawDrukarke(QWidget *rodzic, QPrinter *drukarka);
};

// The printer set-up dialog that Pulpit::ustawDrukarke runs: the platform's
// print dialog, captioned "Drukarka", whose accept button says that it
// chooses the printer (it prints nothing).
std::unique_ptr<QPrintDialog> dialogWyboruDrukarki(QWidget *rodzic, QPrinter *drukarka);

// The modal runs and message boxes of the number field and legend dialogs
// go through the Pulpit too: installed at start-up.
void polaczOknaModalneZPulpitem();

// The Pulpit in use (the real desktop until a test replaces it).
Pulpit &pulpit();
// Replaces the Pulpit (nullptr restores the real one); the caller keeps ownership.
void ustawPulpit(Pulpit *p);

// The save dialog, then, for a file that exists, the question whether to
// replace it ("UWAGA", Yes/No, No by default). Empty = cancelled or not to be
// replaced.
QString wybierzPlikDoZapisu(
    QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr, const QString &rozszerzenie);

// The program's message boxes, each with one OK button.
void pokazBlad(QWidget *rodzic, const QString &tekst); // "BŁĄD": failures
void pokazBladWejscia(QWidget *rodzic, const QString &tekst); // "Błąd": refused input
void pokazUwage(QWidget *rodzic, const QString &tekst); // "UWAGA": warnings

// The program's title, shown as the caption of the application's error box.
QString tytulAplikacji();

// Runs a handler so that no exception leaves it for the event loop: what
// escapes is shown in the application's error box (caption the program's
// title, the error's text). Returns false when something escaped.
bool chronione(QWidget *rodzic, const std::function<void()> &obsluga);

// Help: the HTML help installed beside the program, a page for each help
// context, about its window (1 main window, 2 number field, 6 coupon
// printing, 7 results table, 9 simulation, 10 prices, 12 calendar); unknown
// contexts open the table of contents.
QString folderPomocy();
QString plikPomocy(int kontekst);
// Opens the topic of the context in the desktop's browser (through Pulpit);
// a missing help file is reported.
void pokazPomoc(QWidget *rodzic, int kontekst);
// F1 anywhere in the program opens the topic of the active window's help
// context: the window's integer property "kontekstPomocy" (or that of the
// nearest window above it that has one; none gives the contents).
void wlaczKlawiszPomocy(QObject *aplikacja);
inline constexpr const char *WlasnoscKontekstuPomocy = "kontekstPomocy";
// The desktop's own texts (the buttons of message boxes, the file and print
// dialogs) in Polish, as the rest of the program, when Qt's Polish
// translation is installed; the translator belongs to the application and is
// returned (null when there is none).
QTranslator *wlaczPolskieNapisyQt(QCoreApplication *aplikacja);
