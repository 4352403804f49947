// The main window: creation, first showing, recalculation of the bet
// parameters, generation through the window, help and the commands.
#include "dialog_pola_liczb.h"
#include "dialog_postepu.h"
#include "formaty.h"
#include "losowanie.h"
#include "okna_modalne.h"
#include "okna_pomocnicze.h"
#include "okno_glowne.h"
#include "pola_wspolne.h"
#include "stan_programu.h"
#include "wspolne.h"
#include "zaklady.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Drives the main window through a gtest fixture that is itself the OknaPomocnicze the window is
// built on, so the window gets its progress and field dialogs from the fixture. The fixture also
// installs an in-memory store and a recording desktop. Each test builds a fresh StanProgramu and
// window with utworz, finds the spin edits, labels, list and tool bar by object name, acts through
// actions, keys and mouse events, then checks the shared state and the widget texts. The field
// dialog's answers come from pulpitTestowy.naPolu, which must be set before the action is
// triggered. PulpitZPolem instead runs the real DialogPolaLiczb under a scripted scenario.
const QString WszystkieLiczby = [] {
    // Builds the participating-numbers label expected when all 80 numbers take part: each number
    // is followed by one space, so the text ends in a space.
    QString t;
    for (int n = 1; n <= 80; ++n)
        t += QString::number(n) + QLatin1Char(' ');
    return t;
}();

// Deriving from OknaPomocnicze lets each window made by utworz call back into the fixture for its
// dialogs, through the two overrides below.
class OknoGlowneTest : public ::testing::Test, public OknaPomocnicze
{
protected:
    // The tests read and write its wartosci map directly; bladZapisu and bladOdczytu make the
    // store refuse writes or reads.
    testy::MagazynPamieci magazyn;
    // Records the desktop's messages (komunikaty), field-dialog calls (pola) and opened URLs
    // (adresy); naPolu stands in for the user's choice on the field.
    testy::PulpitTestowy pulpitTestowy;
    // Replaced by a default-constructed state on every utworz, so loops that create several
    // windows start each case from the same state.
    StanProgramu stan;
    std::unique_ptr<OknoGlowne> okno;
    std::unique_ptr<DialogPostepu> oblicz;
    std::unique_ptr<DialogPolaLiczb> prawdziwePole; // where a test runs the real field dialog
    // Returned by dialogPola; null unless utworzZPolem made the real dialog, in which case it
    // points into prawdziwePole.
    DialogPolaLiczb *pole = nullptr;
    // Default-constructed when the fixture is constructed, before SetUp changes the default, so it
    // holds the locale TearDown must put back.
    QLocale poprzedniaLokalizacja;

    // The main window's components, found by their given names.
    QSpinBox *rozmiarZakladu = nullptr; // SpinEdit2
    QSpinBox *liczbaZakladow = nullptr; // SpinEdit3
    QSpinBox *liczbaLosowan = nullptr; // SpinEdit1
    QSpinBox *krotnoscStawki = nullptr; // SpinEdit4
    QLabel *etykietaMozliwych = nullptr; // Label1
    QLabel *etykietaCeny = nullptr; // Label3
    QLabel *etykietaUdzialu = nullptr; // LZIlu
    QLabel *etykietaUlubionych = nullptr; // LUlubione
    QListWidget *listaZakladow = nullptr; // ListBox1
    QToolBar *pasekNarzedzi = nullptr; // ToolBar1

    // Null until utworz has run; the window asks for it only when it generates.
    DialogPostepu *dialogOblicz() override { return oblicz.get(); }
    DialogPolaLiczb *dialogPola() override { return pole; }

    // Looks the action up by object name among the window's children on every call, so it always
    // refers to the current window after a recreation.
    QAction *akcja(const char *nazwa) const { return testy::Skladnik<QAction>(okno.get(), nazwa); }
    // The progress bar and abort button are the hooks that the interruption tests connect to and
    // click.
    QProgressBar *pasekPostepu() const { return testy::Skladnik<QProgressBar>(oblicz.get(), "ProgressBar1"); }
    QPushButton *przyciskPrzerwij() const { return testy::Skladnik<QPushButton>(oblicz.get(), "BitBtn1"); }

    void SetUp() override
    {
        // The decimal comma in "2,50" and the space-grouped thousands in the expected labels hold
        // only under the Polish locale.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // Installed before any window exists, because the first showing reads the price and prize
        // from the store.
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        // Stored with a decimal comma; PierwszePokazanie expects these to be read back as 2.5 and
        // 1.0.
        magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("2,50");
        magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QStringLiteral("1,00");
    }
    void TearDown() override
    {
        // The progress interval is a static setting that outlives the test; some tests set it to
        // 0, so it is put back to 30 here.
        Postep::ustawOdstep(30);
        // The pointer is cleared before its owner is destroyed, and both dialogs are destroyed
        // before the window they serve.
        pole = nullptr;
        prawdziwePole.reset();
        oblicz.reset();
        okno.reset();
        // Detaches the desktop and the store last, after every object that could still report to
        // them is gone.
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }

    void utworz(bool pokaz = true)
    {
        // Starts every window from a fresh state; tests that loop over cases call utworz once per
        // case.
        stan = StanProgramu();
        okno = std::make_unique<OknoGlowne>(stan, *this);
        // The progress dialog gets the address of the shared interrupt flag; its abort button and
        // Esc act on stan.przerwij.
        oblicz = std::make_unique<DialogPostepu>(&stan.przerwij);
        const QObject *o = okno.get();
        // Each lookup uses the object name from the window's design; the fields keep these
        // pointers until the next utworz.
        rozmiarZakladu = testy::Skladnik<QSpinBox>(o, "SpinEdit2");
        liczbaZakladow = testy::Skladnik<QSpinBox>(o, "SpinEdit3");
        liczbaLosowan = testy::Skladnik<QSpinBox>(o, "SpinEdit1");
        krotnoscStawki = testy::Skladnik<QSpinBox>(o, "SpinEdit4");
        etykietaMozliwych = testy::Skladnik<QLabel>(o, "Label1");
        etykietaCeny = testy::Skladnik<QLabel>(o, "Label3");
        etykietaUdzialu = testy::Skladnik<QLabel>(o, "LZIlu");
        etykietaUlubionych = testy::Skladnik<QLabel>(o, "LUlubione");
        listaZakladow = testy::Skladnik<QListWidget>(o, "ListBox1");
        pasekNarzedzi = testy::Skladnik<QToolBar>(o, "ToolBar1");
        // Passing false leaves the window unshown, so a test can see the state before the first
        // showing reads the store and reseeds the generator.
        if (pokaz)
            okno->show();
    }

    // The window on a desktop that runs the real field dialog, made as
    // start-up makes it: on the main window's weights.
    void utworzZPolem(Pulpit &pulpitZPolem)
    {
        // Replaces the fixture's own desktop; TearDown later sets it to null, so the caller's
        // local desktop must outlive the window.
        ustawPulpit(&pulpitZPolem);
        // Routes the modal-window layer through the desktop now installed, so the real dialog's
        // runs and message boxes reach pulpitZPolem; tests undo this with
        // ustawOknaModalne(nullptr) before the local desktop dies.
        polaczOknaModalneZPulpitem();
        utworz();
        // The field styles must be loaded before the dialog is built on them.
        wczytajStylePol(stan.stylePol);
        // Built on the state's own weights, so a weight set in the dialog's pop-up is visible in
        // stan.wagi afterwards.
        prawdziwePole = std::make_unique<DialogPolaLiczb>(stan.wagi, stan.stylePol);
        pole = prawdziwePole.get();
    }

    // The field dialog as the user would leave it: only these numbers selected.
    void wybierzNaPolu(std::initializer_list<std::pair<int, int>> przedzialy)
    {
        // A copy: the initializer list's array ends with this call.
        pulpitTestowy.naPolu = [przedzialy = std::vector<std::pair<int, int>>(przedzialy)](quint8 *wybor) {
            // Indices run from 1 to 80. Each number is cleared first, then set if it falls in any
            // range, so an empty list leaves nothing selected. For example, {{1, 12}} selects 1 to
            // 12 only.
            for (int n = 1; n <= 80; ++n) {
                wybor[n] = 0;
                for (auto [od, do_] : przedzialy)
                    if (n >= od && n <= do_)
                        wybor[n] = 1;
            }
        };
    }

