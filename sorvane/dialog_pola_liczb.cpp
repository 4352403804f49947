/*
 * Builds the numbers field: a tool bar (close, Wyczyść, Kolory pól), eighty number panels in a 10
 * by 8 grid, a status bar with the pick count, and a weight menu. Selection state lives in
 * m_zaznaczenie and m_blokadyPol, both indexed 1..80. edytujPola loads them with ustawWybor, runs
 * the dialog modally, and copies the picks back with oddajWybor. Mouse presses on the panels come
 * through eventFilter, which toggles picks within m_limitWyboru and records a right-clicked number
 * for the weight menu. The menu shows only in mode 3 on picked, unlocked panels and reads and
 * writes the caller's m_wagi array. done keeps the dialog open in mode 1 until exactly the limit
 * is picked.
 */
#include "dialog_pola_liczb.h"

#include "kolory.h"
#include "okna_modalne.h"
#include "pokazanie.h"
#include "style_pol.h"
#include "tytul_okna.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// A panel shows this tooltip only while ustawMenu gives it the weight menu.
const QString PodpowiedzPola
    = QStringLiteral("Prawy przycisk myszy\nw celu edycji stopnia\nprawdopodobieństwa\nwystąpienia w zakładzie");

// A number panel: its number on its colour in a lowered bevel, drawn the same
// way when it is locked (disabled).
class PanelNumeru : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The label is painted first, then a one-pixel sunken bevel over its whole rect from its
    // palette. The bevel does not depend on the enabled state, so locked panels keep the same
    // frame.
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        qDrawShadePanel(&p, rect(), palette(), true, 1);
    }
};

} // namespace

