#include "okno_wynikow.h"

#include "akcje.h"
#include "dialog_dat.h"
#include "dialog_licznosci.h"
#include "dialog_nowego_wyniku.h"
#include "dialog_postepu.h"
#include "dialog_wystapien.h"
#include "ikony.h"
#include "kupon.h"
#include "liczby_tekstu.h"
#include "okna_pomocnicze.h"
#include "pliki_tekstowe.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "stan_programu.h"
#include "wyniki.h"

#include <QAbstractListModel>
#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString FiltrPlikow = QStringLiteral("Tekstowe (*.txt)");
const QString RozszerzeniePlikow = QStringLiteral("txt");
const QString BladOdczytu = QStringLiteral("Nastąpił błąd odczytu. Dane nie zostały wczytane.");
const QString BladZapisu = QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane.");
const QString BladZapisuDoPliku = QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku.");
const QString NieZnaleziono = QStringLiteral("Nie znaleziono.");

} // namespace

// The list's model: the results table itself, which tells the list of every
// change.
class ModelWynikow : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const TablicaWynikow &tablica() const { return m_tablica; }

    int rowCount(const QModelIndex &rodzic = QModelIndex()) const override
    {
        return rodzic.isValid() ? 0 : static_cast<int>(m_tablica.rozmiar());
    }
    QVariant data(const QModelIndex &indeks, int rola) const override
    {
        if (rola != Qt::DisplayRole || !indeks.isValid() || indeks.row() >= m_tablica.rozmiar())
            return QVariant();
        return m_tablica.linia(indeks.row());
    }

    void dodaj(const QString &linia)
    {
        const int wiersz = rowCount();
        beginInsertRows(QModelIndex(), wiersz, wiersz);
        m_tablica.dodaj(linia);
        endInsertRows();
    }
    void usun(qsizetype wiersz)
    {
        beginRemoveRows(QModelIndex(), static_cast<int>(wiersz), static_cast<int>(wiersz));
        m_tablica.usun(wiersz);
        endRemoveRows();
    }
    void zastap(TablicaWynikow &&tablica)
    {
        beginResetModel();
        m_tablica = std::move(tablica);
        endResetModel();
    }

private:
    TablicaWynikow m_tablica;
};

OknoWynikow::OknoWynikow(StanProgramu &stan, const ZrodloKuponow &zaklady, OknaPomocnicze &okna, QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
    , m_stan(stan)
    , m_zaklady(zaklady)
    , m_okna(okna)
{
    setObjectName(QStringLiteral("okno_wyniki"));
    ZbudujOkno();
    UstawStanPoczatkowy();
}

OknoWynikow::~OknoWynikow() = default;

const TablicaWynikow &OknoWynikow::Tablica() const
{
    return m_model->tablica();
}

QAction *OknoWynikow::NowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz, const QIcon &ikona)
{
    return AkcjaOkna(this, m_listaAkcji, nazwa, tytul, podpowiedz, ikona);
}