    // Returns the list's lines in display order, in the "q)=> ..." form that the window writes.
    QStringList linie() const
    {
        QStringList l;
        for (int i = 0; i < listaZakladow->count(); ++i)
            l.append(listaZakladow->item(i)->text());
        return l;
    }

    // The seed is set right before the action, because the first showing reseeds the generator;
    // the same seed then yields the same bets as the reference generator.
    void generuj(quint32 ziarno)
    {
        generatorProgramu().ustawZiarno(ziarno);
        akcja("Generuj")->trigger();
    }
};

TEST_F(OknoGlowneTest, StanPoUtworzeniu)
{
    // Left unshown, so the values checked are those of construction alone.
    utworz(false);
    EXPECT_EQ(okno->objectName(), QStringLiteral("okno_glowne"));
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Generator [Bez nazwy]"));
    EXPECT_EQ(stan.rozmiarWyniku, 1);
    EXPECT_EQ(stan.przerwij, 0);
    for (int n = 1; n <= 80; ++n) {
        EXPECT_EQ(stan.udzial[n], 1);
        EXPECT_EQ(stan.ulubione[n], 0);
        EXPECT_EQ(stan.wagi[n], 100);
    }
    EXPECT_EQ(rozmiarZakladu->value(), 6);
    EXPECT_EQ(liczbaZakladow->value(), 10);
    EXPECT_EQ(liczbaLosowan->value(), 1);
    EXPECT_EQ(krotnoscStawki->value(), 1);
    // Pairs each spin edit with the minimum and maximum expected for it.
    struct Granice
    {
        QSpinBox *pole;
        int od, do_;
    } granice[]
        = {{rozmiarZakladu, 1, 10}, {liczbaZakladow, 0, 10000}, {liczbaLosowan, 1, 12}, {krotnoscStawki, 1, 10}};
    for (const auto &g : granice) {
        EXPECT_EQ(g.pole->minimum(), g.od) << qPrintable(g.pole->objectName());
        EXPECT_EQ(g.pole->maximum(), g.do_) << qPrintable(g.pole->objectName());
    }
    // There is no price text until a generation has run.
    EXPECT_TRUE(etykietaCeny->text().isEmpty());
    // At least the design's 400 x 400; more where the fonts need it.
    EXPECT_GE(okno->minimumWidth(), 400);
    EXPECT_GE(okno->minimumHeight(), 400);
    // Context 1 is the one the help test maps to glowne.html.
    EXPECT_EQ(okno->property(WlasnoscKontekstuPomocy).toInt(), 1);
    // Nothing read from the store before the first showing.
    EXPECT_EQ(magazyn.wartosci.size(), 2);
}

TEST_F(OknoGlowneTest, TablicaWygranych)
{
    utworz(false);
    // Indexed by row v and column h. Row 0 is zero-initialised, as are the elements each row
    // leaves out.
    const int tabela[11][11] = {
        {},
        {0, 2},
        {0, 0, 8},
        {0, 0, 1, 26},
        {0, 0, 1, 4, 40},
        {0, 0, 0, 2, 10, 330},
        {0, 0, 0, 1, 4, 60, 600},
        {0, 0, 0, 1, 2, 10, 100, 2500},
        {0, 0, 0, 0, 2, 10, 30, 300, 10000},
        {0, 0, 0, 0, 1, 4, 20, 150, 1000, 24000},
        {0, 0, 0, 0, 1, 2, 6, 70, 260, 5000, 100000},
    };
    // Tallies the nonzero entries: the rows give 1+1+2+3+3+4+5+5+6+7 = 37.
    int niezerowe = 0;
    for (int v = 0; v <= 10; ++v)
        for (int h = 0; h <= 10; ++h) {
            EXPECT_EQ(stan.wygrane[v][h], tabela[v][h]) << v << " " << h;
            niezerowe += stan.wygrane[v][h] != 0;
        }
    EXPECT_EQ(niezerowe, 37);
}

TEST_F(OknoGlowneTest, PierwszePokazanie)
{
    // A fixed seed before creation; the check below then shows that the showing replaced it.
    generatorProgramu().ustawZiarno(0xDEADBEEFu);
    utworz();
    // The collection date and the title both use today's date in the program's date format.
    const QString dzis = tekstDaty(QDate::currentDate());
    EXPECT_EQ(stan.dataZbioru, dzis);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Sorvane [Bez nazwy] ") + dzis);
    EXPECT_DOUBLE_EQ(stan.cena, 2.5);
    EXPECT_DOUBLE_EQ(stan.nagroda, 1.0);
    // Seeded from the time of day: fewer milliseconds than a day has.
    EXPECT_LT(generatorProgramu().ziarno(), 86400000u);
    // The first showing raises the bet size from 6 to 10, and the counts below follow from that
    // size.
    EXPECT_EQ(rozmiarZakladu->value(), 10);
    EXPECT_EQ(liczbaZakladow->value(), 10);
    EXPECT_EQ(liczbaZakladow->maximum(), 10000);
    EXPECT_EQ(etykietaUdzialu->text(), WszystkieLiczby);
    EXPECT_EQ(etykietaUlubionych->text(), QStringLiteral(" "));
    // C(80, 10) = 1 646 492 110 120, grouped with spaces under the Polish locale; it is above
    // 10000, so the bet count keeps 10 and the bound stays 10000.
    EXPECT_EQ(etykietaMozliwych->text(), QStringLiteral("Liczba możliwych losowań: 1 646 492 110 120"));
    EXPECT_EQ(stan.liczbaMozliwych, 1646492110120ull);
    EXPECT_EQ(stan.liczbaKombinacji, 1646492110120ull);
    EXPECT_EQ(stan.rozmiarZakladu, 10);
    // With all numbers taking part, the participation list holds 1 to 80 in order.
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(stan.listaUdzialu[n], n);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // Showing again does not read the settings again.
    magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("7");
    // Hiding and showing again must keep the price read at the first showing, even though the
    // store now holds 7.
    okno->hide();
    okno->show();
    EXPECT_DOUBLE_EQ(stan.cena, 2.5);
}

