/*
 * Runs the results table window: a list view over ModelWynikow, which owns the TablicaWynikow and
 * wraps every change in Qt's model notifications, plus commands to open a results file, add and
 * delete results, search for a combination, limit results to a date range, show counts and copy
 * the file. The file named by m_nazwaPliku is the lasting copy: adding appends to it and deleting
 * rewrites it before the model changes, so the list follows what the file holds. When m_trybWyboru
 * is set, showing the window lets several rows be picked and passed out through wynikiWybrane;
 * done ends that mode. After changes, regulaWlaczania enables commands by the table's size.
 */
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

// The filter and default extension used by every open and save dialog of this window.
const QString FiltrPlikow = QStringLiteral("Tekstowe (*.txt)");
const QString RozszerzeniePlikow = QStringLiteral("txt");
const QString BladOdczytu = QStringLiteral("Nastąpił błąd odczytu. Dane nie zostały wczytane.");
const QString komunikatBleduZapisu = QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane.");
const QString BladZapisuDoPliku = QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku.");
const QString BrakWynikuWPliku = QStringLiteral("Tego wyniku nie ma w pliku. Nic nie zostało usunięte.");
const QString NieZnaleziono = QStringLiteral("Nie znaleziono.");

} // namespace

// The list's model: the results table itself, which tells the list of every
// change.
class ModelWynikow : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Read-only access; all changes go through dodaj, usun and zastap so the view is always told.
    const TablicaWynikow &tablica() const { return m_tablica; }

    int rowCount(const QModelIndex &rodzic = QModelIndex()) const override
    {
        // A flat list: only the invisible root has rows, and the table size is narrowed to int
        // because Qt models count rows in int.
        return rodzic.isValid() ? 0 : static_cast<int>(m_tablica.rozmiar());
    }
    QVariant data(const QModelIndex &indeks, int rola) const override
    {
        // Only the display role is answered; any other role, or a row past the end, gives an empty
        // QVariant.
        if (rola != Qt::DisplayRole || !indeks.isValid() || indeks.row() >= m_tablica.rozmiar())
            return QVariant();
        return m_tablica.linia(indeks.row());
    }

    void dodaj(const QString &linia)
    {
        // Appends at the end: with 5 rows the insertion is announced as row 5 alone, so the view
        // adds just that row.
        const int wiersz = rowCount();
        beginInsertRows(QModelIndex(), wiersz, wiersz);
        m_tablica.dodaj(linia);
        endInsertRows();
    }
    void usun(qsizetype wiersz)
    {
        // The caller must pass an existing row; announcing the removal lets the view drop that row
        // and its selection.
        beginRemoveRows(QModelIndex(), static_cast<int>(wiersz), static_cast<int>(wiersz));
        m_tablica.usun(wiersz);
        endRemoveRows();
    }
    void zastap(TablicaWynikow &&tablica)
    {
        // A reset makes attached views drop their selection and current index, which is why
        // callers reselect rows afterwards.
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
    // The initial state disables actions and the menu, so the window must be built first.
    zbudujOkno();
    ustawStanPoczatkowy();
}

OknoWynikow::~OknoWynikow() = default;

const TablicaWynikow &OknoWynikow::tablica() const
{
    return m_model->tablica();
}

QAction *OknoWynikow::nowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz, const QIcon &ikona)
{
    return akcjaOkna(this, m_listaAkcji, nazwa, tytul, podpowiedz, ikona);
}

