#include "dialog_symulacji.h"

#include "dialog_postepu.h"
#include "kupon.h"
#include "liczby_tekstu.h"
#include "losowanie.h"
#include "okna_pomocnicze.h"
#include "okno_wynikow.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "stan_programu.h"
#include "symulacja.h"
#include "zaklady.h"
#include "zapis_pliku.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The lists lay out every line at one size: the hit list takes tens of
// thousands of lines and is laid out again at every refresh of the check,
// which sizes measured line by line would make quadratic. That size is as
// wide as the widest line added so far (not the width of one sample line),
// so no line is cut; in the narrow left column a long summary line is read
// whole through the scroll bar.
class SzerokoscLinii : public QStyledItemDelegate
{
public:
    explicit SzerokoscLinii(QListWidget *lista) : QStyledItemDelegate(lista)
    {
        connect(lista->model(), &QAbstractItemModel::modelReset, this, [this] { m_najszersza = 0; });
    }
    // Called before the lines are added, so the layout they cause sees them.
    void dodawane(const QStringList &linie, const QFontMetrics &miara)
    {
        for (const QString &l : linie)
            m_najszersza = std::max(m_najszersza, miara.horizontalAdvance(l));
    }
    QSize sizeHint(const QStyleOptionViewItem &opcje, const QModelIndex &indeks) const override
    {
        QSize rozmiar = QStyledItemDelegate::sizeHint(opcje, indeks);
        const int tekst = opcje.fontMetrics.horizontalAdvance(indeks.data().toString());
        rozmiar.setWidth(std::max(rozmiar.width(), rozmiar.width() - tekst + m_najszersza));
        return rozmiar;
    }

private:
    int m_najszersza = 0;
};

QListWidget *nowaLista(const char *nazwa, QWidget *rodzic)
{
    auto *l = new QListWidget(rodzic);
    l->setObjectName(QLatin1String(nazwa));
    l->setUniformItemSizes(true);
    l->setItemDelegate(new SzerokoscLinii(l));
    return l;
}

void dopiszLinie(QListWidget *lista, const QStringList &linie)
{
    if (auto *szerokosc = dynamic_cast<SzerokoscLinii *>(lista->itemDelegate()))
        szerokosc->dodawane(linie, lista->fontMetrics());
    lista->addItems(linie);
}

QGroupBox *nowaRamka(const char *nazwa, const QString &tytul, QWidget *srodek, QWidget *rodzic)
{
    auto *r = new QGroupBox(tytul, rodzic);
    r->setObjectName(QLatin1String(nazwa));
    auto *u = new QVBoxLayout(r);
    u->addWidget(srodek);
    return r;
}

} // namespace

