/*
 * Shows the printer's page figures, lets the user pick the coupon's orientation and shift the
 * print in 0.1 mm or 1 mm steps, and prints either a test coupon or the coupons for the bets from
 * `m_zrodlo`. The offsets (`m_przesuniecieX`, `m_przesuniecieY`) and `m_poziomo` are the shared
 * state. The offset buttons, the orientation radios and the step radios change that state and then
 * call `pokazPrzesuniecie` or `rysujPodglad`, which rebuild the labels and the scaled preview from
 * the current printer. `wczytajUstawienia` fills the state at each showing, and `done` stores it
 * through `zapiszUstawienia` at each closing.
 */
#include "dialog_wydruku_kuponow.h"

#include "formaty.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "rejestr.h"
#include "wydruk.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These keys are used only for writing; `wczytajUstawienia` reads from its own literal keys.
const QString KluczX = QStringLiteral("Software\\Sorva\\StartX");
const QString KluczY = QStringLiteral("Software\\Sorva\\StartY");
const QString KluczPoziom = QStringLiteral("Software\\Sorva\\Poziom");

// A white rectangle with a black outline: the page and the coupon.
class Ksztalt : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Both the page and the coupon in the preview are drawn by this same widget class; only their
    // geometries differ.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // With a 1-pixel pen, `drawRect` reaches one pixel past the rectangle, so shrinking the
        // right and bottom edges by one keeps the whole outline inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A black triangle on white pointing to the left (`wLewo`) or up; the
// preview stretches it over the coupon's leading edge.
QPixmap trojkat(bool wLewo)
{
    // The pixmap is tall and narrow for the left-pointing arrow and wide and flat for the
    // up-pointing one. The label shows it with `setScaledContents`, so only its proportions
    // matter.
    const QSize rozmiar = wLewo ? QSize(70, 150) : QSize(150, 70);
    QPixmap obraz(rozmiar);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sciezka;
    if (wLewo) {
        // For the left arrow, the tip is at (10,75) and the base runs along x=60 from y=15 to
        // y=135. The up arrow is the same shape with x and y swapped.
        sciezka.moveTo(10, 75);
        sciezka.lineTo(60, 15);
        sciezka.lineTo(60, 135);
    } else {
        sciezka.moveTo(75, 10);
        sciezka.lineTo(15, 60);
        sciezka.lineTo(135, 60);
    }
    sciezka.closeSubpath();
    p.fillPath(sciezka, Qt::black);
    return obraz;
}

QIcon ikonaKropki()
{
    // This draws an 8-pixel black dot centred in a transparent 12-pixel square; it is used as the
    // icon of the zero button, which has no arrow.
    QPixmap obraz(12, 12);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(obraz);
}

QString milimetry(double mm)
{
    // The offset is formatted with one decimal and "mm" is appended with no space, for example
    // 3.25 becomes "3.3mm" or "3.2mm" depending on how `formatFloat` rounds.
    return formatFloat(QStringLiteral("0.0"), mm) + QStringLiteral("mm");
}

// An offset stored in the settings: empty is 0, anything else must be a
// number in the user's locale.
bool czytajPrzesuniecie(const QString &klucz, double &wynik)
{
    const QString tekst = czytajRejestr(klucz);
    if (tekst.isEmpty()) {
        wynik = 0;
        return true;
    }
    return czytajLiczbe(tekst, wynik);
}

} // namespace

