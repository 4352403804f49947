/*
 * Builds the counts dialog from a pair of ordering buttons, a list and a print button, and runs
 * every button handler inside chronione. Each of the three count commands passes the results
 * through licz, which drives m_licznosci under a Postep progress dialog and gives up on an abort.
 * After a full count, the command fills the list in number order, or by count for triples, and
 * runs the dialog modally through the Pulpit. The ordering buttons relist m_licznosci as the last
 * count left it, so they rely on a count command having run first. The print button sends the
 * list's current lines to drukujTekst.
 */
#include "dialog_licznosci.h"

#include "dialog_postepu.h"
#include "okna_pomocnicze.h"
#include "pulpit.h"
#include "wydruk.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Suffixes given to Postep for the triples command: phase 1 is the counting in licz, phase 2 the
// listing by count in pokazTrojki.
const QString Faza1 = QStringLiteral(" w fazie 1 z 2");
const QString Faza2 = QStringLiteral(" w fazie 2 z 2");
} // namespace

DialogLicznosci::DialogLicznosci(OknaPomocnicze &okna, QWidget *rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowStaysOnTopHint), m_okna(okna)
{
    setObjectName(QStringLiteral("dialog_stat"));
    setWindowTitle(QStringLiteral("Liczebności"));
    setModal(true);

    m_sortowanieRamka = new QGroupBox(QStringLiteral(" Sposób sortowania "), this);
    m_sortowanieRamka->setObjectName(QStringLiteral("GroupBox1"));
    m_kolejnoPrzycisk = new QPushButton(QStringLiteral("&Kolejno"), m_sortowanieRamka);
    m_kolejnoPrzycisk->setObjectName(QStringLiteral("BitBtn1"));
    m_wedlugLicznosciPrzycisk = new QPushButton(QStringLiteral("&Liczebnościowo"), m_sortowanieRamka);
    m_wedlugLicznosciPrzycisk->setObjectName(QStringLiteral("BitBtn2"));
    auto *przyciski = new QHBoxLayout(m_sortowanieRamka);
    przyciski->addWidget(m_kolejnoPrzycisk);
    przyciski->addWidget(m_wedlugLicznosciPrzycisk);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("ListBox1"));
    m_lista->setUniformItemSizes(true);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    m_drukPrzycisk = new QPushButton(QStringLiteral("Wy&druk tablicy"), panel);
    m_drukPrzycisk->setObjectName(QStringLiteral("Button1"));
    auto *dol = new QHBoxLayout(panel);
    dol->setContentsMargins(0, 0, 0, 0);
    dol->addWidget(m_drukPrzycisk);

    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(m_sortowanieRamka);
    uklad->addWidget(m_lista, 1);
    uklad->addWidget(panel);
    // The design size, wider where the captions need it.
    setMinimumSize(QSize(215, 178).expandedTo(minimumSizeHint()));
    resize(QSize(215, 277).expandedTo(sizeHint()));

    connect(
        m_kolejnoPrzycisk, &QPushButton::clicked, this, [this] { chronione(this, [this] { uporzadkujKolejno(); }); });
    connect(m_wedlugLicznosciPrzycisk, &QPushButton::clicked, this,
        [this] { chronione(this, [this] { uporzadkujWedlugLicznosci(); }); });
    connect(m_drukPrzycisk, &QPushButton::clicked, this, [this] { chronione(this, [this] { drukujListe(); }); });
}

// The captions follow the kind of the last count and are read again on each show. For triples, the
// first button lists the highest counts first and the second the lowest first, so the captions say
// that instead of the order of the numbers.
void DialogLicznosci::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    const bool trojki = m_licznosci.rodzaj() == RodzajLicznosci::tabliceTrojek;
    m_kolejnoPrzycisk->setText(trojki ? QStringLiteral("Naj&większe") : QStringLiteral("&Kolejno"));
    m_wedlugLicznosciPrzycisk->setText(trojki ? QStringLiteral("Naj&mniejsze") : QStringLiteral("&Liczebnościowo"));
}

// The krok lambda gives the Licznosci count methods their step callback: it passes the done count
// to Postep and returns postep.krok(). The default branch takes tabliceTrojek and every other
// kind, Brak included, so any kind other than Pojedyncze or Pary counts triples.
bool DialogLicznosci::licz(
    QWidget *okno, RodzajLicznosci rodzaj, const std::vector<ZbiorLiczb> &wyniki, qint64 kroki, const QString &dopisek)
{
    Postep postep(m_okna.dialogOblicz(), okno, kroki, dopisek);
    auto krok = [&](qint64 zrobione) {
        postep.zrobione(zrobione);
        return postep.krok();
    };
    bool pelne = false;
    switch (rodzaj) {
    case RodzajLicznosci::Pojedyncze:
        pelne = m_licznosci.liczPojedyncze(wyniki, krok);
        break;
    case RodzajLicznosci::Pary:
        pelne = m_licznosci.liczPary(wyniki, krok);
        break;
    default:
        pelne = m_licznosci.liczTrojki(wyniki, krok);
        break;
    }
    // After a full count, the bar is set to the number of result lines. For singles, `kroki` is
    // that number plus 80, so the bar stops short of its end.
    if (pelne)
        postep.zrobione(static_cast<qint64>(wyniki.size()));
    return pelne;
}

