/*
 * Builds the legend dialog at a fixed size: a tool bar with Koniec and Zatwierdź, a combo of the
 * four field styles, box and font colour combos, a bold check, and a sample label. Picking a style
 * loads that entry of the shared StylePolLiczb into the controls. Each control change writes
 * straight back into that entry and repaints the sample, so edits change the shared styles at
 * once. Zatwierdź stores them with zapisz. done, reached by every way out, re-reads them with
 * odczytaj, which drops whatever was not stored.
 */
#include "dialog_oznaczen.h"

#include "kolory.h"
#include "okna_modalne.h"
#include "pokazanie.h"
#include "rejestr.h"
#include "style_pol.h"
#include "tytul_okna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

DialogOznaczen::DialogOznaczen(StylePolLiczb &stylePol, QWidget *parent)
    : QDialog(parent, FlagiDialogu), m_style(stylePol)
{
    setObjectName(QStringLiteral("dialog_legen"));
    setWindowTitle(QStringLiteral("Oznaczenia liczb"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // The design size, wider when the caption needs it; the controls then
    // stand in the middle.
    const int szerokosc = std::max(194, szerokoscDlaTytulu(windowTitle()));
    const int x = (szerokosc - 194) / 2;
    setFixedSize(szerokosc, 219);

    m_pasekPrzyciskow = new QFrame(this);
    m_pasekPrzyciskow->setObjectName(QStringLiteral("Panel2"));
    m_pasekPrzyciskow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pasekPrzyciskow->setGeometry(0, 0, szerokosc, 27);
    // Makes a flat, unfocusable tool button with a standard 16-pixel icon beside its text, placed
    // at absolute `x` and `szer` inside the bar.
    const auto przycisk = [this](const char *nazwa, const QString &napis, const QString &podpowiedz,
                              QStyle::StandardPixmap obraz, int x, int szer) {
        auto *b = new QToolButton(m_pasekPrzyciskow);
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
    m_przyciskKoniec = przycisk("SpeedButton1", QStringLiteral("&Koniec"), QStringLiteral("Zamknięcie okna"),
        QStyle::SP_DialogCloseButton, 4, 78);
    m_przyciskZatwierdz = przycisk("SpeedButton2", QStringLiteral("Z&atwierdź"), QStringLiteral("Zapisanie zmian"),
        QStyle::SP_DialogSaveButton, 84, 90);
    connect(m_przyciskKoniec, &QToolButton::clicked, this, &DialogOznaczen::zamknij);
    connect(m_przyciskZatwierdz, &QToolButton::clicked, this, &DialogOznaczen::zatwierdz);

    m_stylCombo = new QComboBox(this);
    m_stylCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_stylCombo->setEditable(false);
    m_stylCombo->addItems({QStringLiteral("Liczba niewybrana"), QStringLiteral("Liczba wybrana"),
        QStringLiteral("Liczba niewybrana - zablokowana"), QStringLiteral("Liczba wybrana - zablokowana")});
    m_stylCombo->setGeometry(x + 4, 32, 186, 22);
    // Each user change of the selected style reloads the controls from that style's entry.
    connect(m_stylCombo, &QComboBox::currentIndexChanged, this, &DialogOznaczen::stylWybrany);

    m_grupaBoksu = new QGroupBox(QStringLiteral(" Boks "), this);
    m_grupaBoksu->setObjectName(QStringLiteral("GroupBox2"));
    m_grupaBoksu->setGeometry(x + 4, 58, 186, 48);
    m_kolorBoksuCombo = new KolorCombo(m_grupaBoksu);
    m_kolorBoksuCombo->setObjectName(QStringLiteral("ColorComboBox1"));
    m_kolorBoksuCombo->setGeometry(8, 18, 170, 22);
    connect(m_kolorBoksuCombo, &KolorCombo::zmiana, this, &DialogOznaczen::kolorBoksuZmieniony);

    m_grupaCzcionki = new QGroupBox(QStringLiteral(" Czcionka"), this);
    m_grupaCzcionki->setObjectName(QStringLiteral("GroupBox1"));
    m_grupaCzcionki->setGeometry(x + 4, 108, 186, 70);
    m_kolorCzcionkiCombo = new KolorCombo(m_grupaCzcionki);
    m_kolorCzcionkiCombo->setObjectName(QStringLiteral("ColorComboBox2"));
    m_kolorCzcionkiCombo->setGeometry(8, 18, 170, 22);
    connect(m_kolorCzcionkiCombo, &KolorCombo::zmiana, this, &DialogOznaczen::kolorCzcionkiZmieniony);
    m_wytluszczenieCheck = new QCheckBox(QStringLiteral("Wytłuszczenie"), m_grupaCzcionki);
    m_wytluszczenieCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_wytluszczenieCheck->setGeometry(8, 44, 170, 20);
    connect(m_wytluszczenieCheck, &QCheckBox::toggled, this, &DialogOznaczen::ustawWytluszczenie);

    m_przyklad = new QLabel(QStringLiteral("Przykład"), this);
    m_przyklad->setObjectName(QStringLiteral("Panel1"));
    m_przyklad->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_przyklad->setAlignment(Qt::AlignCenter);
    m_przyklad->setAutoFillBackground(true);
    m_przyklad->setGeometry(x + 4, 182, 185, 33);
}

// The index is clamped: -1 (no item) or anything past 3 falls back to style 0, so m_style is only
// ever indexed 0..3.
int DialogOznaczen::wybranyStyl() const
{
    const int i = m_stylCombo->currentIndex();
    return i >= 0 && i < 4 ? i : 0;
}

void DialogOznaczen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (pokazanieOkna(event))
        przygotujDoEdycji();
}

// The blocker stops setCurrentIndex from calling stylWybrany. stylWybrany is then called once by
// hand, so the controls load style 0 even when the combo already stood at 0 and would send no
// change signal.
void DialogOznaczen::przygotujDoEdycji()
{
    wysrodkujNaEkranie(*this);
    {
        const QSignalBlocker blokada(m_stylCombo);
        m_stylCombo->setCurrentIndex(0);
    }
    stylWybrany();
}

// setChecked emits toggled only when the state changes. That calls ustawWytluszczenie, which
// writes the just-loaded bold flag back into the same entry.
void DialogOznaczen::stylWybrany()
{
    const int i = wybranyStyl();
    m_kolorBoksuCombo->ustawKolor(m_style[i].PKolor);
    m_kolorCzcionkiCombo->ustawKolor(m_style[i].FKolor);
    m_wytluszczenieCheck->setChecked(m_style[i].FStyl);
    pokazPrzyklad();
}

void DialogOznaczen::kolorBoksuZmieniony()
{
    m_style[wybranyStyl()].PKolor = m_kolorBoksuCombo->kolor();
    pokazPrzyklad();
}

void DialogOznaczen::kolorCzcionkiZmieniony()
{
    m_style[wybranyStyl()].FKolor = m_kolorCzcionkiCombo->kolor();
    pokazPrzyklad();
}

void DialogOznaczen::ustawWytluszczenie()
{
    m_style[wybranyStyl()].FStyl = m_wytluszczenieCheck->isChecked();
    pokazPrzyklad();
}

// The sample fills its background from the Window role and draws its text in WindowText, so it
// looks the way ustawStyl in DialogPolaLiczb paints a number panel.
void DialogOznaczen::pokazPrzyklad()
{
    const StylPola &s = m_style[wybranyStyl()];
    QPalette pal = m_przyklad->palette();
    pal.setColor(QPalette::Window, kolorZWartosci(s.PKolor));
    pal.setColor(QPalette::WindowText, kolorZWartosci(s.FKolor));
    m_przyklad->setPalette(pal);
    QFont f = m_przyklad->font();
    f.setBold(s.FStyl);
    m_przyklad->setFont(f);
}

void DialogOznaczen::zamknij()
{
    close();
}

// Only BladRejestru is caught, and its text is shown. The dialog stays open whether storing
// succeeds or fails.
void DialogOznaczen::zatwierdz()
{
    try {
        m_style.zapisz();
    } catch (const BladRejestru &e) {
        oknaModalne().komunikat(this, QStringLiteral("BŁĄD"), QString::fromStdString(e.what()), QMessageBox::Critical);
    }
}

// odczytaj returns an error text, empty on success, and the error goes to a critical message box.
void DialogOznaczen::przywrocZapisaneStyle()
{
    const QString blad = m_style.odczytaj();
    if (!blad.isEmpty())
        oknaModalne().komunikat(this, QStringLiteral("BŁĄD"), blad, QMessageBox::Critical);
}

// The stored styles are read back before the dialog closes, so edits made after the last Zatwierdź
// are undone in the shared styles too.
void DialogOznaczen::done(int wynik)
{
    przywrocZapisaneStyle();
    QDialog::done(wynik);
}
