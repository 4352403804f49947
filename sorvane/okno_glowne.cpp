/*
 * Builds and runs the main window. Its constructor lays out the actions, menus, tool bar, bet list
 * and parameter panel, and binds each command to a handler. The numbers, weights, prices and
 * counts live in the shared StanProgramu. Every other window is asked of OknaPomocnicze when a
 * command needs it, and the optional ones are checked for nullptr. The first show reads the
 * prices, seeds the generator and recalculates. Every change of the number sets or the bet size
 * goes through przeliczParametry, which sets the labels and bounds the bet count that generation,
 * saving and opening use.
 */
#include "okno_glowne.h"

#include "akcje.h"
#include "dialog_autora.h"
#include "dialog_cen.h"
#include "dialog_postepu.h"
#include "dialog_symulacji.h"
#include "dialog_wydruku_kuponow.h"
#include "formaty.h"
#include "ikony.h"
#include "kwoty.h"
#include "losowanie.h"
#include "okna_pomocnicze.h"
#include "okno_o_programie.h"
#include "okno_wynikow.h"
#include "plik_zakladow.h"
#include "pokazanie.h"
#include "pole_liczbowe.h"
#include "pulpit.h"
#include "rejestr.h"
#include "stan_programu.h"
#include "wydruk.h"
#include "zaklady.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString WzorzecMozliwych = QStringLiteral("Liczba możliwych losowań: # ### ### ### ##0");
// The pattern with "min" is chosen while any favourites are set, so the possible-bet count is then
// shown with "min" before it (see przeliczParametry).
const QString WzorzecMozliwychMin = QStringLiteral("Liczba możliwych losowań: min # ### ### ### ##0");
const QString WzorzecCeny = QStringLiteral("Cena zakładów wynosi # ##0.00");
// The save dialog and the open dialog both use this filter; saving also gets the default suffix
// "dal".
const QString FiltrZbiorow = QStringLiteral("Pliki generatora (*.dal)");

// Labels show plain text, so no caption or count is ever read as rich text. The object name is set
// only when one is given.
QLabel *nowaEtykieta(const QString &tekst, QWidget *rodzic, const char *nazwa = nullptr)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setTextFormat(Qt::PlainText);
    if (nazwa)
        l->setObjectName(QLatin1String(nazwa));
    return l;
}

// Makes a right-aligned number box as wide as the text "10000" plus 44 pixels, so every box has
// the same width whatever its range.
PoleLiczbowe *pokretlo(const char *nazwa, int od, int do_, int wartosc, QWidget *rodzic)
{
    auto *s = new PoleLiczbowe(rodzic);
    s->setObjectName(QLatin1String(nazwa));
    // The range is set first: QSpinBox starts with the range 0..99, which would clamp a larger
    // start value.
    s->setRange(od, do_);
    s->setValue(wartosc);
    s->setFixedWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("10000")) + 44);
    s->setAlignment(Qt::AlignRight);
    return s;
}

} // namespace

// The caption of a bet set that has no file: the fixed prefix with the date text appended.
// nowyZbior, nowyGenerator and the first show use it.
QString tytulBezNazwy(const QString &data)
{
    return QStringLiteral("Sorvane [Bez nazwy] ") + data;
}

// Only references are kept, so the state and the window owner must outlive this window;
// OknaProgramu's member order ensures that.
OknoGlowne::OknoGlowne(StanProgramu &stan, OknaPomocnicze &okna, QWidget *rodzic)
    : QMainWindow(rodzic), m_stan(stan), m_okna(okna)
{
    setObjectName(QStringLiteral("okno_glowne"));
    zbudujOkno();
}

// Every action is made through akcjaOkna together with m_listaAkcji, so that object must exist
// before the first call.
QAction *OknoGlowne::nowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz)
{
    return akcjaOkna(this, m_listaAkcji, nazwa, tytul, podpowiedz);
}

