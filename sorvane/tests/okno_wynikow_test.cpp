// The results table window: its look, opening, adding and deleting results,
// the new table, "Zapisz jako", the enable rule and the pick for the
// simulation.
#include "formaty.h"
#include "liczby_tekstu.h"
#include "wyniki_wspolne.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testy::czytajPlik;

QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The numbers 1 to ile in order; it builds full 19- and 20-number results.
QList<int> od1Do(int ile)
{
    QList<int> l;
    for (int n = 1; n <= ile; ++n)
        l.append(n);
    return l;
}

class OknoWynikowTest : public testy::WynikiFixture
{
public:
    // Today's date written as the window writes it; a new result added without a date gets this
    // date.
    QString dzis = tekstDaty(QDate::currentDate());

    bool wlaczona(const char *nazwa) const { return akcja(nazwa)->isEnabled(); }
    // The "Liczebności" menu is enabled through its menu action, which follows the same rule as
    // the five actions.
    bool liczebnosciWlaczone() const
    {
        return testy::Skladnik<QMenu>(wyniki, "Liczebnoci1")->menuAction()->isEnabled();
    }
    // Hidden files are listed too, so a temporary or backup file left next to the table would
    // show.
    QStringList plikiWFolderze() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    // "Usuń wynik" answered with Yes.
    void usun()
    {
        // The queued Yes answers the confirmation that "Usuń wynik" asks before deleting.
        pulpitTestowy.odpowiedzi.push_back(QMessageBox::Yes);
        akcja("Usun")->trigger();
    }
};

TEST_F(OknoWynikowTest, WygladPoUtworzeniu)
{
    EXPECT_EQ(wyniki->objectName(), T("okno_wyniki"));
    EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [brak zbioru]"));
    EXPECT_EQ(wyniki->minimumSize(), QSize(275, 194));
    EXPECT_EQ(wyniki->size(), QSize(352, 364));
    EXPECT_EQ(wyniki->property(WlasnoscKontekstuPomocy).toInt(), 7);
    // The filter's range starts as today to today, before any range has been accepted.
    EXPECT_EQ(wyniki->dataOd(), QDate::currentDate());
    EXPECT_EQ(wyniki->dataDo(), QDate::currentDate());
    EXPECT_FALSE(wyniki->trybWyboru());
    EXPECT_TRUE(wyniki->nazwaPliku().isEmpty());
    // One row at a time outside pick mode; pick mode switches to extended selection.
    EXPECT_EQ(lista->selectionMode(), QAbstractItemView::SingleSelection);

    const struct
    {
        const char *nazwa, *tytul, *podpowiedz;
        bool wlaczona, obrazek;
    } akcje[] = {
        {"Koniec", "Koniec", "Zamknij okno", true, true},
        {"Otworz", "Otwórz plik", "Otwórz plik z wynikami", true, true},
        {"Wybor", "Wybierz z listy", "Wybranie wyniku z listy", false, true},
        {"Nowy", "Dodaj nowy wynik", "Dodanie nowego wyniku do zbioru", true, true},
        {"Usun", "Usuń wynik", "Usunięcie wyniku z tablicy", false, true},
        {"NowyPlik", "Nowa tablica", "", true, false},
        {"Statystyka", "Statystyka podstawowa", "Podstawowe obliczenia liczebnościowe w tablicy wyników", true, false},
        {"ZapiszJako", "Zapisz jako", "", false, false},
        {"Szukaj", "Szukaj", "Przeszukiwanie tablicy wyników\nw celu znalezienia kombinacji", false, true},
        {"SzukajNext", "Szukaj następnego", "Wyszukiwanie następnego wg\npodanego wcześniej wzoru", false, true},
        {"Filtr", "Ogranicz wyniki", "Ograniczenie wyników pomiędzy datami", false, true},
    };
    for (const auto &a : akcje) {
        const QAction *x = akcja(a.nazwa);
        // Every action is owned by the one action list, which is how akcja() finds them by name.
        EXPECT_EQ(x->parent()->objectName(), T("ActionList1"));
        EXPECT_EQ(x->text(), T(a.tytul)) << a.nazwa;
        // An empty tooltip in the table means the tooltip is not checked.
        if (*a.podpowiedz) {
            EXPECT_EQ(x->toolTip(), T(a.podpowiedz)) << a.nazwa;
        }
        EXPECT_EQ(x->isEnabled(), a.wlaczona) << a.nazwa;
        // The eight actions with an icon are exactly those that get a tool button in the tool bar
        // below.
        EXPECT_EQ(!x->icon().isNull(), a.obrazek) << a.nazwa;
    }

    const struct
    {
        const char *tytul;
        std::vector<const char *> pozycje; // "-" is a separator
    } menu[] = {
        {"&Plik", {"Nowa &tablica", "Zapisz jako", "&Otwórz plik", "-", "&Koniec"}},
        {"&Wynik", {"&Dodaj nowy wynik", "&Usuń wynik", "-", "Wybierz z &listy"}},
        {"&Liczebności",
            {"Liczebności poje&dyncze", "Liczebności &par", "Liczebności &trójek", "-", "Ostatnie &wystąpienia"}},
    };
    const QList<QAction *> menus = testy::Skladnik<QMenuBar>(wyniki, "MainMenu1")->actions();
    ASSERT_EQ(menus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menus[i]->text(), T(menu[i].tytul));
        const QList<QAction *> pozycje = menus[i]->menu()->actions();
        // Compared as size_t, because the expected items sit in a std::vector.
        ASSERT_EQ(size_t(pozycje.size()), menu[i].pozycje.size());
        for (size_t j = 0; j < menu[i].pozycje.size(); ++j) {
            if (T(menu[i].pozycje[j]) == T("-")) {
                EXPECT_TRUE(pozycje[j]->isSeparator());
            } else
                EXPECT_EQ(pozycje[j]->text(), T(menu[i].pozycje[j]));
        }
    }
    // With no file open, the whole "Liczebności" menu is off.
    EXPECT_FALSE(liczebnosciWlaczone());

    // Tool bar, left to right; the separators carry their given names.
    const QList<QAction *> pasek = testy::Skladnik<QToolBar>(wyniki, "ToolBar1")->actions();
    // Pairs of the button's name and its action's name; a null action marks a separator.
    const char *przyciski[][2] = {{"ToolButton1", "Koniec"}, {"ToolButton6", nullptr}, {"ToolButton2", "Otworz"},
        {"ToolButton3", "Wybor"}, {"ToolButton7", nullptr}, {"ToolButton4", "Nowy"}, {"ToolButton5", "Usun"},
        {"ToolButton8", nullptr}, {"ToolButton9", "Szukaj"}, {"ToolButton10", "SzukajNext"}, {"ToolButton11", nullptr},
        {"ToolButton12", "Filtr"}};
    ASSERT_EQ(pasek.size(), 12);
    auto *pasekNarzedzi = testy::Skladnik<QToolBar>(wyniki, "ToolBar1");
    for (int i = 0; i < 12; ++i) {
        // A separator has no button, so only its name is checked.
        if (!przyciski[i][1]) {
            EXPECT_TRUE(pasek[i]->isSeparator());
            EXPECT_EQ(pasek[i]->objectName(), T(przyciski[i][0]));
            continue;
        }
        // A non-separator action must have a tool button whose default action is that same action.
        auto *b = qobject_cast<QToolButton *>(pasekNarzedzi->widgetForAction(pasek[i]));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), T(przyciski[i][0]));
        EXPECT_EQ(b->defaultAction(), akcja(przyciski[i][1]));
    }
}