DialogPolaLiczb::DialogPolaLiczb(qint32 *wagi, StylePolLiczb &stylePol, QWidget *parent)
    : QDialog(parent, FlagiDialogu), m_wagi(wagi), m_style(stylePol)
{
    setObjectName(QStringLiteral("dialog_pola"));
    setWindowTitle(QStringLiteral("Edycja zakładu"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    m_pasekPrzyciskow = new QFrame(this);
    m_pasekPrzyciskow->setObjectName(QStringLiteral("Panel55"));
    m_pasekPrzyciskow->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    const auto przycisk = [this](const char *nazwa, const QString &napis, int x, int szer) {
        auto *b = new QToolButton(m_pasekPrzyciskow);
        b->setObjectName(QLatin1String(nazwa));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText(napis);
        b->setGeometry(x, 2, szer, 22);
        return b;
    };
    m_przyciskZamknij = przycisk("SpeedButton1", QString(), 6, 23);
    m_przyciskZamknij->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_przyciskZamknij->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_przyciskWyczysc = przycisk("SpeedButton2", QStringLiteral("Wyczyść"), 32, 93);
    m_przyciskKolory = przycisk("SpeedButton3", QStringLiteral("Kolory pól"), 130, 93);
    connect(m_przyciskZamknij, &QToolButton::clicked, this, &DialogPolaLiczb::zamknij);
    connect(m_przyciskWyczysc, &QToolButton::clicked, this, &DialogPolaLiczb::wyczysc);
    connect(m_przyciskKolory, &QToolButton::clicked, this, &DialogPolaLiczb::edytujKolory);

    m_panelLiczb = new QFrame(this);
    m_panelLiczb->setObjectName(QStringLiteral("Panel1"));
    m_panelLiczb->setFrameStyle(QFrame::NoFrame);
    m_panelLiczb->setGeometry(4, 34, 227, 185);

    // The exclusive group keeps one weight checked at a time; 100% is checked until menuWagOtwarte
    // reads a stored weight.
    m_menuWag = new QMenu(this);
    m_menuWag->setObjectName(QStringLiteral("PopupMenu1"));
    auto *grupa = new QActionGroup(m_menuWag);
    grupa->setExclusive(true);
    const auto pozycja = [this, grupa](const char *nazwa, const QString &napis, void (DialogPolaLiczb::*obsluga)()) {
        QAction *a = m_menuWag->addAction(napis);
        a->setObjectName(QLatin1String(nazwa));
        a->setCheckable(true);
        grupa->addAction(a);
        connect(a, &QAction::triggered, this, obsluga);
        return a;
    };
    m_waga25 = pozycja("N251", QStringLiteral("Zwiększenie o 25%"), &DialogPolaLiczb::zwiekszWageO25);
    m_waga50 = pozycja("N501", QStringLiteral("Zwiększenie o 50%"), &DialogPolaLiczb::zwiekszWageO50);
    m_waga75 = pozycja("N751", QStringLiteral("Zwiększenie o 75%"), &DialogPolaLiczb::zwiekszWageO75);
    m_waga100 = pozycja("N1001", QStringLiteral("Zwiększenie do 100%"), &DialogPolaLiczb::zwiekszWageDo100);
    m_waga100->setChecked(true);
    connect(m_menuWag, &QMenu::aboutToShow, this, &DialogPolaLiczb::menuWagOtwarte);

    // Panel geometry: n = 23 gives column (22 % 10) = 2 and row 22 / 10 = 2, so it sits at (48,
    // 48). Each panel is 21 pixels with a 1-pixel gap. The "Tag" of 1 is what eventFilter checks
    // for. Context menus start prevented; ustawMenu switches a panel to CustomContextMenu, whose
    // request opens the weight menu at the click.
    for (int n = 1; n <= 80; ++n) {
        auto *p = new PanelNumeru(QString::number(n), m_panelLiczb);
        p->setObjectName(QStringLiteral("Liczba%1").arg(n));
        p->setProperty("Tag", 1);
        p->setContentsMargins(1, 1, 1, 1);
        p->setAlignment(Qt::AlignCenter);
        p->setAutoFillBackground(true);
        p->setGeometry(4 + 22 * ((n - 1) % 10), 4 + 22 * ((n - 1) / 10), 21, 21);
        p->setContextMenuPolicy(Qt::PreventContextMenu);
        p->installEventFilter(this);
        connect(p, &QWidget::customContextMenuRequested, this,
            [this, p](const QPoint &pos) { m_menuWag->popup(p->mapToGlobal(pos)); });
        m_panele[n] = p;
    }

    m_pasekStanu = new QStatusBar(this);
    m_pasekStanu->setObjectName(QStringLiteral("Statusik"));
    m_pasekStanu->setSizeGripEnabled(false);
    m_licznikEtykieta = new QLabel(QStringLiteral("Brak wyboru"), m_pasekStanu);
    m_licznikEtykieta->setMinimumWidth(50);
    m_pasekStanu->addWidget(m_licznikEtykieta, 1);

    // Default state before any ustawWybor: nothing picked, every panel unlocked, limit 8.
    dopasujSzerokosc();
    ustawPoczatkowyWybor();
}

// edytujPola sets a new caption for each use, so the width is refitted then. The m_pasekStanu
// check skips the constructor's own setWindowTitle, which runs before dopasujSzerokosc has bars to
// place.
void DialogPolaLiczb::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // (The caption set at the start of the constructor comes before the bars.)
    if (event->type() == QEvent::WindowTitleChange && m_pasekStanu)
        dopasujSzerokosc();
}

// Example: if the caption needs 40 pixels more than SzerokoscPola, the dialog is 40 wider and the
// number field moves 20 pixels right.
void DialogPolaLiczb::dopasujSzerokosc()
{
    // The field keeps its size and stands in the middle; the bars span the width.
    const int szerokosc = std::max(SzerokoscPola, szerokoscDlaTytulu(windowTitle()));
    setFixedSize(szerokosc, WysokoscPola);
    m_pasekPrzyciskow->setGeometry(0, 0, szerokosc, 29);
    m_panelLiczb->move(4 + (szerokosc - SzerokoscPola) / 2, 34);
    m_pasekStanu->setGeometry(0, 220, szerokosc, 19);
}

void DialogPolaLiczb::ustawPoczatkowyWybor()
{
    for (int n = 1; n <= 80; ++n) {
        m_zaznaczenie[n] = 0;
        m_blokadyPol[n] = 1;
    }
    m_limitWyboru = 8;
    m_liczbaWybranych = 0;
}

void DialogPolaLiczb::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On every show, not only the first, the panels and counter are rebuilt from the state
    // ustawWybor loaded.
    przygotujDoWyboru();
}

