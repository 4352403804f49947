// The new-result dialog, the calendar and the date-range dialog.
#include "dialog_dat.h"
#include "dialog_nowego_wyniku.h"
#include "formaty.h"
#include "kalendarz.h"
#include "przywracanie.h"
#include "wyniki_wspolne.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>

namespace {

// Literals in these tests hold Polish letters in UTF-8, so every expected text passes through
// fromUtf8 to compare equal with what the dialogs show.
QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// Each test registers scenarios in pulpitTestowy.scenariusze under a dialog's name; the scenario
// runs while that dialog is shown and drives it as a user would.
class NowyWynikTest : public testy::WynikiFixture
{
protected:
    // Computed once when the fixture is built and formatted by tekstDaty, so it matches the date
    // text a freshly opened dialog shows in Panel1.
    QString dzis = tekstDaty(QDate::currentDate());
    // Starts empty in every test; whether it holds entries decides how the number field is opened
    // (limit 80 and mode 2 when empty, the stored result size and mode 1 otherwise).
    TablicaWynikow tablica;
    // What the dialog showed, read in the scenarios.
    QString data, liczby;
    bool okWlaczony = true;

    // Installs the hook the test desk calls when the number field is edited; it sets byte n to 1
    // for each listed number (1..80). The list is captured by value because the hook outlives this
    // call, and an empty list leaves nothing chosen.
    void wybierz(const QList<int> &l)
    {
        pulpitTestowy.naPolu = [l](quint8 *wybor) {
            for (int n : l)
                wybor[n] = 1;
        };
    }
    // Snapshots the date panel, the numbers panel and whether OK (BitBtn3) is enabled. It must run
    // inside a scenario, but the members keep the last reading for the asserts made after podaj
    // returns.
    void odczytaj(QDialog *d)
    {
        data = testy::Skladnik<QLabel>(d, "Panel1")->text();
        liczby = testy::Skladnik<QLabel>(d, "Panel3")->text();
        okWlaczony = testy::Skladnik<QPushButton>(d, "BitBtn3")->isEnabled();
    }
    // Runs the new-result dialog with no parent; nullopt means it was left without OK, otherwise
    // the text is the date followed by the numbers text.
    std::optional<QString> podaj() { return podajNowyWynik(*stan, okna->dialogPola(), tablica, nullptr); }
};

// With an empty table the result size comes from the last pick: it is 20 going in and 1 after the
// single number {4}, and each of the three field edits opens with limit 80, mode 2, nothing chosen
// and all 80 numbers free (lock 1).
TEST_F(NowyWynikTest, PustaTablicaUstalaRozmiarWyniku)
{
    stan->rozmiarWyniku = 20;
    pulpitTestowy.scenariusze[T("dialog_nowy")] = [this](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), T("Nowy wynik"));
        odczytaj(d);
        EXPECT_EQ(data, dzis);
        EXPECT_TRUE(liczby.isEmpty());
        EXPECT_FALSE(okWlaczony);
        // No number chosen: one blank, OK stays off.
        wybierz({});
        // BitBtn2 opens the number field; the naPolu hook set by wybierz fills it.
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
        odczytaj(d);
        // An empty pick still leaves a single space in Panel3, and OK stays off because no number
        // is chosen.
        EXPECT_EQ(liczby, T(" "));
        EXPECT_FALSE(okWlaczony);
        // Numbers handed back out of order come back ascending with a space around each: {80, 2,
        // 7} gives " 2 7 80 ".
        wybierz({80, 2, 7});
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
        odczytaj(d);
        EXPECT_EQ(liczby, T(" 2 7 80 "));
        EXPECT_TRUE(okWlaczony);
        // A second pick starts from an empty field and replaces the first.
        wybierz({4});
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
        odczytaj(d);
        EXPECT_EQ(liczby, T(" 4 "));
        // OK ends the dialog; the result is dzis followed by the last numbers text, " 4 ".
        testy::Skladnik<QPushButton>(d, "BitBtn3")->click();
    };
    EXPECT_EQ(podaj(), std::optional<QString>(dzis + T(" 4 ")));
    EXPECT_EQ(stan->rozmiarWyniku, 1);
    // One recorded field edit per BitBtn2 click, three in this scenario.
    ASSERT_EQ(pulpitTestowy.pola.size(), 3u);
    for (const auto &p : pulpitTestowy.pola) {
        EXPECT_EQ(p.tytul, T("Nowy wynik"));
        EXPECT_EQ(p.limit, 80);
        EXPECT_EQ(p.tryb, 2);
        EXPECT_TRUE(p.wybrane.isEmpty());
        for (int n = 1; n <= 80; ++n)
            EXPECT_EQ(p.blokady[n], 1);
    }
}