void OknoWynikow::ZbudujOkno()
{
    setProperty(WlasnoscKontekstuPomocy, 7);

    // Actions.
    m_listaAkcji = new QObject(this);
    m_listaAkcji->setObjectName(QStringLiteral("ActionList1"));
    Koniec = NowaAkcja("Koniec", QStringLiteral("Koniec"), QStringLiteral("Zamknij okno"), IkonaKoniec());
    Otworz
        = NowaAkcja("Otworz", QStringLiteral("Otwórz plik"), QStringLiteral("Otwórz plik z wynikami"), IkonaOtworz());
    Wybor = NowaAkcja(
        "Wybor", QStringLiteral("Wybierz z listy"), QStringLiteral("Wybranie wynkiu z listy"), IkonaWybor());
    Nowy = NowaAkcja("Nowy", QStringLiteral("Dodaj nowy wynik"), QStringLiteral("Dodanie nowego wyniku do zbioru"),
        IkonaNowyWynik());
    Usun = NowaAkcja(
        "Usun", QStringLiteral("Usuń wynik"), QStringLiteral("Usunięcie wyniku z tablicy"), IkonaUsunWynik());
    NowyPlik = NowaAkcja("NowyPlik", QStringLiteral("Nowa tablica"), QString(), QIcon());
    Statystyka = NowaAkcja("Statystyka", QStringLiteral("Statystyka podstawowa"),
        QStringLiteral("Podstawowe obliczenia liczebnościowe w tablicy wyników"), QIcon());
    ZapiszJako = NowaAkcja("ZapiszJako", QStringLiteral("Zapisz jako"), QString(), QIcon());
    Szukaj = NowaAkcja("Szukaj", QStringLiteral("Szukaj"),
        QStringLiteral("Przeszukiwanie tablicy wyników\nw celu znalezienia kombinacji"), IkonaSzukaj());
    SzukajNext = NowaAkcja("SzukajNext", QStringLiteral("Szukaj następnego"),
        QStringLiteral("Wyszukiwanie następnego wg\npodanego wcześniej wzoru"), IkonaSzukajNext());
    Filtr = NowaAkcja("Filtr", QStringLiteral("Ogranicz wyniki"),
        QStringLiteral("Ograniczenie wyników pomiędzy datami"), IkonaFiltr());
    auto wiaz = [this](QAction *a, void (OknoWynikow::*obsluga)()) { WiazAkcje(this, a, obsluga); };
    wiaz(Koniec, &OknoWynikow::KoniecExecute);
    wiaz(Otworz, &OknoWynikow::OtworzExecute);
    wiaz(Wybor, &OknoWynikow::WyborExecute);
    wiaz(Nowy, &OknoWynikow::NowyExecute);
    wiaz(Usun, &OknoWynikow::UsunExecute);
    wiaz(NowyPlik, &OknoWynikow::NowyPlikExecute);
    wiaz(ZapiszJako, &OknoWynikow::ZapiszJakoExecute);
    wiaz(Szukaj, &OknoWynikow::SzukajExecute);
    wiaz(SzukajNext, &OknoWynikow::SzukajNextExecute);
    wiaz(Filtr, &OknoWynikow::FiltrExecute);
    wiaz(Statystyka, &OknoWynikow::PokazLiczebnosciPojedyncze);

    // Menu: items carry their own captions and run the actions.
    m_pasekMenu = new QMenuBar(this);
    m_pasekMenu->setObjectName(QStringLiteral("MainMenu1"));
    const auto pozycja = &PozycjaMenu;
    auto menu = [this](const char *nazwa, const QString &tytul) {
        QMenu *m = m_pasekMenu->addMenu(tytul);
        m->setObjectName(QLatin1String(nazwa));
        return m;
    };
    QMenu *plik = menu("Plik1", QStringLiteral("&Plik"));
    pozycja(plik, "Nowatablica1", QStringLiteral("Nowa &tablica"), NowyPlik);
    pozycja(plik, "Zapiszjako1", QStringLiteral("Zapisz jako"), ZapiszJako);
    pozycja(plik, "Otwrzplik1", QStringLiteral("&Otwórz plik"), Otworz);
    plik->addSeparator()->setObjectName(QStringLiteral("N1"));
    pozycja(plik, "Koniec1", QStringLiteral("&Koniec"), Koniec);
    QMenu *wynik = menu("Wynik1", QStringLiteral("&Wynik"));
    pozycja(wynik, "Dodajnowywynik1", QStringLiteral("&Dodaj nowy wynik"), Nowy);
    pozycja(wynik, "Usuwynik1", QStringLiteral("&Usuń wynik"), Usun);
    wynik->addSeparator()->setObjectName(QStringLiteral("N2"));
    pozycja(wynik, "Wybierzzlisty1", QStringLiteral("Wybierz z &listy"), Wybor);
    m_menuLiczebnosci = menu("Liczebnoci1", QStringLiteral("&Liczebności"));
    m_liczebnosciPojedyncze
        = pozycja(m_menuLiczebnosci, "Liczebnocicyfr1", QStringLiteral("Liczebości poje&dyńcze"), Statystyka);
    m_liczebnosciPar = pozycja(m_menuLiczebnosci, "Liczebnocipar1", QStringLiteral("Liczebności &par"), nullptr);
    m_liczebnosciTrojek = pozycja(m_menuLiczebnosci, "Liczebocitrujek1", QStringLiteral("Liczebości &trójek"), nullptr);
    wiaz(m_liczebnosciPar, &OknoWynikow::PokazLiczebnosciPar);
    wiaz(m_liczebnosciTrojek, &OknoWynikow::PokazLiczebnosciTrojek);
    m_menuLiczebnosci->addSeparator()->setObjectName(QStringLiteral("N3"));
    m_ostatnieWystapienia
        = pozycja(m_menuLiczebnosci, "Ostatniewystpienia1", QStringLiteral("Ostatnie &wystąpienia"), nullptr);
    wiaz(m_ostatnieWystapienia, &OknoWynikow::PokazOstatnieWystapienia);

    // Tool bar in its band.
    m_ramkaPaska = new QFrame(this);
    m_ramkaPaska->setObjectName(QStringLiteral("CoolBar1"));
    m_ramkaPaska->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_pasekNarzedzi = new QToolBar(m_ramkaPaska);
    m_pasekNarzedzi->setObjectName(QStringLiteral("ToolBar1"));
    m_pasekNarzedzi->setMovable(false);
    m_pasekNarzedzi->setFloatable(false);
    m_pasekNarzedzi->setIconSize(QSize(24, 24));
    m_pasekNarzedzi->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *ukladPaska = new QVBoxLayout(m_ramkaPaska);
    ukladPaska->setContentsMargins(1, 1, 1, 1);
    ukladPaska->addWidget(m_pasekNarzedzi);
    auto przycisk = [this](const char *nazwa, QAction *akcja) { PrzyciskPaska(m_pasekNarzedzi, nazwa, akcja); };
    auto separator
        = [this](const char *nazwa) { m_pasekNarzedzi->addSeparator()->setObjectName(QLatin1String(nazwa)); };
    przycisk("ToolButton1", Koniec);
    separator("ToolButton6");
    przycisk("ToolButton2", Otworz);
    przycisk("ToolButton3", Wybor);
    separator("ToolButton7");
    przycisk("ToolButton4", Nowy);
    przycisk("ToolButton5", Usun);
    separator("ToolButton8");
    przycisk("ToolButton9", Szukaj);
    przycisk("ToolButton10", SzukajNext);
    separator("ToolButton11");
    przycisk("ToolButton12", Filtr);

    // The list of results.
    m_model = new ModelWynikow(this);
    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("ListBox1"));
    m_lista->setModel(m_model);
    m_lista->setUniformItemSizes(true);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->setMenuBar(m_pasekMenu);
    uklad->addWidget(m_ramkaPaska);
    uklad->addWidget(m_lista, 1);

    setMinimumSize(275, 194);
    resize(352, 364);
    WysrodkujNaEkranie(*this);
}