TEST_F(OknoWynikowTest, PolecenieGlownegoOknaPokazujeTabliceModalnie)
{
    bool pokazane = false;
    // The scenario runs while the window is shown modally, then closes it with Koniec.
    pulpitTestowy.scenariusze[T("okno_wyniki")] = [&](QDialog *d) {
        pokazane = d->isVisible();
        testy::Skladnik<QAction>(d, "Koniec")->trigger();
    };
    glowne->findChild<QAction *>(QStringLiteral("Zbiory"))->trigger();
    EXPECT_TRUE(pokazane);
    EXPECT_EQ(pulpitTestowy.modalne, QStringList({T("okno_wyniki")}));
    // Koniec hides the window and ends the modal run.
    EXPECT_FALSE(wyniki->isVisible());
}

TEST_F(OknoWynikowTest, OtwarciePliku)
{
    // rozmiarWyniku is the count of numbers in the last line. The cases run in order, so the empty
    // file keeps the 2 left by "jeden wynik". Two lines or more turn on the rule's four actions
    // and the menu.
    const struct
    {
        const char *opis;
        QByteArray bajty;
        QStringList linie;
        int rozmiarWyniku;
        bool regula;
    } przypadki[] = {
        {"dwa wyniki", "1. 05.03.2001 7\r\n2. 06.03.2001 1,2,3\r\n",
            {T("1)=> 05.03.2001 7 "), T("2)=> 06.03.2001 1 2 3 ")}, 3, true},
        {"jeden wynik", "1. 05.03.2001 7,8\r\n", {T("1)=> 05.03.2001 7 8 ")}, 2, false},
        {"pusty plik", "", {}, 2, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The file is named after the case, so the title check also checks the name.
        const QString s = plik(p.opis, p.bajty);
        otworz(s);
        EXPECT_EQ(linie(), p.linie);
        EXPECT_EQ(stan->rozmiarWyniku, p.rozmiarWyniku);
        EXPECT_EQ(wyniki->nazwaPliku(), s);
        EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [") + T(p.opis) + T("]"));
        EXPECT_EQ(pulpitTestowy.dialogiPlikow.back().filtr, T("Tekstowe (*.txt)"));
        // The last row is selected after opening; the empty file gives -1.
        EXPECT_EQ(wyniki->wybranyWiersz(), p.linie.size() - 1);
        for (const char *a : {"Usun", "Filtr", "ZapiszJako", "Szukaj"})
            EXPECT_EQ(wlaczona(a), p.regula) << a;
        EXPECT_EQ(liczebnosciWlaczone(), p.regula);
        EXPECT_FALSE(wlaczona("Wybor"));
    }

    // An opened empty file asks for a new file on the first result.
    pulpitTestowy.plikiDoZapisu.push_back(sciezka("nowy.txt"));
    dodajWynik({1, 2});
    EXPECT_EQ(pulpitTestowy.dialogiPlikow.back().rozszerzenie, T("txt"));
    // A new result is written with today's date, its numbers joined by commas, and CR LF.
    EXPECT_EQ(czytajPlik(sciezka("nowy.txt")), (T("1. ") + dzis + T(" 1,2\r\n")).toUtf8());
    EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [nowy.txt]"));

    // Cancelling the dialog changes nothing but the selection.
    otworzWyniki({{1}, {2}, {3}});
    // With row 0 selected and the open dialog cancelled, the list stays but the selection moves to
    // the last row.
    kliknijWiersz(0);
    akcja("Otworz")->trigger();
    EXPECT_EQ(linie().size(), 3);
    EXPECT_EQ(wyniki->wybranyWiersz(), 2);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
}

TEST_F(OknoWynikowTest, NieudaneOtwarcieZostawiaPoprzedniaTablice)
{
    const QString s = otworzWyniki({{1, 2, 3}, {4, 5, 6}});
    const QStringList przed = linie();
    const QByteArray bajtyPrzed = czytajPlik(s);
    // A FIFO no one writes to is refused at once rather than waited on.
    const QString fifo = sciezka("fifo.txt");
    // A FIFO with no writer. Opening it must fail rather than block the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Five results saved as UTF-16 with its byte-order mark.
    QByteArray utf16("\xFF\xFE");
    for (int i = 1; i <= 5; ++i) {
        // Line i is dated on day i: for i = 1 it reads "1. 01.03.2001 1,2,3".
        const QString l = QStringLiteral("%1. 0%1.03.2001 1,2,3\r\n").arg(i);
        // Each UTF-16 code unit is two bytes, so the byte count is the length times two.
        utf16.append(reinterpret_cast<const char *>(l.utf16()), l.size() * 2);
    }
    const QString szesnastkowy = plik("utf16.txt", utf16);
    // A missing file, a folder, a FIFO and a UTF-16 file: each is refused the same way.
    for (const QString &zly : {sciezka("brak.txt"), folder.path(), fifo, szesnastkowy}) {
        SCOPED_TRACE(zly.toStdString());
        otworz(zly);
        // One message per refusal; clearing it lets the next source start from none.
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("BŁĄD"));
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, T("Nastąpił błąd odczytu. Dane nie zostały wczytane."));
        pulpitTestowy.komunikaty.clear();
        EXPECT_EQ(linie(), przed);
        // The old table's count of 3 stays, since nothing was loaded.
        EXPECT_EQ(stan->rozmiarWyniku, 3);
        EXPECT_EQ(wyniki->nazwaPliku(), s);
        EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [wyniki.txt]"));
        EXPECT_TRUE(wlaczona("Usun"));
    }
    // A refused file is only read, never rewritten.
    EXPECT_EQ(czytajPlik(szesnastkowy), utf16);
    EXPECT_EQ(czytajPlik(s), bajtyPrzed);
}