TEST_F(OknoGlowneTest, PierwszePokazanieMimoZlychUstawien)
{
    // One case per stored price and prize: the values expected to be read, the count of messages,
    // and what the store holds afterwards.
    struct P
    {
        const char *opis;
        const char *cena; // nullptr: nothing stored
        const char *nagroda;
        // These set the store's flags, so that it refuses writes or reads for the whole case.
        bool bladZapisu, bladOdczytu;
        double oczekCena, oczekNagroda;
        // The number of messages expected; all must carry the title "BŁĄD".
        int komunikaty;
        const char *zapisanaCena; // after the showing
        const char *komunikat = nullptr; // the first message in full, when given
    } przypadki[] = {
        {"brak ustawień: zapisane zera", nullptr, nullptr, false, false, 0, 0, 0, "0"},
        {"cena z kropką pod polską lokalizacją", "2.50", "3,5", false, false, 0, 3.5, 1, "2.50",
            "Zapisana cena zakładu „2.50” ma kropkę tam, gdzie powinien być przecinek dziesiętny („2,50”). Przyjęto "
            "0."},
        {"kropka z wykładnikiem", "2.5E3", "3,5", false, false, 0, 3.5, 1, "2.5E3",
            "Zapisana cena zakładu „2.5E3” ma kropkę tam, gdzie powinien być przecinek dziesiętny („2,5E3”). Przyjęto "
            "0."},
        {"stawka nagrody z kropką", "1", "0.5", false, false, 1, 0, 1, "1",
            "Zapisana stawka nagrody „0.5” ma kropkę tam, gdzie powinien być przecinek dziesiętny („0,5”). Przyjęto "
            "0."},
        // Not only the separator is wrong: no mending is offered.
        {"kropka i przecinek", "1.000,50", "3,5", false, false, 0, 3.5, 1, "1.000,50",
            "Zapisana cena zakładu „1.000,50” nie jest skończoną liczbą. Przyjęto 0."},
        {"dwie kropki", "2.5.0", "3,5", false, false, 0, 3.5, 1, "2.5.0",
            "Zapisana cena zakładu „2.5.0” nie jest skończoną liczbą. Przyjęto 0."},
        // What shows nothing is shown in the quote.
        {"spacja zerowej szerokości w liczbie", "2\xE2\x80\x8B,50", "3,5", false, false, 0, 3.5, 1, "2\xE2\x80\x8B,50",
            "Zapisana cena zakładu „2<U+200B>,50” nie jest skończoną liczbą. Przyjęto 0."},
        {"znak sterujący i twarda spacja", "2\t5\xC2\xA0", "3,5", false, false, 0, 3.5, 1, "2\t5\xC2\xA0",
            "Zapisana cena zakładu „2<U+0009>5<U+00A0>” nie jest skończoną liczbą. Przyjęto 0."},
        {"tekst zamiast liczby", "abc", "xyz", false, false, 0, 0, 2, "abc",
            "Zapisana cena zakładu „abc” nie jest skończoną liczbą. Przyjęto 0."},
        {"magazyn nie do zapisu", nullptr, nullptr, true, false, 0, 0, 2, nullptr},
        {"magazyn nie do odczytu", "2,50", "1,00", false, true, 0, 0, 2, "2,50"},
        {"nieskończoność i nie-liczba", "inf", "nan", false, false, 0, 0, 2, "inf"},
        // Every finite number a double holds, as the balance computes in doubles.
        {"ogromna i ujemna", "1e308", "-2,5", false, false, 1e308, -2.5, 0, "1e308"},
        {"milion w obie strony", "1000000", "-1000000", false, false, 1e6, -1e6, 0, "1000000"},
        {"ponad milion z groszami", "1000000,01", "-1000000,01", false, false, 1000000.01, -1000000.01, 0,
            "1000000,01"},
        {"2 000 000 w obie strony", "2000000", "-2000000", false, false, 2e6, -2e6, 0, "2000000"},
        {"poza zakresem liczby double", "1e309", "-1e309", false, false, 0, 0, 2, "1e309"},
        {"ujemne zero", "-0,00", "-0,01", false, false, 0, -0.01, 0, "-0,00"},
    };
    // Each case starts from an emptied store and message list and a new window, so no case sees
    // another's settings.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        magazyn.wartosci.clear();
        if (p.cena)
            magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QString::fromUtf8(p.cena);
        if (p.nagroda)
            magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QString::fromUtf8(p.nagroda);
        magazyn.bladZapisu = p.bladZapisu;
        magazyn.bladOdczytu = p.bladOdczytu;
        pulpitTestowy.komunikaty.clear();
        // Seeded with a fixed value so the check near the end shows that the showing still
        // reseeded after the errors.
        generatorProgramu().ustawZiarno(0xDEADBEEFu);
        utworz();
        // A refused value reads as 0. For "-0,00", EXPECT_DOUBLE_EQ treats -0.0 and 0 as equal.
        EXPECT_DOUBLE_EQ(stan.cena, p.oczekCena);
        EXPECT_DOUBLE_EQ(stan.nagroda, p.oczekNagroda);
        // ASSERT ends the case here, before komunikaty[0] is indexed, when the count is wrong.
        ASSERT_EQ(int(pulpitTestowy.komunikaty.size()), p.komunikaty);
        for (const auto &k : pulpitTestowy.komunikaty)
            EXPECT_EQ(k.tytul, QStringLiteral("BŁĄD"));
        // The full text is compared where it is given. Otherwise, when a stored price could be
        // read and messages came, the first must at least quote it, as for "inf".
        if (p.komunikat) {
            EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, QString::fromUtf8(p.komunikat));
        } else if (p.cena && !p.bladOdczytu && p.komunikaty > 0) {
            EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QString::fromUtf8(p.cena)));
        }
        // A bad stored price is left as it was, never rewritten. Where nothing was stored, "0" is
        // written, unless the store refuses writes; then the price stays absent and reads as an
        // empty QString.
        EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/cena")),
            p.zapisanaCena ? QString::fromUtf8(p.zapisanaCena) : QString());
        // The start went on to the end all the same.
        EXPECT_LT(generatorProgramu().ziarno(), 86400000u);
        // The count label, the title and the seed show that the showing ran to its end despite the
        // bad settings.
        EXPECT_EQ(etykietaMozliwych->text(), QStringLiteral("Liczba możliwych losowań: 1 646 492 110 120"));
        EXPECT_TRUE(okno->windowTitle().startsWith(QStringLiteral("Sorvane [Bez nazwy] ")));
        // Destroys the dialog before the window, as TearDown does, before the next case makes new
        // ones.
        oblicz.reset();
        okno.reset();
    }
}

// A stored value of megabytes, or a long text that is no number, is refused
// like any other that is no price, and the message quotes only its first 60
// characters.
TEST_F(OknoGlowneTest, DlugaZapisanaWartoscCytowanaKrotko)
{
    // Five mebibytes of the digit 7, a digit string far beyond the range of a double, so it is
    // refused like any other value that is no price.
    magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QString(5 * 1024 * 1024, QLatin1Char('7'));
    // "1," followed by 400 zeros and a trailing x, which makes it no number.
    magazyn.wartosci[QStringLiteral("software/sorva/nagroda")]
        = QStringLiteral("1,") + QString(400, QLatin1Char('0')) + QLatin1Char('x');
    utworz();
    EXPECT_DOUBLE_EQ(stan.cena, 0);
    EXPECT_DOUBLE_EQ(stan.nagroda, 0);
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 2u);
    // The quotes expected are the first 60 characters: 60 sevens, and "1," followed by 58 zeros,
    // each closed by an ellipsis inside the quotation marks.
    const QString cytaty[] = {QString(60, QLatin1Char('7')), QStringLiteral("1,") + QString(58, QLatin1Char('0'))};
    for (int i = 0; i < 2; ++i) {
        const QString &tekst = pulpitTestowy.komunikaty[i].tekst;
        EXPECT_EQ(pulpitTestowy.komunikaty[i].tytul, QStringLiteral("BŁĄD"));
        EXPECT_TRUE(tekst.contains(QStringLiteral("„") + cytaty[i] + QStringLiteral("…”"))) << qPrintable(tekst);
        // A short message shows that the long value was not copied into it whole.
        EXPECT_LT(tekst.size(), 160) << qPrintable(tekst.left(200));
    }
}