void OknoWynikow::UstawStanPoczatkowy()
{
    m_dataOd = QDate::currentDate();
    m_dataDo = QDate::currentDate();
    m_trybWyboru = false;
    for (QAction *a : {Usun, Filtr, Szukaj, SzukajNext, Wybor, ZapiszJako})
        a->setEnabled(false);
    m_menuLiczebnosci->menuAction()->setEnabled(false);
    UstawTytul();
}

void OknoWynikow::UstawTytul()
{
    if (m_nazwaPliku.isEmpty())
        setWindowTitle(QStringLiteral("Tablica wyników [brak zbioru]"));
    else
        setWindowTitle(QStringLiteral("Tablica wyników [") + QFileInfo(m_nazwaPliku).fileName() + QLatin1Char(']'));
}

QString OknoWynikow::FolderPliku() const
{
    return m_nazwaPliku.isEmpty() ? QString() : QFileInfo(m_nazwaPliku).absolutePath();
}

void OknoWynikow::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (PokazanieOkna(zdarzenie))
        Chronione(this, [this] { WlaczTrybWyboru(); });
}

void OknoWynikow::WlaczTrybWyboru()
{
    if (!m_trybWyboru)
        return;
    Wybor->setEnabled(!Tablica().pusta());
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void OknoWynikow::done(int wynik)
{
    ZakonczTrybWyboru();
    QDialog::done(wynik);
}

void OknoWynikow::ZakonczTrybWyboru()
{
    Wybor->setEnabled(false);
    m_trybWyboru = false;
    const qsizetype wiersz = WybranyWiersz();
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    if (wiersz >= 0)
        Zaznacz(wiersz);
    else
        m_lista->clearSelection();
}

qsizetype OknoWynikow::WybranyWiersz() const
{
    const QModelIndex biezacy = m_lista->currentIndex();
    return biezacy.isValid() && m_lista->selectionModel()->isSelected(biezacy) ? biezacy.row() : -1;
}

QList<qsizetype> OknoWynikow::WybraneWiersze() const
{
    QList<qsizetype> wiersze;
    for (const QModelIndex &i : m_lista->selectionModel()->selectedIndexes())
        wiersze.append(i.row());
    std::sort(wiersze.begin(), wiersze.end());
    return wiersze;
}

void OknoWynikow::Zaznacz(qsizetype wiersz)
{
    const QModelIndex indeks = m_model->index(static_cast<int>(wiersz));
    m_lista->selectionModel()->setCurrentIndex(indeks, QItemSelectionModel::ClearAndSelect);
    m_lista->scrollTo(indeks);
}

void OknoWynikow::ZaznaczOstatni()
{
    if (!Tablica().pusta())
        Zaznacz(Tablica().rozmiar() - 1);
}

void OknoWynikow::RegulaWlaczania()
{
    const bool dwa = Tablica().rozmiar() >= 2;
    for (QAction *a : {Usun, Filtr, ZapiszJako, Szukaj})
        a->setEnabled(dwa);
    m_menuLiczebnosci->menuAction()->setEnabled(dwa);
    if (!dwa)
        SzukajNext->setEnabled(false);
}

void OknoWynikow::KoniecExecute()
{
    close();
}

void OknoWynikow::OtworzExecute()
{
    const QString plik
        = pulpit().plikDoOtwarcia(this, QStringLiteral("Otwórz plik z wynikami"), FolderPliku(), FiltrPlikow);
    if (!plik.isEmpty()) {
        // Read in full before anything changes: a file that cannot be read
        // leaves the table, its file and the result size as they were.
        std::optional<OdczytWynikow> odczyt = WczytajWyniki(plik);
        if (!odczyt) {
            PokazBlad(this, BladOdczytu);
        } else {
            m_model->zastap(std::move(odczyt->tablica));
            if (odczyt->rozmiarOstatniego > 0)
                m_stan.RozmiarWyniku = odczyt->rozmiarOstatniego;
            m_nazwaPliku = plik;
            UstawTytul();
        }
    }
    if (!Tablica().pusta()) {
        ZaznaczOstatni();
        if (m_trybWyboru)
            Wybor->setEnabled(true);
    } else {
        Wybor->setEnabled(false);
    }
    RegulaWlaczania();
}

void OknoWynikow::NowyExecute()
{
    const std::optional<QString> wynik = PodajNowyWynik(m_stan, m_okna.dialogPola(), Tablica(), this);
    if (wynik) {
        if (!Tablica().pusta()) {
            const qint64 numer = NumerLinii(Tablica().linia(Tablica().rozmiar() - 1)) + 1;
            const QString linia = LiniaNowegoWyniku(numer, *wynik);
            m_model->dodaj(linia);
            if (!DopiszWynik(m_nazwaPliku, LiniaPliku(linia)))
                PokazBlad(this, BladZapisu);
            ZaznaczOstatni();
        } else {
            // The first result makes the table's file, whole or not at all.
            const QString plik = PlikDoZapisu(
                this, QStringLiteral("Nowa tablica wyników"), FolderPliku(), FiltrPlikow, RozszerzeniePlikow);
            if (!plik.isEmpty()) {
                const QString linia = LiniaNowegoWyniku(1, *wynik);
                if (!ZapiszLinie(plik, {LiniaPliku(linia)})) {
                    PokazBlad(this, BladZapisuDoPliku);
                } else {
                    m_model->dodaj(linia);
                    m_nazwaPliku = plik;
                    UstawTytul();
                    ZaznaczOstatni();
                }
            }
        }
    }
    if (!Tablica().pusta())
        Wybor->setEnabled(m_trybWyboru);
    RegulaWlaczania();
}

void OknoWynikow::UsunExecute()
{
    if (Tablica().rozmiar() >= 2
        && pulpit().komunikat(this, QStringLiteral("UWAGA"), QStringLiteral("Czy na pewno usunąć wynik z tablicy?"),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes) {
        const qsizetype wiersz = WybranyWiersz();
        WynikUsuwania wynik = WynikUsuwania::Blad;
        if (wiersz >= 0) {
            Postep postep(m_okna.dialogOblicz(), this, Tablica().rozmiar());
            wynik = UsunWynikZPliku(m_nazwaPliku, Tablica().linia(wiersz), KrokiPostepu(postep));
        }
        switch (wynik) {
        case WynikUsuwania::Usunieto:
            m_model->usun(wiersz);
            m_lista->selectionModel()->clear();
            break;
        case WynikUsuwania::Przerwano:
            return;
        case WynikUsuwania::Blad:
            PokazBlad(this, BladZapisu);
            break;
        }
    }
    RegulaWlaczania();
}

void OknoWynikow::NowyPlikExecute()
{
    m_model->zastap(TablicaWynikow());
    setWindowTitle(QStringLiteral("Tablica wyników [brak zbioru]"));
    for (QAction *a : {Usun, Filtr, Szukaj, SzukajNext, Wybor, ZapiszJako})
        a->setEnabled(false);
    m_menuLiczebnosci->menuAction()->setEnabled(false);
}

void OknoWynikow::ZapiszJakoExecute()
{
    const QString plik
        = PlikDoZapisu(this, QStringLiteral("Zapisz jako"), FolderPliku(), FiltrPlikow, RozszerzeniePlikow);
    if (plik.isEmpty())
        return;
    // The copy holds the whole file, also the results a date filter hides.
    if (!KopiujPlikWynikow(m_nazwaPliku, plik)) {
        PokazBlad(this, BladZapisuDoPliku);
        return;
    }
    m_nazwaPliku = plik;
    UstawTytul();
}

void OknoWynikow::WyborExecute()
{
    if (Tablica().pusta())
        return;
    if (m_stan.RozmiarWyniku != 20) {
        PokazBlad(this, QStringLiteral("Niewłaściwa ilość liczb wyniku"));
        return;
    }
    QStringList teksty;
    for (const qsizetype wiersz : WybraneWiersze()) {
        const QString tekst = TekstLiczbLinii(Tablica().linia(wiersz));
        WyborZeZbioru(LiczbyTekstu(tekst), m_stan.BuforEdycji);
        teksty.append(tekst);
    }
    emit WynikiWybrane(teksty);
    close();
}

void OknoWynikow::FiltrExecute()
{
    DialogDat dialog(this);
    dialog.UstawZakres(m_dataOd, m_dataDo);
    if (pulpit().uruchomModalnie(&dialog) != QDialog::Accepted)
        return;
    m_dataOd = dialog.Od();
    m_dataDo = dialog.Do();
    // Read in full before the list changes: a file that cannot be read, or
    // a line whose date is no date, leaves the list as it was.
    std::optional<TablicaWynikow> wybrane = WczytajWynikiZPrzedzialu(m_nazwaPliku, m_dataOd, m_dataDo);
    if (!wybrane) {
        PokazBlad(this, QStringLiteral("Nastąpił błąd odczytu zbioru z wynikami"));
        return;
    }
    m_model->zastap(std::move(*wybrane));
}

void OknoWynikow::SzukajExecute()
{
    for (int n = 1; n <= LiczbyPola; ++n) {
        m_stan.BuforEdycji[n] = 0;
        m_stan.BlokadyUlubionych[n] = 1;
    }
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.BuforEdycji, m_stan.BlokadyUlubionych, m_zaklady.rozmiarZakladu(),
        2, QStringLiteral("Szukaj kombinacji"));
    Wzorzec = ZbiorZWyboru(m_stan.BuforEdycji);
    if (Wzorzec.liczba() == 0)
        return;
    const qsizetype wiersz = Tablica().szukaj(Wzorzec, 0);
    if (wiersz < 0) {
        PokazUwage(this, NieZnaleziono);
        return;
    }
    Zaznacz(wiersz);
    SzukajNext->setEnabled(true);
}

void OknoWynikow::SzukajNextExecute()
{
    qsizetype wiersz = WybranyWiersz();
    // From the last line the search wraps to the first, which it selects but
    // does not test.
    if (wiersz == Tablica().rozmiar() - 1) {
        if (!Tablica().pusta())
            Zaznacz(0);
        wiersz = 0;
    }
    const qsizetype nastepny = Tablica().szukaj(Wzorzec, wiersz + 1);
    if (nastepny < 0) {
        PokazUwage(this, NieZnaleziono);
        return;
    }
    Zaznacz(nastepny);
}

void OknoWynikow::PokazOstatnieWystapienia()
{
    DialogWystapien *dialog = m_okna.dialogWystap();
    if (dialog)
        dialog->UstawWystapienia({});
    std::optional<std::array<QString, 80>> wystapienia;
    {
        Postep postep(m_okna.dialogOblicz(), this, Tablica().rozmiar());
        wystapienia = OstatnieWystapienia(Tablica(), KrokiPostepu(postep));
    }
    if (!wystapienia || !dialog)
        return;
    dialog->UstawWystapienia(QStringList(wystapienia->begin(), wystapienia->end()));
    pulpit().uruchomModalnie(dialog);
}

// The counts read the lines the list shows (a date filter limits them) and
// run with this window disabled, so the table cannot change under them.
void OknoWynikow::PokazLiczebnosciPojedyncze()
{
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->LiczebnosciPojedyncze(this, Tablica().wszystkieLiczby());
}

void OknoWynikow::PokazLiczebnosciPar()
{
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->LiczebnosciPar(this, Tablica().wszystkieLiczby());
}

void OknoWynikow::PokazLiczebnosciTrojek()
{
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->LiczebnosciTrojek(this, Tablica().wszystkieLiczby());
}
