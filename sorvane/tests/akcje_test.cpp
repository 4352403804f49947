// Every enabled menu item and tool button of the main window and of the
// results table window (holding a table of results), fired as the user fires
// it (a click on the open menu's item, a click on the button), and what it
// did. A command that becomes enabled gets its row here: the tests that
// list the enabled items fail for an enabled item or button without one.
#include "dialog_cen.h"
#include "dialog_licznosci.h"
#include "dialog_postepu.h"
#include "dialog_symulacji.h"
#include "dialog_wydruku_kuponow.h"
#include "okna_pomocnicze.h"
#include "okna_programu.h"
#include "okno_glowne.h"
#include "okno_wynikow.h"
#include "pulpit.h"
#include "stan_programu.h"
#include "wspolne.h"
#include "wyniki.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The main window on the test's desktop and settings store, shown.
struct Stanowisko : OknaPomocnicze
{
    // The in-memory settings store and the test desktop are installed in the constructor and
    // uninstalled in the destructor only after every window is gone, so no window outlives them.
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpit;
    // Initialised before the constructor body runs, so it holds the default locale as it was
    // before the Polish one is set; the destructor puts it back.
    QLocale poprzedniaLokalizacja;
    StanProgramu stan;
    std::unique_ptr<OknoGlowne> okno;
    std::unique_ptr<DialogPostepu> oblicz;
    QPrinter drukarkaProgramu {QPrinter::ScreenResolution};
    std::unique_ptr<DialogCen> ceny;
    std::unique_ptr<DialogWydrukuKuponow> druk;
    std::unique_ptr<OknoWynikow> wyniki;
    std::unique_ptr<DialogSymulacji> symul;
    QTemporaryDir folder;

    Stanowisko()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpit);
        // The price and prize are stored as Polish texts before the main window is made;
        // wygenerowano relies on the price, since ten bets at 2,50 give 25,00.
        magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("2,50");
        magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QStringLiteral("1,00");
        // The main window comes first because the printing dialog, the results window and the
        // simulation dialog are each given a reference to it.
        okno = std::make_unique<OknoGlowne>(stan, *this);
        oblicz = std::make_unique<DialogPostepu>(&stan.przerwij);
        ceny = std::make_unique<DialogCen>(stan.cena, stan.nagroda);
        druk = std::make_unique<DialogWydrukuKuponow>(drukarkaProgramu, *okno);
        wyniki = std::make_unique<OknoWynikow>(stan, *okno, *this);
        symul = std::make_unique<DialogSymulacji>(stan, *okno, *this);
        okno->show();
    }
    ~Stanowisko() override
    {
        // Torn down in reverse order of creation, so the windows holding a reference to okno are
        // destroyed before it.
        symul.reset();
        wyniki.reset();
        druk.reset();
        ceny.reset();
        oblicz.reset();
        okno.reset();
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }
    DialogPostepu *dialogOblicz() override { return oblicz.get(); }
    DialogPolaLiczb *dialogPola() override { return nullptr; }
    DialogCen *dialogCeny() override { return ceny.get(); }
    DialogWydrukuKuponow *dialogDruk() override { return druk.get(); }
    QPrinter *drukarka() override { return &drukarkaProgramu; }
    OknoWynikow *oknoWynikow() override { return wyniki.get(); }
    DialogSymulacji *dialogSymul() override { return symul.get(); }

    template<class T>
    T *skladnik(const char *nazwa) const
    {
        return testy::Skladnik<T>(okno.get(), nazwa);
    }
    QString tekst(const char *etykieta) const { return skladnik<QLabel>(etykieta)->text(); }
};

// The menu of the menu bar that holds the item.
QMenu *menuZPozycja(QMenuBar *pasek, QAction *pozycja)
{
    // Only the menus hanging directly on the bar are searched; an item in a submenu gives nullptr,
    // which wyzwol fails on.
    for (QAction *a : pasek->actions())
        if (a->menu() && a->menu()->actions().contains(pozycja))
            return a->menu();
    return nullptr;
}