// Builds the whole window once, from the constructor. The actions come first, since the menus and
// tool bar take them; then the client area, the signal links and the size follow.
void OknoGlowne::zbudujOkno()
{
    setWindowTitle(QStringLiteral("Generator [Bez nazwy]"));
    setWindowIcon(ikonaProgramu());
    // Help context 1 marks the main window; the field dialog carries 2.
    setProperty(WlasnoscKontekstuPomocy, 1);

    // Actions.
    m_listaAkcji = new QObject(this);
    m_listaAkcji->setObjectName(QStringLiteral("ActionList1"));
    m_koniec = nowaAkcja("Koniec", QStringLiteral("Koniec"), QStringLiteral("Wyjście z programu"));
    m_pola = nowaAkcja("Pola", QStringLiteral("Liczby biorące udział w zakładach"),
        QStringLiteral("Liczby biorące udział w zakładach"));
    m_generuj = nowaAkcja("Generuj", QStringLiteral("Generowanie zakładów"), QStringLiteral("Generowanie zakładów"));
    m_zapisz = nowaAkcja("Zapisz", QStringLiteral("Zapisz do pliku"), QString());
    m_otworz = nowaAkcja("Otworz", QStringLiteral("Otwórz plik"), QString());
    m_nowy = nowaAkcja("Nowy", QStringLiteral("Nowy generator"), QString());
    m_symulacja = nowaAkcja("Symulacja", QStringLiteral("Symulacja"), QString());
    m_zbiory = nowaAkcja("Zbiory", QStringLiteral("&Tablica wyników"), QString());
    m_nowyZbior = nowaAkcja("Nowyplik", QStringLiteral("Nowy zbiór"), QString());
    m_ulubione = nowaAkcja("UlubioneA", QStringLiteral("Liczby ulubione"), QStringLiteral("Edycja liczb ulubionych"));
    m_ceny = nowaAkcja("Ceny", QStringLiteral("&Ceny "), QString());
    m_edytuj = nowaAkcja("Edytuj", QStringLiteral("Edytuj"), QStringLiteral("Edytuj zakład"));
    m_drukuj = nowaAkcja("Drukuj", QStringLiteral("Drukuj"), QStringLiteral("Drukowanie zakładów"));
    m_drukGen = nowaAkcja("DrukGen", QStringLiteral("DrukGen"), QStringLiteral("Wydruk zakładów"));
    // Only the four actions shown on the tool bar get icons.
    m_koniec->setIcon(ikonaKoniec());
    m_generuj->setIcon(ikonaGeneruj());
    m_drukuj->setIcon(ikonaDrukuj());
    m_drukGen->setIcon(ikonaDrukGen());

    auto wiaz = [this](QAction *a, void (OknoGlowne::*obsluga)()) { wiazAkcje(this, a, obsluga); };
    wiaz(m_koniec, &OknoGlowne::zakoncz);
    wiaz(m_pola, &OknoGlowne::edytujUdzial);
    wiaz(m_generuj, &OknoGlowne::generuj);
    wiaz(m_ulubione, &OknoGlowne::edytujUlubione);
    wiaz(m_zapisz, &OknoGlowne::zapisz);
    wiaz(m_otworz, &OknoGlowne::otworz);
    wiaz(m_nowyZbior, &OknoGlowne::nowyZbior);
    wiaz(m_nowy, &OknoGlowne::nowyGenerator);
    // Edytuj appears in no menu and on no tool button: a double click on the bet list triggers it
    // through eventFilter.
    wiaz(m_edytuj, &OknoGlowne::edytujZaklad);
    wiaz(m_drukGen, &OknoGlowne::drukujZaklady);
    wiaz(m_ceny, &OknoGlowne::pokazCeny);
    wiaz(m_symulacja, &OknoGlowne::pokazSymulacje);
    wiaz(m_drukuj, &OknoGlowne::pokazWydrukKuponow);
    wiaz(m_zbiory, &OknoGlowne::pokazTabliceWynikow);

    // Menu: items carry their own captions and run the actions.
    const auto pozycja = &pozycjaMenu;
    QMenu *plik = menuBar()->addMenu(QStringLiteral("&Plik"));
    plik->setObjectName(QStringLiteral("Plik1"));
    pozycja(plik, "Nowyzbir1", QStringLiteral("&Nowy zbiór"), m_nowyZbior);
    pozycja(plik, "Zapiszdopliku1", QStringLiteral("&Zapisz do pliku"), m_zapisz);
    pozycja(plik, "Otwrzplik1", QStringLiteral("&Otwórz plik"), m_otworz);
    plik->addSeparator();
    pozycja(plik, "Koniec1", QStringLiteral("&Koniec"), m_koniec);

    QMenu *opcje = menuBar()->addMenu(QStringLiteral("&Opcje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    pozycja(opcje, "Liczbyulubione1", QStringLiteral("Liczby &ulubione"), m_ulubione);
    pozycja(opcje, "Liczbybiorceudzia1", QStringLiteral("Liczby biorące udział w &zakładach"), m_pola);
    opcje->addSeparator();
    pozycja(opcje, "Tablicawynikw1", QStringLiteral("&Tablica wyników"), m_zbiory);
    opcje->addSeparator();
    pozycja(opcje, "Ceny1", QStringLiteral("&Ceny "), m_ceny);

    QMenu *generator = menuBar()->addMenu(QStringLiteral("&Generator"));
    generator->setObjectName(QStringLiteral("Generator1"));
    pozycja(generator, "Generowaniezakadw1", QStringLiteral("&Generowanie zakładów"), m_generuj);
    generator->addSeparator();
    pozycja(generator, "Symulacja1", QStringLiteral("&Symulacja"), m_symulacja);

    QMenu *oprogramie = menuBar()->addMenu(QStringLiteral("O programie..."));
    oprogramie->setObjectName(QStringLiteral("Oprogramie1"));
    // Help and About have no action: pozycja gets nullptr, and the items it returns are connected
    // below. Each handler is wrapped in chronione, like the other handlers.
    m_pomocPozycja = pozycja(oprogramie, "Pomoc1", QStringLiteral("&Pomoc"), nullptr);
    oprogramie->addSeparator();
    m_oProgramiePozycja = pozycja(oprogramie, "Oprogramie2", QStringLiteral("&O programie"), nullptr);
    connect(m_pomocPozycja, &QAction::triggered, this, [this] { chronione(this, [this] { pokazPomoc(); }); });
    connect(
        m_oProgramiePozycja, &QAction::triggered, this, [this] { chronione(this, [this] { pokazOknoOProgramie(); }); });

    // Tool bar.
    m_pasekNarzedzi = new QToolBar(this);
    m_pasekNarzedzi->setObjectName(QStringLiteral("ToolBar1"));
    m_pasekNarzedzi->setMovable(false);
    m_pasekNarzedzi->setFloatable(false);
    // The tool bar is fixed in place and shows 24-pixel icons without text.
    m_pasekNarzedzi->setIconSize(QSize(24, 24));
    m_pasekNarzedzi->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_pasekNarzedzi);
    auto przycisk = [this](const char *nazwa, QAction *akcja) { return przyciskPaska(m_pasekNarzedzi, nazwa, akcja); };
    m_przyciskKoniec = przycisk("ToolButton1", m_koniec);
    m_pasekNarzedzi->addSeparator();
    m_przyciskGeneruj = przycisk("ToolButton3", m_generuj);
    m_pasekNarzedzi->addSeparator();
    m_przyciskDrukuj = przycisk("ToolButton2", m_drukuj);
    m_pasekNarzedzi->addSeparator();
    m_przyciskDrukGen = przycisk("ToolButton7", m_drukGen);

    // Client area: the bet list on the left, the parameters on the right.
    auto *srodek = new QWidget(this);
    auto *uklad = new QHBoxLayout(srodek);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(4);
    setCentralWidget(srodek);

    auto *lista = new QGroupBox(QStringLiteral(" Lista zakładów "), srodek);
    lista->setObjectName(QStringLiteral("GroupBox4"));
    m_listaZakladow = new QListWidget(lista);
    m_listaZakladow->setObjectName(QStringLiteral("ListBox1"));
    // Uniform sizes let the view take every line's height from one line instead of measuring each,
    // which keeps long bet lists quick to fill.
    m_listaZakladow->setUniformItemSizes(true);
    // Ten thousand lines are laid out a batch at a time between events, so
    // that selecting the first line of a new list waits for one batch only.
    m_listaZakladow->setLayoutMode(QListView::Batched);
    m_listaZakladow->setBatchSize(500);
    // Wide enough for a bet of ten two-digit numbers.
    m_listaZakladow->setMinimumWidth(
        m_listaZakladow->fontMetrics().horizontalAdvance(QStringLiteral("10000)=> 10 20 30 40 50 60 70 71 72 80 "))
        + 24);
    // The filter goes on the viewport, because that is where the list's mouse events arrive;
    // eventFilter turns a double click there into Edytuj.
    m_listaZakladow->viewport()->installEventFilter(this);
    auto *ukladListy = new QVBoxLayout(lista);
    ukladListy->setContentsMargins(6, 6, 6, 6);
    ukladListy->addWidget(m_listaZakladow);
    // Stretch 1 gives the list all the spare width; the panel, with stretch 0, keeps its minimum.
    uklad->addWidget(lista, 1);

    auto *panel = new QWidget(srodek);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *ukladPanelu = new QVBoxLayout(panel);
    ukladPanelu->setContentsMargins(0, 0, 0, 0);
    ukladPanelu->setSpacing(4);
    uklad->addWidget(panel, 0);

    const QColor turkus(0x00, 0x80, 0x80);
    auto liczby = [&](const char *nazwaGrupy, const QString &tytul, const char *nazwa, const QString &podpowiedz,
                      int rozciaganie) {
        auto *grupa = new QGroupBox(tytul, panel);
        grupa->setObjectName(QLatin1String(nazwaGrupy));
        QLabel *l = nowaEtykieta(QStringLiteral(" "), grupa, nazwa);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, turkus);
        l->setPalette(pal);
        // Word wrap lets a long run of numbers break into lines within the panel's width instead
        // of widening the panel.
        l->setWordWrap(true);
        l->setToolTip(podpowiedz);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A double click on either label reaches eventFilter, which opens the editor of that
        // label's set.
        l->installEventFilter(this);
        auto *u = new QVBoxLayout(grupa);
        u->setContentsMargins(6, 4, 6, 6);
        u->addWidget(l);
        ukladPanelu->addWidget(grupa, rozciaganie);
        return l;
    };
    // The participating numbers take the height their texts leave, so that
    // the bet parameters below stay put (under the pointer) as the numbers
    // change.
    m_ulubioneEtykieta = liczby("GroupBox1", QStringLiteral(" Liczby ulubione "), "LUlubione",
        QStringLiteral("Podwójnie kliknij w celu edycji \nliczb ulubionych"), 0);
    m_udzialEtykieta = liczby("GroupBox2", QStringLiteral(" Liczby biorące udział w zakładach "), "LZIlu",
        QStringLiteral("Podwójnie kliknij w celu edycji \nliczb biorących udział w zakładach"), 1);

    auto *parametry = new QGroupBox(QStringLiteral(" Parametry zakładów "), panel);
    parametry->setObjectName(QStringLiteral("GroupBox3"));
    auto *siatka = new QGridLayout(parametry);
    siatka->setContentsMargins(6, 4, 6, 6);
    siatka->setVerticalSpacing(3);
    // These are start values only: the first show sets both the bet size and the number of bets to
    // 10.
    m_rozmiarZakladuSpin = pokretlo("SpinEdit2", 1, 10, 6, parametry);
    m_liczbaZakladowSpin = pokretlo("SpinEdit3", 0, NajwiecejZakladow, 10, parametry);
    // The draws (1..12) and the stake factor (1..10) only enter the list's price (cenaListy) and
    // the coupon data (zakladyKuponow).
    m_liczbaLosowanSpin = pokretlo("SpinEdit1", 1, 12, 1, parametry);
    m_krotnoscStawkiSpin = pokretlo("SpinEdit4", 1, 10, 1, parametry);
    const std::pair<const char *, QSpinBox *> wiersze[] = {
        {"Liczba skreśleń w zakładzie", m_rozmiarZakladuSpin},
        {"Liczba generowanych zakładów", m_liczbaZakladowSpin},
        {"Ilość losowań", m_liczbaLosowanSpin},
        {"Krotność stawki podstawowej", m_krotnoscStawkiSpin},
    };
    int w = 0;
    for (const auto &[tekst, pole] : wiersze) {
        QLabel *l = nowaEtykieta(QString::fromUtf8(tekst), parametry);
        l->setBuddy(pole);
        siatka->addWidget(l, w, 0);
        siatka->addWidget(pole, w, 1, Qt::AlignRight);
        ++w;
    }
    // Both labels start empty: przeliczParametry fills the possible-bet count, and cenaListy fills
    // the price.
    m_mozliweEtykieta = nowaEtykieta(QString(), parametry, "Label1");
    m_cenaListyEtykieta = nowaEtykieta(QString(), parametry, "Label3");
    for (QLabel *l : {m_mozliweEtykieta, m_cenaListyEtykieta}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for the longest count, so the panel keeps its width.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(formatFloat(WzorzecMozliwychMin, 1646492110120.0)) + 4);
        // Each of the two labels takes a whole row across both columns, below the four spin box
        // rows.
        siatka->addWidget(l, w++, 0, 1, 2);
    }
    ukladPanelu->addWidget(parametry);
    // The design width, or what the parameters' labels need in full: a
    // narrower panel would cut their texts.
    panel->setMinimumWidth(std::max(254, ukladPanelu->totalMinimumSize().width()));

    // A bet size typed digit by digit counts when complete (see PoleLiczbowe).
    connect(m_rozmiarZakladuSpin, &PoleLiczbowe::wartoscPrzyjeta, this,
        [this] { chronione(this, [this] { przeliczParametry(); }); });
    // Every change of the count, typed or set in code, runs ograniczLiczbeZakladow, which pulls a
    // value above NajwiecejZakladow back down to it.
    connect(m_liczbaZakladowSpin, &QSpinBox::valueChanged, this,
        [this] { chronione(this, [this] { ograniczLiczbeZakladow(); }); });

    // The design sizes, or more where this desktop's fonts need it: a
    // smaller window would cut off the bet parameters.
    layout()->activate();
    setMinimumSize(QSize(400, 400).expandedTo(layout()->totalMinimumSize()));
    resize(QSize(510, 424).expandedTo(sizeHint()));
    wysrodkujNaEkranie(*this);
}