TEST_F(OknoGlowneTest, LiczbyBioraceUdzial)
{
    utworz();
    // Set before triggering, because the action asks the desktop for the field and then applies
    // whatever naPolu left selected.
    wybierzNaPolu({{1, 12}});
    akcja("Pola")->trigger();
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    const testy::WywolaniePola &w = pulpitTestowy.pola[0];
    EXPECT_EQ(w.tytul, QStringLiteral("Liczby biorące udział w zakładach"));
    // Mode 2 with a limit of 80 is the participating-numbers field; the favourites field uses mode
    // 3 with the bet size as its limit.
    EXPECT_EQ(w.limit, 80);
    EXPECT_EQ(w.tryb, 2);
    EXPECT_EQ(w.wybrane.size(), 80);
    // At bet size 10, twelve numbers give C(12, 10) = 66 possible bets. That is no more than
    // 10000, so the bound and the count both become 66.
    EXPECT_EQ(stan.liczbaMozliwych, 66u);
    EXPECT_EQ(liczbaZakladow->maximum(), 66);
    EXPECT_EQ(liczbaZakladow->value(), 66);
    EXPECT_EQ(etykietaUdzialu->text(), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 "));
    // Small counts are padded with spaces by the label's number format.
    EXPECT_EQ(etykietaMozliwych->text(), QStringLiteral("Liczba możliwych losowań:     66"));

    wybierzNaPolu({{1, 14}});
    akcja("Pola")->trigger();
    // C(14, 10) = 1001; the bound and the count again both follow the possible count.
    EXPECT_EQ(liczbaZakladow->maximum(), 1001);
    EXPECT_EQ(liczbaZakladow->value(), 1001);

    // Many possible bets: the bound goes back to 10000 and the count stays.
    wybierzNaPolu({{1, 80}});
    akcja("Pola")->trigger();
    // C(80, 10) is above 10000, so the bound returns to 10000 and the count keeps its last value
    // of 1001.
    EXPECT_EQ(liczbaZakladow->maximum(), 10000);
    EXPECT_EQ(liczbaZakladow->value(), 1001);

    // No number: nothing possible at any size, the bound 10000.
    wybierzNaPolu({});
    akcja("Pola")->trigger();
    EXPECT_TRUE(etykietaUdzialu->text().isEmpty());
    // Every bet size from 1 to 10 must give zero possible bets, with the bound staying at 10000
    // rather than dropping to 0.
    for (int s = 1; s <= 10; ++s) {
        rozmiarZakladu->setValue(s);
        EXPECT_EQ(stan.liczbaMozliwych, 0u);
        EXPECT_EQ(liczbaZakladow->maximum(), 10000);
    }
}

TEST_F(OknoGlowneTest, DwukrotneKliknieciaOtwierajaPole)
{
    utworz();
    // One left-button double click, sent in turn to both labels.
    QMouseEvent dwuklik(
        QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(etykietaUdzialu, &dwuklik);
    QApplication::sendEvent(etykietaUlubionych, &dwuklik);
    ASSERT_EQ(pulpitTestowy.pola.size(), 2u);
    // The participating-numbers label opens the field in mode 2 and the favourites label opens it
    // in mode 3.
    EXPECT_EQ(pulpitTestowy.pola[0].tryb, 2);
    EXPECT_EQ(pulpitTestowy.pola[1].tryb, 3);
}

TEST_F(OknoGlowneTest, LiczbyUlubione)
{
    utworz();
    // Numbers 71..80 do not take part and so cannot become favourites.
    wybierzNaPolu({{1, 70}});
    akcja("Pola")->trigger();
    // Simulates the user selecting 5 and 17 and setting number 17's weight to 50 through the
    // field's weight pop-up.
    pulpitTestowy.naPolu = [this](quint8 *wybor) {
        wybor[5] = 1;
        wybor[17] = 1;
        stan.wagi[17] = 50; // the weights pop-up of the field
    };
    akcja("UlubioneA")->trigger();
    ASSERT_EQ(pulpitTestowy.pola.size(), 2u);
    const testy::WywolaniePola &w = pulpitTestowy.pola[1];
    EXPECT_EQ(w.tytul, QStringLiteral("Liczby ulubione"));
    // The favourites limit equals the bet size, here 10.
    EXPECT_EQ(w.limit, 10);
    EXPECT_EQ(w.tryb, 3);
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(w.blokady[n], n <= 70 ? 1 : 2) << n;
    // Each favourite appears as " n(weight%)" with a trailing space.
    EXPECT_EQ(etykietaUlubionych->text(), QStringLiteral(" 5(100%) 17(50%) "));
    // 70 participating numbers minus the 2 favourites leave 68 free numbers.
    EXPECT_EQ(stan.wolnePole, 68);
    // The two favourites fill 2 of the 10 places, so the minimum count is C(68, 8).
    EXPECT_EQ(stan.liczbaMozliwych, dwumian(68, 8));
    EXPECT_EQ(etykietaMozliwych->text(),
        formatFloat(QStringLiteral("Liczba możliwych losowań: min # ### ### ### ##0"), double(dwumian(68, 8))));
    // The favourites are locked in the participating numbers' field.
    pulpitTestowy.naPolu = nullptr;
    // A third field call, whose recorded locks are checked below.
    akcja("Pola")->trigger();
    // In the participating field, the favourites are now locked with 2, while other participating
    // numbers keep 1.
    EXPECT_EQ(pulpitTestowy.pola[2].blokady[5], 2);
    EXPECT_EQ(pulpitTestowy.pola[2].blokady[17], 2);
    EXPECT_EQ(pulpitTestowy.pola[2].blokady[6], 1);
}

TEST_F(OknoGlowneTest, PrzeliczenieZUlubionymi)
{
    struct P
    {
        // Each case gives favourites as (number, weight) pairs, the bet size, and the label,
        // free-number count and count bound expected.
        const char *opis;
        std::vector<std::pair<int, int>> ulubione;
        int rozmiar;
        const char *etykieta;
        int wolne;
        int granica;
    } przypadki[] = {
        {"ulubione 5 i 17, rozmiar 10", {{5, 100}, {17, 50}}, 10, "Liczba możliwych losowań: min  23 446 881 315", 78,
            10000},
        {"więcej ulubionych niż rozmiar", {{1, 100}, {2, 100}, {3, 100}, {4, 100}}, 3,
            "Liczba możliwych losowań: min     0", 76, 10000},
        {"jedna ulubiona, rozmiar 2", {{80, 25}}, 2, "Liczba możliwych losowań: min     79", 79, 79},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        utworz();
        for (auto [n, waga] : p.ulubione) {
            stan.ulubione[n] = 1;
            stan.wagi[n] = waga;
        }
        // The favourites were written straight into the state, so an explicit recalculation
        // follows the size change.
        rozmiarZakladu->setValue(p.rozmiar);
        okno->przeliczParametry();
        EXPECT_EQ(etykietaMozliwych->text(), QString::fromUtf8(p.etykieta));
        EXPECT_EQ(stan.wolnePole, p.wolne);
        EXPECT_EQ(liczbaZakladow->maximum(), p.granica);
    }
}

// Waits (letting events run) until the condition holds; false after 3 s.
bool czekajAz(const std::function<bool()> &warunek)
{
    QElapsedTimer zegar;
    zegar.start();
    // qWait processes events between checks, so timers in the window can fire while this polls
    // every 10 ms.
    while (!warunek()) {
        if (zegar.elapsed() > 3000)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Types into a spin edit as the user does: everything selected, then keys.
void wpisz(QSpinBox *pole, const QString &tekst)
{
    // Ctrl+A selects the whole text, so the keys typed replace the value instead of adding to it.
    QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pole, tekst);
}

// A value typed outside the bounds stays as typed and reads as the nearest
// bound; Enter shows the bound.
TEST_F(OknoGlowneTest, WpisanaWartoscPozaGranicamiCzytanaJakoNajblizszaGranica)
{
    const struct
    {
        const char *pole, *tekst;
        int wartosc;
    } przypadki[] = {
        {"SpinEdit2", "0", 1},
        {"SpinEdit2", "11", 10},
        {"SpinEdit3", "99999", 10000},
        {"SpinEdit3", "-7", 0},
        {"SpinEdit1", "-5", 1},
        {"SpinEdit1", "123456789012345678901234567890", 12},
        {"SpinEdit4", "25", 10},
        {"SpinEdit4", "-0", 1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.pole) + " " + p.tekst);
        utworz();
        auto *pole = testy::Skladnik<QSpinBox>(okno.get(), p.pole);
        wpisz(pole, QString::fromLatin1(p.tekst));
        // The text keeps what was typed, while value() already reads as the nearest bound.
        EXPECT_EQ(pole->text(), QString::fromLatin1(p.tekst));
        EXPECT_EQ(pole->value(), p.wartosc);
        // Enter replaces the out-of-range text with the bound itself.
        QTest::keyClick(pole, Qt::Key_Return);
        EXPECT_EQ(pole->text(), QString::number(p.wartosc));
        EXPECT_EQ(pole->value(), p.wartosc);
        oblicz.reset();
        okno.reset();
    }
}

// What the program reads while the text still stands outside the bounds:
// the bet size 0 generates bets of one number, the bet count 99999 all the
// possible bets.
TEST_F(OknoGlowneTest, PolecenieCzytaNajblizszaGraniceWpisanejWartosci)
{
    utworz();
    // Twelve numbers at bet size 10 leave 66 possible bets.
    wybierzNaPolu({{1, 12}});
    akcja("Pola")->trigger();
    // 99999 reads as 10000, more than the 66 possible, so the generation gives all 66.
    wpisz(liczbaZakladow, QStringLiteral("99999"));
    generuj(9);
    EXPECT_EQ(listaZakladow->count(), 66);
    // Size "0" reads as 1: twelve one-number bets are possible, so the count, still read as 10000,
    // yields 12 lines.
    wpisz(rozmiarZakladu, QStringLiteral("0"));
    generuj(9);
    EXPECT_EQ(listaZakladow->count(), 12);
    EXPECT_EQ(stan.rozmiarZakladu, 1);
    EXPECT_EQ(rozmiarZakladu->text(), QStringLiteral("0"));
    // A sign alone is no number yet: the last value stands.
    wpisz(liczbaLosowan, QStringLiteral("-"));
    EXPECT_EQ(liczbaLosowan->text(), QStringLiteral("-"));
    EXPECT_EQ(liczbaLosowan->value(), 1);
}

// A number typed into the bet size counts when it is complete: "10" over 6
// never recalculates for the "1" on the way (which would set the bet count
// to the 80 bets of one number).
TEST_F(OknoGlowneTest, RozmiarZakladuWpisanyPrzyjetyGdyKompletny)
{
    const struct
    {
        // Each way lets the typed value be taken up: a pause, Enter, Tab or a move of focus.
        const char *opis;
        std::function<void()> zakoncz; // nullptr: a pause
    } sposoby[] = {
        {"przerwa", nullptr},
        {"Enter", [this] { QTest::keyClick(rozmiarZakladu, Qt::Key_Return); }},
        {"Tab", [this] { QTest::keyClick(rozmiarZakladu, Qt::Key_Tab); }},
        {"fokus w innym polu", [this] { liczbaZakladow->setFocus(); }},
    };
    for (const auto &s : sposoby) {
        SCOPED_TRACE(s.opis);
        utworz();
        // The window must be active so that the focus and key events reach the spin edit as they
        // would for the user.
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        rozmiarZakladu->setFocus();
        // Start at size 6 with a count of 10.
        rozmiarZakladu->setValue(6);
        ASSERT_EQ(stan.rozmiarZakladu, 6);
        ASSERT_EQ(liczbaZakladow->value(), 10);
        // The keys type "1" and then "0"; applying the "1" would make C(80, 1) = 80 the bound and
        // the count.
        wpisz(rozmiarZakladu, QStringLiteral("10"));
        EXPECT_EQ(rozmiarZakladu->value(), 10);
        EXPECT_EQ(stan.rozmiarZakladu, 6); // not yet
        if (s.zakoncz) {
            s.zakoncz();
            EXPECT_EQ(stan.rozmiarZakladu, 10);
        } else {
            // No key ends the typing here, so the test waits up to 3 s for the delayed
            // application.
            EXPECT_TRUE(czekajAz([this] { return stan.rozmiarZakladu == 10; }));
        }
        EXPECT_EQ(stan.liczbaKombinacji, dwumian(80, 10));
        // C(80, 10) exceeds 10000, so the count keeps 10 and the bound 10000, showing that the
        // passing "1" was never applied.
        EXPECT_EQ(liczbaZakladow->value(), 10);
        EXPECT_EQ(liczbaZakladow->maximum(), 10000);
        oblicz.reset();
        okno.reset();
    }
}

// Arrows and the wheel apply the bet size at once.
TEST_F(OknoGlowneTest, StrzalkiIKolkoPrzyjmujaRozmiarOdRazu)
{
    utworz();
    rozmiarZakladu->setValue(6);
    // An arrow key applies the size at once: 6 + 1 = 7, and C(80, 7) combinations.
    QTest::keyClick(rozmiarZakladu, Qt::Key_Up);
    EXPECT_EQ(stan.rozmiarZakladu, 7);
    EXPECT_EQ(stan.liczbaKombinacji, dwumian(80, 7));
    QTest::keyClick(rozmiarZakladu, Qt::Key_Down);
    QTest::keyClick(rozmiarZakladu, Qt::Key_Down);
    EXPECT_EQ(stan.rozmiarZakladu, 5);
    // One wheel notch up (an angle delta of 120) at the spin edit's centre raises 5 to 6 at once.
    const QPointF srodek = QRectF(rozmiarZakladu->rect()).center();
    QWheelEvent kolko(srodek, rozmiarZakladu->mapToGlobal(srodek), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rozmiarZakladu, &kolko);
    EXPECT_EQ(stan.rozmiarZakladu, 6);
    // Typing, then an arrow before the pause: the arrow's value at once.
    wpisz(rozmiarZakladu, QStringLiteral("2"));
    QTest::keyClick(rozmiarZakladu, Qt::Key_Up);
    EXPECT_EQ(stan.rozmiarZakladu, 3);
    QTest::qWait(1000);
    EXPECT_EQ(stan.rozmiarZakladu, 3);
}

// The group of bet parameters, and its spin edits under the pointer, stay
// where they are as the texts of the numbers above them change height.
TEST_F(OknoGlowneTest, GrupaParametrowStoiGdyTekstyLiczbZmieniajaWysokosc)
{
    utworz();
    auto *grupa = testy::Skladnik<QWidget>(okno.get(), "GroupBox3");
    // Events are processed first so the layouts settle before the group's rectangle is measured.
    const auto miejsce = [&] {
        QApplication::processEvents(); // the layouts settle
        return QRect(grupa->mapTo(okno.get(), QPoint(0, 0)), grupa->size());
    };
    const auto miejscePola = [&] { return rozmiarZakladu->mapTo(okno.get(), QPoint(0, 0)); };
    const QRect naPoczatku = miejsce();
    const QPoint poleNaPoczatku = miejscePola();
    // The label's first height; the test requires that at least one case changes the text's
    // height.
    const int wysokoscTekstu = etykietaUdzialu->height();
    const struct
    {
        const char *opis;
        std::vector<std::pair<int, int>> udzial;
        std::vector<int> ulubione;
    } przypadki[] = {
        {"12 liczb", {{1, 12}}, {}},
        {"żadnej liczby", {}, {}},
        {"40 liczb i 10 ulubionych", {{1, 40}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"wszystkie liczby", {{1, 80}}, {}},
    };
    bool zmienilaSie = false;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Captures the case by reference; the loop variable lives through the trigger that calls
        // it.
        pulpitTestowy.naPolu = [&p](quint8 *wybor) {
            for (int n = 1; n <= 80; ++n) {
                wybor[n] = 0;
                for (auto [od, do_] : p.udzial)
                    wybor[n] |= n >= od && n <= do_;
            }
        };
        akcja("Pola")->trigger();
        // The favourites are set straight in the state, and the recalculation below shows them.
        for (int n = 1; n <= 80; ++n)
            stan.ulubione[n] = std::count(p.ulubione.begin(), p.ulubione.end(), n) ? 1 : 0;
        okno->przeliczParametry();
        EXPECT_EQ(miejsce(), naPoczatku);
        EXPECT_EQ(miejscePola(), poleNaPoczatku);
        // Without a change of height in some case, the position checks would prove nothing.
        zmienilaSie = zmienilaSie || etykietaUdzialu->sizeHint().height() != wysokoscTekstu;
    }
    EXPECT_TRUE(zmienilaSie); // the texts did change height
}

TEST_F(OknoGlowneTest, NajwezszeOknoPokazujeCalePolaParametrow)
{
    utworz();
    // The user drags the window to the narrowest size it allows.
    okno->resize(1, okno->height());
    QApplication::processEvents();
    EXPECT_EQ(okno->width(), okno->minimumWidth());
    for (QWidget *w :
        std::initializer_list<QWidget *> {rozmiarZakladu, liczbaZakladow, liczbaLosowan, krotnoscStawki}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Each spin edit must lie fully inside the window and be no narrower than its minimum size
        // hint.
        const int lewa = w->mapTo(okno.get(), QPoint(0, 0)).x();
        EXPECT_GE(lewa, 0);
        EXPECT_LE(lewa + w->width(), okno->width());
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
    }
}

TEST_F(OknoGlowneTest, NajmniejszeOknoNieUcinaEtykietParametrow)
{
    utworz();
    // The largest count of possible draws and a price on the list.
    rozmiarZakladu->setValue(10);
    // Both dimensions are raised to the window's minimum size.
    okno->resize(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(okno->size(), okno->minimumSize());
    auto *parametry = testy::Skladnik<QWidget>(okno.get(), "GroupBox3");
    const auto etykiety = parametry->findChildren<QLabel *>();
    // The group must hold at least six labels for the check to cover the parameters.
    ASSERT_GE(etykiety.size(), 6);
    for (const QLabel *l : etykiety) {
        SCOPED_TRACE(l->text().toStdString());
        // The text's bounding rectangle as laid out in the label's contents with the label's own
        // alignment; it must fit inside.
        const QRect tekst = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), l->text());
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
        EXPECT_GE(l->height(), l->sizeHint().height());
        EXPECT_TRUE(l->contentsRect().contains(tekst)) << tekst.x() << "," << tekst.width();
        const int prawa = l->mapTo(okno.get(), QPoint(l->width(), 0)).x();
        EXPECT_LE(prawa, okno->width());
    }
    const auto *mozliwe = testy::Skladnik<QLabel>(okno.get(), "Label1");
    // The possible-draws label must end in a digit, so the count stands in full at the end of the
    // text.
    EXPECT_TRUE(mozliwe->text().contains(QRegularExpression(QStringLiteral("[0-9]$"))))
        << mozliwe->text().toStdString();
}

TEST_F(OknoGlowneTest, LiczbaKombinacjiDlaRozmiarow)
{
    utworz();
    for (int s = 1; s <= 10; ++s) {
        rozmiarZakladu->setValue(s);
        EXPECT_EQ(stan.liczbaKombinacji, dwumian(80, s)) << s;
        EXPECT_EQ(stan.rozmiarZakladu, s);
    }
    rozmiarZakladu->setValue(1);
    // Size 1 gives 80, and size 2 gives 80 × 79 / 2 = 3160.
    EXPECT_EQ(stan.liczbaKombinacji, 80u);
    rozmiarZakladu->setValue(2);
    EXPECT_EQ(stan.liczbaKombinacji, 3160u);
}

TEST_F(OknoGlowneTest, GenerowanieZeZnanymZiarnem)
{
    utworz();
    rozmiarZakladu->setValue(6);
    liczbaZakladow->setValue(10);
    // A fixed seed; the reference generator below, started from the same seed, must draw the same
    // bets.
    generuj(20240601u);
    const QStringList l = linie();
    ASSERT_EQ(l.size(), 10);
    Losowanie los(20240601u);
    const QStringList wzorcowe = testy::generujWzorcowo(los, 6, 10, stan.ulubione, stan.wagi, stan.listaUdzialu, 80);
    for (int q = 1; q <= 10; ++q) {
        // Line q is "q)=>" followed by the reference bet's text.
        EXPECT_EQ(l[q - 1], QString::number(q) + QStringLiteral(")=>") + wzorcowe[q - 1]);
    }
    EXPECT_EQ(listaZakladow->currentRow(), 0);
    // 10 bets × 2,50 at a stake factor of 1 and one draw give 25,00.
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  25,00"));
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(oblicz->isVisible());
    EXPECT_EQ(stan.rozmiarZakladu, 6);

    // The price counts stake factor, draws and bets.
    krotnoscStawki->setValue(2);
    liczbaLosowan->setValue(3);
    // Changing the factor or the draws does not reprice the last generation; only the next one
    // does.
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  25,00")); // not recalculated
    generuj(1);
    // 10 bets × 3 draws × a factor of 2 × 2,50 = 150,00.
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  150,00"));
}

TEST_F(OknoGlowneTest, GenerowanieZUlubionymiIWszystkimiMozliwymi)
{
    struct P
    {
        const char *opis;
        int od, do_, rozmiar, ile;
        std::vector<std::pair<int, int>> ulubione;
        int oczekiwane;
    } przypadki[] = {
        {"ulubione 100% w każdym zakładzie", 1, 80, 6, 500, {{7, 100}, {44, 100}, {60, 25}}, 500},
        {"12 liczb, rozmiar 10: wszystkie 66", 30, 41, 10, 100, {}, 66},
        {"40 liczb, rozmiar 3: wszystkie 9880", 1, 40, 3, 10000, {}, 9880},
        {"nic możliwego", 1, 5, 6, 10, {}, 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        utworz();
        rozmiarZakladu->setValue(p.rozmiar);
        liczbaZakladow->setValue(p.ile);
        // A leftover line shows that the generation clears the list before it writes.
        listaZakladow->addItem(QStringLiteral("stara linia"));
        // The sets change here without a recalculation (as a bet file may
        // leave them): generation recalculates what it draws from.
        for (int n = 1; n <= 80; ++n)
            stan.udzial[n] = n >= p.od && n <= p.do_ ? 1 : 0;
        for (auto [n, waga] : p.ulubione) {
            stan.ulubione[n] = 1;
            stan.wagi[n] = waga;
        }
        generuj(77);
        const QStringList l = linie();
        ASSERT_EQ(l.size(), p.oczekiwane);
        QSet<QString> rozne;
        for (int i = 0; i < l.size(); ++i) {
            const QString prefiks = QString::number(i + 1) + QStringLiteral(")=>");
            ASSERT_TRUE(l[i].startsWith(prefiks)) << qPrintable(l[i]);
            const QString tekst = l[i].mid(prefiks.size());
            rozne.insert(tekst);
            const QStringList liczby = tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_EQ(liczby.size(), p.rozmiar);
            for (int j = 0; j < liczby.size(); ++j) {
                const int n = liczby[j].toInt();
                // Each number must either take part or be a favourite, as a favourite at 60 may
                // lie outside 1..80 only through being a favourite.
                ASSERT_TRUE((n >= p.od && n <= p.do_) || stan.ulubione[n] == 1) << n;
                if (j > 0) {
                    // The numbers in a bet are strictly ascending.
                    ASSERT_LT(liczby[j - 1].toInt(), n);
                }
            }
            for (auto [n, waga] : p.ulubione)
                if (waga == 100) {
                    // The spaces around the number keep 7 from matching inside 17 or 70; a line's
                    // text begins and ends with a space.
                    ASSERT_TRUE(tekst.contains(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')));
                }
        }
        // All bets of one generation are distinct.
        EXPECT_EQ(rozne.size(), l.size());
        EXPECT_EQ(
            etykietaCeny->text(), formatFloat(QStringLiteral("Cena zakładów wynosi # ##0.00"), 2.5 * p.oczekiwane));
        // The first line is current, or none (-1) when the list is empty.
        EXPECT_EQ(listaZakladow->currentRow(), p.oczekiwane ? 0 : -1);
        EXPECT_TRUE(okno->isEnabled());
        oblicz.reset();
        okno.reset();
    }
}

TEST_F(OknoGlowneTest, DlugaListaUkladaSieDoKonca)
{
    // The list lays its lines out in batches between events: once they have
    // run, it scrolls over every line.
    utworz();
    // 40 participating numbers at size 3 give C(40, 3) = 9880, which is no more than 10000, so the
    // recalculation makes 9880 both the bound and the count.
    for (int n = 1; n <= 80; ++n)
        stan.udzial[n] = n <= 40;
    rozmiarZakladu->setValue(3);
    okno->przeliczParametry();
    generuj(11);
    ASSERT_EQ(listaZakladow->count(), 9880);
    EXPECT_EQ(listaZakladow->currentRow(), 0);
    // Gives the list up to 200 rounds of events to finish laying out its lines.
    for (int i = 0; i < 200 && listaZakladow->verticalScrollBar()->maximum() < 9800; ++i)
        QApplication::processEvents();
    EXPECT_GE(listaZakladow->verticalScrollBar()->maximum(), 9800);
    listaZakladow->scrollToBottom();
    // After scrolling to the bottom, the last of the 9880 items must overlap the viewport.
    const QRect ostatni = listaZakladow->visualItemRect(listaZakladow->item(9879));
    EXPECT_TRUE(listaZakladow->viewport()->rect().intersects(ostatni));
}

TEST_F(OknoGlowneTest, ZeroZakladow)
{
    utworz();
    // A leftover line, which a count of 0 must still clear.
    listaZakladow->addItem(QStringLiteral("1)=> 1 2 3 "));
    liczbaZakladow->setValue(0);
    generuj(5);
    EXPECT_EQ(listaZakladow->count(), 0);
    // No bets give a price of 0,00, and no progress dialog is left showing.
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  0,00"));
    EXPECT_FALSE(oblicz->isVisible());
    EXPECT_TRUE(okno->isEnabled());
}

TEST_F(OknoGlowneTest, PrzerwaniePoKZakladach)
{
    // Stops after the 1st, 7th and 250th bet.
    for (int k : {1, 7, 250}) {
        SCOPED_TRACE(k);
        utworz();
        // An interval of 0 makes the progress bar update at every bet.
        Postep::ustawOdstep(0); // events at every step, as a slow machine would
        rozmiarZakladu->setValue(3);
        // C(80, 3) = 82160 exceeds 10000, so the 1000 set here stands.
        liczbaZakladow->setValue(1000);
        // A marker text: an interrupted generation must leave the price label as it was.
        etykietaCeny->setText(QStringLiteral("poprzednia cena"));
        bool wylaczone = false;
        // The progress dialog is the connection's context, so the connection ends when oblicz is
        // reset. At step k, the handler records that the window is disabled and the dialog shown,
        // then clicks the abort button.
        QObject::connect(pasekPostepu(), &QProgressBar::valueChanged, oblicz.get(), [&](int v) {
            if (v != k)
                return;
            wylaczone = !okno->isEnabled() && oblicz->isVisible();
            przyciskPrzerwij()->click();
        });
        generuj(3);
        EXPECT_TRUE(wylaczone);
        const QStringList l = linie();
        // Exactly k lines: the abort takes effect before the next bet is written, and the last
        // line is numbered k.
        ASSERT_EQ(l.size(), k);
        EXPECT_TRUE(l.last().startsWith(QString::number(k) + QStringLiteral(")=>")));
        // The interrupt flag is back at 0 after the abort.
        EXPECT_EQ(stan.przerwij, 0);
        EXPECT_TRUE(okno->isEnabled());
        EXPECT_FALSE(oblicz->isVisible());
        EXPECT_EQ(etykietaCeny->text(), QStringLiteral("poprzednia cena"));
        oblicz.reset();
        okno.reset();
    }
}

// Esc in the progress dialog stops the generation as its button does.
TEST_F(OknoGlowneTest, EscWDialoguPostepuPrzerywaGenerowanie)
{
    utworz();
    Postep::ustawOdstep(0);
    rozmiarZakladu->setValue(3);
    liczbaZakladow->setValue(1000);
    // At the fifth step, Esc goes to the progress dialog itself.
    QObject::connect(pasekPostepu(), &QProgressBar::valueChanged, oblicz.get(), [&](int v) {
        if (v == 5)
            QTest::keyClick(oblicz.get(), Qt::Key_Escape);
    });
    generuj(3);
    // Five lines, as with the abort button.
    EXPECT_EQ(listaZakladow->count(), 5);
    EXPECT_EQ(stan.przerwij, 0);
    EXPECT_TRUE(okno->isEnabled());
    EXPECT_FALSE(oblicz->isVisible());
}

TEST_F(OknoGlowneTest, MenuPasekIAkcje)
{
    utworz();
    struct Menu
    {
        const char *tytul;
        std::vector<const char *> pozycje; // "-" is a separator
    } menu[] = {
        {"&Plik", {"&Nowy zbiór", "&Zapisz do pliku", "&Otwórz plik", "-", "&Koniec"}},
        {"&Opcje", {"Liczby &ulubione", "Liczby biorące udział w &zakładach", "-", "&Tablica wyników", "-", "&Ceny "}},
        {"&Generator", {"&Generowanie zakładów", "-", "&Symulacja"}},
        {"O programie...", {"&Pomoc", "-", "&O programie"}},
    };
    // Four top-level menus, matched in order with the table above.
    const QList<QAction *> glowne = okno->menuBar()->actions();
    ASSERT_EQ(glowne.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glowne[i]->text(), QString::fromUtf8(menu[i].tytul));
        const QList<QAction *> pozycje = glowne[i]->menu()->actions();
        ASSERT_EQ(size_t(pozycje.size()), menu[i].pozycje.size()) << menu[i].tytul;
        for (size_t j = 0; j < menu[i].pozycje.size(); ++j) {
            if (QString::fromUtf8(menu[i].pozycje[j]) == QStringLiteral("-")) {
                EXPECT_TRUE(pozycje[j]->isSeparator());
            } else
                EXPECT_EQ(pozycje[j]->text(), QString::fromUtf8(menu[i].pozycje[j]));
        }
    }

    // Actions: caption, hint, and whether they work yet.
    struct Akcja
    {
        const char *nazwa, *tytul, *podpowiedz;
        bool wlaczona;
    } akcje[] = {
        {"Koniec", "Koniec", "Wyjście z programu", true},
        {"Pola", "Liczby biorące udział w zakładach", "Liczby biorące udział w zakładach", true},
        {"Generuj", "Generowanie zakładów", "Generowanie zakładów", true},
        {"Zapisz", "Zapisz do pliku", "", true},
        {"Otworz", "Otwórz plik", "", true},
        {"Nowy", "Nowy generator", "", true},
        {"Symulacja", "Symulacja", "", true},
        {"Zbiory", "&Tablica wyników", "", true},
        {"Nowyplik", "Nowy zbiór", "", true},
        {"UlubioneA", "Liczby ulubione", "Edycja liczb ulubionych", true},
        {"Ceny", "&Ceny ", "", true},
        {"Edytuj", "Edytuj", "Edytuj zakład", true},
        {"Drukuj", "Drukuj", "Drukowanie zakładów", true},
        {"DrukGen", "DrukGen", "Wydruk zakładów", true},
    };
    for (const auto &a : akcje) {
        const QAction *x = okno->findChild<QAction *>(QLatin1String(a.nazwa));
        ASSERT_NE(x, nullptr) << a.nazwa;
        // Every action belongs to the ActionList1 object.
        EXPECT_EQ(x->parent()->objectName(), QStringLiteral("ActionList1"));
        EXPECT_EQ(x->text(), QString::fromUtf8(a.tytul)) << a.nazwa;
        // An empty hint in the table means the tooltip is not checked.
        if (*a.podpowiedz) {
            EXPECT_EQ(x->toolTip(), QString::fromUtf8(a.podpowiedz)) << a.nazwa;
        }
        EXPECT_EQ(x->isEnabled(), a.wlaczona) << a.nazwa;
    }
    // Menu items follow their action's state.
    EXPECT_TRUE(glowne[2]->menu()->actions()[2]->isEnabled());
    EXPECT_TRUE(glowne[2]->menu()->actions()[0]->isEnabled());
    // The menu item is the action itself, so disabling "Zapisz" disables the second item of the
    // Plik menu, and enabling it restores the item.
    akcja("Zapisz")->setEnabled(false);
    EXPECT_FALSE(glowne[0]->menu()->actions()[1]->isEnabled());
    akcja("Zapisz")->setEnabled(true);
    EXPECT_TRUE(glowne[0]->menu()->actions()[1]->isEnabled());

    // Tool bar: Koniec, Generuj, Drukuj, DrukGen between separators.
    const QList<QAction *> pasek = pasekNarzedzi->actions();
    // Four buttons with three separators between them, so button i sits at index 2i and a
    // separator follows each of the first three.
    ASSERT_EQ(pasek.size(), 7);
    const std::pair<const char *, QAction *> przyciski[] = {{"ToolButton1", akcja("Koniec")},
        {"ToolButton3", akcja("Generuj")}, {"ToolButton2", akcja("Drukuj")}, {"ToolButton7", akcja("DrukGen")}};
    for (int i = 0; i < 4; ++i) {
        auto *b = qobject_cast<QToolButton *>(pasekNarzedzi->widgetForAction(pasek[2 * i]));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QLatin1String(przyciski[i].first));
        // Each tool button triggers its action and needs an icon.
        EXPECT_EQ(b->defaultAction(), przyciski[i].second);
        EXPECT_FALSE(b->icon().isNull());
        if (i < 3) {
            EXPECT_TRUE(pasek[2 * i + 1]->isSeparator());
        }
    }

    // Opening a menu only shows it; "Koniec" closes the window.
    glowne[0]->menu()->popup(okno->mapToGlobal(QPoint(0, 0)));
    glowne[0]->menu()->hide();
    EXPECT_TRUE(okno->isVisible());
    // Koniec hides the main window.
    akcja("Koniec")->trigger();
    EXPECT_FALSE(okno->isVisible());
}

TEST_F(OknoGlowneTest, Pomoc)
{
    utworz();
    // Every help context of the program opens a page of its own, whose
    // heading names its window; anything else the contents.
    struct P
    {
        int kontekst;
        const char *plik, *naglowek;
    } przypadki[] = {
        {1, "glowne.html", "Okno główne"},
        {2, "pola.html", "Pole liczb"},
        {6, "druk.html", "Wydruk kuponów"},
        {7, "wyniki.html", "Tablica wyników"},
        {9, "symulacja.html", "Symulacja losowania"},
        {10, "ceny.html", "Ceny zakładów i wygrane"},
        {12, "kalendarz.html", "Kalendarz"},
        {0, "index.html", "Sorvane – pomoc"},
        {3, "index.html", "Sorvane – pomoc"},
    };
    QSet<QString> strony;
    for (const auto &p : przypadki) {
        // Each context maps to a file under a help directory. Contexts 0 and 3 both fall back to
        // index.html, so the nine cases give eight distinct pages.
        const QString plik = plikPomocy(p.kontekst);
        SCOPED_TRACE(qPrintable(plik));
        EXPECT_TRUE(plik.endsWith(QStringLiteral("/help/") + QLatin1String(p.plik)));
        // The build puts the help beside the program.
        QFile strona(plik);
        // The page must exist and be readable beside the built program.
        ASSERT_TRUE(strona.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(strona.readAll());
        EXPECT_TRUE(tekst.contains(QStringLiteral("<h1>") + QString::fromUtf8(p.naglowek) + QStringLiteral("</h1>")));
        strony.insert(plik);
    }
    EXPECT_EQ(strony.size(), 8);

    // The help action opens context 1's page through the desktop.
    akcja("Pomoc1")->trigger();
    ASSERT_EQ(pulpitTestowy.adresy.size(), 1u);
    EXPECT_EQ(pulpitTestowy.adresy[0], QUrl::fromLocalFile(plikPomocy(1)));

    // F1 opens the topic of the window that has the keyboard.
    wlaczKlawiszPomocy(qApp);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // F1 on a spin edit opens the main window's context 1.
    QApplication::sendEvent(liczbaZakladow, &f1);
    ASSERT_EQ(pulpitTestowy.adresy.size(), 2u);
    EXPECT_EQ(pulpitTestowy.adresy[1], QUrl::fromLocalFile(plikPomocy(1)));
    // A dialog with context 2 makes F1 on its button open page 2.
    QDialog pole(okno.get());
    pole.setProperty(WlasnoscKontekstuPomocy, 2);
    QPushButton przycisk(&pole);
    QApplication::sendEvent(&przycisk, &f1);
    // A widget with no context on it or its parents opens page 0, the contents.
    QWidget bezKontekstu;
    QApplication::sendEvent(&bezKontekstu, &f1);
    ASSERT_EQ(pulpitTestowy.adresy.size(), 4u);
    EXPECT_EQ(pulpitTestowy.adresy[2], QUrl::fromLocalFile(plikPomocy(2)));
    EXPECT_EQ(pulpitTestowy.adresy[3], QUrl::fromLocalFile(plikPomocy(0)));
}

TEST_F(OknoGlowneTest, BladWObsluzeTrafiaDoOknaBledu)
{
    utworz();
    // An exception thrown while the field call runs.
    pulpitTestowy.naPolu = [](quint8 *) { throw std::runtime_error("coś poszło nie tak"); };
    akcja("Pola")->trigger();
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    // The handler catches it and shows the exception's text under the program's title; the window
    // stays enabled.
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("Sorvane w.1.1"));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, QStringLiteral("coś poszło nie tak"));
    EXPECT_TRUE(okno->isEnabled());
}

// Runs the real number field dialog: each modal run shows it, lets a
// scenario act as the user and hides it if the scenario left it open.
class PulpitZPolem : public testy::PulpitTestowy
{
public:
    // Called on each real field dialog while it is shown, acting as the user; unset, the dialog is
    // shown and then hidden.
    std::function<void(DialogPolaLiczb *)> scenariusz;
    // Counts the dialogs the scenario left open, which the run hides itself.
    int otwarteNaKoniec = 0;

    void edytujPola(DialogPolaLiczb *pole, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb,
        const QString &tytul) override
    {
        // Calls the base Pulpit explicitly, skipping PulpitTestowy's recording version, so the
        // real dialog edits the selection.
        Pulpit::edytujPola(pole, wybor, blokady, limit, tryb, tytul);
    }
    int uruchomModalnie(QDialog *okno) override
    {
        // Shown so that the scenario's clicks reach a visible dialog.
        okno->show();
        if (auto *pole = qobject_cast<DialogPolaLiczb *>(okno); pole && scenariusz)
            scenariusz(pole);
        // A dialog still visible was not closed by the scenario; it is counted and hidden.
        if (okno->isVisible()) {
            ++otwarteNaKoniec;
            okno->hide();
        }
        // Always reports 0, whatever the scenario did.
        return 0;
    }
};

TEST_F(OknoGlowneTest, PrawdziwePoleLiczbPrzezPulpit)
{
    PulpitZPolem pulpitZPolem;
    utworzZPolem(pulpitZPolem);

    // Participating numbers: clear the field, pick 1 to 12, close.
    pulpitZPolem.scenariusz = [](DialogPolaLiczb *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Liczby biorące udział w zakładach"));
        // SpeedButton2 clears the field, the clicks select 1 to 12, and SpeedButton1 closes it.
        testy::Skladnik<QAbstractButton>(p, "SpeedButton2")->click();
        for (int n = 1; n <= 12; ++n)
            testy_pola::Kliknij(p->panelLiczby(n));
        testy::Skladnik<QAbstractButton>(p, "SpeedButton1")->click();
    };
    akcja("Pola")->trigger();
    EXPECT_EQ(etykietaUdzialu->text(), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 "));
    // C(12, 10) = 66 at bet size 10.
    EXPECT_EQ(stan.liczbaMozliwych, 66u);

    // A favourite whose weight the pop-up sets to 50% in the main window.
    pulpitZPolem.scenariusz = [](DialogPolaLiczb *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Liczby ulubione"));
        testy_pola::Kliknij(p->panelLiczby(5));
        // A right click opens the weight pop-up, and N501 sets 50%.
        testy_pola::Kliknij(p->panelLiczby(5), Qt::RightButton);
        testy::Skladnik<QAction>(p, "N501")->trigger();
        testy::Skladnik<QAbstractButton>(p, "SpeedButton1")->click();
    };
    akcja("UlubioneA")->trigger();
    EXPECT_EQ(stan.wagi[5], 50);
    EXPECT_EQ(etykietaUlubionych->text(), QStringLiteral(" 5(50%) "));
    // Number 5 fixes one of the 10 places: 11 free numbers for 9 places, C(11, 9) = 55.
    EXPECT_EQ(stan.liczbaMozliwych, dwumian(11, 9));
    // Both scenarios closed their dialogs themselves.
    EXPECT_EQ(pulpitZPolem.otwarteNaKoniec, 0);

    // The field's message boxes reach the Pulpit as well.
    oknaModalne().komunikat(
        nullptr, QStringLiteral("Błąd"), QStringLiteral("Za mało wybranych liczb!"), QMessageBox::Warning);
    // The message box went to pulpitZPolem, not to the fixture's own desktop.
    ASSERT_EQ(pulpitZPolem.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitZPolem.komunikaty[0].tytul, QStringLiteral("Błąd"));

    // Detached here, while pulpitZPolem is still alive; the local desktop is destroyed at the end
    // of the test, before TearDown.
    ustawOknaModalne(nullptr);
}

// Favourites chosen at bet size 10 and the bet size lowered to 2: opening
// "Liczby ulubione" shows all three, and leaving it with Esc keeps them.
TEST_F(OknoGlowneTest, OgladanieUlubionychNieUsuwaZadnej)
{
    PulpitZPolem pulpitZPolem;
    utworzZPolem(pulpitZPolem);

    // At bet size 10, 7, 23 and 80 are chosen, and the dialog is left with Esc.
    pulpitZPolem.scenariusz = [](DialogPolaLiczb *p) {
        for (int n : {7, 23, 80})
            testy_pola::Kliknij(p->panelLiczby(n));
        testy_pola::probujZamknac(p, testy_pola::Wyjscie::Esc);
    };
    akcja("UlubioneA")->trigger();
    ASSERT_EQ(etykietaUlubionych->text(), QStringLiteral(" 7(100%) 23(100%) 80(100%) "));

    // The new size 2 is below the three favourites.
    rozmiarZakladu->setValue(2);
    QString status;
    pulpitZPolem.scenariusz = [&status](DialogPolaLiczb *p) {
        // Reads the field's status label while the dialog is open.
        status = testy::Skladnik<QStatusBar>(p, "Statusik")->findChild<QLabel *>()->text();
        testy_pola::probujZamknac(p, testy_pola::Wyjscie::Esc);
    };
    akcja("UlubioneA")->trigger();
    // The status reports 3 chosen against the limit of 2.
    EXPECT_EQ(status, QStringLiteral("Wybrano 3 z 2"));
    EXPECT_EQ(etykietaUlubionych->text(), QStringLiteral(" 7(100%) 23(100%) 80(100%) "));
    for (int n : {7, 23, 80})
        EXPECT_EQ(stan.ulubione[n], 1) << n;
    // Leaving with Esc closed the dialog both times, and all three favourites stay.
    EXPECT_EQ(pulpitZPolem.otwarteNaKoniec, 0);
    ustawOknaModalne(nullptr);
}

} // namespace