TEST_F(OknoWynikowTest, NumeracjaPoUsunieciach)
{
    const struct
    {
        const char *opis;
        // Rows are deleted one after another. The second index counts rows after the first
        // deletion.
        std::vector<int> usuwane; // rows, one after another
        QStringList numery; // numbers of the lines after one new result
    } przypadki[] = {
        {"po usunięciu ostatniego jego numer wraca", {4}, {"1", "2", "3", "4", "5"}},
        {"po usunięciu ze środka luka zostaje", {2}, {"1", "2", "4", "5", "6"}},
        {"po dwóch usunięciach", {4, 3}, {"1", "2", "3", "4"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case opens a fresh file of five one-number results.
        const QString s = otworzWyniki({{1}, {2}, {3}, {4}, {5}}, p.opis);
        for (int w : p.usuwane) {
            kliknijWiersz(w);
            usun();
        }
        dodajWynik({9, 10});
        QStringList numery;
        for (const QString &l : linie())
            numery.append(l.section(QLatin1Char(')'), 0, 0));
        // A new result is numbered one past the number of the file's last line. Deleting the last
        // line (5) gives 5 back; deleting row 2 (number 3) leaves the gap, and the new line is 6.
        EXPECT_EQ(numery, p.numery);
        // The file holds the same results, in file form.
        QStringList zPliku;
        for (const QString &l : linie())
            zPliku.append(liniaPlikuZWyswietlanej(l));
        EXPECT_EQ(czytajPlik(s), (zPliku.join(T("\r\n")) + T("\r\n")).toUtf8());
        EXPECT_EQ(linie().last(), p.numery.last() + T(")=> ") + dzis + T(" 9 10 "));
        // The new line becomes the selected row.
        EXPECT_EQ(wyniki->wybranyWiersz(), linie().size() - 1);
    }
}

TEST_F(OknoWynikowTest, PierwszyWynikTworzyPlik)
{
    struct P
    {
        const char *opis;
        // Returns the path the save dialog should give; an empty path makes it cancel.
        std::function<QString(OknoWynikowTest &)> przygotuj; // the file chosen ("" cancels)
        std::vector<QMessageBox::StandardButton> odpowiedzi;
        bool dodany;
        const char *komunikat; // nullptr: none beyond the question
    } przypadki[] = {
        {"nowy plik", [](OknoWynikowTest &t) { return t.sciezka("a.txt"); }, {}, true, nullptr},
        {"anulowany wybór pliku", [](OknoWynikowTest &) { return QString(); }, {}, false, nullptr},
        {"istniejący plik zastąpiony po pytaniu", [](OknoWynikowTest &t) { return t.plik("b.txt", "stare\r\n"); },
            {QMessageBox::Yes}, true, nullptr},
        {"istniejący plik: odpowiedź Nie", [](OknoWynikowTest &t) { return t.plik("c.txt", "stare\r\n"); },
            {QMessageBox::No}, false, nullptr},
        {"plik nie do zapisu",
            [](OknoWynikowTest &t) {
                const QString s = t.plik("d.txt", "stare\r\n");
                QFile::setPermissions(s, QFileDevice::ReadOwner);
                return s;
            },
            {QMessageBox::Yes}, false, "Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku."},
        {"folder, którego nie ma", [](OknoWynikowTest &t) { return t.sciezka("brak/e.txt"); }, {}, false,
            "Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku."},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case starts from a new, fileless table, so the first result must ask for a file.
        akcja("NowyPlik")->trigger();
        // Set to 20 so that the check after adding shows the count becoming 3, even when nothing
        // is saved.
        stan->rozmiarWyniku = 20;
        pulpitTestowy.komunikaty.clear();
        const QString s = p.przygotuj(*this);
        const QByteArray przed = QFile::exists(s) ? czytajPlik(s) : QByteArray();
        // Nothing is queued for an empty path, which leaves the save dialog cancelled.
        if (!s.isEmpty())
            pulpitTestowy.plikiDoZapisu.push_back(s);
        // The answers replace any left over from the previous case.
        pulpitTestowy.odpowiedzi.assign(p.odpowiedzi.begin(), p.odpowiedzi.end());
        // Picked as 80, 2, 7; both the list and the file show them sorted ascending.
        dodajWynik({80, 2, 7});
        // The count of the numbers chosen stays, also when nothing was added.
        EXPECT_EQ(stan->rozmiarWyniku, 3);
        QStringList komunikaty = pulpitTestowy.teksty();
        // Only a file that already held bytes triggers the question. The new file and the path
        // under a missing folder skip it.
        if (QFile::exists(s) && !przed.isEmpty()) {
            // An existing file: asked first, No the default.
            ASSERT_FALSE(pulpitTestowy.komunikaty.empty());
            EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
            // The question names the chosen file.
            EXPECT_TRUE(komunikaty[0].contains(QFileInfo(s).fileName()));
            EXPECT_EQ(pulpitTestowy.komunikaty[0].przyciski, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(pulpitTestowy.komunikaty[0].domyslny, QMessageBox::No);
            // The question is dropped, so only the messages after it are compared with the case.
            komunikaty.removeFirst();
        }
        EXPECT_EQ(komunikaty, p.komunikat ? QStringList({T(p.komunikat)}) : QStringList());
        if (p.dodany) {
            EXPECT_EQ(linie(), QStringList({T("1)=> ") + dzis + T(" 2 7 80 ")}));
            EXPECT_EQ(czytajPlik(s), (T("1. ") + dzis + T(" 2,7,80\r\n")).toUtf8());
            EXPECT_EQ(wyniki->nazwaPliku(), s);
            EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [") + QFileInfo(s).fileName() + T("]"));
            EXPECT_EQ(wyniki->wybranyWiersz(), 0);
        } else {
            EXPECT_TRUE(linie().isEmpty());
            EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [brak zbioru]"));
            if (!s.isEmpty()) {
                // A failed or refused save leaves the chosen file as it was, and creates none
                // under a missing folder.
                EXPECT_EQ(QFile::exists(s) ? czytajPlik(s) : QByteArray(), przed);
            }
        }
        // One line at most, so "Usuń wynik" is off in every case.
        EXPECT_FALSE(wlaczona("Usun"));
    }
}

// A new result that the file does not take is reported and not listed: the
// table stays as the file is, and the next result that the file takes is
// numbered after the file's last line.
TEST_F(OknoWynikowTest, NieudaneDopisanieNieZostawiaLinii)
{
    const QString s = otworzWyniki({{1, 2}, {3, 4}});
    const QByteArray przed = czytajPlik(s);
    const QStringList liniePrzed = linie();
    // The current file-size limit, kept so that it can be restored after the limit case.
    rlimit poprzedni {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &poprzedni), 0);
    // The previous SIGXFSZ disposition, restored together with the limit.
    void (*poprzedniSygnal)(int) = SIG_DFL;
    const struct
    {
        const char *opis;
        std::function<void()> przygotuj, posprzataj;
    } przypadki[] = {
        {"plik tylko do odczytu", [&s] { QFile::setPermissions(s, QFileDevice::ReadOwner); },
            [&s] { QFile::setPermissions(s, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
        {"limit rozmiaru pliku",
            [&przed, &poprzedniSygnal, poprzedni] {
                // Ignored, because a write past the size limit otherwise ends the process with
                // SIGXFSZ. Ignored, the write fails instead and the window can report it.
                poprzedniSygnal = std::signal(SIGXFSZ, SIG_IGN);
                rlimit maly = poprzedni;
                // Five bytes above the current size. The new line "3. 07.03.2001 5,6" with CR LF
                // takes 19 bytes, so it cannot fit, and the file must still end up byte for byte
                // as before.
                maly.rlim_cur = rlim_t(przed.size()) + 5;
                setrlimit(RLIMIT_FSIZE, &maly);
            },
            [&poprzedniSygnal, poprzedni] {
                setrlimit(RLIMIT_FSIZE, &poprzedni);
                std::signal(SIGXFSZ, poprzedniSygnal);
            }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        pulpitTestowy.komunikaty.clear();
        p.przygotuj();
        dodajWynik({5, 6}, QDate(2001, 3, 7));
        // Cleaned up right after the add, before any ASSERT can leave the test early with the
        // permission or limit still in force.
        p.posprzataj();
        EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Nastąpił błąd zapisu. Dane nie zostały zapisane.")}));
        ASSERT_FALSE(pulpitTestowy.komunikaty.empty());
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("BŁĄD"));
        EXPECT_EQ(linie(), liniePrzed);
        EXPECT_EQ(czytajPlik(s), przed);
    }
    pulpitTestowy.komunikaty.clear();
    // With the file writable again, the same result goes in as number 3, after the file's last
    // line.
    dodajWynik({5, 6}, QDate(2001, 3, 7));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(linie(), liniePrzed + QStringList {T("3)=> 07.03.2001 5 6 ")});
    EXPECT_EQ(czytajPlik(s), przed + QByteArray("3. 07.03.2001 5,6\r\n"));
}

TEST_F(OknoWynikowTest, NowyWynikZPolaIKalendarza)
{
    // Two results of 20 numbers, so the table's result size is 20.
    otworzWyniki({od1Do(20), od1Do(20)});
    dodajWynik(od1Do(20), QDate(2001, 3, 7));
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    // A table of 20-number results wants exactly 20.
    EXPECT_EQ(pulpitTestowy.pola[0].limit, 20);
    // Mode 1 for a new result, as opposed to mode 2 for the search.
    EXPECT_EQ(pulpitTestowy.pola[0].tryb, 1);
    EXPECT_EQ(linie().last(),
        T("3)=> 07.03.2001 ")
            + tekstLiczbZbioru(liczbyTekstu(T(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "))).mid(1));
    // Cancelled: nothing added.
    pulpitTestowy.scenariusze[T("dialog_nowy")]
        = [](QDialog *d) { testy::Skladnik<QPushButton>(d, "BitBtn4")->click(); };
    akcja("Nowy")->trigger();
    EXPECT_EQ(linie().size(), 3);
    // A last line whose number is no integer: the error's text, nothing
    // added; what shows nothing in the number (a mark left by joining two
    // files, a control character) is shown.
    const struct
    {
        QByteArray ostatnia;
        const char *cytat;
    } zleNumery[] = {
        {"x. 06.03.2001 2\r\n", "„x”"},
        {"\xEF\xBB\xBF"
         "4. 06.03.2001 2\r\n",
            "„<U+FEFF>4”"},
        {"\x01"
         "4. 06.03.2001 2\r\n",
            "„<U+0001>4”"},
        {"4\xE2\x80\x8B. 06.03.2001 2\r\n", "„4<U+200B>”"}, // a zero-width space
    };
    for (const auto &z : zleNumery) {
        SCOPED_TRACE(z.cytat);
        // A good first line, then the last line with the bad number. The next number is taken from
        // that last line, so the add fails there.
        const QByteArray bajty = "1. 05.03.2001 1\r\n" + z.ostatnia;
        const QString zly = plik("zly.txt", bajty);
        // The file opens and shows both lines; only adding needs the last number as an integer.
        otworz(zly);
        pulpitTestowy.komunikaty.clear();
        dodajWynik({3});
        EXPECT_EQ(linie().size(), 2);
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("Sorvane w.1.1"));
        // The bad number is quoted, and each invisible character is shown as <U+XXXX>, so the user
        // can see what spoils it.
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, T(z.cytat) + T(" nie jest poprawną liczbą całkowitą."));
        // A refused add leaves the file untouched.
        EXPECT_EQ(czytajPlik(zly), bajty);
    }

    // A damaged last line of more numbers than the field holds: the field
    // asks for all 80, a count the user can pick, never for one it cannot.
    QByteArray zaDuzo = "1. 05.03.2001 1,2\r\n2. 06.03.2001 ";
    // 85 numbers cycling through 1 to 80: for n = 81 the formula gives (80 % 80) + 1 = 1.
    for (int n = 1; n <= 85; ++n)
        zaDuzo += QByteArray::number((n - 1) % 80 + 1) + (n < 85 ? "," : "\r\n");
    otworz(plik("zaDuzo.txt", zaDuzo));
    // The count is capped at 80, though the last line holds 85 numbers.
    EXPECT_EQ(stan->rozmiarWyniku, 80);
    pulpitTestowy.pola.clear();
    pulpitTestowy.komunikaty.clear();
    dodajWynik(od1Do(80));
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    EXPECT_EQ(pulpitTestowy.pola[0].limit, 80);
    EXPECT_EQ(pulpitTestowy.pola[0].tryb, 1);
    EXPECT_EQ(linie().size(), 3);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
}

TEST_F(OknoWynikowTest, UsuniecieWyniku)
{
    const QString s = otworzWyniki({{1, 2}, {3, 4}, {5, 6}});
    kliknijWiersz(1);
    // No (the default answer) keeps everything.
    akcja("Usun")->trigger();
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, T("Czy na pewno usunąć wynik z tablicy?"));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].przyciski, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].domyslny, QMessageBox::No);
    EXPECT_EQ(linie().size(), 3);

    usun();
    // Result 2 goes, and the others keep their numbers.
    EXPECT_EQ(linie(), QStringList({T("1)=> 01.03.2001 1 2 "), T("3)=> 03.03.2001 5 6 ")}));
    EXPECT_EQ(czytajPlik(s), QByteArray("1. 01.03.2001 1,2\r\n3. 03.03.2001 5,6\r\n"));
    // No temporary or backup file is left in the folder after the file is rewritten.
    EXPECT_EQ(plikiWFolderze(), QStringList({T("wyniki.txt")}));
    EXPECT_EQ(wyniki->wybranyWiersz(), -1);
    EXPECT_TRUE(wyniki->isEnabled());
    EXPECT_FALSE(okna->dialogOblicz()->isVisible());
    // Two questions, No then Yes, and no error.
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 2u);

    // With no line selected: the question, then the failure; nothing changes.
    usun();
    EXPECT_EQ(pulpitTestowy.teksty().last(), T("Nastąpił błąd zapisu. Dane nie zostały zapisane."));
    EXPECT_EQ(linie().size(), 2);

    // The last two: one can go, the last one cannot.
    kliknijWiersz(0);
    usun();
    EXPECT_EQ(linie(), QStringList({T("3)=> 03.03.2001 5 6 ")}));
    EXPECT_FALSE(wlaczona("Usun"));
    const auto ile = pulpitTestowy.komunikaty.size();
    kliknijWiersz(0);
    // A disabled QAction ignores trigger(), so no question is asked and the file keeps its single
    // line.
    akcja("Usun")->trigger();
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), ile);
    EXPECT_EQ(czytajPlik(s), QByteArray("3. 03.03.2001 5,6\r\n"));
}

