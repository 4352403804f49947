// The results window's date filter, combination search and last
// occurrences, driven through their actions and dialogs.
#include "liczby_tekstu.h"
#include "wyniki_wspolne.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>

namespace {

using testy::czytajPlik;

// Reads a UTF-8 literal into a QString, so that the Polish captions, titles and messages compare
// exactly as the window shows them.
QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The fixture's results fall on the last day of February, on the first, middle and last day of
// March, and on the first of April. A March range therefore has to keep both of its ends and drop
// both neighbours.
class FiltrTest : public testy::WynikiFixture
{
protected:
    // Path of the opened file, checked against the window's file name after every filter.
    QString s;
    // The file's exact bytes, compared after each step to show that filtering never writes to the
    // file.
    QByteArray bajty;

    void SetUp() override
    {
        WynikiFixture::SetUp();
        // The file format the window reads: the result's number, a dot, the date, then the numbers
        // joined by commas, with CR LF line ends.
        bajty = "1. 28.02.2001 1,2\r\n2. 01.03.2001 3,4\r\n3. 15.03.2001 5,6\r\n4. 31.03.2001 7,8\r\n"
                "5. 01.04.2001 9,10\r\n";
        s = plik("wyniki.txt", bajty);
        otworz(s);
    }
    // "Ogranicz wyniki" with the dates typed into the two pickers, then OK
    // (or "Anuluj").
    void filtruj(const QDate &od, const QDate &do_, bool ok = true)
    {
        // Captured by value, because the scenario stays in the table after filtruj returns and may
        // run for a later dialog after these parameters are gone.
        pulpitTestowy.scenariusze[T("dialog_daty")] = [od, do_, ok](QDialog *d) {
            testy::Skladnik<QDateEdit>(d, "DateTimePicker1")->setDate(od);
            testy::Skladnik<QDateEdit>(d, "DateTimePicker2")->setDate(do_);
            // BitBtn1 accepts the range and BitBtn2 cancels it, as the "ok" flag chooses.
            testy::Skladnik<QPushButton>(d, ok ? "BitBtn1" : "BitBtn2")->click();
        };
        // The dialog runs inside this trigger, so the list is already filtered when filtruj
        // returns.
        akcja("Filtr")->trigger();
    }
};

TEST_F(FiltrTest, WynikiMiedzyDatami)
{
    // The dialog shows the last range used, today to today at first.
    QDate pokazaneOd, pokazaneDo;
    // Only reads the pickers and cancels, so the list is still unfiltered when the cases below
    // start.
    pulpitTestowy.scenariusze[T("dialog_daty")] = [&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), T("Pokazuj wyniki"));
        pokazaneOd = testy::Skladnik<QDateEdit>(d, "DateTimePicker1")->date();
        pokazaneDo = testy::Skladnik<QDateEdit>(d, "DateTimePicker2")->date();
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
    };
    akcja("Filtr")->trigger();
    EXPECT_EQ(pokazaneOd, QDate::currentDate());
    EXPECT_EQ(pokazaneDo, QDate::currentDate());

    // The cases run in order on one window, so each case starts from what the one before left. The
    // cancelled year-long range must leave the March view of the first case in place.
    const struct
    {
        const char *opis;
        QDate od, do_;
        bool ok;
        QStringList linie;
    } przypadki[] = {
        {"marzec z obu końcami", QDate(2001, 3, 1), QDate(2001, 3, 31), true,
            {T("2)=> 01.03.2001 3 4 "), T("3)=> 15.03.2001 5 6 "), T("4)=> 31.03.2001 7 8 ")}},
        {"anulowane: nic się nie zmienia", QDate(2001, 1, 1), QDate(2001, 12, 31), false,
            {T("2)=> 01.03.2001 3 4 "), T("3)=> 15.03.2001 5 6 "), T("4)=> 31.03.2001 7 8 ")}},
        {"jeden dzień", QDate(2001, 4, 1), QDate(2001, 4, 1), true, {T("5)=> 01.04.2001 9 10 ")}},
        {"bez wyników", QDate(2002, 1, 1), QDate(2002, 12, 31), true, {}},
        {"koniec przed początkiem", QDate(2001, 4, 1), QDate(2001, 2, 28), true, {}},
        {"wszystko", QDate(2001, 1, 1), QDate(2001, 12, 31), true,
            {T("1)=> 28.02.2001 1 2 "), T("2)=> 01.03.2001 3 4 "), T("3)=> 15.03.2001 5 6 "), T("4)=> 31.03.2001 7 8 "),
                T("5)=> 01.04.2001 9 10 ")}},
    };
    // Mirrors what the window should remember. Only an accepted range replaces it, so after the
    // cancelled case both dates still hold the March range.
    QDate zapamietaneOd = QDate::currentDate(), zapamietaneDo = QDate::currentDate();
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        filtruj(p.od, p.do_, p.ok);
        if (p.ok) {
            zapamietaneOd = p.od;
            zapamietaneDo = p.do_;
        }
        // Filtered lines keep their numbers from the file: the March range shows results 2 to 4,
        // not 1 to 3. An end date before the start date yields an empty list; the dates are not
        // swapped.
        EXPECT_EQ(linie(), p.linie);
        EXPECT_EQ(wyniki->dataOd(), zapamietaneOd);
        EXPECT_EQ(wyniki->dataDo(), zapamietaneDo);
        // The file stays whole, and so do its name, the caption and the
        // commands; no line is selected after the filter.
        EXPECT_EQ(czytajPlik(s), bajty);
        EXPECT_EQ(wyniki->nazwaPliku(), s);
        EXPECT_EQ(wyniki->windowTitle(), T("Tablica wyników [wyniki.txt]"));
        EXPECT_TRUE(akcja("Usun")->isEnabled());
        // The selection is checked only after an accepted filter.
        if (p.ok) {
            EXPECT_EQ(wyniki->wybranyWiersz(), -1);
        }
    }
    // Neither an empty result nor a reversed range raises a message.
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // Opening the file again shows all results.
    otworz(s);
    // Opening the file again drops the filter, and all five results come back.
    EXPECT_EQ(linie().size(), 5);
}

