/*
 * Runs the 80-number field dialog. EdytujPola copies a caller's selection and locks into the
 * single dialog, trims the selection to the limit, runs the dialog modally through the replaceable
 * OknaModalne interface and writes the selection back afterwards. Left clicks on enabled panels
 * pass through the event filter to Panel1MouseDown, which toggles a number within LimitWyboru and
 * keeps LiczbaWybranych and the status line in step. OdswiezPola restyles every panel from
 * Zaznaczenie and BlokadyPol on each show and after the legend dialog. In mode 3, selected free
 * panels get a pop-up that reads and sets weights in the array given to UstawWagi.
 */
#include "d_pola.h"

#include "d_legen.h"
#include "kolory.h"
#include "style_pol.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <qdrawutil.h>

Tdialog_pola *dialog_pola = nullptr;

namespace {

// The default implementation. biezaceOkna starts here, and UstawOknaModalne falls back to it on
// nullptr, so oknaModalne() can always dereference it.
OknaModalne domyslneOkna;
OknaModalne *biezaceOkna = &domyslneOkna;
// Stays null until UstawWagi is called. PopupMenu1Popup and UstawWage then do nothing.
qint32 *wagiGlowne = nullptr;

const QString PodpowiedzPola
    = QStringLiteral("Prawy przycisk myszy\nw celu edycji stopnia\nprawdopodobieństwa\nwystąpienia w zakładzie");

// A number panel: its number on its colour in a lowered bevel, drawn the same
// way when it is locked (disabled).
class PanelNumeru : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base paint fills the background and draws the number. The 1-pixel sunken bevel is
        // then drawn over the edge, and the 1-pixel contents margins set for each panel keep the
        // text clear of it.
        QLabel::paintEvent(event);
        QPainter p(this);
        qDrawShadePanel(&p, rect(), palette(), true, 1);
    }
};

} // namespace

void OknaModalne::wykonaj(QDialog *dialog)
{
    dialog->exec();
}

void OknaModalne::komunikat(QWidget *rodzic, const QString &tytul, const QString &tekst, QMessageBox::Icon ikona)
{
    QMessageBox okno(ikona, tytul, tekst, QMessageBox::Ok, rodzic);
    // Plain text, so the message is shown literally and not read as rich text.
    okno.setTextFormat(Qt::PlainText);
    okno.exec();
}

OknaModalne &oknaModalne()
{
    return *biezaceOkna;
}

void UstawOknaModalne(OknaModalne *okna)
{
    biezaceOkna = okna ? okna : &domyslneOkna;
}

void UstawWagi(qint32 *wagi)
{
    wagiGlowne = wagi;
}