// Two results files joined, each starting with a byte-order mark: the line
// behind the inner mark is shown with it, and deleting it takes it out of
// the file as well as the list, also after the file is opened again; the
// file's own mark stays in front, also after a new result.
TEST_F(OknoWynikowTest, UsuniecieLiniiZeZnacznikiemWSrodkuPliku)
{
    // A mark at the file's start, and a second one before the second result's line.
    const QString s = plik("wyniki.txt",
        "\xEF\xBB\xBF"
        "1. 01.03.2001 1,2\r\n\xEF\xBB\xBF"
        "2. 02.03.2001 3,4\r\n3. 03.03.2001 5,6\r\n");
    otworz(s);
    ASSERT_EQ(linie(),
        QStringList({T("1)=> 01.03.2001 1 2 "), QChar(0xFEFF) + T("2)=> 02.03.2001 3 4 "), T("3)=> 03.03.2001 5 6 ")}));
    // The mark is in the model's own data, not only in the text returned by linie().
    EXPECT_EQ(lista->model()->index(1, 0).data().toString(), QChar(0xFEFF) + T("2)=> 02.03.2001 3 4 "));
    kliknijWiersz(1);
    usun();
    // Only the confirmation; no error follows.
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Czy na pewno usunąć wynik z tablicy?")}));
    // The file keeps its leading mark, and the marked line is gone.
    EXPECT_EQ(czytajPlik(s),
        QByteArray("\xEF\xBB\xBF"
                   "1. 01.03.2001 1,2\r\n3. 03.03.2001 5,6\r\n"));
    EXPECT_EQ(linie(), QStringList({T("1)=> 01.03.2001 1 2 "), T("3)=> 03.03.2001 5 6 ")}));
    otworz(s);
    EXPECT_EQ(linie(), QStringList({T("1)=> 01.03.2001 1 2 "), T("3)=> 03.03.2001 5 6 ")}));
    // The new result is numbered 4, after the file's last line, 3.
    dodajWynik({7, 8}, QDate(2001, 3, 4));
    EXPECT_EQ(czytajPlik(s),
        QByteArray("\xEF\xBB\xBF"
                   "1. 01.03.2001 1,2\r\n3. 03.03.2001 5,6\r\n4. 04.03.2001 7,8\r\n"));
}

