/*
 * Builds the about box as a fixed-size window: title, rights and address labels, a read-only
 * notice with centred paragraphs and two labels styled as links, all stacked over the OK bar that
 * ulozZPrzyciskiemOk lays out. The labels have no click handling of their own; the dialog filters
 * mouse events on three of them and sends each click through chronione with the dialog as context.
 * A press on the title goes to pokazAutora, and a left-button release on a link opens a mailto or
 * https URL through pulpit(). pokazOProgramie makes the box on the stack, so it exists only for
 * one modal run.
 */
#include "okno_o_programie.h"

#include "ikony.h"
#include "pulpit.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace DaneTworcy {
const QString Tytul = QStringLiteral("Sorvane w. 1.1");
const QString Prawa = QStringLiteral("© Sorva. Wszelkie prawa zastrzeżone.");
const QString Adres = QStringLiteral("Sorva, ul. Losowa 80\n00-080 Kenowo\ntel. (00) 000 00 80, faks (00) 000 00 81");
const QString Uwagi = QStringLiteral(
    "Program Sorvane jest chroniony prawem autorskim. Wolno go używać na własny użytek oraz kopiować w "
    "niezmienionej postaci, razem z tą informacją. Sprzedawanie programu i rozpowszechnianie go w zmienionej "
    "postaci wymaga zgody firmy Sorva.\n\n"
    "Sorvane pomaga planować zakłady, ale nie zwiększa szansy na wygraną: w losowaniu każdy zakład ma takie samo "
    "prawdopodobieństwo trafienia. Firma Sorva nie odpowiada za pieniądze przegrane w grze ani za inne skutki "
    "używania programu.\n\n"
    "Program jest udostępniany w takim stanie, w jakim jest, bez żadnej gwarancji.");
const QString Email = QStringLiteral("sorvane@example.org");
const QString Strona = QStringLiteral("sorvane.example.org");
const QString Autor = QStringLiteral("Zespół programistów Sorva");
const QString Ulica = QStringLiteral("ul. Losowa 80");
const QString Miasto = QStringLiteral("00-080 Kenowo");
const QString Telefony = QStringLiteral("tel. (00) 000 00 80");
} // namespace DaneTworcy

namespace {

// Plain text format shows the text exactly as given and never reads it as markup.
QLabel *nowaEtykieta(QWidget *rodzic, const char *nazwa, const QString &tekst)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setObjectName(QLatin1String(nazwa));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Changes only the WindowText role of the label's own palette, the colour a QLabel draws its text
// in; every other role stays as inherited.
void koloruj(QLabel *l, const QColor &kolor)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kolor);
    l->setPalette(pal);
}