// Only the first show prepares the program. The base handler runs first, so the window is visible
// before any error box the preparation raises. The flag is set before the call, so a failing
// preparation is not started again.
void OknoGlowne::showEvent(QShowEvent *zdarzenie)
{
    QMainWindow::showEvent(zdarzenie);
    if (m_pokazane)
        return;
    m_pokazane = true;
    chronione(this, [this] { przygotujPierwszePokazanie(); });
}

// Reads a price stored under the key, e.g. "Cena" under "Software\Sorva\Cena". It returns 0 after
// showing a message when the read fails, the text is empty or the text does not convert; otherwise
// it returns the converted amount.
double OknoGlowne::wczytajKwote(const QString &klucz, const QString &nazwa)
{
    const QString sciezka = QStringLiteral("Software\\Sorva\\") + klucz;
    QString tekst;
    try {
        tekst = czytajRejestr(sciezka);
    } catch (const BladRejestru &e) {
        pokazBlad(this, QString::fromUtf8(e.what()));
        return 0;
    }
    // An empty text is replaced in the store by "0". A failed write is only reported, and 0 is
    // returned either way.
    if (tekst.isEmpty()) {
        try {
            zapiszRejestr(sciezka, QStringLiteral("0"));
        } catch (const BladRejestru &e) {
            pokazBlad(this, QString::fromUtf8(e.what()));
        }
        return 0;
    }
    // Read as the prices dialog stores it: as typed, so "2," too.
    const std::optional<double> kwota = kwotaZTekstu(tekst);
    if (!kwota) {
        // The stored text stays as it is: the user mends it in the prices
        // dialog, and another locale may still read it.
        const QString cytat = QStringLiteral("Zapisana ") + nazwa + QStringLiteral(" „") + poczatekTekstu(tekst);
        // When kwotaZeSwoimSeparatorem returns a text, the message quotes it and names the
        // separator. With a locale whose decimal point is ",", it reports a dot standing where the
        // comma belongs; otherwise it reports the reverse.
        if (const std::optional<QString> poprawna = kwotaZeSwoimSeparatorem(tekst)) {
            const bool kropka = QLocale().decimalPoint() == QStringLiteral(",");
            pokazBlad(this,
                cytat
                    + (kropka ? QStringLiteral("” ma kropkę tam, gdzie powinien być przecinek dziesiętny („")
                              : QStringLiteral("” ma przecinek tam, gdzie powinna być kropka dziesiętna („"))
                    + poczatekTekstu(*poprawna) + QStringLiteral("”). Przyjęto 0."));
        } else {
            pokazBlad(this, cytat + QStringLiteral("” nie jest skończoną liczbą. Przyjęto 0."));
        }
        return 0;
    }
    return *kwota;
}