// A line the file no longer holds (the file changed since it was opened):
// the deletion says that nothing was deleted and keeps the row and the file.
TEST_F(OknoWynikowTest, UsuniecieKtoreNicNieUsuwaMowiOTym)
{
    const QString s = otworzWyniki({{1, 2}, {3, 4}, {5, 6}});
    const QByteArray zmieniony = "1. 01.03.2001 1,2\r\n3. 03.03.2001 5,6\r\n";
    // The file is rewritten without result 2 after it was opened, so the selected row no longer
    // matches any line of the file.
    plik("wyniki.txt", zmieniony);
    kliknijWiersz(1);
    usun();
    // The confirmation, then the error.
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 2u);
    EXPECT_EQ(pulpitTestowy.komunikaty[1].tytul, T("BŁĄD"));
    EXPECT_EQ(pulpitTestowy.komunikaty[1].tekst, T("Tego wyniku nie ma w pliku. Nic nie zostało usunięte."));
    EXPECT_EQ(linie().size(), 3);
    EXPECT_EQ(wyniki->wybranyWiersz(), 1);
    EXPECT_EQ(czytajPlik(s), zmieniony);
    EXPECT_EQ(plikiWFolderze(), QStringList({T("wyniki.txt")}));
    EXPECT_TRUE(wyniki->isEnabled());
    EXPECT_FALSE(okna->dialogOblicz()->isVisible());
}