void DialogPolaLiczb::przygotujDoWyboru()
{
    wysrodkujNaEkranie(*this);
    odswiezPola();
    pokazLicznik();
}

// `styl` follows the legend's order: 0 unpicked, 1 picked, 2 locked unpicked, 3 locked picked.
void DialogPolaLiczb::ustawStyl(QLabel *panel, int styl)
{
    const StylPola &s = m_style[styl];
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kolorZWartosci(s.PKolor));
    pal.setColor(QPalette::WindowText, kolorZWartosci(s.FKolor));
    panel->setPalette(pal);
    QFont f = panel->font();
    f.setBold(s.FStyl);
    panel->setFont(f);
}

void DialogPolaLiczb::ustawMenu(QLabel *panel, bool zMenu)
{
    panel->setContextMenuPolicy(zMenu ? Qt::CustomContextMenu : Qt::PreventContextMenu);
    panel->setToolTip(zMenu ? PodpowiedzPola : QString());
}

// Recounts the picks from m_zaznaczenie. Lock 1 means enabled with the plain styles; lock 2 means
// disabled with the locked styles. Any other lock value leaves the panel's style and enabled state
// as they were, but its pick is still counted.
void DialogPolaLiczb::odswiezPola()
{
    m_liczbaWybranych = 0;
    for (int n = 1; n <= 80; ++n) {
        QLabel *p = m_panele[n];
        const bool wybrana = m_zaznaczenie[n] != 0;
        if (wybrana)
            ++m_liczbaWybranych;
        const qint32 blokada = m_blokadyPol[n];
        if (blokada == 1) {
            ustawStyl(p, wybrana ? 1 : 0);
            p->setEnabled(true);
        } else if (blokada == 2) {
            ustawStyl(p, wybrana ? 3 : 2);
            p->setEnabled(false);
        }
        ustawMenu(p, m_tryb == 3 && wybrana && blokada == 1);
    }
}

void DialogPolaLiczb::pokazLicznik()
{
    m_licznikEtykieta->setText(QStringLiteral("Wybrano %1 z %2").arg(m_liczbaWybranych).arg(m_limitWyboru));
}

// The number comes from the panel's text. A right press only records it for menuWagOtwarte and
// ustawWage, while the menu itself opens through customContextMenuRequested. Any other button
// toggles the pick, and only on unlocked panels.
void DialogPolaLiczb::liczbaNacisnieta(Qt::MouseButton przycisk, QLabel *panel)
{
    bool ok = false;
    const int n = panel->text().toInt(&ok);
    if (!ok || n < 1 || n > 80)
        return;
    if (przycisk == Qt::RightButton) {
        m_wskazanaLiczba = n;
        return;
    }
    if (m_blokadyPol[n] != 1)
        return;
    if (m_zaznaczenie[n] != 0) {
        ustawStyl(panel, 0);
        ustawMenu(panel, false);
        m_zaznaczenie[n] = 0;
        --m_liczbaWybranych;
        pokazLicznik();
    } else {
        // Never above the limit, also when the count already stands above it.
        if (m_liczbaWybranych >= m_limitWyboru)
            return;
        ustawStyl(panel, 1);
        ustawMenu(panel, m_tryb == 3);
        m_zaznaczenie[n] = 1;
        ++m_liczbaWybranych;
        pokazLicznik();
    }
}

// Only enabled, tagged panels react. A double click's second press arrives as MouseButtonDblClick
// and toggles again. The event is still passed on, so the panel gets it as well.
bool DialogPolaLiczb::eventFilter(QObject *obiekt, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto *panel = qobject_cast<QLabel *>(obiekt);
        if (panel && panel->isEnabled() && panel->property("Tag").toInt() == 1)
            liczbaNacisnieta(static_cast<QMouseEvent *>(event)->button(), panel);
    }
    return QDialog::eventFilter(obiekt, event);
}

void DialogPolaLiczb::zamknij()
{
    close();
}