// The filter reads the file again from disk. Bad dates written after the file was opened are found
// only at filtering time, and the list that is shown stays as it was.
TEST_F(FiltrTest, ZlaDataZatrzymujeFiltrINicNieZmienia)
{
    const struct
    {
        const char *opis;
        QByteArray bajty;
    } przypadki[] = {
        {"31 lutego", "1. 28.02.2001 1\r\n2. 31.02.2001 2\r\n3. 15.03.2001 3\r\n"},
        {"miesiąc 13", "1. 01.13.2001 1\r\n"},
        {"brak daty", "1. 01.03.2001 1\r\n2.\r\n"},
        {"litery", "1. 0x.03.2001 1\r\n"},
    };
    // A March filter first, so the list that each failed attempt must keep is a filtered one of
    // three lines.
    filtruj(QDate(2001, 3, 1), QDate(2001, 3, 31));
    const QStringList przed = linie();
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        pulpitTestowy.komunikaty.clear();
        // The file is rewritten behind the window's back. The list still shows the old lines, so
        // only a new read can meet the bad date.
        plik("wyniki.txt", p.bajty);
        filtruj(QDate(2000, 1, 1), QDate(2002, 1, 1));
        // Exactly one message per failed filter, however many bad lines the file holds.
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("BŁĄD"));
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, T("Nastąpił błąd odczytu zbioru z wynikami"));
        EXPECT_EQ(linie(), przed);
        // The new range is remembered even though the list did not change.
        EXPECT_EQ(wyniki->dataOd(), QDate(2000, 1, 1));
    }
    // A file that is gone gives the same read error and also keeps the list.
    QFile::remove(s);
    pulpitTestowy.komunikaty.clear();
    filtruj(QDate(2000, 1, 1), QDate(2002, 1, 1));
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Nastąpił błąd odczytu zbioru z wynikami")}));
    EXPECT_EQ(linie(), przed);
}

class SzukajTest : public testy::WynikiFixture
{
protected:
    // "Szukaj" with these numbers picked on the field.
    void szukaj(const QList<int> &kombinacja)
    {
        // The field's pick is an array indexed by the number itself. Setting wybor[n] to 1 marks n
        // as chosen; the combination is copied into the scenario so it outlives this call.
        pulpitTestowy.naPolu = [kombinacja](quint8 *wybor) {
            for (int n : kombinacja)
                wybor[n] = 1;
        };
        akcja("Szukaj")->trigger();
    }
    void nastepny() { akcja("SzukajNext")->trigger(); }
    // Counts every "Nie znaleziono." collected so far, so the values the tests expect add up over
    // the whole test.
    int nieZnaleziono() const { return int(pulpitTestowy.teksty().count(T("Nie znaleziono."))); }
};