// One entry makes the table non-empty, so the field opens with the stored size 20 as its limit and
// mode 1, and the size is left as it was.
TEST_F(NowyWynikTest, TablicaZWynikamiWymagaIchRozmiaru)
{
    tablica.dodaj(T("1)=> 05.03.2001 1 2 3 "));
    stan->rozmiarWyniku = 20;
    pulpitTestowy.scenariusze[T("dialog_nowy")] = [this](QDialog *d) {
        wybierz({1, 2, 3});
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
        testy::Skladnik<QPushButton>(d, "BitBtn3")->click();
    };
    EXPECT_EQ(podaj(), std::optional<QString>(dzis + T(" 1 2 3 ")));
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    EXPECT_EQ(pulpitTestowy.pola[0].limit, 20);
    EXPECT_EQ(pulpitTestowy.pola[0].tryb, 1);
    // A table with results keeps its result size.
    EXPECT_EQ(stan->rozmiarWyniku, 20);
}

// Cancel (BitBtn4), Escape and a plain close all give nullopt, and the result size stays 20 even
// though numbers were picked first.
TEST_F(NowyWynikTest, AnulowanieDajeNic)
{
    stan->rozmiarWyniku = 20;
    for (const char *sposob : {"Anuluj", "Esc", "zamknięcie"}) {
        SCOPED_TRACE(sposob);
        // The scenario is replaced on each pass; sposob is captured by value so each pass sees its
        // own way out.
        pulpitTestowy.scenariusze[T("dialog_nowy")] = [this, sposob](QDialog *d) {
            wybierz({1, 2});
            testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
            if (T(sposob) == T("Anuluj"))
                testy::Skladnik<QPushButton>(d, "BitBtn4")->click();
            else if (T(sposob) == T("Esc"))
                testy::Klawisz(d, Qt::Key_Escape);
            else
                d->close();
        };
        EXPECT_EQ(podaj(), std::nullopt);
        EXPECT_EQ(stan->rozmiarWyniku, 20);
    }
}

// Each case opens the calendar twice from BitBtn1, so the two cases make four openings in all; a
// confirmed calendar sets 7 March 2001, a cancelled one leaves today's date.
TEST_F(NowyWynikTest, DataZKalendarza)
{
    const struct
    {
        const char *opis;
        std::function<void(QDialog *)> kalendarz;
        QDate data;
    } przypadki[] = {
        {"7 marca 2001 zatwierdzony",
            [](QDialog *k) {
                k->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->setSelectedDate(QDate(2001, 3, 7));
                testy::Skladnik<QAbstractButton>(k, "SpeedButton1")->click();
            },
            QDate(2001, 3, 7)},
        {"anulowany: dzisiejsza",
            [](QDialog *k) {
                k->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->setSelectedDate(QDate(2001, 3, 7));
                testy::Skladnik<QAbstractButton>(k, "SpeedButton2")->click();
            },
            QDate::currentDate()},
    };
    std::vector<QDate> otwarteNa;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Records the date the calendar opened at before the case acts on it; p is captured by
        // reference and stays alive for the whole podaj call of this pass.
        pulpitTestowy.scenariusze[T("Kalendarz")] = [&](QDialog *k) {
            otwarteNa.push_back(k->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->selectedDate());
            p.kalendarz(k);
        };
        pulpitTestowy.scenariusze[T("dialog_nowy")] = [this](QDialog *d) {
            // A date first from the calendar, then once more.
            testy::Skladnik<QPushButton>(d, "BitBtn1")->click();
            testy::Skladnik<QPushButton>(d, "BitBtn1")->click();
            odczytaj(d);
            // After both calendar openings OK is still off because the numbers panel is empty.
            EXPECT_FALSE(okWlaczony); // no numbers yet
            wybierz({5});
            testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
            testy::Skladnik<QPushButton>(d, "BitBtn3")->click();
        };
        // The result and the panel both carry the date from the calendar: 7 March 2001 when
        // confirmed, today when cancelled.
        EXPECT_EQ(podaj(), std::optional<QString>(tekstDaty(p.data) + T(" 5 ")));
        EXPECT_EQ(data, tekstDaty(p.data));
    }
    // The calendar always opens at today, whatever the panel shows.
    EXPECT_EQ(otwarteNa, std::vector<QDate>(4, QDate::currentDate()));
}