// Only unlocked picks are cleared; locked picks stay and still count.
void DialogPolaLiczb::wyczysc()
{
    for (int n = 1; n <= 80; ++n)
        if (m_blokadyPol[n] == 1)
            m_zaznaczenie[n] = 0;
    odswiezPola();
    pokazLicznik();
}

// odswiezPola runs after emit returns, so the panels show any style the signal's receivers changed
// by then.
void DialogPolaLiczb::edytujKolory()
{
    emit edycjaKolorow();
    odswiezPola();
}

// Only mode 1 checks the count. With a limit of 20, picking 18 gives "Za mało" and picking 22
// gives "Za dużo"; every other mode always counts as complete.
bool DialogPolaLiczb::wyborKompletny()
{
    if (m_tryb == 1 && m_liczbaWybranych != m_limitWyboru) {
        // A bet edited at a smaller bet size comes with more numbers than
        // the limit: the message tells which way the count is off.
        const QString tekst = m_liczbaWybranych < m_limitWyboru ? QStringLiteral("Za mało wybranych liczb!")
                                                                : QStringLiteral("Za dużo wybranych liczb!");
        oknaModalne().komunikat(this, QStringLiteral("Błąd"), tekst, QMessageBox::Warning);
        return false;
    }
    return true;
}

// Returning without QDialog::done keeps the dialog open, so every way out in mode 1 waits for the
// exact count.
void DialogPolaLiczb::done(int wynik)
{
    if (!wyborKompletny())
        return;
    QDialog::done(wynik);
}

// Checks the item matching the stored weight of the right-clicked number. A weight other than 25,
// 50, 75 or 100 leaves the previous check in place.
void DialogPolaLiczb::menuWagOtwarte()
{
    if (!m_wagi || m_wskazanaLiczba < 1 || m_wskazanaLiczba > 80)
        return;
    switch (m_wagi[m_wskazanaLiczba]) {
    case 25:
        m_waga25->setChecked(true);
        break;
    case 50:
        m_waga50->setChecked(true);
        break;
    case 75:
        m_waga75->setChecked(true);
        break;
    case 100:
        m_waga100->setChecked(true);
        break;
    default:
        break;
    }
}

// Does nothing when there is no weight array or no number has been right-clicked.
void DialogPolaLiczb::ustawWage(qint32 waga)
{
    if (m_wagi && m_wskazanaLiczba >= 1 && m_wskazanaLiczba <= 80)
        m_wagi[m_wskazanaLiczba] = waga;
}

void DialogPolaLiczb::zwiekszWageO25()
{
    m_waga25->setChecked(true);
    ustawWage(25);
}

void DialogPolaLiczb::zwiekszWageO50()
{
    m_waga50->setChecked(true);
    ustawWage(50);
}

void DialogPolaLiczb::zwiekszWageO75()
{
    m_waga75->setChecked(true);
    ustawWage(75);
}

void DialogPolaLiczb::zwiekszWageDo100()
{
    m_waga100->setChecked(true);
    ustawWage(100);
}

// Both arrays are read at indices 1..80. Nothing is repainted here; the next show does that
// through przygotujDoWyboru.
void DialogPolaLiczb::ustawWybor(const quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb)
{
    for (int n = 1; n <= 80; ++n) {
        m_zaznaczenie[n] = wybor[n];
        m_blokadyPol[n] = blokady[n];
    }
    m_tryb = tryb;
    m_limitWyboru = limit;
}

void DialogPolaLiczb::oddajWybor(quint8 *wybor) const
{
    for (int n = 1; n <= 80; ++n)
        wybor[n] = m_zaznaczenie[n];
}

// Setting the caption first refits the width through changeEvent before the dialog shows. The
// Zwrot destructor copies the picks back into `wybor` whether wykonaj returns or throws.
void edytujPola(
    DialogPolaLiczb &pole, quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul)
{
    DialogPolaLiczb *d = &pole;
    d->setWindowTitle(tytul);
    d->ustawWybor(wybor, blokady, limit, tryb);

    // The selection goes back to the caller however the modal run ends.
    struct Zwrot
    {
        DialogPolaLiczb *d;
        quint8 *wybor;
        ~Zwrot() { d->oddajWybor(wybor); }
    } zwrot {d, wybor};
    oknaModalne().wykonaj(d);
}