TEST_F(SzukajTest, NumerIDataNigdyNieSaLiczba)
{
    // Search 5: the 5th result, results dated on the 5th, in May or in 2005
    // hold no 5 unless 5 is among their numbers.
    const QString s = plik("wyniki.txt",
        "1. 05.05.2005 1,2\r\n2. 15.05.2001 3,4\r\n3. 05.03.2001 6,7\r\n4. 06.03.2005 8\r\n5. 06.03.2001 9\r\n"
        "6. 07.03.2001 10,5\r\n");
    otworz(s);
    szukaj({5});
    // Only the sixth line (row 5) holds 5 among its numbers. Its position, the 5 in its date and
    // the 5 in other dates are not matched.
    EXPECT_EQ(wyniki->wybranyWiersz(), 5);
    EXPECT_EQ(nieZnaleziono(), 0);
    szukaj({1, 5});
    // No line holds both 1 and 5, so the search fails and adds the first not-found message.
    EXPECT_EQ(nieZnaleziono(), 1);
    EXPECT_EQ(pulpitTestowy.komunikaty.back().tytul, T("UWAGA"));
    EXPECT_EQ(wyniki->wybranyWiersz(), 5); // unchanged
}

TEST_F(SzukajTest, SzukajNastepnyIZawiniecie)
{
    // The combination 3 17 is held by the 2nd and 5th of 6 lines.
    otworzWyniki({{1, 3}, {3, 17, 40}, {17}, {2, 3}, {3, 17}, {4}});
    // The count set on the main window becomes the field's limit, as the check on pola[0].limit
    // below shows.
    glowne->findChild<QSpinBox *>(QStringLiteral("SpinEdit2"))->setValue(6);
    // Row 3 is selected, yet the search lands on row 1: "Szukaj" scans from the top whatever is
    // selected.
    kliknijWiersz(3);
    szukaj({3, 17});
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    EXPECT_EQ(pulpitTestowy.pola[0].tytul, T("Szukaj kombinacji"));
    EXPECT_EQ(pulpitTestowy.pola[0].limit, 6);
    // The search asks for the field in mode 2, while a new result asks for it in mode 1.
    EXPECT_EQ(pulpitTestowy.pola[0].tryb, 2);
    EXPECT_TRUE(pulpitTestowy.pola[0].wybrane.isEmpty());
    EXPECT_EQ(wyniki->wybranyWiersz(), 1);
    // Finding the combination turns on "Szukaj następnego".
    EXPECT_TRUE(akcja("SzukajNext")->isEnabled());

    // The steps share one window, and each step starts from the selection the previous one left.
    // Wrapping happens only from the last row. From row 4, the scan reaches the end at row 5,
    // which fails, so a message appears and row 4 stays selected.
    const struct
    {
        const char *opis;
        int przed; // the line selected first (-1: none, -2: as left)
        int po;
        int komunikatow;
    } kroki[] = {
        {"następny", -2, 4, 0},
        {"dalej nic: zostaje piąty", -2, 4, 1},
        {"bez zaznaczenia od pierwszej", -1, 1, 1},
        {"z ostatniej: zawinięcie na pierwszą i dalej od drugiej", 5, 1, 1},
        {"z trzeciej", 2, 4, 1},
    };
    for (const auto &k : kroki) {
        SCOPED_TRACE(k.opis);
        // A cleared selection makes the next search begin at the first line, and it finds row 1.
        if (k.przed == -1)
            lista->selectionModel()->clear();
        else if (k.przed >= 0)
            kliknijWiersz(k.przed);
        nastepny();
        EXPECT_EQ(wyniki->wybranyWiersz(), k.po);
        EXPECT_EQ(nieZnaleziono(), k.komunikatow);
    }
}

TEST_F(SzukajTest, KombinacjaTylkoWPierwszejLinii)
{
    otworzWyniki({{7, 8}, {1}, {2}});
    szukaj({7, 8});
    // Only row 0 holds 7 and 8.
    EXPECT_EQ(wyniki->wybranyWiersz(), 0);
    kliknijWiersz(2);
    // The wrap selects the first line but does not test it.
    nastepny();
    EXPECT_EQ(wyniki->wybranyWiersz(), 0);
    EXPECT_EQ(nieZnaleziono(), 1);
}

TEST_F(SzukajTest, PustaKombinacjaINieZnaleziona)
{
    otworzWyniki({{1}, {2}, {3}});
    // Not found: the selection and "Szukaj następnego" stay as they were.
    kliknijWiersz(1);
    // 9 is in no line: one message, row 1 stays selected, and "Szukaj następnego" stays off as it
    // was.
    szukaj({9});
    EXPECT_EQ(nieZnaleziono(), 1);
    EXPECT_EQ(wyniki->wybranyWiersz(), 1);
    EXPECT_FALSE(akcja("SzukajNext")->isEnabled());
    // No number: no message, "Szukaj następnego" kept; the next line then
    // holds the empty combination.
    szukaj({2});
    ASSERT_TRUE(akcja("SzukajNext")->isEnabled());
    szukaj({});
    EXPECT_EQ(nieZnaleziono(), 1);
    EXPECT_TRUE(akcja("SzukajNext")->isEnabled());
    EXPECT_EQ(wyniki->wybranyWiersz(), 1);
    // "Szukaj następnego" now uses the empty pick, which every line holds, so it stops on the very
    // next row.
    nastepny();
    EXPECT_EQ(wyniki->wybranyWiersz(), 2);
}