TEST_F(OknoWynikowTest, UsunieciePrzerwaneLubNieudaneZostawiaPlik)
{
    // Mixed line ends and no end after the last line: any rewrite would show in a byte compare.
    const QByteArray bajty = "1. 01.03.2001 1,2\n2. 02.03.2001 3,4\r\n3. 03.03.2001 5,6";
    const struct
    {
        const char *opis;
        bool przerwij;
        bool tylkoDoOdczytu;
    } przypadki[] = {{"przerwane", true, false}, {"plik tylko do odczytu", false, true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString s = plik("wyniki.txt", bajty);
        otworz(s);
        if (p.tylkoDoOdczytu)
            QFile::setPermissions(s, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        akcja("SzukajNext")->setEnabled(true);
        kliknijWiersz(1);
        pulpitTestowy.komunikaty.clear();
        // The deletion is stopped at its first step.
        if (p.przerwij)
            przerwijPrzyPierwszymKroku();
        usun();
        EXPECT_EQ(czytajPlik(s), bajty);
        EXPECT_EQ(plikiWFolderze(), QStringList({T("wyniki.txt")}));
        EXPECT_EQ(linie().size(), 3);
        EXPECT_EQ(wyniki->wybranyWiersz(), 1);
        EXPECT_TRUE(wyniki->isEnabled());
        EXPECT_FALSE(okna->dialogOblicz()->isVisible());
        EXPECT_EQ(stan->przerwij, 0);
        // Only the confirmation when stopped; the confirmation and the write error when the file
        // is read-only.
        EXPECT_EQ(pulpitTestowy.teksty().size(), p.przerwij ? 1 : 2);
        if (!p.przerwij) {
            EXPECT_EQ(pulpitTestowy.teksty().last(), T("Nastąpił błąd zapisu. Dane nie zostały zapisane."));
        }
        // Write permission is given back, so the next case can rewrite the file.
        QFile::setPermissions(s, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(OknoWynikowTest, regulaWlaczania)
{
    // After opening, adding and deleting: with two lines or more the five
    // are on and "Szukaj następnego" keeps its state; with fewer all six off.
    auto otworz = [](std::vector<QList<int>> w) { return [w](OknoWynikowTest &t) { t.otworzWyniki(w, "inne.txt"); }; };
    auto usunPierwszy = [](OknoWynikowTest &t) {
        t.kliknijWiersz(0);
        t.usun();
    };
    const struct
    {
        const char *opis;
        std::vector<QList<int>> najpierw;
        std::function<void(OknoWynikowTest &)> polecenie;
        bool szukajNextPrzed;
        bool piec, szukajNext;
    } przypadki[] = {
        {"otwarcie dwóch", {}, otworz({{1}, {2}}), true, true, true},
        {"otwarcie dwóch, bez następnego", {}, otworz({{1}, {2}}), false, true, false},
        {"otwarcie jednego", {{1}, {2}}, otworz({{1}}), true, false, false},
        {"otwarcie pustego", {{1}, {2}}, otworz({}), true, false, false},
        {"dodanie drugiego", {{1}}, [](OknoWynikowTest &t) { t.dodajWynik({3}); }, false, true, false},
        {"dodanie trzeciego", {{1}, {2}}, [](OknoWynikowTest &t) { t.dodajWynik({3}); }, true, true, true},
        {"usunięcie do jednego", {{1}, {2}}, usunPierwszy, true, false, false},
        {"usunięcie do dwóch", {{1}, {2}, {3}}, usunPierwszy, true, true, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case starts from an empty table without a file.
        akcja("NowyPlik")->trigger();
        if (!p.najpierw.empty())
            otworzWyniki(p.najpierw);
        // The state before the command. "dodanie drugiego" starts it off and expects it still off,
        // though the other five turn on.
        akcja("SzukajNext")->setEnabled(p.szukajNextPrzed);
        p.polecenie(*this);
        for (const char *a : {"Usun", "Filtr", "ZapiszJako", "Szukaj"})
            EXPECT_EQ(wlaczona(a), p.piec) << a;
        EXPECT_EQ(liczebnosciWlaczone(), p.piec);
        EXPECT_EQ(wlaczona("SzukajNext"), p.szukajNext);
        EXPECT_FALSE(wlaczona("Wybor")); // never outside pick mode
        // Menu items follow their actions.
        EXPECT_EQ(testy::Skladnik<QAction>(wyniki, "Usuwynik1")->isEnabled(), p.piec);
    }
}

TEST_F(OknoWynikowTest, NowaTablica)
{
    const QString s = otworzWyniki({{1, 2}, {3, 4}});
    akcja("SzukajNext")->setEnabled(true);
    akcja("NowyPlik")->trigger();
    EXPECT_TRUE(linie().isEmpty());
    EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [brak zbioru]"));
    for (const char *a : {"Usun", "Filtr", "Szukaj", "SzukajNext", "Wybor", "ZapiszJako"})
        EXPECT_FALSE(wlaczona(a)) << a;
    EXPECT_FALSE(liczebnosciWlaczone());
    // The table is empty and the title shows no file, yet the old path stays in nazwaPliku.
    EXPECT_EQ(wyniki->nazwaPliku(), s);
    // The result size of the previous table is kept.
    EXPECT_EQ(stan->rozmiarWyniku, 2);
    // The next result asks for a new file; cancelled, nothing is added.
    dodajWynik({5});
    EXPECT_EQ(pulpitTestowy.dialogiPlikow.back().tytul, T("Nowa tablica wyników"));
    EXPECT_TRUE(linie().isEmpty());
    // The earlier file is left untouched.
    EXPECT_EQ(czytajPlik(s), QByteArray("1. 01.03.2001 1,2\r\n2. 02.03.2001 3,4\r\n"));
}

TEST_F(OknoWynikowTest, ZapiszJako)
{
    const QString s = otworzWyniki({{1, 2}, {3, 4}, {5, 6}});
    const QByteArray bajty = czytajPlik(s);
    struct P
    {
        const char *opis;
        std::function<QString(OknoWynikowTest &)> cel;
        std::vector<QMessageBox::StandardButton> odpowiedzi;
        bool zapisany;
    } przypadki[] = {
        {"nowy plik", [](OknoWynikowTest &t) { return t.sciezka("kopia.txt"); }, {}, true},
        {"anulowane", [](OknoWynikowTest &) { return QString(); }, {}, false},
        {"istniejący: Tak", [](OknoWynikowTest &t) { return t.plik("inny.txt", "inny\r\n"); }, {QMessageBox::Yes},
            true},
        {"istniejący: Nie", [](OknoWynikowTest &t) { return t.plik("inny2.txt", "inny\r\n"); }, {QMessageBox::No},
            false},
        {"nie do zapisu",
            [](OknoWynikowTest &t) {
                const QString c = t.plik("chroniony.txt", "inny\r\n");
                QFile::setPermissions(c, QFileDevice::ReadOwner);
                return c;
            },
            {QMessageBox::Yes}, false},
    };
    // The name the window should hold; it changes only when a save succeeds.
    QString obecny = s;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A filter hides a line: the copy still holds the whole file.
        pulpitTestowy.scenariusze[T("dialog_daty")] = [](QDialog *d) {
            auto *daty = static_cast<DialogDat *>(d);
            // The second and third days: two of the three lines stay shown.
            daty->ustawZakres(QDate(2001, 3, 2), QDate(2001, 3, 3));
            testy::Skladnik<QPushButton>(d, "BitBtn1")->click();
        };
        akcja("Filtr")->trigger();
        ASSERT_EQ(linie().size(), 2);
        pulpitTestowy.komunikaty.clear();
        const QString cel = p.cel(*this);
        const QByteArray przed = QFile::exists(cel) ? czytajPlik(cel) : QByteArray();
        if (!cel.isEmpty())
            pulpitTestowy.plikiDoZapisu.push_back(cel);
        pulpitTestowy.odpowiedzi.assign(p.odpowiedzi.begin(), p.odpowiedzi.end());
        akcja("ZapiszJako")->trigger();
        if (p.zapisany) {
            // The copy is the source file's bytes, with the filtered-out line included.
            EXPECT_EQ(czytajPlik(cel), bajty);
            obecny = cel;
        } else if (QFile::exists(cel)) {
            EXPECT_EQ(czytajPlik(cel), przed);
        }
        // Only the protected target reports a write error.
        if (QString::fromUtf8(p.opis) == T("nie do zapisu")) {
            EXPECT_EQ(pulpitTestowy.teksty().last(), T("Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku."));
            EXPECT_EQ(pulpitTestowy.komunikaty.back().tytul, T("BŁĄD"));
        }
        EXPECT_EQ(wyniki->nazwaPliku(), obecny);
        EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [") + QFileInfo(obecny).fileName() + T("]"));
    }
    // The source file is never changed by a save elsewhere.
    EXPECT_EQ(czytajPlik(s), bajty);
}

TEST_F(OknoWynikowTest, ZapiszJakoKopiujePlikBajtPoBajcie)
{
    // LF, CR LF mixed with LF, no line end after the last line: the copy is
    // the file as it is.
    const QByteArray przypadki[] = {
        "1. 01.03.2001 1,2\n2. 02.03.2001 3,4\n",
        "1. 01.03.2001 1,2\r\n2. 02.03.2001 3,4\n3. 03.03.2001 5,6",
    };
    // Numbers the source and copy files, so the cases do not reuse files.
    int i = 0;
    for (const QByteArray &bajty : przypadki) {
        SCOPED_TRACE(bajty.constData());
        const QByteArray nazwa = "zrodlo" + QByteArray::number(i) + ".txt";
        otworz(plik(nazwa.constData(), bajty));
        // At least two lines, so "Zapisz jako" is enabled.
        ASSERT_GE(linie().size(), 2);
        const QString cel = sciezka(("kopia" + QByteArray::number(i++) + ".txt").constData());
        pulpitTestowy.plikiDoZapisu.push_back(cel);
        akcja("ZapiszJako")->trigger();
        EXPECT_EQ(czytajPlik(cel), bajty);
        // After copying, the window works on the copy.
        EXPECT_EQ(wyniki->nazwaPliku(), cel);
    }
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
}

class WyborTest : public OknoWynikowTest
{
protected:
    // One entry per wynikiWybrane emission, holding the texts that the pick handed over.
    std::vector<QStringList> wybrane; // what each pick handed over

    void SetUp() override
    {
        OknoWynikowTest::SetUp();
        QObject::connect(wyniki, &OknoWynikow::wynikiWybrane, wyniki,
            [this](const QStringList &teksty) { wybrane.push_back(teksty); });
    }
    // The simulation's use: pick mode, then the window run modally; the
    // scenario acts in it.
    void wybierz(const std::function<void()> &scenariusz)
    {
        pulpitTestowy.scenariusze[T("okno_wyniki")] = [scenariusz](QDialog *) { scenariusz(); };
        // Pick mode is set before the modal run, in the order the simulation uses.
        wyniki->ustawTrybWyboru(true);
        pulpitTestowy.uruchomModalnie(wyniki);
    }
};

TEST_F(WyborTest, WybraneWynikiDlaSymulacji)
{
    // a is 1 to 20, b is 2 to 21, and c is 61 to 80.
    QList<int> a = od1Do(20), b = od1Do(21).mid(1), c;
    for (int n = 61; n <= 80; ++n)
        c.append(n);
    otworzWyniki({a, b, c});
    wybierz([&] {
        EXPECT_TRUE(wlaczona("Wybor"));
        EXPECT_EQ(lista->selectionMode(), QAbstractItemView::ExtendedSelection);
        kliknijWiersz(0);
        kliknijWiersz(2, Qt::ControlModifier);
        // ToolButton3 carries the "Wybor" action.
        testy::Skladnik<QToolButton>(wyniki, "ToolButton3")->click();
        EXPECT_FALSE(wyniki->isVisible());
    });
    ASSERT_EQ(wybrane.size(), 1u);
    const QStringList teksty = wybrane[0];
    ASSERT_EQ(teksty.size(), 2);
    // Each text lists its numbers with a space around each, in table order.
    EXPECT_EQ(teksty[0], T(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "));
    EXPECT_EQ(teksty[1], T(" 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 "));
    // The edit buffer holds the last picked line: 61 to 80 are marked, and 1 to 60 are clear.
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(stan->buforEdycji[n], n >= 61 ? 1 : 0) << n;
    // Closing ends the pick mode.
    EXPECT_FALSE(wyniki->trybWyboru());
    EXPECT_FALSE(wlaczona("Wybor"));
    EXPECT_EQ(lista->selectionMode(), QAbstractItemView::SingleSelection);

    // No line selected: nothing handed over, the window closes all the same.
    wybierz([&] {
        // No selection: the pick still emits, with an empty list.
        lista->clearSelection();
        akcja("Wybor")->trigger();
    });
    ASSERT_EQ(wybrane.size(), 2u);
    EXPECT_TRUE(wybrane[1].isEmpty());
    EXPECT_FALSE(wyniki->isVisible());

    // Closed without a pick: the mode ends too.
    wybierz([&] { akcja("Koniec")->trigger(); });
    // Closing without a pick emits nothing.
    EXPECT_EQ(wybrane.size(), 2u);
    EXPECT_FALSE(wyniki->trybWyboru());
}

TEST_F(WyborTest, OstatniaLiniaMusiMiec20Liczb)
{
    // Every line but the last holds 20: the last decides.
    otworzWyniki({od1Do(20), od1Do(20), od1Do(19)});
    // The last line holds 19 numbers, so the table's result size is 19.
    ASSERT_EQ(stan->rozmiarWyniku, 19);
    bool otwarte = false;
    wybierz([&] {
        kliknijWiersz(0);
        // The pick is refused with an error, and the window stays open.
        akcja("Wybor")->trigger();
        otwarte = wyniki->isVisible();
        akcja("Koniec")->trigger();
    });
    EXPECT_TRUE(otwarte);
    EXPECT_TRUE(wybrane.empty());
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Niewłaściwa ilość liczb wyniku")}));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("BŁĄD"));

    // An empty table: the pick is not offered and does nothing.
    akcja("NowyPlik")->trigger();
    wybierz([&] {
        EXPECT_FALSE(wlaczona("Wybor"));
        akcja("Koniec")->trigger();
    });
    EXPECT_TRUE(wybrane.empty());
}

} // namespace
