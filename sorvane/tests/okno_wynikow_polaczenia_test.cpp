// What the results table hands to the other windows, driven as the user
// drives it: the counts of its "Liczebności" menu in the counts dialog, and
// the pick of results for the simulation.
#include "dialog_licznosci.h"
#include "dialog_symulacji.h"
#include "wydruk_wspolne.h"
#include "wyniki_wspolne.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

QStringList Linie(const QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t.append(l->item(i)->text());
    return t;
}

QList<int> dataOd(int pierwsza, int ile)
{
    QList<int> l;
    for (int n = pierwsza; n < pierwsza + ile; ++n)
        l.append(n);
    return l;
}

class PolaczeniaWynikowTest : public testy::WynikiFixture
{
public:
    // A click on a tool button of the results window.
    void kliknijPrzycisk(const char *nazwa)
    {
        QTest::mouseClick(testy::Skladnik<QToolButton>(wyniki, nazwa), Qt::LeftButton);
    }
    // A Ctrl+click on a selected line takes it out of the selection.
    void odznaczWiersz(int wiersz)
    {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ControlModifier,
            lista->visualRect(lista->model()->index(wiersz, 0)).center());
    }
    QString tekstPostepu() const { return testy::Skladnik<QLabel>(okna->dialogOblicz(), "Label2")->text(); }
};

// What the counts dialog showed: its ordering buttons' captions and its list
// after the count, after the second and after the first ordering button.
struct Pokazane
{
    QString przycisk1, przycisk2;
    QStringList poLiczeniu, poPrzycisku2, poPrzycisku1;
    bool wynikiWlaczone = false;
    QStringList przyciete; // buttons whose captions do not fit
};