void OknoGlowne::przygotujPierwszePokazanie()
{
    // Every step goes on past a setting that cannot be read, converted or
    // written: the generator is always seeded and the parameters recalculated.
    m_stan.cena = wczytajKwote(QStringLiteral("Cena"), QStringLiteral("cena zakładu"));
    // The set's date is today's until a file is opened; the caption below shows it.
    m_stan.dataZbioru = tekstDaty(QDate::currentDate());
    m_stan.nagroda = wczytajKwote(QStringLiteral("Nagroda"), QStringLiteral("stawka nagrody"));
    losujZiarno();
    setWindowTitle(tytulBezNazwy(m_stan.dataZbioru));
    // The count and the size both go to 10 before the recalculation, which may then replace the
    // count: e.g. with 66 possible bets, the count's maximum and its value both become 66.
    m_liczbaZakladowSpin->setValue(10);
    m_rozmiarZakladuSpin->setValue(10);
    przeliczParametry();
}

// Recalculates from the sets in the state and the size in the spin box. It shows the two number
// texts and the possible-bet count, bounds the bet count by that number, and stores the size in
// the state last.
void OknoGlowne::przeliczParametry()
{
    const int rozmiar = m_rozmiarZakladuSpin->value();
    const WynikPrzeliczenia w = m_stan.przeliczZbiory(rozmiar);
    m_ulubioneEtykieta->setText(w.ulubione);
    m_udzialEtykieta->setText(w.udzial);
    m_stan.liczbaKombinacji = w.liczbaKombinacji;
    m_mozliweEtykieta->setText(formatFloat(m_stan.liczbaUlubionych == 0 ? WzorzecMozliwych : WzorzecMozliwychMin,
        static_cast<double>(m_stan.liczbaMozliwych)));
    // With 0 possible bets, or more than NajwiecejZakladow, the count's maximum goes back to
    // NajwiecejZakladow and its value stays. Otherwise the count is set to every possible bet:
    // e.g. 6 possible bets give maximum 6 and value 6, even when 10 were asked for.
    if (m_stan.liczbaMozliwych == 0 || m_stan.liczbaMozliwych > quint64(NajwiecejZakladow)) {
        m_liczbaZakladowSpin->setMaximum(NajwiecejZakladow);
    } else {
        m_liczbaZakladowSpin->setMaximum(static_cast<int>(m_stan.liczbaMozliwych));
        m_liczbaZakladowSpin->setValue(static_cast<int>(m_stan.liczbaMozliwych));
    }
    m_stan.rozmiarZakladu = rozmiar;
}

