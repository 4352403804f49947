/*
 * Builds the prices dialog. Two line edits hold the bet price and prize stake, which are bound by
 * reference to the caller's doubles, and a scrollable grid shows the prize factors from
 * KomorkiWygranych. When pokazanieOkna accepts a show event, the edits are refilled from the
 * referenced values. OK parses both edits into the references, stores both texts in the settings,
 * reports storage errors and accepts. Anuluj rejects and leaves the references untouched.
 */
#include "dialog_cen.h"

#include "formaty.h"
#include "kwoty.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "rejestr.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

// 37 cells, indexed by picked and hit counts. Any pair missing from the list shows as an empty
// cell.
const KomorkaWygranej KomorkiWygranych[37] = {
    {10, 4, "X 1"},
    {10, 5, "X 2"},
    {10, 6, "X 6"},
    {10, 7, "X 70"},
    {10, 8, "X 260"},
    {10, 9, "X 5 000"},
    {10, 10, "X 100 000"},
    {9, 4, "X 1"},
    {9, 5, "X 4"},
    {9, 6, "X 20"},
    {9, 7, "X 150"},
    {9, 8, "X 1 000"},
    {9, 9, "X 24 000"},
    {8, 4, "X 2"},
    {8, 5, "X 10"},
    {8, 6, "X 30"},
    {8, 7, "X 300"},
    {8, 8, "X 10 000"},
    {7, 3, "X 1"},
    {7, 4, "X 2"},
    {7, 5, "X 10"},
    {7, 6, "X 100"},
    {7, 7, "X 2 500"},
    {6, 3, "X 1"},
    {6, 4, "X 4"},
    {6, 5, "X 60"},
    {6, 6, "X 600"},
    {5, 3, "X 2"},
    {5, 4, "X 10"},
    {5, 5, "X 330"},
    {4, 2, "X 1"},
    {4, 3, "X 4"},
    {4, 4, "X 40"},
    {3, 2, "X 1"},
    {3, 3, "X 26"},
    {2, 2, "X 8"},
    {1, 1, "X 2"},
};

namespace {

// A change that leaves no amount in the edit is refused, so the edit keeps
// the text it had before the keystroke, paste or deletion. An amount is what
// the start-up takes back from the settings (any finite number, kwotaZTekstu),
// so a value typed here is never refused at the next start. A lone "-" is no
// number: a negative amount is typed by putting the sign before digits.
class WalidatorLiczby : public QValidator
{
public:
    using QValidator::QValidator;
    // The cursor position is not used. Validity is decided entirely by kwotaZTekstu.
    State validate(QString &tekst, int &) const override { return kwotaZTekstu(tekst) ? Acceptable : Invalid; }
};

QLabel *nowyPanel(const QString &tekst, QWidget *rodzic, const QRect &miejsce, bool naglowek)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setGeometry(miejsce);
    if (naglowek) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        // Header panels are bold with dark red text. Plain cells keep the default font and
        // colours.
        pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        l->setPalette(pal);
    }
    return l;
}

int kolumnaX(int typowane)
{
    // Columns run from 10 picked on the left to 1 on the right: 10 gives 88 and 1 gives 736. The
    // 72-pixel pitch leaves a 1-pixel gap beside each 71-pixel cell.
    return 88 + 72 * (10 - typowane);
}

int wierszY(int trafione)
{
    // Rows run from 10 hits at the top (y 62) to 1 hit at the bottom (y 314), on a 28-pixel pitch
    // for 27-pixel cells.
    return 62 + 28 * (10 - trafione);
}

} // namespace

DialogCen::DialogCen(double &cena, double &nagroda, QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_cena(cena)
    , m_nagroda(nagroda)
{
    setObjectName(QStringLiteral("dialog_ceny"));
    setWindowTitle(QStringLiteral("Ceny zakładów i wygrane"));
    setProperty(WlasnoscKontekstuPomocy, 10);
    setMinimumSize(256, 260);

    m_panelGorny = new QFrame(this);
    m_panelGorny->setObjectName(QStringLiteral("Panel1"));
    m_panelGorny->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panelGorny->setFixedHeight(63);

    auto *walidator = new WalidatorLiczby(this);
    // Both edits share one validator. The width fits "0000000,00" plus 16 pixels.
    const auto pole = [&](const char *nazwaEtykiety, const QString &tekst, const char *nazwa, QLabel *&etykieta) {
        etykieta = new QLabel(tekst, m_panelGorny);
        etykieta->setObjectName(QLatin1String(nazwaEtykiety));
        auto *e = new QLineEdit(QStringLiteral("0"), m_panelGorny);
        e->setObjectName(QLatin1String(nazwa));
        e->setValidator(walidator);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")) + 16);
        etykieta->setBuddy(e);
        return e;
    };
    m_cenaEdit = pole("Label2", QStringLiteral("Stawka opłaty:"), "Edit1", m_cenaEtykieta);
    m_nagrodaEdit = pole("Label1", QStringLiteral("Stawka wygranej:"), "Edit2", m_nagrodaEtykieta);

    m_przyciskOk
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), m_panelGorny);
    m_przyciskOk->setObjectName(QStringLiteral("BitBtn1"));
    m_przyciskOk->setDefault(true);
    m_przyciskAnuluj
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Anuluj"), m_panelGorny);
    m_przyciskAnuluj->setObjectName(QStringLiteral("BitBtn2"));
    // Saving runs through chronione. Anuluj calls anuluj directly.
    connect(m_przyciskOk, &QPushButton::clicked, this, [this] { chronione(this, [this] { zapiszCeny(); }); });
    connect(m_przyciskAnuluj, &QPushButton::clicked, this, [this] { anuluj(); });

    auto *ukladPanelu = new QHBoxLayout(m_panelGorny);
    ukladPanelu->setContentsMargins(8, 4, 8, 4);
    ukladPanelu->addWidget(m_przyciskOk);
    ukladPanelu->addWidget(m_przyciskAnuluj);
    ukladPanelu->addSpacing(16);
    for (auto [etykieta, edit] :
        {std::pair {m_cenaEtykieta, m_cenaEdit}, std::pair {m_nagrodaEtykieta, m_nagrodaEdit}}) {
        auto *kolumna = new QVBoxLayout;
        kolumna->setSpacing(2);
        kolumna->addWidget(etykieta);
        kolumna->addWidget(edit);
        ukladPanelu->addLayout(kolumna);
        ukladPanelu->addSpacing(8);
    }
    ukladPanelu->addStretch(1);

    m_grupaTabeli = new QGroupBox(QStringLiteral(" Tabela wygranych "), this);
    m_grupaTabeli->setObjectName(QStringLiteral("GroupBox1"));
    m_przewijanie = new QScrollArea(m_grupaTabeli);
    m_przewijanie->setObjectName(QStringLiteral("ScrollBox1"));
    m_przewijanie->setFrameStyle(QFrame::NoFrame);
    auto *tabela = new QWidget;
    tabela->setObjectName(QStringLiteral("Tabela"));
    zbudujTabele(tabela);
    m_przewijanie->setWidget(tabela);
    auto *ukladGrupy = new QVBoxLayout(m_grupaTabeli);
    ukladGrupy->setContentsMargins(4, 4, 4, 4);
    ukladGrupy->addWidget(m_przewijanie);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(2);
    uklad->addWidget(m_panelGorny);
    uklad->addWidget(m_grupaTabeli, 1);

    // This sets the restored size. The dialog itself opens maximized.
    resize(840, 480);
    setWindowState(Qt::WindowMaximized);
}

