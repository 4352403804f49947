/*
 * Builds the last-occurrence dialog and runs its three actions. On the left is a list of
 * per-number lines with a print button; on the right are a label for the chosen combination, the
 * choose and search buttons, and a bold result panel. Choosing fills m_wybrane through the
 * desktop's field editor and enables the search only when a number was picked. The search copies
 * those numbers ascending into m_kombinacja, scans the results table under a progress dialog and
 * shows the date part of the line it finds. The list's texts come in through ustawWystapienia and
 * go out, for printing, through wystapienia.
 */
#include "dialog_wystapien.h"

#include "dialog_postepu.h"
#include "kupon.h"
#include "liczby_tekstu.h"
#include "okna_pomocnicze.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "wydruk.h"
#include "wyniki.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The result panel shows this before any search and again from the start of each one, so a search
// that gives no answer or finds nothing does not leave an older date standing.
const QString NieObliczono = QStringLiteral("Nie obliczono");

} // namespace

DialogWystapien::DialogWystapien(
    const ZrodloKuponow &zaklady, OknaPomocnicze &okna, const TablicaWynikow &tablica, QWidget *rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_zaklady(zaklady)
    , m_okna(okna)
    , m_tablica(tablica)
{
    setObjectName(QStringLiteral("dialog_wystap"));
    setWindowTitle(QStringLiteral("Ostatnie wystąpienia liczb i kombinacji"));
    // Index 0 is never used; wybierzKombinacje resets these entries to the same value before each
    // edit.
    for (int n = 1; n <= 80; ++n)
        m_blokady[n] = 1;

    auto grupa = [](const char *nazwa, const QString &tytul, QWidget *rodzic) {
        auto *g = new QGroupBox(tytul, rodzic);
        g->setObjectName(QLatin1String(nazwa));
        return g;
    };
    auto przycisk = [](const char *nazwa, const QString &napis, QWidget *rodzic) {
        auto *b = new QPushButton(napis, rodzic);
        b->setObjectName(QLatin1String(nazwa));
        // With autoDefault off, pressing Enter in the dialog does not click whichever of these
        // buttons has focus.
        b->setAutoDefault(false);
        return b;
    };

    m_grupaLiczb = grupa("GroupBox1", QStringLiteral(" Ostatnie wystąpienia liczb "), this);
    m_listaWystapien = new QListWidget(m_grupaLiczb);
    m_listaWystapien->setObjectName(QStringLiteral("ListBox1"));
    m_listaWystapien->setUniformItemSizes(true);
    m_przyciskWydruk = przycisk("Button3", QStringLiteral("Wy&druk tablicy"), m_grupaLiczb);
    auto *ukladLiczb = new QVBoxLayout(m_grupaLiczb);
    ukladLiczb->setContentsMargins(6, 6, 6, 6);
    ukladLiczb->addWidget(m_listaWystapien, 1);
    ukladLiczb->addWidget(m_przyciskWydruk);
    // Fixed width, so the extra horizontal room (stretch 1 below) goes only to the combination
    // group.
    m_grupaLiczb->setFixedWidth(185);

    m_grupaKombinacji = grupa("GroupBox2", QStringLiteral(" Ostatnie wystąpienie kombinacji "), this);
    m_grupaWzoru = grupa("GroupBox3", QStringLiteral(" Kombinacja "), m_grupaKombinacji);
    m_kombinacjaEtykieta = new QLabel(m_grupaWzoru);
    m_kombinacjaEtykieta->setObjectName(QStringLiteral("Label1"));
    m_kombinacjaEtykieta->setTextFormat(Qt::PlainText);
    m_kombinacjaEtykieta->setWordWrap(true);
    m_kombinacjaEtykieta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *ukladWzoru = new QVBoxLayout(m_grupaWzoru);
    ukladWzoru->setContentsMargins(3 + 6, 3 + 4, 3 + 6, 3 + 4);
    ukladWzoru->addWidget(m_kombinacjaEtykieta, 1);
    m_przyciskKombinacja = przycisk("Button1", QStringLiteral("Wprowadź &kombinację"), m_grupaKombinacji);
    m_przyciskSzukaj = przycisk("Button2", QStringLiteral("&Szukaj ostatniego wystąpienia"), m_grupaKombinacji);
    // Stays disabled until wybierzKombinacje has produced at least one number.
    m_przyciskSzukaj->setEnabled(false);
    m_grupaWyniku = grupa("GroupBox4", QStringLiteral(" Ostatnie wystąpienie "), m_grupaKombinacji);
    m_wynikPanel = new QLabel(NieObliczono, m_grupaWyniku);
    m_wynikPanel->setObjectName(QStringLiteral("Panel1"));
    m_wynikPanel->setTextFormat(Qt::PlainText);
    m_wynikPanel->setAlignment(Qt::AlignCenter);
    QFont pogrubiona = m_wynikPanel->font();
    pogrubiona.setBold(true);
    m_wynikPanel->setFont(pogrubiona);
    auto *ukladWyniku = new QVBoxLayout(m_grupaWyniku);
    ukladWyniku->addWidget(m_wynikPanel);
    auto *ukladKombinacji = new QVBoxLayout(m_grupaKombinacji);
    ukladKombinacji->setContentsMargins(6, 6, 6, 6);
    ukladKombinacji->addWidget(m_grupaWzoru, 1);
    ukladKombinacji->addWidget(m_przyciskKombinacja);
    ukladKombinacji->addWidget(m_przyciskSzukaj);
    ukladKombinacji->addWidget(m_grupaWyniku);

    auto *uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addWidget(m_grupaLiczb);
    uklad->addWidget(m_grupaKombinacji, 1);

    connect(m_przyciskKombinacja, &QPushButton::clicked, this,
        [this] { chronione(this, [this] { wybierzKombinacje(); }); });
    connect(m_przyciskSzukaj, &QPushButton::clicked, this, [this] { chronione(this, [this] { szukajKombinacji(); }); });
    connect(
        m_przyciskWydruk, &QPushButton::clicked, this, [this] { chronione(this, [this] { drukujWystapienia(); }); });

    // The design size, or more where this desktop's fonts need it.
    resize(QSize(414, 248).expandedTo(sizeHint()));
    // expandedTo takes the larger of each dimension: a size hint of 430 × 240 gives 430 × 248.
    // That size is then frozen.
    setFixedSize(size());
    wysrodkujNaEkranie(*this);
}

void DialogWystapien::ustawWystapienia(const QStringList &linie)
{
    // Replaces the whole list, so an empty `linie` leaves it empty.
    m_listaWystapien->clear();
    m_listaWystapien->addItems(linie);
}

QStringList DialogWystapien::wystapienia() const
{
    // Reads the texts back in list order, which is the order drukujWystapienia prints them in.
    QStringList linie;
    for (int i = 0; i < m_listaWystapien->count(); ++i)
        linie.append(m_listaWystapien->item(i)->text());
    return linie;
}

void DialogWystapien::wybierzKombinacje()
{
    // Each edit starts from an empty selection, so the previous combination is discarded rather
    // than offered for change.
    for (int n = 1; n <= 80; ++n) {
        m_wybrane[n] = 0;
        m_blokady[n] = 1;
    }
    // The editor fills m_wybrane in place, bounded by the bet size from m_zaklady.
    pulpit().edytujPola(
        m_okna.dialogPola(), m_wybrane, m_blokady, m_zaklady.rozmiarZakladu(), 2, QStringLiteral("Szukaj kombinacji"));
    const ZbiorLiczb kombinacja = zbiorZWyboru(m_wybrane);
    m_kombinacjaEtykieta->setText(tekstKombinacji(kombinacja));
    // An empty choice disables the search again, so szukajKombinacji is never reached from the
    // button with nothing to look for.
    m_przyciskSzukaj->setEnabled(kombinacja.liczba() > 0);
}

void DialogWystapien::szukajKombinacji()
{
    // Rebuilds m_kombinacja from scratch. For a chosen {15, 3, 7} it becomes [1]=3, [2]=7, [3]=15,
    // and every other entry is 0.
    const ZbiorLiczb kombinacja = zbiorZWyboru(m_wybrane);
    std::fill(std::begin(m_kombinacja), std::end(m_kombinacja), 0);
    const QList<int> liczby = liczbyZbioru(kombinacja);
    for (qsizetype i = 0; i < liczby.size(); ++i)
        m_kombinacja[i + 1] = liczby[i];
    if (liczby.isEmpty())
        return;

    m_wynikPanel->setText(NieObliczono);
    std::optional<qsizetype> wiersz;
    {
        Postep postep(m_okna.dialogOblicz(), this, m_tablica.rozmiar());
        wiersz = ostatniaZKombinacja(m_tablica, kombinacja, krokiPostepu(postep));
    }
    // With no answer, the panel keeps "Nie obliczono" set just above.
    if (!wiersz)
        return;
    // A negative row means no line of the table holds the combination.
    if (*wiersz < 0) {
        pokazUwage(this, QStringLiteral("Nie znaleziono."));
        return;
    }
    m_wynikPanel->setText(czescDatyLinii(m_tablica.linia(*wiersz)));
}

void DialogWystapien::drukujWystapienia()
{
    // Straight to the program's printer, as the other text printouts go: a
    // printer set-up first would ask for a PDF file of its own, which the
    // printout's own question then overrides.
    drukujTekst(this, m_okna.drukarka(), wystapienia());
}