int OknoGlowne::rozmiarZakladu() const
{
    return m_rozmiarZakladuSpin->value();
}

void OknoGlowne::zakoncz()
{
    close();
}

// Any number of the field may be picked (limit LiczbyPola). The parameters are recalculated after
// the edit returns, whether anything changed or not.
void OknoGlowne::edytujUdzial()
{
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.udzial, m_stan.blokadyUdzialu, LiczbyPola, 2,
        QStringLiteral("Liczby biorące udział w zakładach"));
    przeliczParametry();
}

void OknoGlowne::edytujUlubione()
{
    // Favourites are offered only among the participating numbers: each participating number is
    // left free (1), and every other number is locked (2).
    for (int n = 1; n <= LiczbyPola; ++n)
        m_stan.blokadyUlubionych[n] = m_stan.udzial[n] == 1 ? 1 : 2;
    // At most the bet size may be picked as favourites.
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.ulubione, m_stan.blokadyUlubionych, m_rozmiarZakladuSpin->value(),
        3, QStringLiteral("Liczby ulubione"));
    przeliczParametry();
}

// If the owner gives no results window, the command does nothing.
void OknoGlowne::pokazTabliceWynikow()
{
    if (OknoWynikow *wyniki = m_okna.oknoWynikow())
        pulpit().uruchomModalnie(wyniki);
}

