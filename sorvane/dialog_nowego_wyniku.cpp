/*
 * Builds the new-result dialog: a date button beside a date panel, a numbers button beside a
 * numbers panel, and OK/Anuluj. When pokazanieOkna accepts a show event, the date panel is set to
 * today; the date button replaces that date with a picked one. The numbers button resets the
 * shared edit buffer, runs the numbers field through the Pulpit and shows the chosen set. regulaOK
 * enables OK only when there is a date text and at least one number. podajNowyWynik runs the
 * dialog modally and, on OK, returns the two panel texts joined.
 */
#include "dialog_nowego_wyniku.h"

#include "formaty.h"
#include "kalendarz.h"
#include "liczby_tekstu.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "stan_programu.h"
#include "wyniki.h"
#include "zaklady.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A read-only sunken label showing its text as plain text, centred and at least 25 pixels high; it
// serves for both the date and the numbers.
QLabel *nowyPanel(const char *nazwa, QWidget *rodzic)
{
    auto *l = new QLabel(rodzic);
    l->setObjectName(QLatin1String(nazwa));
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(25);
    return l;
}

} // namespace

DialogNowegoWyniku::DialogNowegoWyniku(
    StanProgramu &stan, DialogPolaLiczb *pole, const TablicaWynikow &tablica, QWidget *rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_stan(stan)
    , m_pole(pole)
    , m_tablica(tablica)
{
    setObjectName(QStringLiteral("dialog_nowy"));
    setWindowTitle(QStringLiteral("Nowy wynik"));

    m_przyciskData = new QPushButton(QStringLiteral("&Data"), this);
    m_przyciskData->setObjectName(QStringLiteral("BitBtn1"));
    m_dataPanel = nowyPanel("Panel1", this);
    m_przyciskWynik = new QPushButton(QStringLiteral("&Wynik"), this);
    m_przyciskWynik->setObjectName(QStringLiteral("BitBtn2"));
    m_liczbyPanel = nowyPanel("Panel3", this);
    m_liczbyPanel->setWordWrap(true);

    auto *dol = new QFrame(this);
    dol->setObjectName(QStringLiteral("Panel2"));
    dol->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_przyciskOK = new QPushButton(QStringLiteral("&OK"), dol);
    m_przyciskOK->setObjectName(QStringLiteral("BitBtn3"));
    m_przyciskOK->setDefault(true);
    // OK starts disabled, and only regulaOK, run after a date or number pick, can enable it.
    m_przyciskOK->setEnabled(false);
    m_przyciskAnuluj = new QPushButton(QStringLiteral("&Anuluj"), dol);
    m_przyciskAnuluj->setObjectName(QStringLiteral("BitBtn4"));
    auto *ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(6, 4, 6, 4);
    ukladDolu->addStretch(1);
    ukladDolu->addWidget(m_przyciskOK);
    ukladDolu->addWidget(m_przyciskAnuluj);

    auto *siatka = new QGridLayout;
    siatka->setContentsMargins(6, 6, 6, 6);
    siatka->addWidget(m_przyciskData, 0, 0);
    siatka->addWidget(m_dataPanel, 0, 1);
    siatka->addWidget(m_przyciskWynik, 1, 0);
    siatka->addWidget(m_liczbyPanel, 1, 1);
    siatka->setColumnStretch(1, 1);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addLayout(siatka, 1);
    uklad->addWidget(dol);

    connect(m_przyciskData, &QPushButton::clicked, this, [this] { chronione(this, [this] { zmienDate(); }); });
    connect(m_przyciskWynik, &QPushButton::clicked, this, [this] { chronione(this, [this] { wybierzLiczby(); }); });
    connect(m_przyciskOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_przyciskAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // The design size, or more where this desktop's fonts need it.
    resize(QSize(299, 106).expandedTo(sizeHint()));
    // Centring comes after the resize, so it uses the final size.
    wysrodkujNaEkranie(*this);
}

QString DialogNowegoWyniku::wynik() const
{
    // The two texts are joined with no separator between them.
    return m_dataPanel->text() + m_liczbyPanel->text();
}

void DialogNowegoWyniku::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (pokazanieOkna(zdarzenie))
        ustawDateDzisiejsza();
}

void DialogNowegoWyniku::ustawDateDzisiejsza()
{
    m_dataPanel->setText(tekstDaty(QDate::currentDate()));
}

void DialogNowegoWyniku::zmienDate()
{
    // A failure here changes nothing: the panel keeps its date.
    try {
        // The picker starts from today, not from the date the panel shows.
        const QDate data = wybierzDate(this, QDate::currentDate());
        m_dataPanel->setText(tekstDaty(data));
        regulaOK();
    } catch (...) { }
}

// Before the field opens, each number's buffer entry is cleared and its lock set to 1 (unlocked),
// so every pick starts from an empty selection. With results already in the table, the limit is
// stan.rozmiarWyniku in mode 1, which in DialogPolaLiczb will not close until exactly that many
// are picked. For example, with a size of 20, picking 18 is refused. On an empty table, mode 2
// allows up to LiczbyPola numbers.
void DialogNowegoWyniku::wybierzLiczby()
{
    for (int n = 1; n <= LiczbyPola; ++n) {
        m_stan.buforEdycji[n] = 0;
        m_stan.blokadyUlubionych[n] = 1;
    }
    if (!m_tablica.pusta())
        pulpit().edytujPola(m_pole, m_stan.buforEdycji, m_stan.blokadyUlubionych, m_stan.rozmiarWyniku, 1,
            QStringLiteral("Nowy wynik"));
    else
        pulpit().edytujPola(
            m_pole, m_stan.buforEdycji, m_stan.blokadyUlubionych, LiczbyPola, 2, QStringLiteral("Nowy wynik"));
    // The buffer now holds the picks; their count is kept for OK and for podajNowyWynik.
    const ZbiorLiczb wybrane = zbiorZWyboru(m_stan.buforEdycji);
    m_liczbaLiczb = wybrane.liczba();
    m_liczbyPanel->setText(tekstLiczbZbioru(wybrane));
    regulaOK();
}

// OK needs both a date text and at least one number.
void DialogNowegoWyniku::regulaOK()
{
    m_przyciskOK->setEnabled(!m_dataPanel->text().isEmpty() && m_liczbaLiczb >= 1);
}

// The dialog lives on the stack and is freed on return. On an empty table, the count of numbers in
// the first result becomes rozmiarWyniku, which then fixes the limit for later results in
// wybierzLiczby.
std::optional<QString> podajNowyWynik(
    StanProgramu &stan, DialogPolaLiczb *pole, const TablicaWynikow &tablica, QWidget *rodzic)
{
    DialogNowegoWyniku dialog(stan, pole, tablica, rodzic);
    if (pulpit().uruchomModalnie(&dialog) != QDialog::Accepted)
        return std::nullopt;
    if (tablica.pusta())
        stan.rozmiarWyniku = dialog.liczbaLiczb();
    return dialog.wynik();
}
