/*
 * A dialog that edits the four number styles in StylePol. ComboBox1 picks the style by index. The
 * two KolorCombo boxes and the check box write box colour, font colour and bold flag straight into
 * that StylePol entry, and Panel1 previews the result. "Zatwierdź" saves with ZapiszStylePol,
 * while every close through done calls OdczytajStylePol first. UtworzDialogLegen keeps a single
 * instance in dialog_legen, which the destructor clears.
 */
#include "d_legen.h"

#include "d_pola.h"
#include "kolory.h"
#include "rejestr.h"
#include "style_pol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

// Null until UtworzDialogLegen creates the dialog, and null again once that instance is destroyed.
Tdialog_legen *dialog_legen = nullptr;

Tdialog_legen::Tdialog_legen(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialog_legen"));
    setWindowTitle(QStringLiteral("Oznaczenia liczb"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // Every child below is placed at an absolute position inside this fixed 194 x 219 area.
    setFixedSize(194, 219);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(0, 0, 194, 27);
    const auto przycisk = [this](const char *nazwa, const QString &napis, const QString &podpowiedz,
                              QStyle::StandardPixmap obraz, int x, int szer) {
        auto *b = new QToolButton(Panel2);
        b->setObjectName(QLatin1String(nazwa));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(style()->standardIcon(obraz));
        b->setIconSize(QSize(16, 16));
        b->setText(napis);
        b->setToolTip(podpowiedz);
        b->setGeometry(x, 2, szer, 23);
        return b;
    };
    SpeedButton1 = przycisk("SpeedButton1", QStringLiteral("&Koniec"), QStringLiteral("Zamknięcie okna"),
        QStyle::SP_DialogCloseButton, 4, 78);
    SpeedButton2 = przycisk("SpeedButton2", QStringLiteral("Z&atwierdź"), QStringLiteral("Zapisanie zmian"),
        QStyle::SP_DialogSaveButton, 84, 90);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tdialog_legen::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tdialog_legen::SpeedButton2Click);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems({QStringLiteral("Liczba niewybrana"), QStringLiteral("Liczba wybrana"),
        QStringLiteral("Liczba niewybrana - zablokowana"), QStringLiteral("Liczba wybrana - zablokowana")});
    ComboBox1->setGeometry(4, 32, 186, 22);
    // ComboBox1Change ignores the index passed by the signal and reads it again through Styl().
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tdialog_legen::ComboBox1Change);

    GroupBox2 = new QGroupBox(QStringLiteral(" Boks "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(4, 58, 186, 48);
    ColorComboBox1 = new KolorCombo(GroupBox2);
    ColorComboBox1->setObjectName(QStringLiteral("ColorComboBox1"));
    ColorComboBox1->setGeometry(8, 18, 170, 22);
    connect(ColorComboBox1, &KolorCombo::zmiana, this, &Tdialog_legen::ColorComboBox1Change);

    GroupBox1 = new QGroupBox(QStringLiteral(" Czcionka"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 108, 186, 70);
    ColorComboBox2 = new KolorCombo(GroupBox1);
    ColorComboBox2->setObjectName(QStringLiteral("ColorComboBox2"));
    ColorComboBox2->setGeometry(8, 18, 170, 22);
    connect(ColorComboBox2, &KolorCombo::zmiana, this, &Tdialog_legen::ColorComboBox2Change);
    CheckBox1 = new QCheckBox(QStringLiteral("Wytłuszczenie"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 44, 170, 20);
    connect(CheckBox1, &QCheckBox::toggled, this, &Tdialog_legen::CheckBox1Click);

    Panel1 = new QLabel(QStringLiteral("Przykład"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(4, 182, 185, 33);
}

Tdialog_legen::~Tdialog_legen()
{
    // The global is cleared only when it points to this instance.
    if (dialog_legen == this)
        dialog_legen = nullptr;
}

int Tdialog_legen::Styl() const
{
    const int i = ComboBox1->currentIndex();
    // This guards the StylePol indexing: -1 (no selection) or any index outside the four items
    // maps to style 0.
    return i >= 0 && i < 4 ? i : 0;
}

void Tdialog_legen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tdialog_legen::FormShow()
{
    if (const QScreen *ekran = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
    {
        // Signals are blocked so that setting index 0 does not call ComboBox1Change. It is called
        // once below either way, even when the index was already 0 and no signal would have been
        // sent.
        const QSignalBlocker blokada(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    ComboBox1Change();
}

void Tdialog_legen::ComboBox1Change()
{
    const int i = Styl();
    ColorComboBox1->ustawKolor(StylePol[i].PKolor);
    ColorComboBox2->ustawKolor(StylePol[i].FKolor);
    // setChecked emits toggled when the state changes, and CheckBox1Click then writes the same
    // flag back. The preview is redrawn at the end either way.
    CheckBox1->setChecked(StylePol[i].FStyl);
    PokazPrzyklad();
}

void Tdialog_legen::ColorComboBox1Change()
{
    StylePol[Styl()].PKolor = ColorComboBox1->kolor();
    PokazPrzyklad();
}

void Tdialog_legen::ColorComboBox2Change()
{
    StylePol[Styl()].FKolor = ColorComboBox2->kolor();
    PokazPrzyklad();
}

void Tdialog_legen::CheckBox1Click()
{
    StylePol[Styl()].FStyl = CheckBox1->isChecked();
    PokazPrzyklad();
}

void Tdialog_legen::PokazPrzyklad()
{
    const TStylPola &s = StylePol[Styl()];
    QPalette pal = Panel1->palette();
    // The background colour shows because the constructor set autoFillBackground on Panel1.
    pal.setColor(QPalette::Window, KolorZWartosci(s.PKolor));
    pal.setColor(QPalette::WindowText, KolorZWartosci(s.FKolor));
    Panel1->setPalette(pal);
    QFont f = Panel1->font();
    f.setBold(s.FStyl);
    Panel1->setFont(f);
}

void Tdialog_legen::SpeedButton1Click()
{
    close();
}

void Tdialog_legen::SpeedButton2Click()
{
    try {
        ZapiszStylePol();
    } catch (const BladRejestru &e) {
        // A BladRejestru from saving is shown in a message box, and the dialog stays open.
        oknaModalne().komunikat(this, QStringLiteral("BŁĄD"), QString::fromStdString(e.what()), QMessageBox::Critical);
    }
}

void Tdialog_legen::FormClose()
{
    // An empty string means the styles were read without error.
    const QString blad = OdczytajStylePol();
    if (!blad.isEmpty())
        oknaModalne().komunikat(this, QStringLiteral("BŁĄD"), blad, QMessageBox::Critical);
}

void Tdialog_legen::done(int wynik)
{
    // Any close that ends in done, including reject, Esc and close(), runs FormClose before the
    // dialog finishes.
    FormClose();
    QDialog::done(wynik);
}

Tdialog_legen *UtworzDialogLegen(QWidget *parent)
{
    // The dialog is created once. Later calls return the same dialog and ignore the parent they
    // pass.
    if (!dialog_legen)
        dialog_legen = new Tdialog_legen(parent);
    return dialog_legen;
}