// A count above NajwiecejZakladow is brought down to it, and the maximum is set to the same value.
void OknoGlowne::ograniczLiczbeZakladow()
{
    if (m_liczbaZakladowSpin->value() > NajwiecejZakladow) {
        m_liczbaZakladowSpin->setMaximum(NajwiecejZakladow);
        m_liczbaZakladowSpin->setValue(NajwiecejZakladow);
    }
}

// The scope operator calls the free function pokazPomoc, which this member's own name would
// otherwise hide; 1 is the main window's help context.
void OknoGlowne::pokazPomoc()
{
    ::pokazPomoc(this, 1);
}

// The list's price is stake factor × draws × bet lines × bet price: e.g. factor 2, 3 draws, 10
// lines and a price of 1.5 give 60 units, which is 90.00. The product starts as qint64, so large
// lists cannot overflow int.
void OknoGlowne::cenaListy()
{
    const qint64 jednostki
        = qint64(m_krotnoscStawkiSpin->value()) * m_liczbaLosowanSpin->value() * m_listaZakladow->count();
    m_cenaListyEtykieta->setText(formatFloat(WzorzecCeny, static_cast<double>(jednostki) * m_stan.cena));
}

// Generates the bet list anew. The typed size is applied, the sets are recalculated, and up to n
// distinct bets are drawn from the program's generator, with progress shown and a way to stop.
void OknoGlowne::generuj()
{
    // A bet size still being typed is applied before the run, not in its middle.
    m_rozmiarZakladuSpin->przyjmijWpisane();
    // The size is read after the pending input is applied, and it is stored in the state before
    // generating.
    const int rozmiar = m_rozmiarZakladuSpin->value();
    m_stan.rozmiarZakladu = rozmiar;

    // The sets may have changed since the last recalculation; the count of
    // possible bets must match them, or the loop below could never end.
    const WynikPrzeliczenia w = m_stan.przeliczZbiory(rozmiar);

    // The run makes at most the number of possible bets: e.g. 10 asked with 6 possible gives n =
    // 6, and 0 possible gives an empty list.
    const qint64 n
        = static_cast<qint64>(std::min<quint64>(quint64(m_liczbaZakladowSpin->value()), m_stan.liczbaMozliwych));

    DaneLosowania dane;
    dane.rozmiar = rozmiar;
    dane.ulubione = m_stan.ulubione;
    dane.wagi = m_stan.wagi;
    dane.listaUdzialu = m_stan.listaUdzialu;
    // The count of participating numbers comes from this fresh recalculation, not from the last
    // one.
    dane.liczbaUdzialu = w.liczbaUdzialu;
    // The generator keeps the bets of the run and tells a repeated one.
    GeneratorZakladow generator(dane, n);
    // Accepted lines wait here and join the list in one insertion whenever
    // the progress lets events run, and at the end. (Made before the list is
    // emptied, so that the many small blocks the list frees are reused by
    // the lines instead of being merged again for these larger ones.)
    QStringList oczekujace;
    oczekujace.reserve(n);

    m_listaZakladow->clear();
    // The progress gets the owner's progress dialog, which may be nullptr, and n as the total.
    // przedOdswiezeniem moves the waiting lines into the list before every refresh.
    Postep postep(m_okna.dialogOblicz(), this, n);
    auto dopisz = [&] {
        if (!oczekujace.isEmpty()) {
            m_listaZakladow->addItems(oczekujace);
            oczekujace.clear();
        }
    };
    postep.przedOdswiezeniem = dopisz;

    Losowanie &los = generatorProgramu();
    // q is the number of the next accepted line, 1..n. A try that probuj rejects does not advance
    // it, so the loop ends only when n different bets have been found.
    qint64 q = 1;
    while (q <= n) {
        // A stopped run keeps the lines made so far, but the price is not recalculated and no line
        // is selected.
        if (!postep.krok()) {
            dopisz();
            return;
        }
        if (!generator.probuj(los))
            continue;
        // The line is numbered q and built from the bet the generator has just accepted.
        oczekujace.append(tekstLiniiZakladu(q, generator.ostatni()));
        postep.zrobione(q);
        ++q;
    }
    dopisz();
    postep.koniec();
    // The price is set and the first line selected only after a complete run.
    cenaListy();
    if (m_listaZakladow->count() > 0)
        m_listaZakladow->setCurrentRow(0);
}