TEST_F(PolaczeniaWynikowTest, LiczebnosciZMenuTablicyWynikow)
{
    // Dated the 1st to the 3rd of March 2001: neither the dates nor the
    // positions count as the numbers 1, 2, 3 or 2001.
    otworzWyniki({{1, 2, 3}, {2, 3, 4}, {3, 40, 80}});
    const struct
    {
        const char *pozycja;
        const char *przycisk1, *przycisk2;
        qsizetype linii, liniiPrzycisku2; // all lines listed
        QStringList poczatek, poczatekPrzycisku2; // the first lines
    } przypadki[] = {
        {"Liczebnocicyfr1", "&Kolejno", "&Liczebnościowo", 80, 80,
            {T("1 = 1"), T("2 = 2"), T("3 = 3"), T("4 = 1"), T("5 = 0")},
            {T("3 = 3"), T("2 = 2"), T("1 = 1"), T("4 = 1"), T("40 = 1"), T("80 = 1"), T("5 = 0")}},
        {"Liczebnocipar1", "&Kolejno", "&Liczebnościowo", 3160, 3160, {T("1,2 = 1"), T("1,3 = 1"), T("1,4 = 0")},
            {T("2,3 = 2"), T("1,2 = 1"), T("1,3 = 1"), T("2,4 = 1"), T("3,4 = 1"), T("3,40 = 1"), T("3,80 = 1"),
                T("40,80 = 1"), T("1,4 = 0")}},
        // Triples: the largest counts first, then the smallest first; the
        // listing stops at 10,000 lines.
        {"Liczebocitrujek1", "Naj&większe", "Naj&mniejsze", 10000, 10000,
            {T("1,2,3 = 1"), T("2,3,4 = 1"), T("3,40,80 = 1"), T("1,2,4 = 0")}, {T("1,2,4 = 0"), T("1,2,5 = 0")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.pozycja);
        pulpitTestowy.modalne.clear();
        Pokazane pokazane;
        pulpitTestowy.scenariusze[T("dialog_stat")] = [&](QDialog *d) {
            pokazane.wynikiWlaczone = wyniki->isEnabled();
            pokazane.przyciete = testy::przycietePrzyciski(d);
            pokazane.przycisk1 = testy::Skladnik<QPushButton>(d, "BitBtn1")->text();
            pokazane.przycisk2 = testy::Skladnik<QPushButton>(d, "BitBtn2")->text();
            auto *lista = testy::Skladnik<QListWidget>(d, "ListBox1");
            pokazane.poLiczeniu = Linie(lista);
            QTest::mouseClick(testy::Skladnik<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
            pokazane.poPrzycisku2 = Linie(lista);
            QTest::mouseClick(testy::Skladnik<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
            pokazane.poPrzycisku1 = Linie(lista);
            d->reject();
        };
        kliknijPozycje(p.pozycja);
        ASSERT_EQ(pulpitTestowy.modalne, QStringList {T("dialog_stat")});
        EXPECT_TRUE(pokazane.wynikiWlaczone);
        EXPECT_EQ(pokazane.przyciete, QStringList());
        EXPECT_EQ(pokazane.przycisk1, T(p.przycisk1));
        EXPECT_EQ(pokazane.przycisk2, T(p.przycisk2));
        EXPECT_EQ(pokazane.poLiczeniu.size(), p.linii);
        EXPECT_EQ(pokazane.poLiczeniu.mid(0, p.poczatek.size()), p.poczatek);
        EXPECT_EQ(pokazane.poPrzycisku2.size(), p.liniiPrzycisku2);
        EXPECT_EQ(pokazane.poPrzycisku2.mid(0, p.poczatekPrzycisku2.size()), p.poczatekPrzycisku2);
        EXPECT_EQ(pokazane.poPrzycisku1, pokazane.poLiczeniu);
        EXPECT_TRUE(wyniki->isEnabled());
        EXPECT_EQ(linie().size(), 3); // the table is only read
    }
    // The single counts' total holds the 80 lines listed after the loop.
    pulpitTestowy.scenariusze.erase(T("dialog_stat"));
    kliknijPozycje("Liczebnocicyfr1");
    EXPECT_EQ(tekstPostepu(), T("Gotowe 3 z 83"));
}

TEST_F(PolaczeniaWynikowTest, WydrukLiczebnosci)
{
    // Printed on the program's printer as it is set up (here a PDF file):
    // every line of the list as the dialog shows it, by count.
    otworzWyniki({{1, 2, 3}, {2, 3, 4}});
    const QString pdf = sciezka("liczebnosci.pdf");
    okna->drukarka()->setOutputFormat(QPrinter::PdfFormat);
    okna->drukarka()->setOutputFileName(pdf);
    pulpitTestowy.plikZapisu = pdf; // the file, asked for at printing
    QStringList pokazane;
    pulpitTestowy.scenariusze[T("dialog_stat")] = [&](QDialog *d) {
        QTest::mouseClick(testy::Skladnik<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
        pokazane = Linie(testy::Skladnik<QListWidget>(d, "ListBox1"));
        QTest::mouseClick(testy::Skladnik<QPushButton>(d, "Button1"), Qt::LeftButton);
        d->reject();
    };
    kliknijPozycje("Liczebnocicyfr1");
    ASSERT_EQ(pokazane.size(), 80);
    ASSERT_EQ(pokazane.first(), T("2 = 2"));
    QStringList wydrukowane;
    for (const QStringList &strona : testy_wydruku::tekstZPdf(pdf))
        wydrukowane += strona;
    EXPECT_EQ(wydrukowane, pokazane);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
}

TEST_F(PolaczeniaWynikowTest, LiczebnosciPrzerwane)
{
    otworzWyniki({dataOd(1, 20), dataOd(2, 20), dataOd(3, 20)});
    // Stopped while counting: no dialog, whatever the kind.
    for (const char *pozycja : {"Liczebnocicyfr1", "Liczebnocipar1", "Liczebocitrujek1"}) {
        SCOPED_TRACE(pozycja);
        pulpitTestowy.modalne.clear();
        przerwijPrzyPierwszymKroku();
        kliknijPozycje(pozycja);
        EXPECT_TRUE(pulpitTestowy.modalne.isEmpty());
        EXPECT_TRUE(wyniki->isEnabled());
        EXPECT_EQ(stan->przerwij, 0);
    }

    // Stopped in the triples' listing after its first count value: the
    // counts are complete, so the dialog shows what was listed, and
    // "Największe" lists it all again.
    QPushButton *przerwij = testy::Skladnik<QPushButton>(okna->dialogOblicz(), "BitBtn1");
    QTimer czuwanie;
    QObject::connect(&czuwanie, &QTimer::timeout, przerwij, [&] {
        if (tekstPostepu() == T("Gotowe 1 z 3 w fazie 2 z 2") && okna->dialogOblicz()->isVisible()) {
            przerwij->click();
            czuwanie.stop();
        }
    });
    czuwanie.start(0);
    QStringList przerwane, pelne;
    pulpitTestowy.scenariusze[T("dialog_stat")] = [&](QDialog *d) {
        auto *lista = testy::Skladnik<QListWidget>(d, "ListBox1");
        przerwane = Linie(lista);
        QTest::mouseClick(testy::Skladnik<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
        pelne = Linie(lista);
        d->reject();
    };
    pulpitTestowy.modalne.clear();
    kliknijPozycje("Liczebocitrujek1");
    EXPECT_FALSE(czuwanie.isActive());
    ASSERT_EQ(pulpitTestowy.modalne, QStringList {T("dialog_stat")});
    // The numbers 3 to 20 stand in all three results: their 816 triples
    // have the largest count.
    EXPECT_EQ(przerwane.size(), 816);
    EXPECT_EQ(przerwane, pelne.mid(0, przerwane.size()));
    EXPECT_EQ(pelne.first(), T("3,4,5 = 3"));
    EXPECT_EQ(pelne.size(), 10000);
    EXPECT_TRUE(wyniki->isEnabled());
}

// The simulation's "z tablicy wyników": the results table runs in its pick
// mode over the simulation dialog, and what is picked there joins the
// results to compare.
class WyborDoSymulacjiTest : public PolaczeniaWynikowTest
{
public:
    DialogSymulacji *symul = nullptr;
    QListWidget *porownywane = nullptr; // the simulation's ListBox3

    void SetUp() override
    {
        PolaczeniaWynikowTest::SetUp();
        // Shown as at start-up: its first showing counts the possible bets,
        // which bound the results to compare.
        glowne->show();
        symul = okna->dialogSymul();
        porownywane = testy::Skladnik<QListWidget>(symul, "ListBox3");
    }
    // The simulation shown from the main window's menu; `wSymulacji` acts in
    // it, `wTablicy` in the results table each time the pick shows it.
    void symulacja(const std::function<void()> &wSymulacji, const std::function<void()> &wTablicy)
    {
        pulpitTestowy.scenariusze[T("okno_wyniki")] = [wTablicy](QDialog *) { wTablicy(); };
        pulpitTestowy.scenariusze[T("dialog_symul")] = [wSymulacji](QDialog *d) {
            wSymulacji();
            d->reject();
        };
        glowne->findChild<QAction *>(QStringLiteral("Symulacja"))->trigger();
    }
    void wprowadzZTablicy()
    {
        testy::Kliknij(testy::Skladnik<QRadioButton>(symul, "RadioButton3"));
        QTest::mouseClick(testy::Skladnik<QPushButton>(symul, "BitBtn4"), Qt::LeftButton);
    }
    bool sprawdzWlaczone() const { return testy::Skladnik<QPushButton>(symul, "BitBtn3")->isEnabled(); }
};

TEST_F(WyborDoSymulacjiTest, WybraneWynikiDoPorownania)
{
    const QString a = T(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ");
    const QString c = T(" 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 ");
    otworzWyniki({dataOd(1, 20), dataOd(2, 20), dataOd(61, 20)});
    const struct
    {
        const char *opis;
        std::function<void(PolaczeniaWynikowTest &)> wTablicy;
        QStringList porownywane;
        bool sprawdzWlaczone;
    } przypadki[] = {
        {"two lines picked, in the order of the table",
            [](PolaczeniaWynikowTest &t) {
                t.kliknijWiersz(2);
                t.kliknijWiersz(0, Qt::ControlModifier);
                t.kliknijPrzycisk("ToolButton3");
            },
            {a, c}, true},
        // Nothing selected: nothing added, but the check is offered.
        {"no line selected",
            [](PolaczeniaWynikowTest &t) {
                t.kliknijWiersz(0);
                t.odznaczWiersz(0);
                t.kliknijPrzycisk("ToolButton3");
            },
            {}, true},
        {"closed without a pick",
            [](PolaczeniaWynikowTest &t) {
                t.kliknijWiersz(0);
                t.kliknijPrzycisk("ToolButton1");
            },
            {}, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        pulpitTestowy.modalne.clear();
        QStringList wynik;
        bool wlaczone = false, trybWyboru = false;
        symulacja(
            [&] {
                wprowadzZTablicy();
                wynik = Linie(porownywane);
                wlaczone = sprawdzWlaczone();
            },
            [&] {
                trybWyboru = wyniki->trybWyboru();
                p.wTablicy(*this);
            });
        EXPECT_EQ(pulpitTestowy.modalne, QStringList({T("dialog_symul"), T("okno_wyniki")}));
        EXPECT_TRUE(trybWyboru);
        EXPECT_FALSE(wyniki->trybWyboru());
        EXPECT_EQ(wynik, p.porownywane);
        EXPECT_EQ(wlaczone, p.sprawdzWlaczone);
    }
}

TEST_F(WyborDoSymulacjiTest, WybraneBezTestuPowtorzenITrafienia)
{
    const QString a = T(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ");
    otworzWyniki({dataOd(1, 20), dataOd(2, 20)});
    // One bet hitting 1 to 5 of the first result.
    testy::Skladnik<QSpinBox>(glowne, "SpinEdit2")->setValue(5);
    testy::Skladnik<QListWidget>(glowne, "ListBox1")->addItem(T("1)=> 1 2 3 4 5 "));
    pulpitTestowy.naPolu = [](quint8 *wybor) {
        for (int n = 1; n <= 20; ++n)
            wybor[n] = 1;
    };
    QStringList wynik, podsumowanie;
    symulacja(
        [&] {
            // The same line picked twice stands twice; typed once more, it
            // is refused as a duplicate.
            wprowadzZTablicy();
            wprowadzZTablicy();
            testy::Kliknij(testy::Skladnik<QRadioButton>(symul, "RadioButton1"));
            QTest::mouseClick(testy::Skladnik<QPushButton>(symul, "BitBtn4"), Qt::LeftButton);
            wynik = Linie(porownywane);
            QTest::mouseClick(testy::Skladnik<QPushButton>(symul, "BitBtn3"), Qt::LeftButton);
            podsumowanie = Linie(testy::Skladnik<QListWidget>(symul, "ListBox1"));
        },
        [this] {
            kliknijWiersz(0);
            akcja("Wybor")->trigger();
        });
    EXPECT_EQ(wynik, QStringList({a, a}));
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList {T("Już jest taki wynik")});
    EXPECT_EQ(podsumowanie, QStringList {T("X Liczba trafien 5 wyniosła: 2")});
}

TEST_F(WyborDoSymulacjiTest, TablicaOInnejLiczbieLiczbOdmawia)
{
    otworzWyniki({dataOd(1, 20), dataOd(1, 19)});
    QStringList wynik;
    bool otwarta = false;
    symulacja(
        [&] {
            wprowadzZTablicy();
            wynik = Linie(porownywane);
        },
        [&] {
            kliknijWiersz(0);
            akcja("Wybor")->trigger();
            otwarta = wyniki->isVisible();
            akcja("Koniec")->trigger();
        });
    EXPECT_TRUE(otwarta);
    EXPECT_TRUE(wynik.isEmpty());
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList {T("Niewłaściwa ilość liczb wyniku")});
    EXPECT_FALSE(sprawdzWlaczone());
}

} // namespace