Tdialog_pola::Tdialog_pola(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialog_pola"));
    setWindowTitle(QStringLiteral("Edycja zakładu"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // Fixed size. Every child below is placed with absolute pixel geometry that depends on it.
    setFixedSize(232, 239);

    Panel55 = new QFrame(this);
    Panel55->setObjectName(QStringLiteral("Panel55"));
    Panel55->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel55->setGeometry(0, 0, 232, 29);

    const auto przycisk = [this](const char *nazwa, const QString &napis, int x, int szer) {
        auto *b = new QToolButton(Panel55);
        b->setObjectName(QLatin1String(nazwa));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText(napis);
        b->setGeometry(x, 2, szer, 22);
        return b;
    };
    SpeedButton1 = przycisk("SpeedButton1", QString(), 6, 23);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SpeedButton2 = przycisk("SpeedButton2", QStringLiteral("Wyczyść"), 32, 93);
    SpeedButton3 = przycisk("SpeedButton3", QStringLiteral("Kolory pól"), 130, 93);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tdialog_pola::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tdialog_pola::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tdialog_pola::SpeedButton3Click);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setGeometry(4, 34, 227, 185);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto *grupa = new QActionGroup(PopupMenu1);
    grupa->setExclusive(true);
    // The four weight actions share an exclusive group, so at most one is checked. Each action is
    // connected to its own handler.
    const auto pozycja = [this, grupa](const char *nazwa, const QString &napis, void (Tdialog_pola::*obsluga)()) {
        QAction *a = PopupMenu1->addAction(napis);
        a->setObjectName(QLatin1String(nazwa));
        a->setCheckable(true);
        grupa->addAction(a);
        connect(a, &QAction::triggered, this, obsluga);
        return a;
    };
    N251 = pozycja("N251", QStringLiteral("Zwiększenie o 25%"), &Tdialog_pola::N251Click);
    N501 = pozycja("N501", QStringLiteral("Zwiększenie o 50%"), &Tdialog_pola::N501Click);
    N751 = pozycja("N751", QStringLiteral("Zwiększenie o 75%"), &Tdialog_pola::N751Click);
    N1001 = pozycja("N1001", QStringLiteral("Zwiększenie do 100%"), &Tdialog_pola::N1001Click);
    // 100% is checked before any weight has been read.
    N1001->setChecked(true);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &Tdialog_pola::PopupMenu1Popup);

    // Pola[0] stays null. Only indices 1..80 are used throughout.
    for (int n = 1; n <= 80; ++n) {
        auto *p = new PanelNumeru(QString::number(n), Panel1);
        p->setObjectName(QStringLiteral("Liczba%1").arg(n));
        p->setProperty("Tag", 1);
        p->setContentsMargins(1, 1, 1, 1);
        p->setAlignment(Qt::AlignCenter);
        p->setAutoFillBackground(true);
        // 10 columns by 8 rows of 21-pixel panels on a 22-pixel pitch. For example, n=1 is at
        // (4,4), n=11 at (4,26) and n=80 at (202,158), which fits inside Panel1's 227x185.
        p->setGeometry(4 + 22 * ((n - 1) % 10), 4 + 22 * ((n - 1) / 10), 21, 21);
        // Tag 1 marks a number panel for eventFilter. The pop-up starts off; UstawMenu turns it on
        // in mode 3.
        p->setContextMenuPolicy(Qt::PreventContextMenu);
        p->installEventFilter(this);
        connect(p, &QWidget::customContextMenuRequested, this,
            [this, p](const QPoint &pos) { PopupMenu1->popup(p->mapToGlobal(pos)); });
        Pola[n] = p;
    }

    Statusik = new QStatusBar(this);
    Statusik->setObjectName(QStringLiteral("Statusik"));
    Statusik->setSizeGripEnabled(false);
    Statusik->setGeometry(0, 220, 232, 19);
    StatusikPanel = new QLabel(QStringLiteral("Brak wyboru"), Statusik);
    StatusikPanel->setMinimumWidth(50);
    Statusik->addWidget(StatusikPanel, 1);

    // Styles are loaded here, before any panel is styled by OdswiezPola.
    FormCreate();
}

Tdialog_pola::~Tdialog_pola()
{
    // Clears the global only when it points at this instance.
    if (dialog_pola == this)
        dialog_pola = nullptr;
}

void Tdialog_pola::FormCreate()
{
    // An empty string means the styles loaded. An error is shown without a parent, and
    // construction goes on.
    const QString blad = WczytajStylePol();
    if (!blad.isEmpty())
        oknaModalne().komunikat(nullptr, QStringLiteral("BŁĄD"), blad, QMessageBox::Critical);
    // All numbers start free and unselected, with a limit of 8.
    for (int n = 1; n <= 80; ++n) {
        Zaznaczenie[n] = 0;
        BlokadyPol[n] = 1;
    }
    LimitWyboru = 8;
    LiczbaWybranych = 0;
}

void Tdialog_pola::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tdialog_pola::FormShow()
{
    // Re-centred on the current screen each time the dialog is shown.
    if (const QScreen *ekran = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
    OdswiezPola();
    PokazLicznik();
}

void Tdialog_pola::UstawStyl(QLabel *panel, int styl)
{
    // styl indexes StylePol. OdswiezPola uses 0 for free unselected, 1 for free selected, 2 for
    // locked unselected and 3 for locked selected.
    const TStylPola &s = StylePol[styl];
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, KolorZWartosci(s.PKolor));
    pal.setColor(QPalette::WindowText, KolorZWartosci(s.FKolor));
    panel->setPalette(pal);
    QFont f = panel->font();
    f.setBold(s.FStyl);
    panel->setFont(f);
}

void Tdialog_pola::UstawMenu(QLabel *panel, bool zMenu)
{
    panel->setContextMenuPolicy(zMenu ? Qt::CustomContextMenu : Qt::PreventContextMenu);
    panel->setToolTip(zMenu ? PodpowiedzPola : QString());
}