void DialogCen::zbudujTabele(QWidget *tabela)
{
    // The picked header spans all ten columns: 10*72-1 = 719. The hits header covers both header
    // rows, from y 2 down to 61.
    nowyPanel(QStringLiteral("Ilość typowanych liczb"), tabela, QRect(88, 2, 719, 31), true)
        ->setObjectName(QStringLiteral("PanelTypowane"));
    nowyPanel(QStringLiteral("Ilość trafień"), tabela, QRect(2, 2, 85, 59), true)
        ->setObjectName(QStringLiteral("PanelTrafienia"));
    for (int v = 10; v >= 1; --v) {
        nowyPanel(QString::number(v), tabela, QRect(kolumnaX(v), 34, 71, 27), true)
            ->setObjectName(QStringLiteral("Typowane%1").arg(v));
        nowyPanel(QString::number(v), tabela, QRect(2, wierszY(v), 85, 27), true)
            ->setObjectName(QStringLiteral("Trafione%1").arg(v));
    }
    // Every slot defaults to an empty string. Slots are filled as [typowane][trafione].
    QString teksty[11][11];
    for (const KomorkaWygranej &k : KomorkiWygranych)
        teksty[k.typowane][k.trafione] = QString::fromUtf8(k.tekst);
    // v is the picked count (column) and h the hit count (row). Cells with more hits than picks
    // have no entry and stay empty.
    for (int v = 1; v <= 10; ++v)
        for (int h = 1; h <= 10; ++h)
            nowyPanel(teksty[v][h], tabela, QRect(kolumnaX(v), wierszY(h), 71, 27), false)
                ->setObjectName(QStringLiteral("Komorka%1_%2").arg(v).arg(h));
    // The right edge of the last column, 88+648+71, and the bottom of the last row, 62+252+27,
    // each get 2 pixels of margin, giving 809x343.
    tabela->setFixedSize(88 + 72 * 9 + 71 + 2, 62 + 28 * 9 + 27 + 2);
}

void DialogCen::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // The edits are refilled only when pokazanieOkna returns true for this event. Unsaved text is
    // otherwise left in place.
    if (pokazanieOkna(zdarzenie))
        pokazZapisaneKwoty();
}

void DialogCen::pokazZapisaneKwoty()
{
    // Both amounts are shown with two decimals.
    m_cenaEdit->setText(formatFloat(QStringLiteral("0.00"), m_cena));
    m_nagrodaEdit->setText(formatFloat(QStringLiteral("0.00"), m_nagroda));
}

void DialogCen::zapiszCeny()
{
    // Both values are taken and stored, each as typed; a setting that cannot
    // be stored is reported and the dialog closes all the same.
    QString bledy;
    const auto zapisz = [&](QLineEdit *edit, double &wartosc, const QString &klucz) {
        // Text that does not parse leaves the value as it was, but the raw text is still stored
        // below.
        if (const auto x = kwotaZTekstu(edit->text()))
            wartosc = *x;
        try {
            // Both keys are tried even when the first one fails. Errors are joined by newlines
            // into a single report.
            zapiszRejestr(klucz, edit->text());
        } catch (const BladRejestru &e) {
            bledy += (bledy.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(e.what());
        }
    };
    zapisz(m_cenaEdit, m_cena, QStringLiteral("Software\\Sorva\\Cena"));
    zapisz(m_nagrodaEdit, m_nagroda, QStringLiteral("Software\\Sorva\\Nagroda"));
    if (!bledy.isEmpty())
        pokazBlad(this, bledy);
    // Accepts even after a storage error.
    accept();
}

void DialogCen::anuluj()
{
    reject();
}
