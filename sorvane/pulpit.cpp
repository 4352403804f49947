/*
 * Routes message boxes, file dialogs, printer choice and URL opening through a replaceable Pulpit
 * object. pulpit() returns the one set by ustawPulpit, or the built-in one. The free helpers here
 * (overwrite question, error and warning boxes, help pages, chronione) all call through pulpit(),
 * and polaczOknaModalneZPulpitem sends OknaModalne's dialogs and messages the same way. An
 * application-wide event filter catches plain F1, finds the nearest window carrying a help context
 * and opens that window's page in the help folder.
 */
#include "pulpit.h"

#include "dialog_pola_liczb.h"
#include "okna_modalne.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <exception>

QMessageBox::StandardButton Pulpit::komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst,
    QMessageBox::Icon ikona, QMessageBox::StandardButtons przyciski, QMessageBox::StandardButton domyslny)
{
    QMessageBox okno(ikona, tytul, tekst, przyciski, rodzic);
    // Plain text, so a message that holds "<" or "&" is shown as written, not taken as rich text.
    okno.setTextFormat(Qt::PlainText);
    if (domyslny != QMessageBox::NoButton)
        okno.setDefaultButton(domyslny);
    return static_cast<QMessageBox::StandardButton>(okno.exec());
}

QString Pulpit::plikDoOtwarcia(QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr)
{
    return QFileDialog::getOpenFileName(rodzic, tytul, folder, filtr);
}

QString Pulpit::plikDoZapisu(
    QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr, const QString &rozszerzenie)
{
    QFileDialog okno(rodzic, tytul, folder, filtr);
    okno.setAcceptMode(QFileDialog::AcceptSave);
    okno.setDefaultSuffix(rozszerzenie);
    // Qt's own overwrite question is turned off; wybierzPlikDoZapisu asks it through pulpit()
    // instead.
    okno.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one with no file chosen, yields an empty string.
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty())
        return {};
    return okno.selectedFiles().constFirst();
}

int Pulpit::uruchomModalnie(QDialog *okno)
{
    // The window that blocks the others must be seen: one that would open
    // beneath a window staying on top (the results table picked from the
    // simulation, say) stays on top itself while it runs.
    const auto naWierzchu = [](const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    const QWidgetList okna = QApplication::topLevelWidgets();
    // The hint is added only when this dialog lacks it and some other visible top-level window has
    // it.
    const bool podWierzchem = !naWierzchu(okno) && std::any_of(okna.begin(), okna.end(), [&](const QWidget *w) {
        return w != okno && w->isVisible() && naWierzchu(w);
    });
    if (podWierzchem)
        okno->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The guard removes the hint once exec returns, even by an exception, and only when it was
    // added here.
    const auto przywroc = qScopeGuard([okno, podWierzchem] {
        if (podWierzchem)
            okno->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    });
    return okno->exec();
}

void Pulpit::edytujPola(
    DialogPolaLiczb *pole, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul)
{
    // A null `pole` does nothing.
    if (pole)
        ::edytujPola(*pole, wybor, blokady, limit, tryb, tytul);
}

bool Pulpit::otworzUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

std::unique_ptr<QPrintDialog> dialogWyboruDrukarki(QWidget *rodzic, QPrinter *drukarka)
{
    // The caller owns the dialog; ustawDrukarke runs it and destroys it when the call ends.
    auto okno = std::make_unique<QPrintDialog>(drukarka, rodzic);
    okno->setWindowTitle(QStringLiteral("Drukarka"));
    // Qt's print dialog offers to print; here it only chooses the printer.
    if (auto *przyciski = okno->findChild<QDialogButtonBox *>())
        if (QPushButton *ok = przyciski->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("&Wybierz"));
    return okno;
}

bool Pulpit::ustawDrukarke(QWidget *rodzic, QPrinter *drukarka)
{
    // True only when the user accepted the dialog.
    return dialogWyboruDrukarki(rodzic, drukarka)->exec() == QDialog::Accepted;
}

namespace {
Pulpit prawdziwy;
// Starts at the built-in instance; ustawPulpit swaps it.
Pulpit *biezacy = &prawdziwy;

class OknaPrzezPulpit : public OknaModalne
{
public:
    // The dialog's result code is dropped; OknaModalne's callers get none.
    void wykonaj(QDialog *dialog) override { pulpit().uruchomModalnie(dialog); }
    void komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst, QMessageBox::Icon ikona) override
    {
        pulpit().komunikat(rodzic, tytul, tekst, ikona);
    }
};
OknaPrzezPulpit oknaPrzezPulpit;
} // namespace

void polaczOknaModalneZPulpitem()
{
    ustawOknaModalne(&oknaPrzezPulpit);
}

Pulpit &pulpit()
{
    return *biezacy;
}

void ustawPulpit(Pulpit *p)
{
    // Null restores the built-in instance.
    biezacy = p ? p : &prawdziwy;
}