// Looks like a link (underline, blue, tooltip, pointing hand) but does nothing on a click until
// the dialog installs its event filter on it.
QLabel *odnosnik(QWidget *rodzic, const char *nazwa, const QString &tekst, const QString &podpowiedz)
{
    QLabel *l = nowaEtykieta(rodzic, nazwa, tekst);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    koloruj(l, Qt::blue);
    l->setToolTip(podpowiedz);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

// The hints give a title bar and close button only, and keep the box above other windows; the size
// itself is fixed by setFixedSize at the end of the constructor.
OknoOProgramie::OknoOProgramie(QDialog *info, QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_info(info)
{
    setObjectName(QStringLiteral("okno_moje"));
    setWindowTitle(QStringLiteral("O programie..."));
    setWindowIcon(ikonaProgramu());

    const QColor bordowy(0x80, 0x00, 0x00);
    m_tytul = nowaEtykieta(this, "Label3", DaneTworcy::Tytul);
    QFont f = m_tytul->font();
    f.setPixelSize(16);
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    m_tytul->setFont(f);
    koloruj(m_tytul, bordowy);
    // Without this filter a press on the title would never reach eventFilter and the author dialog
    // could not be opened.
    m_tytul->installEventFilter(this);

    m_prawa = nowaEtykieta(this, "Label1", DaneTworcy::Prawa);
    f = m_prawa->font();
    f.setBold(true);
    m_prawa->setFont(f);
    koloruj(m_prawa, bordowy);

    // The address text holds newline characters, which a plain-text label shows as separate lines.
    m_adres = nowaEtykieta(this, "Label2", DaneTworcy::Adres);

    // A rich text edit: a plain one lays every line out from the left,
    // whatever the block format says.
    m_uwagi = new QTextEdit(this);
    m_uwagi->setObjectName(QStringLiteral("Memo1"));
    m_uwagi->setReadOnly(true);
    m_uwagi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_uwagi->setAcceptRichText(false);
    m_uwagi->setPlainText(DaneTworcy::Uwagi);
    // Selecting the whole document and merging the centred alignment into it changes every
    // paragraph's alignment while keeping the rest of each block's format.
    QTextCursor kursor(m_uwagi->document());
    kursor.select(QTextCursor::Document);
    QTextBlockFormat srodek;
    srodek.setAlignment(Qt::AlignHCenter);
    kursor.mergeBlockFormat(srodek);

    m_email = odnosnik(
        this, "Label7", QStringLiteral("email: ") + DaneTworcy::Email, QStringLiteral("Kliknij i wyślij do nas list"));
    m_strona = odnosnik(this, "Label8", DaneTworcy::Strona, QStringLiteral("Kliknij i odwiedź nasz serwis"));
    m_email->installEventFilter(this);
    m_strona->installEventFilter(this);

    auto *tresc = new QVBoxLayout;
    tresc->setContentsMargins(10, 10, 10, 8);
    tresc->setSpacing(6);
    tresc->addWidget(m_tytul);
    tresc->addWidget(m_prawa);
    tresc->addWidget(m_adres);
    tresc->addWidget(m_uwagi, 1);
    tresc->addWidget(m_email);
    tresc->addWidget(m_strona);
    // The bar comes back through m_panelPrzyciskow so its height can be fixed here; the notice has
    // stretch factor 1, so it takes whatever height the fixed 409 by 324 window leaves after the
    // labels and the 41-pixel bar.
    m_przyciskOk = ulozZPrzyciskiemOk(this, tresc, &m_panelPrzyciskow);
    m_panelPrzyciskow->setFixedHeight(41);
    setFixedSize(409, 324);
}

bool OknoOProgramie::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // A press on the title is consumed whatever button is used; the modifiers are copied out of
    // the event before the handler runs.
    if (obiekt == m_tytul && zdarzenie->type() == QEvent::MouseButtonPress) {
        const auto klawisze = static_cast<QMouseEvent *>(zdarzenie)->modifiers();
        chronione(this, [&] { pokazAutora(klawisze); });
        return true;
    }
    // The links react on the release of the left button; returning true keeps the label from
    // handling the event itself, and every other event goes on to the base filter.
    if (zdarzenie->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(zdarzenie)->button() == Qt::LeftButton) {
        if (obiekt == m_email) {
            chronione(this, [this] { napiszDoTworcy(); });
            return true;
        }
        if (obiekt == m_strona) {
            chronione(this, [this] { otworzStroneTworcy(); });
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void OknoOProgramie::pokazAutora(Qt::KeyboardModifiers klawisze)
{
    // Shift and Ctrl must both be held, other modifiers are not checked; with no author dialog the
    // click does nothing, and otherwise that dialog runs modally over the still open about box.
    if (m_info && klawisze.testFlag(Qt::ShiftModifier) && klawisze.testFlag(Qt::ControlModifier))
        pulpit().uruchomModalnie(m_info);
}

void OknoOProgramie::napiszDoTworcy()
{
    pulpit().otworzUrl(QUrl(QStringLiteral("mailto:") + DaneTworcy::Email));
}

void OknoOProgramie::otworzStroneTworcy()
{
    // The site constant has no scheme, so the https scheme and a trailing slash are added here.
    pulpit().otworzUrl(QUrl(QStringLiteral("https://") + DaneTworcy::Strona + QLatin1Char('/')));
}

// The dialog must not have a layout yet, since Qt does not replace an existing one; tresc gets
// stretch factor 1 so the bar keeps its own height at the bottom, and the stretches on both sides
// keep the button centred.
QPushButton *ulozZPrzyciskiemOk(QDialog *okno, QLayout *tresc, QFrame **panel)
{
    auto *pasek = new QFrame(okno);
    pasek->setObjectName(QStringLiteral("Panel1"));
    pasek->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *ok = new QPushButton(okno->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), pasek);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    // Accepting ends a modal run with QDialog::Accepted.
    QObject::connect(ok, &QPushButton::clicked, okno, &QDialog::accept);
    auto *ukladPaska = new QHBoxLayout(pasek);
    ukladPaska->setContentsMargins(6, 4, 6, 4);
    ukladPaska->addStretch(1);
    ukladPaska->addWidget(ok);
    ukladPaska->addStretch(1);
    auto *uklad = new QVBoxLayout(okno);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addLayout(tresc, 1);
    uklad->addWidget(pasek);
    if (panel)
        *panel = pasek;
    return ok;
}

void pokazOProgramie(QWidget *rodzic, QDialog *info)
{
    // The box is destroyed when this function returns, so every call builds a fresh one.
    OknoOProgramie okno(info, rodzic);
    pulpit().uruchomModalnie(&okno);
}