// Fires a menu item of the window's menu bar (by a click on it in its open
// menu) or a tool button (by a click on it).
void wyzwol(QWidget *okno, QMenuBar *pasekMenu, const char *nazwa)
{
    // Only one child with this object name is taken, so the names looked up must be unique in the
    // window; a tool button is tried before an action.
    QObject *o = okno->findChild<QObject *>(QLatin1String(nazwa));
    ASSERT_NE(o, nullptr) << nazwa;
    if (auto *przycisk = qobject_cast<QToolButton *>(o)) {
        // An ASSERT here returns from wyzwol only, and the test then goes on to the row's check.
        ASSERT_TRUE(przycisk->isVisible()) << nazwa;
        QTest::mouseClick(przycisk, Qt::LeftButton);
        return;
    }
    auto *pozycja = qobject_cast<QAction *>(o);
    ASSERT_NE(pozycja, nullptr) << nazwa;
    QMenu *menu = menuZPozycja(pasekMenu, pozycja);
    ASSERT_NE(menu, nullptr) << nazwa;
    // The menu is opened at a point inside the window and clicked at its item's centre, the way a
    // user picks it; triggering the action directly would skip the menu.
    menu->popup(okno->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(menu->isVisible()) << nazwa;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(pozycja).center());
    // A click that hits an enabled item closes the menu, so a menu still open means the item was
    // not picked.
    EXPECT_FALSE(menu->isVisible()) << nazwa;
}

// The names of the window's enabled menu items and tool buttons.
std::set<std::string> Wlaczone(QWidget *okno, QMenuBar *pasekMenu)
{
    // Menu items go by the action's object name and tool buttons by the button's, so a row names
    // the button for a tool bar entry.
    std::set<std::string> wlaczone;
    for (QAction *m : pasekMenu->actions())
        for (QAction *a : m->menu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                wlaczone.insert(a->objectName().toStdString());
    // Tool bar actions without a QToolButton widget, such as separators, give a null cast and are
    // left out.
    for (QToolBar *pasek : okno->findChildren<QToolBar *>())
        for (QAction *a : pasek->actions())
            if (auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(a)); b && b->isEnabled())
                wlaczone.insert(b->objectName().toStdString());
    return wlaczone;
}

// Rows with the same name count once here, so a duplicated row does not change the comparison with
// the enabled set.
template<class Wiersz>
std::set<std::string> nazwyWierszy(const std::vector<Wiersz> &wiersze)
{
    std::set<std::string> nazwy;
    for (const Wiersz &w : wiersze)
        nazwy.insert(w.nazwa);
    return nazwy;
}

// One command under test: przygotuj runs on the fresh fixture before the command fires, and
// sprawdz runs afterwards.
struct Wiersz
{
    const char *nazwa; // objectName of the menu item or tool button
    std::function<void(Stanowisko &)> przygotuj; // may be empty
    std::function<void(Stanowisko &)> sprawdz;
};

void zamknieto(Stanowisko &s)
{
    EXPECT_FALSE(s.okno->isVisible());
}

// The number field was opened once, with this caption, mode and limit.
void poleOtwarte(Stanowisko &s, const char *tytul, qint32 tryb, qint32 limit)
{
    // pola records each number field the test desktop was asked to show, and exactly one must have
    // been asked for.
    ASSERT_EQ(s.pulpit.pola.size(), 1u);
    EXPECT_EQ(s.pulpit.pola[0].tytul, QString::fromUtf8(tytul));
    EXPECT_EQ(s.pulpit.pola[0].tryb, tryb);
    EXPECT_EQ(s.pulpit.pola[0].limit, limit);
}

// Ten bets of ten numbers, priced.
void wygenerowano(Stanowisko &s)
{
    auto *lista = s.skladnik<QListWidget>("ListBox1");
    ASSERT_EQ(lista->count(), 10);
    // Bet lines look like "10)=> " followed by the numbers; splitting the first line on spaces
    // gives its label and ten numbers, eleven parts.
    EXPECT_TRUE(lista->item(9)->text().startsWith(QStringLiteral("10)=> ")));
    EXPECT_EQ(lista->item(0)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 11);
    EXPECT_EQ(s.tekst("Label3"), QStringLiteral("Cena zakładów wynosi  25,00"));
    EXPECT_TRUE(s.okno->isEnabled());
}

void Generuj(Stanowisko &s)
{
    // Triggered directly rather than through the menu, as preparation for another row; the ASSERT
    // stops only this helper.
    s.okno->findChild<QAction *>(QStringLiteral("Generuj"))->trigger();
    ASSERT_EQ(s.skladnik<QListWidget>("ListBox1")->count(), 10);
}

// A form was run modally, once.
void formaUruchomiona(Stanowisko &s, const char *nazwa)
{
    // The exact list of modally run forms is compared, so a second form run as well fails the
    // check.
    EXPECT_EQ(s.pulpit.modalne, QStringList {QLatin1String(nazwa)});
}