QString wybierzPlikDoZapisu(
    QWidget *rodzic, const QString &tytul, const QString &folder, const QString &filtr, const QString &rozszerzenie)
{
    const QString plik = pulpit().plikDoZapisu(rodzic, tytul, folder, filtr, rozszerzenie);
    // A cancelled choice (empty) or a file that does not exist yet is returned without any
    // question.
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return plik;
    const QMessageBox::StandardButton odpowiedz = pulpit().komunikat(rodzic, QStringLiteral("UWAGA"),
        QStringLiteral("Plik %1 już istnieje.\nCzy zastąpić go?").arg(QFileInfo(plik).fileName()),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No gives an empty string, the same as a cancelled dialog.
    return odpowiedz == QMessageBox::Yes ? plik : QString();
}

void pokazBlad(QWidget *rodzic, const QString &tekst)
{
    pulpit().komunikat(rodzic, QStringLiteral("BŁĄD"), tekst, QMessageBox::Critical);
}

void pokazBladWejscia(QWidget *rodzic, const QString &tekst)
{
    pulpit().komunikat(rodzic, QStringLiteral("Błąd"), tekst, QMessageBox::Critical);
}

void pokazUwage(QWidget *rodzic, const QString &tekst)
{
    pulpit().komunikat(rodzic, QStringLiteral("UWAGA"), tekst, QMessageBox::Warning);
}

QString tytulAplikacji()
{
    return QStringLiteral("Sorvane w.1.1");
}

// Runs `obsluga` and turns any exception into a critical message titled with the program's name;
// returns true only when nothing was thrown.
bool chronione(QWidget *rodzic, const std::function<void()> &obsluga)
{
    QString tekst;
    try {
        obsluga();
        return true;
    } catch (const std::exception &e) {
        // what() is read as UTF-8.
        tekst = QString::fromUtf8(e.what());
    } catch (...) {
        tekst = QStringLiteral("Nieznany błąd.");
    }
    pulpit().komunikat(rodzic, tytulAplikacji(), tekst, QMessageBox::Critical);
    return false;
}

QString folderPomocy()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

QString plikPomocy(int kontekst)
{
    // Each window's help context and the page about it.
    static constexpr struct
    {
        int kontekst;
        const char *strona;
    } strony[] = {
        {1, "glowne.html"},
        {2, "pola.html"},
        {6, "druk.html"},
        {7, "wyniki.html"},
        {9, "symulacja.html"},
        {10, "ceny.html"},
        {12, "kalendarz.html"},
    };
    // A context missing from the table, including 0 when no window carries one, opens index.html.
    const char *strona = "index.html";
    for (const auto &s : strony)
        if (s.kontekst == kontekst)
            strona = s.strona;
    return folderPomocy() + QLatin1Char('/') + QLatin1String(strona);
}

void pokazPomoc(QWidget *rodzic, int kontekst)
{
    const QString plik = plikPomocy(kontekst);
    // Checked first, so a missing file gets its own message rather than a failed openUrl.
    if (!QFileInfo(plik).isFile()) {
        pokazBlad(rodzic, QStringLiteral("Nie znaleziono pliku pomocy ") + plik + QLatin1Char('.'));
        return;
    }
    if (!pulpit().otworzUrl(QUrl::fromLocalFile(plik)))
        pokazBlad(rodzic, QStringLiteral("Nie można otworzyć pliku pomocy ") + plik + QLatin1Char('.'));
}

namespace {

// Catches F1 before any widget sees it and opens the help of the window that
// has the keyboard.
class KlawiszPomocy : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        // Only F1 with no modifier is caught; Shift+F1 and the like pass on.
        if (zdarzenie->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(zdarzenie)->key() != Qt::Key_F1
            || static_cast<QKeyEvent *>(zdarzenie)->modifiers() != Qt::NoModifier)
            return false;
        QWidget *w = qobject_cast<QWidget *>(obiekt);
        if (!w)
            return false;
        QWidget *okno = w->window();
        int kontekst = 0;
        // Climbs from the receiving widget's window to the windows that own it, so a dialog with
        // no context of its own opens the help of the window it belongs to.
        for (QWidget *x = okno; x; x = x->parentWidget() ? x->parentWidget()->window() : nullptr) {
            const QVariant v = x->property(WlasnoscKontekstuPomocy);
            if (v.isValid()) {
                kontekst = v.toInt();
                break;
            }
        }
        // Returning true consumes F1 even when opening the help fails; chronione reports any
        // exception in a message box.
        chronione(okno, [&] { pokazPomoc(okno, kontekst); });
        return true;
    }
};

} // namespace

void wlaczKlawiszPomocy(QObject *aplikacja)
{
    // The filter is parented to the application and lives as long as it does.
    aplikacja->installEventFilter(new KlawiszPomocy(aplikacja));
}

QTranslator *wlaczPolskieNapisyQt(QCoreApplication *aplikacja)
{
    auto *tlumacz = new QTranslator(aplikacja);
    // Returns null when the translation cannot be loaded or installed; the translator is then
    // deleted.
    if (tlumacz->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(tlumacz))
        return tlumacz;
    delete tlumacz;
    return nullptr;
}