void OknoWynikow::zbudujOkno()
{
    setProperty(WlasnoscKontekstuPomocy, 7);

    // Actions.
    m_listaAkcji = new QObject(this);
    m_listaAkcji->setObjectName(QStringLiteral("ActionList1"));
    m_koniec = nowaAkcja("Koniec", QStringLiteral("Koniec"), QStringLiteral("Zamknij okno"), ikonaKoniec());
    m_otworz
        = nowaAkcja("Otworz", QStringLiteral("Otwórz plik"), QStringLiteral("Otwórz plik z wynikami"), ikonaOtworz());
    m_wybor = nowaAkcja(
        "Wybor", QStringLiteral("Wybierz z listy"), QStringLiteral("Wybranie wyniku z listy"), ikonaWybor());
    m_nowy = nowaAkcja("Nowy", QStringLiteral("Dodaj nowy wynik"), QStringLiteral("Dodanie nowego wyniku do zbioru"),
        ikonaNowyWynik());
    m_usun = nowaAkcja(
        "Usun", QStringLiteral("Usuń wynik"), QStringLiteral("Usunięcie wyniku z tablicy"), ikonaUsunWynik());
    m_nowaTablica = nowaAkcja("NowyPlik", QStringLiteral("Nowa tablica"), QString(), QIcon());
    m_statystyka = nowaAkcja("Statystyka", QStringLiteral("Statystyka podstawowa"),
        QStringLiteral("Podstawowe obliczenia liczebnościowe w tablicy wyników"), QIcon());
    m_zapiszJako = nowaAkcja("ZapiszJako", QStringLiteral("Zapisz jako"), QString(), QIcon());
    m_szukaj = nowaAkcja("Szukaj", QStringLiteral("Szukaj"),
        QStringLiteral("Przeszukiwanie tablicy wyników\nw celu znalezienia kombinacji"), ikonaSzukaj());
    m_szukajDalej = nowaAkcja("SzukajNext", QStringLiteral("Szukaj następnego"),
        QStringLiteral("Wyszukiwanie następnego wg\npodanego wcześniej wzoru"), ikonaSzukajNext());
    m_filtr = nowaAkcja("Filtr", QStringLiteral("Ogranicz wyniki"),
        QStringLiteral("Ograniczenie wyników pomiędzy datami"), ikonaFiltr());
    auto wiaz = [this](QAction *a, void (OknoWynikow::*obsluga)()) { wiazAkcje(this, a, obsluga); };
    wiaz(m_koniec, &OknoWynikow::zamknij);
    wiaz(m_otworz, &OknoWynikow::otworzPlik);
    wiaz(m_wybor, &OknoWynikow::przekazWybrane);
    wiaz(m_nowy, &OknoWynikow::dodajWynik);
    wiaz(m_usun, &OknoWynikow::usunWynik);
    wiaz(m_nowaTablica, &OknoWynikow::nowaTablica);
    wiaz(m_zapiszJako, &OknoWynikow::zapiszJako);
    wiaz(m_szukaj, &OknoWynikow::szukaj);
    wiaz(m_szukajDalej, &OknoWynikow::szukajDalej);
    wiaz(m_filtr, &OknoWynikow::ograniczWyniki);
    wiaz(m_statystyka, &OknoWynikow::pokazLiczebnosciPojedyncze);

    // Menu: items carry their own captions and run the actions.
    m_pasekMenu = new QMenuBar(this);
    m_pasekMenu->setObjectName(QStringLiteral("MainMenu1"));
    const auto pozycja = &pozycjaMenu;
    auto menu = [this](const char *nazwa, const QString &tytul) {
        QMenu *m = m_pasekMenu->addMenu(tytul);
        m->setObjectName(QLatin1String(nazwa));
        return m;
    };
    QMenu *plik = menu("Plik1", QStringLiteral("&Plik"));
    pozycja(plik, "Nowatablica1", QStringLiteral("Nowa &tablica"), m_nowaTablica);
    pozycja(plik, "Zapiszjako1", QStringLiteral("Zapisz jako"), m_zapiszJako);
    pozycja(plik, "Otwrzplik1", QStringLiteral("&Otwórz plik"), m_otworz);
    plik->addSeparator()->setObjectName(QStringLiteral("N1"));
    pozycja(plik, "Koniec1", QStringLiteral("&Koniec"), m_koniec);
    QMenu *wynik = menu("Wynik1", QStringLiteral("&Wynik"));
    pozycja(wynik, "Dodajnowywynik1", QStringLiteral("&Dodaj nowy wynik"), m_nowy);
    pozycja(wynik, "Usuwynik1", QStringLiteral("&Usuń wynik"), m_usun);
    wynik->addSeparator()->setObjectName(QStringLiteral("N2"));
    pozycja(wynik, "Wybierzzlisty1", QStringLiteral("Wybierz z &listy"), m_wybor);
    m_menuLiczebnosci = menu("Liczebnoci1", QStringLiteral("&Liczebności"));
    // The single counts reuse the Statystyka action; the pair, triple and last-occurrence items
    // get no action here, and the item pozycja returns is bound directly by wiaz.
    m_liczebnosciPojedyncze
        = pozycja(m_menuLiczebnosci, "Liczebnocicyfr1", QStringLiteral("Liczebności poje&dyncze"), m_statystyka);
    m_liczebnosciPar = pozycja(m_menuLiczebnosci, "Liczebnocipar1", QStringLiteral("Liczebności &par"), nullptr);
    m_liczebnosciTrojek
        = pozycja(m_menuLiczebnosci, "Liczebocitrujek1", QStringLiteral("Liczebności &trójek"), nullptr);
    wiaz(m_liczebnosciPar, &OknoWynikow::pokazLiczebnosciPar);
    wiaz(m_liczebnosciTrojek, &OknoWynikow::pokazLiczebnosciTrojek);
    m_menuLiczebnosci->addSeparator()->setObjectName(QStringLiteral("N3"));
    m_ostatnieWystapienia
        = pozycja(m_menuLiczebnosci, "Ostatniewystpienia1", QStringLiteral("Ostatnie &wystąpienia"), nullptr);
    wiaz(m_ostatnieWystapienia, &OknoWynikow::pokazOstatnieWystapienia);

    // Tool bar in its band.
    m_ramkaPaska = new QFrame(this);
    m_ramkaPaska->setObjectName(QStringLiteral("CoolBar1"));
    m_ramkaPaska->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_pasekNarzedzi = new QToolBar(m_ramkaPaska);
    m_pasekNarzedzi->setObjectName(QStringLiteral("ToolBar1"));
    // Fixed in place so the tool bar always stays inside its framed band under the menu.
    m_pasekNarzedzi->setMovable(false);
    m_pasekNarzedzi->setFloatable(false);
    m_pasekNarzedzi->setIconSize(QSize(24, 24));
    m_pasekNarzedzi->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *ukladPaska = new QVBoxLayout(m_ramkaPaska);
    ukladPaska->setContentsMargins(1, 1, 1, 1);
    ukladPaska->addWidget(m_pasekNarzedzi);
    auto przycisk = [this](const char *nazwa, QAction *akcja) { przyciskPaska(m_pasekNarzedzi, nazwa, akcja); };
    auto separator
        = [this](const char *nazwa) { m_pasekNarzedzi->addSeparator()->setObjectName(QLatin1String(nazwa)); };
    przycisk("ToolButton1", m_koniec);
    separator("ToolButton6");
    przycisk("ToolButton2", m_otworz);
    przycisk("ToolButton3", m_wybor);
    separator("ToolButton7");
    przycisk("ToolButton4", m_nowy);
    przycisk("ToolButton5", m_usun);
    separator("ToolButton8");
    przycisk("ToolButton9", m_szukaj);
    przycisk("ToolButton10", m_szukajDalej);
    separator("ToolButton11");
    przycisk("ToolButton12", m_filtr);

    // The list of results.
    m_model = new ModelWynikow(this);
    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("ListBox1"));
    m_lista->setModel(m_model);
    m_lista->setUniformItemSizes(true);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single selection is the normal mode; only selection mode switches the list to extended
    // selection.
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->setMenuBar(m_pasekMenu);
    uklad->addWidget(m_ramkaPaska);
    uklad->addWidget(m_lista, 1);

    setMinimumSize(275, 194);
    resize(352, 364);
    wysrodkujNaEkranie(*this);
}