// One message box with this text.
void jedenKomunikat(Stanowisko &s, const char *tekst)
{
    ASSERT_EQ(s.pulpit.komunikaty.size(), 1u);
    EXPECT_EQ(s.pulpit.komunikaty[0].tekst, QString::fromUtf8(tekst));
}

const std::vector<Wiersz> &Wiersze()
{
    // Built once on first use; przygotuj is left empty ({}) where the command needs nothing
    // beforehand.
    static const std::vector<Wiersz> wiersze = {
        {"Koniec1", {}, zamknieto},
        {"ToolButton1", {}, zamknieto},
        {"Liczbybiorceudzia1",
            [](Stanowisko &s) {
                // The desktop's number field answers by filling wybor, indexed by number 1..80;
                // here 1 to 12 are chosen and the rest cleared.
                s.pulpit.naPolu = [](quint8 *wybor) {
                    for (int n = 1; n <= 80; ++n)
                        wybor[n] = n <= 12;
                };
            },
            [](Stanowisko &s) {
                poleOtwarte(s, "Liczby biorące udział w zakładach", 2, 80);
                EXPECT_EQ(s.tekst("LZIlu"), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 "));
                EXPECT_EQ(s.tekst("Label1"), QStringLiteral("Liczba możliwych losowań:     66"));
            }},
        {"Liczbyulubione1",
            [](Stanowisko &s) {
                // Only 5 and 17 are set; the other entries are left as the field received them.
                s.pulpit.naPolu = [](quint8 *wybor) {
                    wybor[5] = 1;
                    wybor[17] = 1;
                };
            },
            [](Stanowisko &s) {
                poleOtwarte(s, "Liczby ulubione", 3, 10);
                EXPECT_EQ(s.tekst("LUlubione"), QStringLiteral(" 5(100%) 17(100%) "));
                EXPECT_TRUE(s.tekst("Label1").startsWith(QStringLiteral("Liczba możliwych losowań: min")));
            }},
        {"Generowaniezakadw1", {}, wygenerowano},
        {"ToolButton3", {}, wygenerowano},
        {"Zapiszdopliku1",
            [](Stanowisko &s) {
                Generuj(s);
                // The save dialog's answer is set before the command fires, once ten bets exist to
                // be saved.
                s.pulpit.plikZapisu = s.folder.filePath(QStringLiteral("z.dal"));
            },
            [](Stanowisko &s) {
                QFile plik(s.folder.filePath(QStringLiteral("z.dal")));
                ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
                EXPECT_EQ(plik.readAll().count("\r\n"), 254);
            }},
        {"Otwrzplik1", [](Stanowisko &s) { s.pulpit.plikOtwarcia = s.folder.filePath(QStringLiteral("brak.dal")); },
            [](Stanowisko &s) { jedenKomunikat(s, "Nastąpił błąd odczytu. Dane nie zostały wczytane."); }},
        {"Nowyzbir1", Generuj, [](Stanowisko &s) { EXPECT_EQ(s.skladnik<QListWidget>("ListBox1")->count(), 0); }},
        {"Ceny1", {}, [](Stanowisko &s) { formaUruchomiona(s, "dialog_ceny"); }},
        {"Tablicawynikw1", {}, [](Stanowisko &s) { formaUruchomiona(s, "okno_wyniki"); }},
        {"Symulacja1", {}, [](Stanowisko &s) { formaUruchomiona(s, "dialog_symul"); }},
        {"ToolButton2", {}, [](Stanowisko &s) { formaUruchomiona(s, "dialog_druk"); }},
        {"ToolButton7", {}, [](Stanowisko &s) { jedenKomunikat(s, "Brak zakładów do wydruku!"); }},
        {"Oprogramie2", {}, [](Stanowisko &s) { formaUruchomiona(s, "okno_moje"); }},
        {"Pomoc1", {},
            [](Stanowisko &s) {
                // Help goes through the desktop as one local file URL, with no message box shown.
                ASSERT_EQ(s.pulpit.adresy.size(), 1u);
                EXPECT_EQ(s.pulpit.adresy[0], QUrl::fromLocalFile(plikPomocy(1)));
                EXPECT_TRUE(s.pulpit.komunikaty.empty());
            }},
    };
    return wiersze;
}

// Each row gets a fresh fixture, so nothing one command changed is seen by the next; SCOPED_TRACE
// names the row in any failure.
TEST(AkcjeOknaGlownego, KazdaWlaczonaPozycjaIPrzyciskRobiaSwoje)
{
    for (const Wiersz &w : Wiersze()) {
        SCOPED_TRACE(w.nazwa);
        Stanowisko s;
        if (w.przygotuj)
            w.przygotuj(s);
        wyzwol(s.okno.get(), s.okno->menuBar(), w.nazwa);
        w.sprawdz(s);
    }
}

// Set equality fails both for an enabled item or button with no row and for a row whose command is
// not enabled.
TEST(AkcjeOknaGlownego, KazdaWlaczonaPozycjaIPrzyciskMajaWiersz)
{
    Stanowisko s;
    EXPECT_EQ(Wlaczone(s.okno.get(), s.okno->menuBar()), nazwyWierszy(Wiersze()));
}

// The program's windows as start-up makes them, the results table window
// shown with a table of three results of 20 numbers opened from a file.
struct StanowiskoWynikow
{
    // Installed in the constructor and uninstalled in the destructor after the windows are
    // destroyed, as in Stanowisko, but here the windows are made through OknaProgramu.
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpit;
    QTemporaryDir folder;
    std::unique_ptr<OknaProgramu> okna;
    OknoWynikow *wyniki = nullptr;
    QString plik;
    QByteArray bajty;

    StanowiskoWynikow()
    {
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpit);
        // Set to 0 for the fixture's life; the destructor sets it back to 30 for the tests that
        // follow.
        Postep::ustawOdstep(0);
        okna = std::make_unique<OknaProgramu>();
        okna->glowne().show();
        wyniki = okna->oknoWynikow();
        wyniki->show();
        // Result w holds the twenty numbers w to w+19 (1..20, 2..21, 3..22), each line ending in
        // CRLF as written to the file.
        for (int w = 1; w <= 3; ++w) {
            QStringList liczby;
            for (int n = w; n < w + 20; ++n)
                liczby.append(QString::number(n));
            bajty += QStringLiteral("%1. 0%1.03.2001 %2\r\n").arg(w).arg(liczby.join(u',')).toUtf8();
        }
        plik = folder.filePath(QStringLiteral("wyniki.txt"));
        QFile f(plik);
        // A file not written in full throws, so no row runs on a table other than the three
        // results.
        if (!f.open(QIODevice::WriteOnly) || f.write(bajty) != bajty.size())
            throw std::runtime_error("nie można zapisać wyników");
        f.close();
        pulpit.plikOtwarcia = plik;
        // Opening goes through the window's own action with the file answer preset. The answer and
        // the records it left are then cleared, so each row sees only what its command did.
        testy::Skladnik<QAction>(wyniki, "Otworz")->trigger();
        pulpit.plikOtwarcia.clear();
        pulpit.modalne.clear();
        pulpit.dialogiPlikow.clear();
    }
    ~StanowiskoWynikow()
    {
        // Windows are destroyed before the desktop and store are uninstalled and the setting
        // restored.
        okna.reset();
        Postep::ustawOdstep(30);
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
    }
    QMenuBar *pasekMenu() const { return testy::Skladnik<QMenuBar>(wyniki, "MainMenu1"); }
    qsizetype linii() const { return wyniki->tablica().rozmiar(); }
    QByteArray zawartosc(const QString &sciezka) const
    {
        QFile f(sciezka);
        // An unreadable file gives an empty array, which then fails the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int liniiLicznosci() const { return testy::Skladnik<QListWidget>(okna->dialogStat(), "ListBox1")->count(); }
};

struct WierszWynikow
{
    const char *nazwa;
    std::function<void(StanowiskoWynikow &)> przygotuj; // may be empty
    std::function<void(StanowiskoWynikow &)> sprawdz;
};

// The counts dialog was run once, listing this many lines.
auto Licznosci(int linii)
{
    // Also checks that the table still holds its three results after the dialog.
    return [linii](StanowiskoWynikow &s) {
        EXPECT_EQ(s.pulpit.modalne, QStringList {QStringLiteral("dialog_stat")});
        EXPECT_EQ(s.liniiLicznosci(), linii);
        EXPECT_EQ(s.linii(), 3);
    };
}

// Returns a check that exactly this form ran modally and that the table kept its three results.
auto uruchomiono(const char *forma)
{
    return [forma](StanowiskoWynikow &s) {
        EXPECT_EQ(s.pulpit.modalne, QStringList {QLatin1String(forma)});
        EXPECT_EQ(s.linii(), 3);
    };
}

void tablicaZamknieta(StanowiskoWynikow &s)
{
    EXPECT_FALSE(s.wyniki->isVisible());
}

void nieodczytanyPlik(StanowiskoWynikow &s)
{
    // teksty() lists the texts of the message boxes shown, and exactly this one is expected.
    EXPECT_EQ(s.pulpit.teksty(), QStringList {QStringLiteral("Nastąpił błąd odczytu. Dane nie zostały wczytane.")});
    EXPECT_EQ(s.linii(), 3);
}

void brakPliku(StanowiskoWynikow &s)
{
    s.pulpit.plikOtwarcia = s.folder.filePath(QStringLiteral("brak.txt"));
}

void usunTak(StanowiskoWynikow &s)
{
    // The test desktop answers Yes to any question it is asked.
    s.pulpit.odpowiedz = QMessageBox::Yes;
}

// The selected last result deleted from the list and the file.
void usunieto(StanowiskoWynikow &s)
{
    EXPECT_EQ(s.linii(), 2);
    // lastIndexOf("3. ") finds where the third line starts, since no number list holds "3. "; the
    // file must keep the first two lines, CRLF included.
    EXPECT_EQ(s.zawartosc(s.plik), s.bajty.left(s.bajty.lastIndexOf("3. ")));
}

void szukajDwudziestu(StanowiskoWynikow &s)
{
    // Only 20 is searched for; every result holds it (1..20, 2..21, 3..22), so the first row, 0,
    // is the one found.
    s.pulpit.naPolu = [](quint8 *wybor) { wybor[20] = 1; };
}

// The search for 20 finds the first result.
void znalezionoPierwszy(StanowiskoWynikow &s)
{
    ASSERT_EQ(s.pulpit.pola.size(), 1u);
    EXPECT_EQ(s.pulpit.pola[0].tytul, QStringLiteral("Szukaj kombinacji"));
    EXPECT_EQ(s.wyniki->wybranyWiersz(), 0);
}

const std::vector<WierszWynikow> &wierszeWynikow()
{
    static const std::vector<WierszWynikow> wiersze = {
        {"Koniec1", {}, tablicaZamknieta},
        {"ToolButton1", {}, tablicaZamknieta},
        {"Otwrzplik1", brakPliku, nieodczytanyPlik},
        {"ToolButton2", brakPliku, nieodczytanyPlik},
        {"Nowatablica1", {},
            [](StanowiskoWynikow &s) {
                EXPECT_EQ(s.linii(), 0);
                EXPECT_EQ(s.wyniki->windowTitle(), QStringLiteral("Tablica wyników [brak zbioru]"));
            }},
        {"Zapiszjako1",
            [](StanowiskoWynikow &s) { s.pulpit.plikZapisu = s.folder.filePath(QStringLiteral("kopia.txt")); },
            [](StanowiskoWynikow &s) {
                EXPECT_EQ(s.zawartosc(s.folder.filePath(QStringLiteral("kopia.txt"))), s.bajty);
                EXPECT_EQ(s.wyniki->windowTitle(), QStringLiteral("Tablica wyników [kopia.txt]"));
            }},
        {"Dodajnowywynik1", {}, uruchomiono("dialog_nowy")},
        {"ToolButton4", {}, uruchomiono("dialog_nowy")},
        {"Usuwynik1", usunTak, usunieto},
        {"ToolButton5", usunTak, usunieto},
        {"ToolButton9", szukajDwudziestu, znalezionoPierwszy},
        {"ToolButton12", {}, uruchomiono("dialog_daty")},
        {"Liczebnocicyfr1", {}, Licznosci(80)},
        {"Liczebnocipar1", {}, Licznosci(3160)},
        {"Liczebocitrujek1", {}, Licznosci(10000)},
        {"Ostatniewystpienia1", {}, uruchomiono("dialog_wystap")},
    };
    return wiersze;
}

TEST(AkcjeTablicyWynikow, KazdaWlaczonaPozycjaIPrzyciskRobiaSwoje)
{
    for (const WierszWynikow &w : wierszeWynikow()) {
        SCOPED_TRACE(w.nazwa);
        StanowiskoWynikow s;
        if (w.przygotuj)
            w.przygotuj(s);
        wyzwol(s.wyniki, s.pasekMenu(), w.nazwa);
        w.sprawdz(s);
    }
}

// The results window's enabled items and buttons must match the rows of wierszeWynikow exactly.
TEST(AkcjeTablicyWynikow, KazdaWlaczonaPozycjaIPrzyciskMajaWiersz)
{
    StanowiskoWynikow s;
    EXPECT_EQ(Wlaczone(s.wyniki, s.pasekMenu()), nazwyWierszy(wierszeWynikow()));
}

} // namespace