// A minimise and restore is no new showing: the date chosen on the calendar
// stays, and OK gives it.
TEST_F(NowyWynikTest, MinimalizacjaIPrzywrocenieZachowujaDate)
{
    // Confirms 7 March 2001, so the panel shows 07.03.2001 before the minimise.
    pulpitTestowy.scenariusze[T("Kalendarz")] = [](QDialog *k) {
        k->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->setSelectedDate(QDate(2001, 3, 7));
        testy::Skladnik<QAbstractButton>(k, "SpeedButton1")->click();
    };
    int pokazania = 0;
    pulpitTestowy.scenariusze[T("dialog_nowy")] = [&](QDialog *d) {
        testy::Skladnik<QPushButton>(d, "BitBtn1")->click();
        wybierz({5});
        testy::Skladnik<QPushButton>(d, "BitBtn2")->click();
        // Returns how many showings the restore caused (at least one); the chosen date and numbers
        // must survive that show event.
        pokazania = testy::minimalizujIPrzywroc(d);
        odczytaj(d);
        testy::Skladnik<QPushButton>(d, "BitBtn3")->click();
    };
    // The expected text shows the layout: date as dd.MM.yyyy, a space, then the numbers text " 5
    // ".
    EXPECT_EQ(podaj(), std::optional<QString>(T("07.03.2001 5 ")));
    EXPECT_GE(pokazania, 1);
    EXPECT_EQ(data, T("07.03.2001"));
    EXPECT_EQ(liczby, T(" 5 "));
}

// Installs the test desk before each test and removes it afterwards so the calendar's run goes
// through the scenarios; the desk is a member, so leaving it installed would point at a destroyed
// object.
class KalendarzTest : public ::testing::Test
{
protected:
    testy::PulpitTestowy pulpitTestowy;
    void SetUp() override { ustawPulpit(&pulpitTestowy); }
    void TearDown() override { ustawPulpit(nullptr); }
};

// Confirming (SpeedButton1 or Return on the calendar) gives the chosen 18 June; cancelling, Escape
// or any other close gives back the start date, 15 June.
TEST_F(KalendarzTest, ZatwierdzenieIAnulowanie)
{
    const QDate start(2010, 6, 15), wybrana(2010, 6, 18);
    // Keys are sent to the calendar's inner item view, where a user's Return or Escape would land,
    // not to the dialog itself.
    auto widok = [](QDialog *k) {
        return k->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->findChild<QAbstractItemView *>();
    };
    const struct
    {
        const char *opis;
        std::function<void(QDialog *)> jak;
        QDate wynik;
    } przypadki[] = {
        {"przycisk zatwierdzenia", [](QDialog *k) { testy::Skladnik<QAbstractButton>(k, "SpeedButton1")->click(); },
            wybrana},
        {"Enter w kalendarzu", [&](QDialog *k) { testy::Klawisz(widok(k), Qt::Key_Return); }, wybrana},
        {"przycisk anulowania", [](QDialog *k) { testy::Skladnik<QAbstractButton>(k, "SpeedButton2")->click(); },
            start},
        {"Esc w kalendarzu", [&](QDialog *k) { testy::Klawisz(widok(k), Qt::Key_Escape); }, start},
        {"zamknięte inaczej", [](QDialog *k) { k->close(); }, start},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        pulpitTestowy.scenariusze[T("Kalendarz")] = [&](QDialog *k) {
            EXPECT_EQ(k->windowTitle(), T("Kalendarz"));
            // The calendar stays on top, shows no close button and carries help context 12.
            EXPECT_TRUE(k->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_FALSE(k->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_EQ(k->property(WlasnoscKontekstuPomocy).toInt(), 12);
            auto *kal = k->findChild<QCalendarWidget *>(QStringLiteral("Kal"));
            EXPECT_EQ(kal->selectedDate(), start);
            kal->setSelectedDate(wybrana);
            p.jak(k);
        };
        // Each pass starts again from 15 June and expects the result the case lists.
        EXPECT_EQ(wybierzDate(nullptr, start), p.wynik);
    }
    // Made at today before the start date is set.
    Kalendarz nowy;
    EXPECT_EQ(nowy.data(), QDate::currentDate());
}

// Both date pickers open at today with the dd.MM.yyyy format and a pop-up calendar; ustawZakres
// sets both ends, read back through dataOd and dataDo.
TEST(DialogDat, OdDzisDoDzis)
{
    DialogDat d;
    EXPECT_EQ(d.windowTitle(), T("Pokazuj wyniki"));
    auto *od = testy::Skladnik<QDateEdit>(&d, "DateTimePicker1");
    auto *do_ = testy::Skladnik<QDateEdit>(&d, "DateTimePicker2");
    EXPECT_EQ(od->date(), QDate::currentDate());
    EXPECT_EQ(do_->date(), QDate::currentDate());
    EXPECT_EQ(od->displayFormat(), T("dd.MM.yyyy"));
    EXPECT_TRUE(od->calendarPopup());
    EXPECT_EQ(testy::Skladnik<QLabel>(&d, "Label1")->text(), T("Od"));
    EXPECT_EQ(testy::Skladnik<QLabel>(&d, "Label2")->text(), T("do"));
    d.ustawZakres(QDate(2001, 3, 1), QDate(2001, 3, 31));
    EXPECT_EQ(d.dataOd(), QDate(2001, 3, 1));
    EXPECT_EQ(d.dataDo(), QDate(2001, 3, 31));
}

} // namespace