void OknoWynikow::ustawStanPoczatkowy()
{
    // Both dates start at today and are the range the date dialog first offers.
    m_dataOd = QDate::currentDate();
    m_dataDo = QDate::currentDate();
    m_trybWyboru = false;
    // Only the commands needing a file or results are disabled; opening, adding, a new table and
    // closing stay available.
    for (QAction *a : {m_usun, m_filtr, m_szukaj, m_szukajDalej, m_wybor, m_zapiszJako})
        a->setEnabled(false);
    m_menuLiczebnosci->menuAction()->setEnabled(false);
    ustawTytul();
}

void OknoWynikow::ustawTytul()
{
    if (m_nazwaPliku.isEmpty())
        setWindowTitle(QStringLiteral("Tablica wyników [brak zbioru]"));
    else
        setWindowTitle(QStringLiteral("Tablica wyników [") + QFileInfo(m_nazwaPliku).fileName() + QLatin1Char(']'));
}

QString OknoWynikow::folderPliku() const
{
    // Empty when there is no file yet.
    return m_nazwaPliku.isEmpty() ? QString() : QFileInfo(m_nazwaPliku).absolutePath();
}

void OknoWynikow::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // Selection mode is switched on only for show events that pokazanieOkna accepts.
    if (pokazanieOkna(zdarzenie))
        chronione(this, [this] { wlaczTrybWyboru(); });
}