DialogWydrukuKuponow::DialogWydrukuKuponow(QPrinter &drukarka, const ZrodloKuponow &zrodlo, QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_drukarka(drukarka)
    , m_zrodlo(zrodlo)
{
    setObjectName(QStringLiteral("dialog_druk"));
    setWindowTitle(QStringLiteral("Wydruk kuponów"));
    setProperty(WlasnoscKontekstuPomocy, 6);

    // Bottom bar.
    m_panelPrzyciskow = new QFrame(this);
    m_panelPrzyciskow->setObjectName(QStringLiteral("Panel1"));
    m_panelPrzyciskow->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The bottom bar has a fixed height, so only the middle row takes any extra height.
    m_panelPrzyciskow->setFixedHeight(41);
    m_przyciskTest = new QPushButton(QStringLiteral("Drukuj test"), m_panelPrzyciskow);
    m_przyciskTest->setObjectName(QStringLiteral("Button1"));
    m_przyciskDrukarka = new QPushButton(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Drukarka"), m_panelPrzyciskow);
    m_przyciskDrukarka->setObjectName(QStringLiteral("BitBtn1"));
    m_przyciskDrukuj = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Drukuj"), m_panelPrzyciskow);
    m_przyciskDrukuj->setObjectName(QStringLiteral("BitBtn2"));
    // With `autoDefault` off, none of these buttons becomes the dialog's default, so pressing
    // Enter does not start a print.
    for (QPushButton *b : {m_przyciskTest, m_przyciskDrukarka, m_przyciskDrukuj})
        b->setAutoDefault(false);
    auto *ukladPrzyciskow = new QHBoxLayout(m_panelPrzyciskow);
    ukladPrzyciskow->setContentsMargins(6, 4, 6, 4);
    ukladPrzyciskow->addWidget(m_przyciskTest);
    ukladPrzyciskow->addStretch(1);
    ukladPrzyciskow->addWidget(m_przyciskDrukarka);
    ukladPrzyciskow->addWidget(m_przyciskDrukuj);

    // Left column: the printer's figures, the orientation, the offsets.
    auto *lewy = new QWidget(this);
    lewy->setObjectName(QStringLiteral("Panel2"));
    lewy->setMinimumWidth(223);
    m_grupaDrukarki = new QGroupBox(QStringLiteral(" Parametry drukarki "), lewy);
    m_grupaDrukarki->setObjectName(QStringLiteral("GroupBox2"));
    auto *ukladDrukarki = new QVBoxLayout(m_grupaDrukarki);
    ukladDrukarki->setContentsMargins(8, 4, 8, 6);
    ukladDrukarki->setSpacing(1);
    const auto figura = [&](const char *nazwa) {
        auto *l = new QLabel(m_grupaDrukarki);
        l->setObjectName(QLatin1String(nazwa));
        l->setTextFormat(Qt::PlainText);
        ukladDrukarki->addWidget(l);
        return l;
    };
    m_wysokoscStrony = figura("Label1");
    m_szerokoscStrony = figura("Label2");
    m_wysokoscObszaru = figura("Label3");
    m_szerokoscObszaru = figura("Label4");
    m_lewyMargines = figura("Label5");
    m_gornyMargines = figura("Label6");

    m_grupaOrientacji = new QGroupBox(QStringLiteral(" Orientacja kuponu  "), lewy);
    m_grupaOrientacji->setObjectName(QStringLiteral("GroupBox1"));
    m_poziomaRadio = new QRadioButton(QStringLiteral("Pozioma"), m_grupaOrientacji);
    m_poziomaRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_poziomaRadio->setChecked(true);
    m_pionowaRadio = new QRadioButton(QStringLiteral("Pionowa"), m_grupaOrientacji);
    m_pionowaRadio->setObjectName(QStringLiteral("RadioButton2"));
    auto *ukladOrientacji = new QHBoxLayout(m_grupaOrientacji);
    ukladOrientacji->setContentsMargins(8, 4, 8, 6);
    ukladOrientacji->addWidget(m_poziomaRadio);
    ukladOrientacji->addWidget(m_pionowaRadio);

    m_grupaPrzesuniecia = new QGroupBox(QStringLiteral(" Przesunięcie druku "), lewy);
    m_grupaPrzesuniecia->setObjectName(QStringLiteral("GroupBox3"));
    const auto strzalka = [&](const char *nazwa, Qt::ArrowType kierunek, const QString &podpowiedz) {
        auto *b = new QToolButton(m_grupaPrzesuniecia);
        b->setObjectName(QLatin1String(nazwa));
        if (kierunek != Qt::NoArrow)
            b->setArrowType(kierunek);
        b->setToolTip(podpowiedz);
        b->setFixedSize(24, 24);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_wLewo = strzalka("SpeedButton1", Qt::LeftArrow, QStringLiteral("W lewo"));
    m_wGore = strzalka("SpeedButton2", Qt::UpArrow, QStringLiteral("W górę"));
    m_wPrawo = strzalka("SpeedButton3", Qt::RightArrow, QStringLiteral("W prawo"));
    m_doZera = strzalka("SpeedButton4", Qt::NoArrow, QStringLiteral("Bez przesunięcia"));
    m_doZera->setIcon(ikonaKropki());
    m_wDol = strzalka("SpeedButton5", Qt::DownArrow, QStringLiteral("W dół"));
    // Left and up start disabled because both offsets start at 0. From then on `pokazPrzesuniecie`
    // sets their state.
    m_wLewo->setEnabled(false);
    m_wGore->setEnabled(false);
    m_przesuniecieXEtykieta = new QLabel(QStringLiteral("W prawo o 0 mm"), m_grupaPrzesuniecia);
    m_przesuniecieXEtykieta->setObjectName(QStringLiteral("Label7"));
    m_przesuniecieYEtykieta = new QLabel(QStringLiteral("W dół o 0 mm"), m_grupaPrzesuniecia);
    m_przesuniecieYEtykieta->setObjectName(QStringLiteral("Label8"));
    m_krokDziesiatyRadio = new QRadioButton(QStringLiteral("przesuwanie o 0,1 mm"), m_grupaPrzesuniecia);
    m_krokDziesiatyRadio->setObjectName(QStringLiteral("RadioButton3"));
    m_krokDziesiatyRadio->setChecked(true);
    m_krokMilimetrRadio = new QRadioButton(QStringLiteral("przesuwanie o 1 mm"), m_grupaPrzesuniecia);
    m_krokMilimetrRadio->setObjectName(QStringLiteral("RadioButton4"));
    auto *krzyz = new QGridLayout;
    krzyz->setSpacing(1);
    krzyz->addWidget(m_wGore, 0, 1);
    krzyz->addWidget(m_wLewo, 1, 0);
    krzyz->addWidget(m_doZera, 1, 1);
    krzyz->addWidget(m_wPrawo, 1, 2);
    krzyz->addWidget(m_wDol, 2, 1);
    auto *etykiety = new QVBoxLayout;
    etykiety->addStretch(1);
    etykiety->addWidget(m_przesuniecieXEtykieta);
    etykiety->addWidget(m_przesuniecieYEtykieta);
    etykiety->addStretch(1);
    auto *gora = new QHBoxLayout;
    gora->addLayout(krzyz);
    gora->addSpacing(6);
    gora->addLayout(etykiety, 1);
    auto *ukladPrzesuniecia = new QVBoxLayout(m_grupaPrzesuniecia);
    ukladPrzesuniecia->setContentsMargins(8, 4, 8, 6);
    ukladPrzesuniecia->setSpacing(2);
    ukladPrzesuniecia->addLayout(gora);
    ukladPrzesuniecia->addWidget(m_krokDziesiatyRadio);
    ukladPrzesuniecia->addWidget(m_krokMilimetrRadio);

    auto *ukladLewy = new QVBoxLayout(lewy);
    ukladLewy->setContentsMargins(0, 0, 0, 0);
    ukladLewy->setSpacing(2);
    ukladLewy->addWidget(m_grupaDrukarki);
    ukladLewy->addWidget(m_grupaOrientacji);
    ukladLewy->addWidget(m_grupaPrzesuniecia);
    ukladLewy->addStretch(1);

    // The preview.
    m_podglad = new QFrame(this);
    m_podglad->setObjectName(QStringLiteral("Panel4"));
    m_podglad->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_podglad->setMinimumSize(229, 271);
    m_podglad->installEventFilter(this);
    m_strona = new Ksztalt(m_podglad);
    m_strona->setObjectName(QStringLiteral("Shape1"));
    m_kupon = new Ksztalt(m_podglad);
    m_kupon->setObjectName(QStringLiteral("Shape2"));
    m_strzalkaLewo = new QLabel(m_podglad);
    m_strzalkaLewo->setObjectName(QStringLiteral("b_left"));
    m_strzalkaLewo->setPixmap(trojkat(true));
    m_strzalkaLewo->setScaledContents(true);
    m_strzalkaGora = new QLabel(m_podglad);
    m_strzalkaGora->setObjectName(QStringLiteral("b_top"));
    m_strzalkaGora->setPixmap(trojkat(false));
    m_strzalkaGora->setScaledContents(true);
    // The up arrow starts hidden because the horizontal orientation is checked by default, and the
    // horizontal orientation shows the left arrow.
    m_strzalkaGora->hide();

    auto *srodek = new QHBoxLayout;
    srodek->setContentsMargins(2, 2, 2, 2);
    srodek->setSpacing(4);
    srodek->addWidget(lewy);
    srodek->addWidget(m_podglad, 1);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addLayout(srodek, 1);
    uklad->addWidget(m_panelPrzyciskow);
    // The dialog is fixed at 452×312, or at its layout's size hint where that is larger in either
    // direction.
    setFixedSize(QSize(452, 312).expandedTo(sizeHint()));

    connect(m_poziomaRadio, &QRadioButton::toggled, this, [this](bool wlaczony) {
        // `toggled` fires on both buttons of a switch. Acting only on the button being checked
        // handles each switch once.
        if (wlaczony) {
            m_poziomo = true;
            rysujPodglad();
        }
    });
    connect(m_pionowaRadio, &QRadioButton::toggled, this, [this](bool wlaczony) {
        if (wlaczony) {
            m_poziomo = false;
            rysujPodglad();
        }
    });
    // The step size decides whether left and up may be enabled, so changing the step re-runs
    // `pokazPrzesuniecie`.
    for (QRadioButton *r : {m_krokDziesiatyRadio, m_krokMilimetrRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool wlaczony) {
            if (wlaczony)
                pokazPrzesuniecie();
        });
    // Moving left or up passes a negative step. `pokazPrzesuniecie` then re-checks whether another
    // step is still allowed.
    connect(m_wLewo, &QToolButton::clicked, this, [this] { przesun(-krok(), 0); });
    connect(m_wGore, &QToolButton::clicked, this, [this] { przesun(0, -krok()); });
    connect(m_wPrawo, &QToolButton::clicked, this, [this] { przesun(krok(), 0); });
    connect(m_wDol, &QToolButton::clicked, this, [this] { przesun(0, krok()); });
    connect(m_doZera, &QToolButton::clicked, this, [this] { zerujPrzesuniecie(); });
    connect(m_przyciskDrukarka, &QPushButton::clicked, this, [this] { chronione(this, [this] { ustawDrukarke(); }); });
    connect(m_przyciskTest, &QPushButton::clicked, this, [this] { chronione(this, [this] { drukujKuponTestowy(); }); });
    connect(m_przyciskDrukuj, &QPushButton::clicked, this, [this] { chronione(this, [this] { drukujKupony(); }); });
}

void DialogWydrukuKuponow::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (!pokazanieOkna(zdarzenie))
        return;
    // Kept between showings, it is centred at each (Qt places a dialog it
    // has not yet seen framed higher than later), so it opens in one place.
    wysrodkujNaEkranie(*this);
    chronione(this, [this] { wczytajUstawienia(); });
}

void DialogWydrukuKuponow::wczytajUstawienia()
{
    // A stored value that cannot be read or is no number gives the defaults,
    // all three together.
    bool dobre = false;
    try {
        dobre = czytajPrzesuniecie(QStringLiteral("Software\\Sorva\\startx"), m_przesuniecieX)
            && czytajPrzesuniecie(QStringLiteral("Software\\Sorva\\starty"), m_przesuniecieY);
        if (dobre)
            m_poziomo = czytajRejestr(QStringLiteral("Software\\Sorva\\poziom")) != QStringLiteral("0");
    } catch (const BladRejestru &) {
        dobre = false;
    }
    if (!dobre) {
        m_przesuniecieX = 0;
        m_przesuniecieY = 0;
        m_poziomo = true;
    }
    (m_poziomo ? m_poziomaRadio : m_pionowaRadio)->setChecked(true);
    pokazPrzesuniecie();
    rysujPodglad();
    pokazParametryDrukarki();
}

void DialogWydrukuKuponow::zapiszUstawienia()
{
    QString bledy;
    // Each key is written in its own `try`, so one failing key does not stop the others.
    const std::pair<QString, QString> wartosci[] = {
        {KluczX, tekstLiczby(m_przesuniecieX)},
        {KluczY, tekstLiczby(m_przesuniecieY)},
        {KluczPoziom, m_poziomo ? QStringLiteral("1") : QStringLiteral("0")},
    };
    for (const auto &[klucz, tekst] : wartosci) {
        try {
            zapiszRejestr(klucz, tekst);
        } catch (const BladRejestru &e) {
            // Failures are joined with newlines and shown once after the loop. For example, two
            // failed keys give a two-line message.
            bledy += (bledy.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(e.what());
        }
    }
    if (!bledy.isEmpty())
        pokazBlad(this, bledy);
}

void DialogWydrukuKuponow::done(int wynik)
{
    // The settings are stored before the base class hides the dialog and sets its result.
    zapiszUstawienia();
    QDialog::done(wynik);
}

bool DialogWydrukuKuponow::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The preview's layout depends on the frame's size, so every resize of the frame rebuilds it.
    if (obiekt == m_podglad && zdarzenie->type() == QEvent::Resize)
        rysujPodglad();
    return QDialog::eventFilter(obiekt, zdarzenie);
}

double DialogWydrukuKuponow::krok() const
{
    return m_krokDziesiatyRadio->isChecked() ? 0.1 : 1.0;
}

void DialogWydrukuKuponow::przesun(double dx, double dy)
{
    m_przesuniecieX += dx;
    m_przesuniecieY += dy;
    pokazPrzesuniecie();
}

void DialogWydrukuKuponow::zerujPrzesuniecie()
{
    m_przesuniecieX = 0;
    m_przesuniecieY = 0;
    pokazPrzesuniecie();
}

void DialogWydrukuKuponow::pokazPrzesuniecie()
{
    const double skok = krok();
    // Left and up are enabled only while the offset holds at least one whole step. For example,
    // with the 1 mm step and X = 0.5, left is disabled, and switching to the 0.1 mm step enables
    // it again.
    m_wLewo->setEnabled(m_przesuniecieX >= skok);
    m_wGore->setEnabled(m_przesuniecieY >= skok);
    m_przesuniecieXEtykieta->setText(
        QStringLiteral("W prawo o ") + formatFloat(QStringLiteral("0.0"), m_przesuniecieX) + QStringLiteral(" mm"));
    m_przesuniecieYEtykieta->setText(
        QStringLiteral("W dół o ") + formatFloat(QStringLiteral("0.0"), m_przesuniecieY) + QStringLiteral(" mm"));
    // The coupon count is recomputed from the current number of bets at every offset or step
    // change, not only once.
    m_liczbaKuponow = ::ileKuponow(m_zrodlo.liczbaZakladow());
    rysujPodglad();
}

void DialogWydrukuKuponow::pokazParametryDrukarki()
{
    const ParametryDrukarki p = czytajParametryDrukarki(m_drukarka);
    // Page size and margins come in printer pixels and are converted per axis with that axis's
    // dpi. The printable area is already in millimetres.
    m_wysokoscStrony->setText(QStringLiteral("Wysokość strony= ") + milimetry(pikseleNaMm(p.strona.height(), p.dpiY)));
    m_szerokoscStrony->setText(QStringLiteral("Szerokość strony= ") + milimetry(pikseleNaMm(p.strona.width(), p.dpiX)));
    m_wysokoscObszaru->setText(QStringLiteral("Wysokość obszaru= ") + milimetry(p.obszarMm.height()));
    m_szerokoscObszaru->setText(QStringLiteral("Szerokość obszaru= ") + milimetry(p.obszarMm.width()));
    m_lewyMargines->setText(QStringLiteral("Lewy margines= ") + milimetry(pikseleNaMm(p.margines.x(), p.dpiX)));
    m_gornyMargines->setText(QStringLiteral("Górny margines= ") + milimetry(pikseleNaMm(p.margines.y(), p.dpiY)));
}

void DialogWydrukuKuponow::rysujPodglad()
{
    const ParametryDrukarki p = czytajParametryDrukarki(m_drukarka);
    // `ulozPodglad` fits the page into the frame's current size and places the coupon shifted by
    // the offsets in the chosen orientation; it also returns the scale.
    const UkladPodgladu u
        = ulozPodglad(p.strona, m_podglad->size(), p.dpiX, p.dpiY, m_przesuniecieX, m_przesuniecieY, m_poziomo);
    m_skalaPodgladu = u.skala;
    // A scale that is not positive hides the page, the coupon and the arrow, while their
    // geometries are still set.
    const bool jest = u.skala > 0;
    m_strona->setVisible(jest);
    m_kupon->setVisible(jest);
    m_strona->setGeometry(u.strona);
    m_kupon->setGeometry(u.kupon);
    // Horizontal shows the left arrow and vertical the up arrow. The other arrow is hidden first,
    // and the shown one is raised above the shapes.
    QLabel *widoczna = m_poziomo ? m_strzalkaLewo : m_strzalkaGora;
    QLabel *ukryta = m_poziomo ? m_strzalkaGora : m_strzalkaLewo;
    ukryta->hide();
    widoczna->setGeometry(u.strzalka);
    widoczna->setVisible(jest);
    widoczna->raise();
}

void DialogWydrukuKuponow::ustawDrukarke()
{
    pulpit().ustawDrukarke(this, &m_drukarka);
    // After the user changes the printer, both the preview and the figures are rebuilt from the
    // new printer's values.
    rysujPodglad();
    pokazParametryDrukarki();
}

void DialogWydrukuKuponow::wyslijDoDrukarki(const std::vector<std::vector<Kratka>> &kupony)
{
    WyjscieWydruku wyjscie(this, m_drukarka);
    // If `wyjscie` is not ready, nothing is converted or printed.
    if (!wyjscie.gotowe())
        return;
    // The dpi are taken from the output's printer, and the orientation from the radio button,
    // which the toggle handlers keep in step with `m_poziomo`.
    const ParametryDrukarki p = czytajParametryDrukarki(wyjscie.drukarka());
    const bool poziomo = m_poziomaRadio->isChecked();
    std::vector<std::vector<QRect>> zadania;
    zadania.reserve(kupony.size());
    // Every cell of every coupon is turned into a printer rectangle before printing starts. Each
    // coupon keeps its own list of rectangles in `zadania`.
    for (const auto &kratki : kupony) {
        std::vector<QRect> prostokaty;
        prostokaty.reserve(kratki.size());
        for (const Kratka &k : kratki)
            prostokaty.push_back(prostokatZnaku(k, m_przesuniecieX, m_przesuniecieY, poziomo, p.dpiX, p.dpiY));
        zadania.push_back(std::move(prostokaty));
    }
    wyjscie.drukuj([&](QPrinter &drukarka) { drukujZnaki(drukarka, zadania); });
}

void DialogWydrukuKuponow::drukujKuponTestowy()
{
    wyslijDoDrukarki({kratkiKuponuTestowego()});
}

void DialogWydrukuKuponow::drukujKupony()
{
    const std::vector<std::vector<Kratka>> kupony = kuponyDoDruku(m_zrodlo.zakladyKuponow());
    // When the bets give no coupons, the printer is not used at all.
    if (!kupony.empty())
        wyslijDoDrukarki(kupony);
}