class OstatnieWystapieniaTest : public testy::WynikiFixture
{
protected:
    // Filled only when the dialog really comes up. pokazany tells a stopped run apart from an
    // empty list.
    QStringList pokazane; // the dialog's lines when it was shown
    bool pokazany = false;

    void SetUp() override
    {
        WynikiFixture::SetUp();
        // Registered once for every test of this fixture; the scenario records the dialog's lines
        // and closes it at once.
        pulpitTestowy.scenariusze[T("dialog_wystap")] = [this](QDialog *d) {
            pokazany = true;
            // The cast relies on the dialog shown under "dialog_wystap" being a DialogWystapien.
            pokazane = static_cast<DialogWystapien *>(d)->wystapienia();
            d->close();
        };
    }
    // Triggered as the menu item, found by its object name in the results window.
    void ostatnie() { testy::Skladnik<QAction>(wyniki, "Ostatniewystpienia1")->trigger(); }
};

TEST_F(OstatnieWystapieniaTest, LiczbaNigdyNieWylosowana)
{
    // The three results are dated on consecutive days from the first of March, so each number's
    // latest date names the last result holding it.
    otworzWyniki({{1, 2, 79}, {2, 5}, {1, 5, 7}});
    // Three lines enable the "Liczebności" menu, which holds this item.
    ASSERT_TRUE(testy::Skladnik<QMenu>(wyniki, "Liczebnoci1")->menuAction()->isEnabled());
    ostatnie();
    ASSERT_TRUE(pokazany);
    // One line for each number from 1 to 80, in order; a number never drawn gets an empty line.
    ASSERT_EQ(pokazane.size(), 80);
    for (int n = 1; n <= 80; ++n) {
        QString oczekiwana;
        // 1, 5 and 7 are in the third result. 2 is last in the second, and 79 only in the first.
        if (n == 1 || n == 5 || n == 7)
            oczekiwana = T(" %1 -  03.03.2001 ").arg(n);
        else if (n == 2)
            oczekiwana = T(" 2 -  02.03.2001 ");
        else if (n == 79)
            oczekiwana = T(" 79 -  01.03.2001 ");
        EXPECT_EQ(pokazane[n - 1], oczekiwana) << n;
    }
    EXPECT_TRUE(wyniki->isEnabled());
    EXPECT_FALSE(okna->dialogOblicz()->isVisible());

    // Under a filter only the results shown count.
    pulpitTestowy.scenariusze[T("dialog_daty")] = [](QDialog *d) {
        // ustawZakres sets both pickers at once; the range covers only the first two results.
        static_cast<DialogDat *>(d)->ustawZakres(QDate(2001, 3, 1), QDate(2001, 3, 2));
        testy::Skladnik<QPushButton>(d, "BitBtn1")->click();
    };
    akcja("Filtr")->trigger();
    ostatnie();
    // Under the filter, the third result no longer counts: 1 falls back to the first result, 5 to
    // the second, and 7 is left empty.
    EXPECT_EQ(pokazane[0], T(" 1 -  01.03.2001 "));
    EXPECT_EQ(pokazane[4], T(" 5 -  02.03.2001 "));
    EXPECT_TRUE(pokazane[6].isEmpty());
}

TEST_F(OstatnieWystapieniaTest, PrzerwaneNicNiePokazuje)
{
    otworzWyniki({{1}, {2}, {3}});
    // A first full run fills 80 lines, so a stopped run that kept them would show.
    ostatnie();
    ASSERT_EQ(pokazane.size(), 80);
    pokazany = false;
    przerwijPrzyPierwszymKroku();
    ostatnie();
    EXPECT_FALSE(pokazany);
    // The stopped run empties the dialog's list instead of leaving the previous 80 lines.
    EXPECT_TRUE(okna->dialogWystap()->wystapienia().isEmpty());
    // The stop request is cleared afterwards, so the next computation runs to its end.
    EXPECT_EQ(stan->przerwij, 0);
    EXPECT_TRUE(wyniki->isEnabled());
    EXPECT_FALSE(okna->dialogOblicz()->isVisible());
}

} // namespace