void DialogLicznosci::pokaz()
{
    pulpit().uruchomModalnie(this);
}

void DialogLicznosci::liczebnosciPojedyncze(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki)
{
    // The total counts the 80 lines listed after the loop too, which are no
    // steps: the bar ends short of its end, as it always has.
    if (!licz(okno, RodzajLicznosci::Pojedyncze, wyniki, static_cast<qint64>(wyniki.size()) + 80, QString()))
        return;
    // Clearing first keeps a second run from appending to the lines of the previous one.
    m_lista->clear();
    m_lista->addItems(listaKolejno(m_licznosci));
    pokaz();
}

void DialogLicznosci::liczebnosciPar(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki)
{
    if (!licz(okno, RodzajLicznosci::Pary, wyniki, static_cast<qint64>(wyniki.size()), QString()))
        return;
    m_lista->clear();
    m_lista->addItems(listaKolejno(m_licznosci));
    pokaz();
}

void DialogLicznosci::liczebnosciTrojek(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki)
{
    if (!licz(okno, RodzajLicznosci::tabliceTrojek, wyniki, static_cast<qint64>(wyniki.size()), Faza1))
        return;
    // Clearing also matters for the cap: pokazTrojki allows LimitLiniiTrojek minus the lines
    // already in the list, so an empty list gets the whole cap.
    m_lista->clear();
    // Phase 2 keeps the results window disabled; an abort in it still shows
    // the lines listed so far, the counts being complete.
    pokazTrojkiMalejaco(okno);
    pokaz();
}

void DialogLicznosci::pokazTrojkiMalejaco(QWidget *okno)
{
    pokazTrojki(okno, true);
}

void DialogLicznosci::pokazTrojkiRosnaco(QWidget *okno)
{
    pokazTrojki(okno, false);
}

void DialogLicznosci::pokazTrojki(QWidget *okno, bool malejaco)
{
    // The progress total is the highest count in m_licznosci. Before each refresh of the progress
    // dialog, the lines gathered so far move into the list and the buffer empties, so the list
    // grows during the run and an abort keeps what was listed.
    Postep postep(m_okna.dialogOblicz(), okno, m_licznosci.najwieksza(), Faza2);
    QStringList linie;
    postep.przedOdswiezeniem = [&] {
        m_lista->addItems(linie);
        linie.clear();
    };
    listujWedlugLicznosci(m_licznosci, malejaco, LimitLiniiTrojek - m_lista->count(), linie, [&](qint64 d) {
        postep.zrobione(d);
        return postep.krok();
    });
    // Adds the lines gathered after the last refresh, which would otherwise be lost.
    m_lista->addItems(linie);
}

void DialogLicznosci::uporzadkujKolejno()
{
    // For triples, this button (captioned "Największe") relists by count, highest first; the other
    // kinds go back to number order without counting again.
    m_lista->clear();
    if (m_licznosci.rodzaj() == RodzajLicznosci::tabliceTrojek)
        pokazTrojkiMalejaco(this);
    else
        m_lista->addItems(listaKolejno(m_licznosci));
}

// Singles list at most 80 lines with no progress, because their callback always returns true.
// Pairs run under a progress dialog with this dialog disabled, up to LiczbaPar lines, moved into
// the list in batches as in pokazTrojki. Triples list lowest first. Brak leaves the list empty.
void DialogLicznosci::uporzadkujWedlugLicznosci()
{
    m_lista->clear();
    switch (m_licznosci.rodzaj()) {
    case RodzajLicznosci::Pojedyncze: {
        QStringList linie;
        listujWedlugLicznosci(m_licznosci, true, 80, linie, [](qint64) { return true; });
        m_lista->addItems(linie);
        break;
    }
    case RodzajLicznosci::Pary: {
        Postep postep(m_okna.dialogOblicz(), this, m_licznosci.najwieksza());
        QStringList linie;
        postep.przedOdswiezeniem = [&] {
            m_lista->addItems(linie);
            linie.clear();
        };
        listujWedlugLicznosci(m_licznosci, true, LiczbaPar, linie, [&](qint64 d) {
            postep.zrobione(d);
            return postep.krok();
        });
        m_lista->addItems(linie);
        break;
    }
    case RodzajLicznosci::tabliceTrojek:
        pokazTrojkiRosnaco(this);
        break;
    case RodzajLicznosci::Brak:
        break;
    }
}

// Prints exactly the lines the list shows now, in their order, so the printout follows the last
// ordering chosen.
void DialogLicznosci::drukujListe()
{
    QStringList linie;
    linie.reserve(m_lista->count());
    for (int i = 0; i < m_lista->count(); ++i)
        linie.append(m_lista->item(i)->text());
    drukujTekst(this, m_okna.drukarka(), linie);
}