DialogSymulacji::DialogSymulacji(
    StanProgramu &stan, const ZrodloKuponow &zaklady, OknaPomocnicze &okna, QWidget *rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowStaysOnTopHint), m_stan(stan), m_zaklady(zaklady), m_okna(okna)
{
    setObjectName(QStringLiteral("dialog_symul"));
    setWindowTitle(QStringLiteral("Symulacja losowania"));
    setProperty(WlasnoscKontekstuPomocy, 9);
    setModal(true);

    m_zrodloRamka = new QGroupBox(QStringLiteral(" Wynik do porównania "), this);
    m_zrodloRamka->setObjectName(QStringLiteral("GroupBox3"));
    m_zKlawiaturyRadio = new QRadioButton(QStringLiteral("z klawiatury"), m_zrodloRamka);
    m_zKlawiaturyRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_zKlawiaturyRadio->setChecked(true);
    m_generowanyRadio = new QRadioButton(QStringLiteral("generowany"), m_zrodloRamka);
    m_generowanyRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_ileLosowanychSpin = new QSpinBox(m_zrodloRamka);
    m_ileLosowanychSpin->setObjectName(QStringLiteral("SpinEdit2"));
    m_ileLosowanychSpin->setRange(1, 49);
    m_ileLosowanychSpin->setEnabled(false);
    m_zTablicyRadio = new QRadioButton(QStringLiteral("z tablicy wyników"), m_zrodloRamka);
    m_zTablicyRadio->setObjectName(QStringLiteral("RadioButton3"));
    m_wprowadzPrzycisk = new QPushButton(QStringLiteral("Wprowadź wynik do porównania"), m_zrodloRamka);
    m_wprowadzPrzycisk->setObjectName(QStringLiteral("BitBtn4"));
    m_wyczyscPrzycisk = new QPushButton(QStringLiteral("Wyczyść listę wyników"), m_zrodloRamka);
    m_wyczyscPrzycisk->setObjectName(QStringLiteral("BitBtn1"));
    auto *zrodlo = new QVBoxLayout(m_zrodloRamka);
    zrodlo->addWidget(m_zKlawiaturyRadio);
    auto *generowany = new QHBoxLayout;
    generowany->addWidget(m_generowanyRadio);
    generowany->addWidget(m_ileLosowanychSpin);
    zrodlo->addLayout(generowany);
    zrodlo->addWidget(m_zTablicyRadio);
    zrodlo->addWidget(m_wprowadzPrzycisk);
    zrodlo->addWidget(m_wyczyscPrzycisk);

    auto *progEtykieta = new QLabel(QStringLiteral("Zaznacz w zakładach trafienia równe i powyżej:"), this);
    progEtykieta->setObjectName(QStringLiteral("Label1"));
    progEtykieta->setWordWrap(true);
    m_progSpin = new QSpinBox(this);
    m_progSpin->setObjectName(QStringLiteral("SpinEdit1"));
    m_progSpin->setRange(1, 20);
    m_sprawdzPrzycisk = new QPushButton(QStringLiteral("Sprawdź w zakładach"), this);
    m_sprawdzPrzycisk->setObjectName(QStringLiteral("BitBtn3"));
    m_sprawdzPrzycisk->setEnabled(false);
    m_kombinacjaPrzycisk = new QPushButton(QStringLiteral("Sprawdź liczebność kombinacji"), this);
    m_kombinacjaPrzycisk->setObjectName(QStringLiteral("Button1"));
    m_podsumowanieLista = nowaLista("ListBox1", this);

    auto *lewa = new QWidget(this);
    m_lewaKolumna = lewa;
    // The design width, wider where a button's caption needs it; the
    // threshold's caption wraps within it. A summary wider than this widens
    // it (poszerzDlaPodsumowania).
    lewa->setFixedWidth(std::max({207, m_zrodloRamka->sizeHint().width(), m_sprawdzPrzycisk->sizeHint().width(),
        m_kombinacjaPrzycisk->sizeHint().width()}));
    auto *lewyUklad = new QVBoxLayout(lewa);
    lewyUklad->setContentsMargins(0, 0, 0, 0);
    lewyUklad->addWidget(m_zrodloRamka);
    auto *prog = new QHBoxLayout;
    prog->addWidget(progEtykieta, 1);
    prog->addWidget(m_progSpin);
    lewyUklad->addLayout(prog);
    lewyUklad->addWidget(m_sprawdzPrzycisk);
    lewyUklad->addWidget(m_kombinacjaPrzycisk);
    lewyUklad->addWidget(nowaRamka("GroupBox1", QStringLiteral(" Liczba trafień "), m_podsumowanieLista, lewa), 1);

    m_wynikiLista = nowaLista("ListBox3", this);
    m_wynikiLista->installEventFilter(this);
    m_trafioneLista = nowaLista("ListBox2", this);
    auto *prawa = new QSplitter(Qt::Vertical, this);
    prawa->addWidget(nowaRamka("GroupBox4", QStringLiteral(" Wyniki do porównania "), m_wynikiLista, prawa));
    prawa->addWidget(nowaRamka("GroupBox2", QStringLiteral(" Trafione zakłady "), m_trafioneLista, prawa));
    prawa->setStretchFactor(1, 1);

    m_bilansPanel = new QLabel(this);
    m_bilansPanel->setObjectName(QStringLiteral("Panel3"));
    m_bilansPanel->setTextFormat(Qt::PlainText);
    m_bilansPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont gruba = m_bilansPanel->font();
    gruba.setBold(true);
    m_bilansPanel->setFont(gruba);

    auto *kolumny = new QHBoxLayout;
    kolumny->addWidget(lewa);
    kolumny->addWidget(prawa, 1);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(kolumny, 1);
    uklad->addWidget(m_bilansPanel);
    // The design size, wider where the captions need it.
    setMinimumSize(QSize(420, 360).expandedTo(minimumSizeHint()));
    resize(QSize(490, 394).expandedTo(minimumSizeHint()));

    auto wiaz = [this](QPushButton *p, void (DialogSymulacji::*obsluga)()) {
        connect(p, &QPushButton::clicked, this, [this, obsluga] { chronione(this, [&] { (this->*obsluga)(); }); });
    };
    wiaz(m_wprowadzPrzycisk, &DialogSymulacji::wprowadzWynik);
    wiaz(m_wyczyscPrzycisk, &DialogSymulacji::wyczyscWszystko);
    wiaz(m_sprawdzPrzycisk, &DialogSymulacji::sprawdzZaklady);
    wiaz(m_kombinacjaPrzycisk, &DialogSymulacji::szukajKombinacji);
    connect(m_generowanyRadio, &QRadioButton::toggled, m_ileLosowanychSpin, &QSpinBox::setEnabled);
}