void Tdialog_pola::OdswiezPola()
{
    // Recounts from scratch, so LiczbaWybranych always matches Zaznaczenie after a refresh.
    LiczbaWybranych = 0;
    for (int n = 1; n <= 80; ++n) {
        QLabel *p = Pola[n];
        const bool wybrana = Zaznaczenie[n] != 0;
        if (wybrana)
            ++LiczbaWybranych;
        const qint32 blokada = BlokadyPol[n];
        // A lock value other than 1 or 2 leaves that panel's style and enabled state as they were.
        if (blokada == 1) {
            UstawStyl(p, wybrana ? 1 : 0);
            p->setEnabled(true);
        } else if (blokada == 2) {
            UstawStyl(p, wybrana ? 3 : 2);
            p->setEnabled(false);
        }
        // The weights pop-up is only for selected free numbers in mode 3.
        UstawMenu(p, Tryb == 3 && wybrana && blokada == 1);
    }
}

void Tdialog_pola::PokazLicznik()
{
    StatusikPanel->setText(QStringLiteral("Wybrano %1 z %2").arg(LiczbaWybranych).arg(LimitWyboru));
}

void Tdialog_pola::Panel1MouseDown(Qt::MouseButton przycisk, QLabel *panel)
{
    bool ok = false;
    // The number is read back from the panel's text. Text that is not 1..80 is ignored.
    const int n = panel->text().toInt(&ok);
    if (!ok || n < 1 || n > 80)
        return;
    // A right click only records which number the pop-up will act on. The menu itself opens
    // through customContextMenuRequested.
    if (przycisk == Qt::RightButton) {
        WskazanaLiczba = n;
        return;
    }
    // Locked numbers never toggle. eventFilter already skips disabled panels.
    if (BlokadyPol[n] != 1)
        return;
    if (Zaznaczenie[n] != 0) {
        // Unselecting is always allowed. Selecting is refused once the count reaches the limit;
        // with a limit of 8 and 8 chosen, a ninth click does nothing.
        UstawStyl(panel, 0);
        UstawMenu(panel, false);
        Zaznaczenie[n] = 0;
        --LiczbaWybranych;
        PokazLicznik();
    } else {
        // Never above the limit, also when the count already stands above it.
        if (LiczbaWybranych >= LimitWyboru)
            return;
        UstawStyl(panel, 1);
        UstawMenu(panel, Tryb == 3);
        Zaznaczenie[n] = 1;
        ++LiczbaWybranych;
        PokazLicznik();
    }
}

bool Tdialog_pola::eventFilter(QObject *obiekt, QEvent *event)
{
    // A double click arrives as a press followed by MouseButtonDblClick, so handling both makes
    // each click of the pair toggle once.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto *panel = qobject_cast<QLabel *>(obiekt);
        if (panel && panel->isEnabled() && panel->property("Tag").toInt() == 1)
            Panel1MouseDown(static_cast<QMouseEvent *>(event)->button(), panel);
    }
    // The event is passed on, not consumed.
    return QDialog::eventFilter(obiekt, event);
}

void Tdialog_pola::SpeedButton1Click()
{
    // close() ends in done(), so the mode 1 rule in FormClose still applies.
    close();
}

void Tdialog_pola::SpeedButton2Click()
{
    // Only free numbers are cleared. Selected locked numbers stay selected.
    for (int n = 1; n <= 80; ++n)
        if (BlokadyPol[n] == 1)
            Zaznaczenie[n] = 0;
    OdswiezPola();
    PokazLicznik();
}

void Tdialog_pola::SpeedButton3Click()
{
    // The legend dialog is made on demand if it does not exist yet. After it closes, the panels
    // are restyled because the field styles may have changed.
    if (!dialog_legen)
        UtworzDialogLegen(parentWidget());
    oknaModalne().wykonaj(dialog_legen);
    OdswiezPola();
}

bool Tdialog_pola::FormClose()
{
    // Mode 1 needs exactly the limit. For example, with a limit of 6 and 5 chosen, the warning
    // shows and the dialog stays open. Modes 2 and 3 always close.
    if (Tryb == 1 && LiczbaWybranych != LimitWyboru) {
        oknaModalne().komunikat(
            this, QStringLiteral("Błąd"), QStringLiteral("Za mało wybranych liczb!"), QMessageBox::Warning);
        return false;
    }
    return true;
}