void OknoWynikow::wlaczTrybWyboru()
{
    // Outside selection mode this does nothing; inside it, Wybor is enabled only when there are
    // results.
    if (!m_trybWyboru)
        return;
    m_wybor->setEnabled(!tablica().pusta());
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void OknoWynikow::done(int wynik)
{
    // Accepting, rejecting and closing the window all end in done, so selection mode is always
    // cleared before the dialog finishes.
    zakonczTrybWyboru();
    QDialog::done(wynik);
}

void OknoWynikow::zakonczTrybWyboru()
{
    m_wybor->setEnabled(false);
    m_trybWyboru = false;
    // Keeps only the current row, and only if it was selected, so a choice of several rows narrows
    // to that one row.
    const qsizetype wiersz = wybranyWiersz();
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    if (wiersz >= 0)
        zaznacz(wiersz);
    else
        m_lista->clearSelection();
}

qsizetype OknoWynikow::wybranyWiersz() const
{
    const QModelIndex biezacy = m_lista->currentIndex();
    // Gives -1 when there is no current row, or when the current row is not selected, as after
    // clearSelection.
    return biezacy.isValid() && m_lista->selectionModel()->isSelected(biezacy) ? biezacy.row() : -1;
}

QList<qsizetype> OknoWynikow::wybraneWiersze() const
{
    QList<qsizetype> wiersze;
    for (const QModelIndex &i : m_lista->selectionModel()->selectedIndexes())
        wiersze.append(i.row());
    // selectedIndexes follows selection order, so sorting gives the rows top to bottom, in table
    // order.
    std::sort(wiersze.begin(), wiersze.end());
    return wiersze;
}

void OknoWynikow::zaznacz(qsizetype wiersz)
{
    const QModelIndex indeks = m_model->index(static_cast<int>(wiersz));
    // ClearAndSelect makes this the only selected row and the current one, which is what
    // wybranyWiersz then reports.
    m_lista->selectionModel()->setCurrentIndex(indeks, QItemSelectionModel::ClearAndSelect);
    m_lista->scrollTo(indeks);
}

void OknoWynikow::zaznaczOstatni()
{
    if (!tablica().pusta())
        zaznacz(tablica().rozmiar() - 1);
}

void OknoWynikow::regulaWlaczania()
{
    // Deleting, filtering, saving a copy, searching and the counts need at least two results; with
    // fewer, Szukaj dalej goes off too, while with two or more it stays as szukaj left it, since
    // it needs a pattern.
    const bool dwa = tablica().rozmiar() >= 2;
    for (QAction *a : {m_usun, m_filtr, m_zapiszJako, m_szukaj})
        a->setEnabled(dwa);
    m_menuLiczebnosci->menuAction()->setEnabled(dwa);
    if (!dwa)
        m_szukajDalej->setEnabled(false);
}

void OknoWynikow::zamknij()
{
    close();
}

void OknoWynikow::otworzPlik()
{
    const QString plik
        = pulpit().plikDoOtwarcia(this, QStringLiteral("Otwórz plik z wynikami"), folderPliku(), FiltrPlikow);
    // A cancelled dialog or a failed read still falls through to reselecting the last row and
    // refreshing the enabled states for the current table.
    if (!plik.isEmpty()) {
        // Read in full before anything changes: a file that cannot be read
        // leaves the table, its file and the result size as they were.
        std::optional<OdczytWynikow> odczyt = wczytajWyniki(plik);
        if (!odczyt) {
            pokazBlad(this, BladOdczytu);
        } else {
            m_model->zastap(std::move(odczyt->tablica));
            // A read that gives no size of the last result leaves m_stan.rozmiarWyniku unchanged.
            if (odczyt->rozmiarOstatniego > 0)
                m_stan.rozmiarWyniku = odczyt->rozmiarOstatniego;
            m_nazwaPliku = plik;
            ustawTytul();
        }
    }
    if (!tablica().pusta()) {
        zaznaczOstatni();
        if (m_trybWyboru)
            m_wybor->setEnabled(true);
    } else {
        m_wybor->setEnabled(false);
    }
    regulaWlaczania();
}

void OknoWynikow::dodajWynik()
{
    const std::optional<QString> wynik = podajNowyWynik(m_stan, m_okna.dialogPola(), tablica(), this);
    // An empty answer means the dialog was cancelled; only the enabled states are refreshed then.
    if (wynik) {
        if (!tablica().pusta()) {
            const qint64 numer = numerLinii(tablica().linia(tablica().rozmiar() - 1)) + 1;
            const QString linia = liniaNowegoWyniku(numer, *wynik);
            // The list shows what the file holds: a result the file did not
            // take is not listed, and the next one gets its number.
            if (dopiszWynik(m_nazwaPliku, liniaPlikuZWyswietlanej(linia))) {
                m_model->dodaj(linia);
                zaznaczOstatni();
            } else {
                pokazBlad(this, komunikatBleduZapisu);
            }
        } else {
            // The first result makes the table's file, whole or not at all.
            const QString plik = wybierzPlikDoZapisu(
                this, QStringLiteral("Nowa tablica wyników"), folderPliku(), FiltrPlikow, RozszerzeniePlikow);
            // Cancelling the file dialog adds nothing, and the table stays without a file.
            if (!plik.isEmpty()) {
                const QString linia = liniaNowegoWyniku(1, *wynik);
                if (!zapiszLinie(plik, {liniaPlikuZWyswietlanej(linia)})) {
                    pokazBlad(this, BladZapisuDoPliku);
                } else {
                    m_model->dodaj(linia);
                    m_nazwaPliku = plik;
                    ustawTytul();
                    zaznaczOstatni();
                }
            }
        }
    }
    // Whenever there are results, Wybor follows selection mode.
    if (!tablica().pusta())
        m_wybor->setEnabled(m_trybWyboru);
    regulaWlaczania();
}

void OknoWynikow::usunWynik()
{
    // The question is asked only with two or more results, and No is the default answer.
    if (tablica().rozmiar() >= 2
        && pulpit().komunikat(this, QStringLiteral("UWAGA"), QStringLiteral("Czy na pewno usunąć wynik z tablicy?"),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes) {
        const qsizetype wiersz = wybranyWiersz();
        WynikUsuwania wynik = WynikUsuwania::Blad;
        // With no selected row nothing is rewritten and the result stays Blad, so the write error
        // message is shown.
        if (wiersz >= 0) {
            // The progress is sized by the number of rows; the read callback gets each line's
            // index, keeps it as a count (index 4 gives 5 lines read) and forwards it, and the
            // write callback shows that count and lets the user stop.
            Postep postep(m_okna.dialogOblicz(), this, tablica().rozmiar());
            qint64 przeczytane = 0;
            const auto krok = krokiPostepu(postep);
            // The write of the new file can be stopped too, up to its
            // rename; the progress shows every line read meanwhile.
            wynik = usunWynikZPliku(
                m_nazwaPliku, tablica().linia(wiersz),
                [&](qint64 zrobione) {
                    przeczytane = zrobione + 1;
                    return krok(zrobione);
                },
                [&] {
                    postep.zrobione(przeczytane);
                    return postep.krok();
                });
        }
        switch (wynik) {
        case WynikUsuwania::usunieto:
            m_model->usun(wiersz);
            // The selection is cleared, so the next delete needs a new choice of row.
            m_lista->selectionModel()->clear();
            break;
        case WynikUsuwania::NieZnaleziono:
            // The file no longer holds the line (changed since it was
            // read): the row stays, so the list shows what the file has.
            pokazBlad(this, BrakWynikuWPliku);
            break;
        case WynikUsuwania::Przerwano:
            // Returns before regulaWlaczania: the list is untouched and no message is shown.
            return;
        case WynikUsuwania::Blad:
            pokazBlad(this, komunikatBleduZapisu);
            break;
        }
    }
    regulaWlaczania();
}

void OknoWynikow::nowaTablica()
{
    // Only the list and the title go back to the empty state; the commands needing results are
    // disabled, the same set as at start.
    m_model->zastap(TablicaWynikow());
    setWindowTitle(QStringLiteral("Tablica wyników [brak zbioru]"));
    for (QAction *a : {m_usun, m_filtr, m_szukaj, m_szukajDalej, m_wybor, m_zapiszJako})
        a->setEnabled(false);
    m_menuLiczebnosci->menuAction()->setEnabled(false);
}

void OknoWynikow::zapiszJako()
{
    const QString plik
        = wybierzPlikDoZapisu(this, QStringLiteral("Zapisz jako"), folderPliku(), FiltrPlikow, RozszerzeniePlikow);
    if (plik.isEmpty())
        return;
    // The copy holds the whole file, also the results a date filter hides.
    if (!kopiujPlikWynikow(m_nazwaPliku, plik)) {
        pokazBlad(this, BladZapisuDoPliku);
        return;
    }
    m_nazwaPliku = plik;
    ustawTytul();
}

void OknoWynikow::przekazWybrane()
{
    if (tablica().pusta())
        return;
    // Passing results requires a result size of exactly 20; any other size shows an error and
    // passes nothing.
    if (m_stan.rozmiarWyniku != 20) {
        pokazBlad(this, QStringLiteral("Niewłaściwa ilość liczb wyniku"));
        return;
    }
    QStringList teksty;
    // Each selected row's numbers are marked in buforEdycji, and the texts are emitted together in
    // table order; close then ends selection mode through done.
    for (const qsizetype wiersz : wybraneWiersze()) {
        const QString tekst = tekstLiczbLinii(tablica().linia(wiersz));
        wyborZeZbioru(liczbyTekstu(tekst), m_stan.buforEdycji);
        teksty.append(tekst);
    }
    emit wynikiWybrane(teksty);
    close();
}

void OknoWynikow::ograniczWyniki()
{
    DialogDat dialog(this);
    dialog.ustawZakres(m_dataOd, m_dataDo);
    if (pulpit().uruchomModalnie(&dialog) != QDialog::Accepted)
        return;
    // The new dates are kept even if the read fails, so the dialog reopens with them.
    m_dataOd = dialog.dataOd();
    m_dataDo = dialog.dataDo();
    // Read in full before the list changes: a file that cannot be read, or
    // a line whose date is no date, leaves the list as it was.
    std::optional<TablicaWynikow> wybrane = wczytajWynikiZPrzedzialu(m_nazwaPliku, m_dataOd, m_dataDo);
    if (!wybrane) {
        pokazBlad(this, QStringLiteral("Nastąpił błąd odczytu zbioru z wynikami"));
        return;
    }
    // Only the list is limited; the file keeps every result, so additions still go to the whole
    // file.
    m_model->zastap(std::move(*wybrane));
}

void OknoWynikow::szukaj()
{
    // Numbers are indexed from 1 to LiczbyPola; all are cleared and blocked before the dialog,
    // which gets the bet size as its limit.
    for (int n = 1; n <= LiczbyPola; ++n) {
        m_stan.buforEdycji[n] = 0;
        m_stan.blokadyUlubionych[n] = 1;
    }
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.buforEdycji, m_stan.blokadyUlubionych, m_zaklady.rozmiarZakladu(),
        2, QStringLiteral("Szukaj kombinacji"));
    m_wzorzec = zbiorZWyboru(m_stan.buforEdycji);
    // A pattern with no numbers ends here without a search, leaving Szukaj dalej as it was.
    if (m_wzorzec.liczba() == 0)
        return;
    // The first search always starts at row 0.
    const qsizetype wiersz = tablica().szukaj(m_wzorzec, 0);
    if (wiersz < 0) {
        pokazUwage(this, NieZnaleziono);
        return;
    }
    zaznacz(wiersz);
    m_szukajDalej->setEnabled(true);
}

void OknoWynikow::szukajDalej()
{
    // With no selected row this is -1, so the search starts at row 0; with 10 rows and row 9
    // selected, row 0 is selected and the search starts at row 1.
    qsizetype wiersz = wybranyWiersz();
    // From the last line the search wraps to the first, which it selects but
    // does not test.
    if (wiersz == tablica().rozmiar() - 1) {
        if (!tablica().pusta())
            zaznacz(0);
        wiersz = 0;
    }
    const qsizetype nastepny = tablica().szukaj(m_wzorzec, wiersz + 1);
    if (nastepny < 0) {
        pokazUwage(this, NieZnaleziono);
        return;
    }
    zaznacz(nastepny);
}

void OknoWynikow::pokazOstatnieWystapienia()
{
    DialogWystapien *dialog = m_okna.dialogWystap();
    // The old occurrences are cleared first, so a stopped computation leaves none of them in the
    // dialog.
    if (dialog)
        dialog->ustawWystapienia({});
    std::optional<std::array<QString, 80>> wystapienia;
    {
        // The progress lives in its own block, so it ends before the result dialog opens.
        Postep postep(m_okna.dialogOblicz(), this, tablica().rozmiar());
        wystapienia = ostatnieWystapienia(tablica(), krokiPostepu(postep));
    }
    if (!wystapienia || !dialog)
        return;
    dialog->ustawWystapienia(QStringList(wystapienia->begin(), wystapienia->end()));
    pulpit().uruchomModalnie(dialog);
}

// The counts read the lines the list shows (a date filter limits them) and
// run with this window disabled, so the table cannot change under them.
void OknoWynikow::pokazLiczebnosciPojedyncze()
{
    // With no counts dialog available nothing happens; the same holds for the pair and triple
    // counts.
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->liczebnosciPojedyncze(this, tablica().wszystkieLiczby());
}

void OknoWynikow::pokazLiczebnosciPar()
{
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->liczebnosciPar(this, tablica().wszystkieLiczby());
}

void OknoWynikow::pokazLiczebnosciTrojek()
{
    if (DialogLicznosci *dialog = m_okna.dialogStat())
        dialog->liczebnosciTrojek(this, tablica().wszystkieLiczby());
}