DialogSymulacji::~DialogSymulacji()
{
    zamknijPlik();
}

void DialogSymulacji::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (!pokazanieOkna(zdarzenie))
        return;
    // Centred at every showing, as the first: the dialog is kept between
    // showings, and Qt's own placing of a dialog comes out higher before the
    // window system has framed it once.
    wysrodkujNaEkranie(*this);
    wyczyscWszystko();
}

bool DialogSymulacji::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (obiekt == m_wynikiLista && zdarzenie->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(zdarzenie)->key() == Qt::Key_Delete) {
        chronione(this, [this] { usunWynik(); });
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void DialogSymulacji::wyczyscWszystko()
{
    m_bilansPanel->clear();
    m_podsumowanieLista->clear();
    m_trafioneLista->clear();
    m_wynikiLista->clear();
    m_sprawdzPrzycisk->setEnabled(false);
}

// The left column takes the widest summary line with room for the list's
// frame and a vertical scroll bar, so every count is read whole without
// scrolling sideways; the dialog grows with the column. It never narrows
// again: a later, shorter summary keeps the column as it is.
void DialogSymulacji::poszerzDlaPodsumowania()
{
    if (m_podsumowanieLista->count() == 0)
        return;
    const int linie = m_podsumowanieLista->sizeHintForColumn(0) + 2 * m_podsumowanieLista->frameWidth()
        + 2 * m_podsumowanieLista->spacing() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int potrzebna = m_lewaKolumna->width() - m_podsumowanieLista->width() + linie;
    if (potrzebna <= m_lewaKolumna->width())
        return;
    m_lewaKolumna->setFixedWidth(potrzebna);
    layout()->activate();
}

void DialogSymulacji::usunWynik()
{
    if (m_wynikiLista->count() == 0)
        return;
    const QList<QListWidgetItem *> wybrane = m_wynikiLista->selectedItems();
    if (!wybrane.isEmpty())
        delete wybrane.first();
    if (m_wynikiLista->count() == 0)
        m_sprawdzPrzycisk->setEnabled(false);
}

void DialogSymulacji::dodajWynik(const QString &tekst)
{
    dopiszLinie(m_wynikiLista, {tekst});
    m_sprawdzPrzycisk->setEnabled(true);
}

void DialogSymulacji::dodajWybrane(const QStringList &tekstyLiczb)
{
    dopiszLinie(m_wynikiLista, tekstyLiczb);
    m_sprawdzPrzycisk->setEnabled(true);
}

void DialogSymulacji::wybierzZTablicy()
{
    OknoWynikow *wyniki = m_okna.oknoWynikow();
    if (!wyniki)
        return;
    // The pick reaches this dialog only while it runs for it: the results
    // table shown from the main window hands nothing over.
    const QMetaObject::Connection wybor
        = connect(wyniki, &OknoWynikow::wynikiWybrane, this, &DialogSymulacji::dodajWybrane);
    const auto rozlacz = qScopeGuard([&wybor] { disconnect(wybor); });
    wyniki->ustawTrybWyboru(true);
    pulpit().uruchomModalnie(wyniki);
}

void DialogSymulacji::wprowadzWynik()
{
    // Equality, as the count of results is compared: the pick from the
    // results table may have brought the list past it.
    auto pelna = [this] { return static_cast<quint64>(m_wynikiLista->count()) == m_stan.liczbaKombinacji; };
    if (pelna()) {
        pokazBlad(this, QStringLiteral("Nie ma więcej kombinacji"));
        return;
    }
    auto jestNaLiscie = [this](const QString &tekst) {
        return !m_wynikiLista->findItems(tekst, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
    };
    if (m_zKlawiaturyRadio->isChecked()) {
        std::fill(std::begin(m_stan.buforEdycji), std::end(m_stan.buforEdycji), 0);
        std::fill(std::begin(m_stan.blokadyUlubionych), std::end(m_stan.blokadyUlubionych), 1);
        pulpit().edytujPola(
            m_okna.dialogPola(), m_stan.buforEdycji, m_stan.blokadyUlubionych, 20, 1, QStringLiteral("Symulacja"));
        const QString tekst = tekstLiczbZbioru(zbiorZWyboru(m_stan.buforEdycji));
        if (jestNaLiscie(tekst)) {
            pokazBlad(this, QStringLiteral("Już jest taki wynik"));
            return;
        }
        dodajWynik(tekst);
    } else if (m_generowanyRadio->isChecked()) {
        Losowanie &los = generatorProgramu();
        for (int i = 0; i < m_ileLosowanychSpin->value() && !pelna(); ++i) {
            QString tekst;
            do {
                std::fill(std::begin(m_stan.buforEdycji), std::end(m_stan.buforEdycji), 0);
                ZbiorLiczb z;
                while (z.liczba() < 20) {
                    const int n = los.losuj(81);
                    if (n != 0 && !z.zawiera(n)) {
                        z.dodaj(n);
                        m_stan.buforEdycji[n] = 1;
                    }
                }
                tekst = tekstLiczbZbioru(z);
            } while (jestNaLiscie(tekst));
            dodajWynik(tekst);
        }
    } else {
        wybierzZTablicy();
    }
}

void DialogSymulacji::zamknijPlik()
{
    if (!m_plik)
        return;
    // The last buffered lines are written out and checked before the file
    // is put in place.
    const bool zapisany = m_plik->zatwierdz();
    const QString blad = m_plik->blad();
    m_plik.reset();
    if (!zapisany)
        pokazBlad(this, blad);
}

DialogSymulacji::Przeniesienie DialogSymulacji::przepelnienie(const QString &linia)
{
    pokazUwage(this,
        QStringLiteral("Za duża liczba zapisów do listy \"Trafione zakłady\". Zapisy zostaną dokonane do pliku "
                       "tekstowego."));
    // As every save of the program, an existing file is replaced only when
    // the user says so; "No" counts as cancelled.
    const QString nazwa = wybierzPlikDoZapisu(
        this, QStringLiteral("Zapisz"), QString(), QStringLiteral("Tekstowe (*.txt)"), QStringLiteral("txt"));
    if (nazwa.isEmpty()) {
        m_trafioneLista->clear();
        return Przeniesienie::Anulowano;
    }
    // A file open already keeps the lines written to it.
    zamknijPlik();
    QByteArray bajty;
    for (int i = 0; i < m_trafioneLista->count(); ++i)
        bajty += m_trafioneLista->item(i)->text().toUtf8() + "\r\n";
    bajty += linia.toUtf8() + "\r\n";
    if (chronionyPrzedZapisem(nazwa)) {
        pokazBlad(this, QStringLiteral("Plik ") + nazwa + QStringLiteral(" jest tylko do odczytu."));
        return Przeniesienie::Blad;
    }
    // Written beside the chosen name and put in its place when the check
    // ends, so a failed write never leaves a half file under that name.
    auto plik = std::make_unique<ZapisPliku>(nazwa);
    if (!plik->otworz(ZapisPliku::Bufor::Z) || !plik->zapisz(bajty)) {
        pokazBlad(this, plik->blad());
        return Przeniesienie::Blad;
    }
    m_plik = std::move(plik);
    m_trafioneLista->clear();
    return Przeniesienie::DoPliku;
}

void DialogSymulacji::sprawdzZaklady()
{
    m_podsumowanieLista->clear();
    m_trafioneLista->clear();
    const ZakladyKuponow zaklady = m_zaklady.zakladyKuponow();
    std::vector<ZbiorLiczb> bety, wyniki;
    bety.reserve(static_cast<std::size_t>(zaklady.linie.size()));
    for (const QString &l : zaklady.linie)
        bety.push_back(liczbyTekstu(l));
    for (int i = 0; i < m_wynikiLista->count(); ++i)
        wyniki.push_back(liczbyTekstu(m_wynikiLista->item(i)->text()));
    const qint64 kroki = qint64(bety.size()) * qint64(wyniki.size());

    // The factor row of the bet size set now, for every bet.
    WierszWygranych wygrane {};
    if (zaklady.rozmiarZakladu >= 1 && zaklady.rozmiarZakladu <= 10)
        std::copy(std::begin(m_stan.wygrane[zaklady.rozmiarZakladu]), std::end(m_stan.wygrane[zaklady.rozmiarZakladu]),
            wygrane.begin());

    std::optional<Postep> postep;
    postep.emplace(m_okna.dialogOblicz(), this, kroki);
    qint64 zrobione = 0;
    QStringList oczekujace; // hit lines not in the list yet
    auto dopisz = [&] {
        dopiszLinie(m_trafioneLista, oczekujace);
        oczekujace.clear();
    };
    postep->przedOdswiezeniem = dopisz;
    bool listowanie = true;
    bool blad = false;
    TrafieniaSprawdzenia trafienia;
    const bool pelne = sprawdzTrafienia(
        bety, wyniki, m_progSpin->value(), trafienia,
        [&](qint64 s) {
            zrobione = s;
            postep->zrobione(s);
            return postep->krok();
        },
        [&](std::size_t, std::size_t z, int h) {
            if (!listowanie)
                return true;
            const QString linia
                = liniaTrafienia(wygrane[static_cast<std::size_t>(h)] != 0, h, zaklady.linie[qsizetype(z)]);
            if (m_plik) {
                if (m_plik->zapisz(linia.toUtf8() + "\r\n"))
                    return true;
            } else if (m_trafioneLista->count() + oczekujace.size() < m_pojemnosc) {
                oczekujace.append(linia);
                return true;
            }
            dopisz();
            postep.reset();
            switch (przepelnienie(linia)) {
            case Przeniesienie::Blad:
                blad = true;
                return false;
            case Przeniesienie::Anulowano:
                listowanie = false;
                break;
            case Przeniesienie::DoPliku:
                break;
            }
            postep.emplace(m_okna.dialogOblicz(), this, kroki);
            postep->przedOdswiezeniem = dopisz;
            postep->zrobione(zrobione);
            return true;
        });
    if (!pelne) {
        // Aborted, or the hit list file could not be made.
        postep.reset();
        zamknijPlik();
        if (blad) {
            dopisz();
        } else {
            m_podsumowanieLista->clear();
            m_trafioneLista->clear();
        }
        return;
    }
    dopisz();
    postep->zrobione(kroki);
    dopiszLinie(m_podsumowanieLista, liniePodsumowania(trafienia, wygrane));
    poszerzDlaPodsumowania();
    zamknijPlik();
    DaneBilansu dane;
    dane.wygrane = wygrane;
    dane.nagroda = m_stan.nagroda;
    dane.cena = m_stan.cena;
    dane.mnoznik = zaklady.krotnosc;
    dane.zaklady = qint64(bety.size());
    dane.wyniki = qint64(wyniki.size());
    m_bilansPanel->setText(tekstBilansu(obliczBilans(dane, sumyTrafien(trafienia))));
    postep.reset();
}

void DialogSymulacji::szukajKombinacji()
{
    std::fill(std::begin(m_stan.buforEdycji), std::end(m_stan.buforEdycji), 0);
    std::fill(std::begin(m_stan.blokadyUlubionych), std::end(m_stan.blokadyUlubionych), 1);
    const ZakladyKuponow zaklady = m_zaklady.zakladyKuponow();
    pulpit().edytujPola(m_okna.dialogPola(), m_stan.buforEdycji, m_stan.blokadyUlubionych, zaklady.rozmiarZakladu, 2,
        QStringLiteral("Szukaj kombinacji"));
    const ZbiorLiczb wzorzec = zbiorZWyboru(m_stan.buforEdycji);
    if (wzorzec.liczba() == 0)
        return;
    qint64 ile = 0;
    for (const QString &l : zaklady.linie)
        ile += zawieraWszystkie(liczbyTekstu(l), wzorzec);
    if (ile == 0)
        pokazUwage(this, QStringLiteral("Nie znaleziono."));
    else
        pulpit().komunikat(this, QStringLiteral("Wynik szukania"),
            QStringLiteral("Znaleziono ") + QString::number(ile) + QStringLiteral(" kombinacji."),
            QMessageBox::Information);
}