// Only double clicks are handled. The participating-numbers label opens its editor directly, and
// the favourites label opens its editor through its action; both consume the event. On the list,
// the Edytuj action runs and the event is passed on, so the list still handles it.
bool OknoGlowne::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonDblClick) {
        if (obiekt == m_udzialEtykieta) {
            chronione(this, [this] { edytujUdzial(); });
            return true;
        }
        if (obiekt == m_ulubioneEtykieta) {
            m_ulubione->trigger();
            return true;
        }
        if (obiekt == m_listaZakladow->viewport()) {
            m_edytuj->trigger();
            return false;
        }
    }
    return QMainWindow::eventFilter(obiekt, zdarzenie);
}

qsizetype OknoGlowne::liczbaZakladow() const
{
    return m_listaZakladow->count();
}

// Takes a snapshot of the list's line texts together with the bet size, draws and stake factor,
// for coupons, saving and printing.
ZakladyKuponow OknoGlowne::zakladyKuponow() const
{
    ZakladyKuponow z;
    z.linie.reserve(m_listaZakladow->count());
    for (int i = 0; i < m_listaZakladow->count(); ++i)
        z.linie.append(m_listaZakladow->item(i)->text());
    z.rozmiarZakladu = m_rozmiarZakladuSpin->value();
    z.losowania = m_liczbaLosowanSpin->value();
    z.krotnosc = m_krotnoscStawkiSpin->value();
    return z;
}