void Tdialog_pola::done(int wynik)
{
    // Returning without calling the base keeps the dialog open, and its modal run goes on.
    if (!FormClose())
        return;
    QDialog::done(wynik);
}

void Tdialog_pola::PopupMenu1Popup()
{
    // With no weights array, or no right-clicked number, the menu keeps its last checked item.
    if (!wagiGlowne || WskazanaLiczba < 1 || WskazanaLiczba > 80)
        return;
    // Only the four known weights move the check. Any other stored value leaves the previous item
    // checked.
    switch (wagiGlowne[WskazanaLiczba]) {
    case 25:
        N251->setChecked(true);
        break;
    case 50:
        N501->setChecked(true);
        break;
    case 75:
        N751->setChecked(true);
        break;
    case 100:
        N1001->setChecked(true);
        break;
    default:
        break;
    }
}

void Tdialog_pola::UstawWage(qint32 waga)
{
    if (wagiGlowne && WskazanaLiczba >= 1 && WskazanaLiczba <= 80)
        wagiGlowne[WskazanaLiczba] = waga;
}

void Tdialog_pola::N251Click()
{
    N251->setChecked(true);
    // Writes the weight of the number last right-clicked into the main window's array.
    UstawWage(25);
}

void Tdialog_pola::N501Click()
{
    N501->setChecked(true);
    UstawWage(50);
}

void Tdialog_pola::N751Click()
{
    N751->setChecked(true);
    UstawWage(75);
}

void Tdialog_pola::N1001Click()
{
    N1001->setChecked(true);
    UstawWage(100);
}

Tdialog_pola *UtworzDialogPola(QWidget *parent)
{
    // Each dialog is made at most once. Later calls return the existing field dialog.
    if (!dialog_pola)
        dialog_pola = new Tdialog_pola(parent);
    if (!dialog_legen)
        UtworzDialogLegen(parent);
    return dialog_pola;
}

// For example, with a limit of 3, a selected locked 5 and selected free 2, 7 and 9: the first pass
// counts 1 for the 5, then 2 and 7 bring the count to 3, and 9 is unselected. If selected non-free
// numbers already reach the limit, every free selection is dropped.
void PrzytnijWybor(quint8 *wybor, const qint32 *blokady, qint32 limit)
{
    qint32 liczba = 0;
    for (int n = 1; n <= 80; ++n)
        if (wybor[n] != 0 && blokady[n] != 1)
            ++liczba;
    for (int n = 1; n <= 80; ++n) {
        if (wybor[n] == 0 || blokady[n] != 1)
            continue;
        if (liczba < limit)
            ++liczba;
        else
            wybor[n] = 0;
    }
}

void EdytujPola(quint8 *wybor, const qint32 *blokady, qint32 limit, qint32 tryb, const QString &tytul)
{
    if (!dialog_pola)
        UtworzDialogPola(nullptr);
    Tdialog_pola *d = dialog_pola;
    d->setWindowTitle(tytul);
    // The locks are copied, so the caller's array is never written. The caller's selection changes
    // only through Zwrot.
    for (int n = 1; n <= 80; ++n) {
        d->Zaznaczenie[n] = wybor[n];
        d->BlokadyPol[n] = blokady[n];
    }
    d->Tryb = tryb;
    d->LimitWyboru = limit;
    // The trim acts on the dialog's copy before it is shown.
    PrzytnijWybor(d->Zaznaczenie, d->BlokadyPol, limit);

    // The selection goes back to the caller however the modal run ends.
    struct Zwrot
    {
        Tdialog_pola *d;
        quint8 *wybor;
        // Runs when EdytujPola returns, including when wykonaj exits by an exception, so the
        // caller always gets the dialog's final selection.
        ~Zwrot()
        {
            for (int n = 1; n <= 80; ++n)
                wybor[n] = d->Zaznaczenie[n];
        }
    } zwrot {d, wybor};
    // Blocks until the dialog closes. In mode 1 that happens only once the count equals the limit.
    oknaModalne().wykonaj(d);
}