// Saves the current sets and list under a chosen name, and keeps the chosen folder for the next
// save or open dialog. The stored count is the spin box's value, not the number of lines listed.
void OknoGlowne::zapisz()
{
    const QString sciezka = wybierzPlikDoZapisu(
        this, QStringLiteral("Zapisz do pliku"), m_folderZbiorow, FiltrZbiorow, QStringLiteral("dal"));
    if (sciezka.isEmpty())
        return;
    m_folderZbiorow = QFileInfo(sciezka).absolutePath();
    PlikZakladow plik;
    plik.data = tekstDaty(QDate::currentDate());
    plik.rozmiar = m_rozmiarZakladuSpin->value();
    plik.liczbaZakladow = m_liczbaZakladowSpin->value();
    std::copy(std::begin(m_stan.wagi), std::end(m_stan.wagi), std::begin(plik.wagi));
    std::copy(std::begin(m_stan.udzial), std::end(m_stan.udzial), std::begin(plik.udzial));
    std::copy(std::begin(m_stan.ulubione), std::end(m_stan.ulubione), std::begin(plik.ulubione));
    plik.zaklady = zakladyKuponow().linie;
    // Written beside the old file and put in its place (zapis_pliku.h): a
    // failed save leaves the old file whole.
    if (!zapiszPlikZakladow(sciezka, plik))
        pokazBlad(this, QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku."));
}

// A read failure leaves the list, the sets and the caption untouched; only the remembered folder
// changes.
void OknoGlowne::otworz()
{
    const QString sciezka = pulpit().plikDoOtwarcia(this, QStringLiteral("Otwórz plik"), m_folderZbiorow, FiltrZbiorow);
    if (sciezka.isEmpty())
        return;
    m_folderZbiorow = QFileInfo(sciezka).absolutePath();
    // The whole file is read and checked first: a file that cannot be read
    // changes nothing on screen, the caption keeps its file.
    PlikZakladow plik;
    if (!czytajPlikZakladow(sciezka, plik)) {
        pokazBlad(this, QStringLiteral("Nastąpił błąd odczytu. Dane nie zostały wczytane."));
        return;
    }
    zastosujPlik(plik, QFileInfo(sciezka).fileName());
}

// Applies a file that has been read: the list, date, size, count, weights, participating numbers
// and favourites, then the recalculation, the caption and the price.
void OknoGlowne::zastosujPlik(const PlikZakladow &plik, const QString &nazwaPliku)
{
    m_listaZakladow->clear();
    m_stan.dataZbioru = plik.data;
    // The size's change recalculates with the sets as they were; the count
    // is set again below, within the bound of the file's sets.
    m_rozmiarZakladuSpin->setValue(std::clamp(plik.rozmiar, 1, 10));
    m_liczbaZakladowSpin->setValue(plik.liczbaZakladow);
    std::copy(std::begin(plik.wagi), std::end(plik.wagi), std::begin(m_stan.wagi));
    std::copy(std::begin(plik.udzial), std::end(plik.udzial), std::begin(m_stan.udzial));
    std::copy(std::begin(plik.ulubione), std::end(plik.ulubione), std::begin(m_stan.ulubione));
    // The lines go in as the file stores them, with their numbers.
    m_listaZakladow->addItems(plik.zaklady);
    przeliczParametry();
    setWindowTitle(QStringLiteral("Sorvane [") + nazwaPliku + QStringLiteral("] ") + m_stan.dataZbioru);
    // E.g. a file count of 50 with 20 possible bets leaves a maximum of 20, so the box shows 20.
    m_liczbaZakladowSpin->setValue(plik.liczbaZakladow);
    // The price uses the draws and stake factor the spin boxes hold, since opening a file does not
    // set them here.
    cenaListy();
}

// Empties the list and resets the sets, weights, size and caption to a fresh unnamed set. The
// price label is emptied, as there is no list to price.
void OknoGlowne::nowyZbior()
{
    m_listaZakladow->clear();
    m_stan.wszystkieBezUlubionych();
    m_stan.pelneWagi();
    m_rozmiarZakladuSpin->setValue(10);
    setWindowTitle(tytulBezNazwy(tekstDaty(QDate::currentDate())));
    // Recalculated before the count is set: the bound left by the old sets
    // (1 when only ten numbers took part) would otherwise clamp it.
    przeliczParametry();
    m_liczbaZakladowSpin->setValue(10);
    m_cenaListyEtykieta->clear();
}

// Unlike nowyZbior, this keeps the bet list, the weights and the price label. It resets the sets,
// the size and the caption, and the count after the recalculation.
void OknoGlowne::nowyGenerator()
{
    m_stan.wszystkieBezUlubionych();
    m_rozmiarZakladuSpin->setValue(10);
    przeliczParametry();
    m_liczbaZakladowSpin->setValue(10);
    setWindowTitle(tytulBezNazwy(tekstDaty(QDate::currentDate())));
}

void OknoGlowne::edytujZaklad()
{
    // Every favourite lock is freed before anything else, even when no bet is edited, so the
    // dialog lets any number be picked.
    std::fill(std::begin(m_stan.blokadyUlubionych), std::end(m_stan.blokadyUlubionych), 1);
    const int wiersz = m_listaZakladow->currentRow();
    // Only a selected current line is edited; an empty list or a missing current row does nothing.
    if (m_listaZakladow->count() == 0 || wiersz < 0 || !m_listaZakladow->item(wiersz)->isSelected())
        return;
    QListWidgetItem *pozycja = m_listaZakladow->item(wiersz);
    // The line's numbers fill the editing buffer, and at most the bet size may be picked in the
    // dialog.
    wyborZLinii(pozycja->text(), m_stan.buforEdycji);
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.buforEdycji, m_stan.blokadyUlubionych,
        m_rozmiarZakladuSpin->value(), 1, QStringLiteral("Edycja zakładu"));
    ZbiorLiczb zaklad;
    for (int n = 1; n <= LiczbyPola; ++n)
        if (m_stan.buforEdycji[n])
            zaklad.dodaj(n);
    // The edited line keeps its number (row + 1) and gets the numbers left in the buffer.
    pozycja->setText(tekstLiniiZakladu(wiersz + 1, zaklad));
}

void OknoGlowne::drukujZaklady()
{
    if (m_listaZakladow->count() == 0) {
        pokazBladWejscia(this, QStringLiteral("Brak zakładów do wydruku!"));
        return;
    }
    // The printout is the list's lines under a header with the set's date.
    QStringList linie = zakladyKuponow().linie;
    linie.prepend(QStringLiteral("Zakłady wygenerowane ") + m_stan.dataZbioru);
    drukujTekst(this, m_okna.drukarka(), linie);
}

void OknoGlowne::pokazCeny()
{
    // The price label keeps its text until the next generation or opening.
    if (DialogCen *ceny = m_okna.dialogCeny())
        pulpit().uruchomModalnie(ceny);
}

void OknoGlowne::pokazSymulacje()
{
    // If the owner gives no simulation dialog, the command does nothing.
    if (DialogSymulacji *symul = m_okna.dialogSymul())
        pulpit().uruchomModalnie(symul);
}

void OknoGlowne::pokazWydrukKuponow()
{
    // If the owner gives no coupon print dialog, the command does nothing.
    if (DialogWydrukuKuponow *druk = m_okna.dialogDruk())
        pulpit().uruchomModalnie(druk);
}

void OknoGlowne::pokazOknoOProgramie()
{
    // The author dialog, which may be nullptr, is handed to pokazOProgramie as it is.
    pokazOProgramie(this, m_okna.dialogInfo());
}
