#include "dialog_postepu.h"

#include "pokazanie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

int odstepOdswiezania = 30;

bool wejscieUzytkownika(const QEvent *zdarzenie)
{
    switch (zdarzenie->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The window manager's close button; the program's own close()
        // is no input.
        return zdarzenie->spontaneous();
    default:
        return false;
    }
}

// Lets the user's input through to the progress dialog only. Input to a
// disabled window would be dropped by that window too, but not the input
// that waits in the queue when the window is enabled again, nor that of the
// windows the computation does not disable (the main window behind a modal
// one, a window closed by the window manager).
class BlokadaWejscia : public QObject
{
public:
    explicit BlokadaWejscia(QWidget *dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (!wejscieUzytkownika(zdarzenie))
            return false;
        if (m_dialog) {
            if (obiekt->isWidgetType() && static_cast<QWidget *>(obiekt)->window() == m_dialog)
                return false;
            if (obiekt == m_dialog->windowHandle())
                return false;
        }
        return true;
    }

private:
    QPointer<QWidget> m_dialog;
};

} // namespace

DialogPostepu::DialogPostepu(quint8 *przerwij, QWidget *rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_przerwij(przerwij)
{
    setObjectName(QStringLiteral("dialog_oblicz"));
    setModal(false);

    // Borderless, so a raised frame of its own outlines it.
    auto *ramka = new QFrame(this);
    ramka->setFrameShape(QFrame::Panel);
    ramka->setFrameShadow(QFrame::Raised);
    ramka->setLineWidth(2);
    auto *zewn = new QVBoxLayout(this);
    zewn->setContentsMargins(0, 0, 0, 0);
    zewn->addWidget(ramka);

    m_naglowek = new QLabel(QStringLiteral("Proszę czekać, trwają obliczenia..."), ramka);
    m_naglowek->setObjectName(QStringLiteral("Label1"));
    m_naglowek->setAlignment(Qt::AlignCenter);
    QFont f = m_naglowek->font();
    f.setBold(true);
    m_naglowek->setFont(f);

    m_stanEtykieta = new QLabel(QStringLiteral("Rozpoczęcie obliczeń..."), ramka);
    m_stanEtykieta->setObjectName(QStringLiteral("Label2"));
    m_stanEtykieta->setAlignment(Qt::AlignCenter);

    m_pasekPostepu = new QProgressBar(ramka);
    m_pasekPostepu->setObjectName(QStringLiteral("ProgressBar1"));
    m_pasekPostepu->setRange(0, 100);
    m_pasekPostepu->setValue(0);
    m_pasekPostepu->setTextVisible(false);

    m_przyciskPrzerwij = new QPushButton(QStringLiteral("Przerwij obliczenia"), ramka);
    m_przyciskPrzerwij->setObjectName(QStringLiteral("BitBtn1"));
    m_przyciskPrzerwij->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    m_przyciskPrzerwij->setAutoDefault(false);
    connect(m_przyciskPrzerwij, &QPushButton::clicked, this, &DialogPostepu::przerwijObliczenia);

    auto *uklad = new QVBoxLayout(ramka);
    uklad->setContentsMargins(10, 8, 10, 8);
    uklad->setSpacing(4);
    uklad->addWidget(m_naglowek);
    uklad->addWidget(m_stanEtykieta);
    uklad->addWidget(m_pasekPostepu);
    uklad->addWidget(m_przyciskPrzerwij, 0, Qt::AlignHCenter);

    setMinimumSize(359, 97);
    adjustSize();
}

void DialogPostepu::pokazDlaOkna(QWidget *okno)
{
    QWidget *wlasciciel = QApplication::activeModalWidget();
    if (!wlasciciel && okno)
        wlasciciel = okno->window();
    if (wlasciciel == this)
        wlasciciel = nullptr;
    // Set while the dialog is hidden, so that the window manager also
    // learns it when the dialog is mapped.
    if (!isVisible()) {
        if (!windowHandle())
            create();
        windowHandle()->setTransientParent(wlasciciel ? wlasciciel->windowHandle() : nullptr);
        wysrodkujNaEkranie(*this);
        show();
    }
    raise();
    activateWindow();
}

void DialogPostepu::przerwijObliczenia()
{
    if (m_przerwij)
        *m_przerwij = 1;
}

// Only while a computation shows the dialog: an abort flag set between
// computations would stop the next one at its first step.
void DialogPostepu::reject()
{
    if (isVisible())
        m_przyciskPrzerwij->click();
}

void DialogPostepu::closeEvent(QCloseEvent *zdarzenie)
{
    if (!isVisible()) {
        QDialog::closeEvent(zdarzenie);
        return;
    }
    zdarzenie->ignore();
    m_przyciskPrzerwij->click();
}

void DialogPostepu::ustawZakres(int maksimum)
{
    m_pasekPostepu->setRange(0, maksimum);
}

void DialogPostepu::ustawStan(qint64 zrobione, const QString &tekst)
{
    m_pasekPostepu->setValue(static_cast<int>(std::min<qint64>(zrobione, m_pasekPostepu->maximum())));
    m_stanEtykieta->setText(tekst);
}

void Postep::ustawOdstep(int ms)
{
    odstepOdswiezania = std::max(0, ms);
}

Postep::Postep(DialogPostepu *dialog, QWidget *okno, qint64 kroki, const QString &dopisek)
    : m_dialog(dialog)
    , m_okno(okno)
    , m_kroki(kroki)
    , m_dopisek(dopisek)
    , m_kazdyKrok(odstepOdswiezania == 0)
    , m_flaga(dialog ? dialog->flagaPrzerwania() : nullptr)
{
    // A bound of 0 would turn the bar into a busy indicator.
    if (m_dialog) {
        m_dialog->ustawZakres(static_cast<int>(std::clamp<qint64>(m_kroki, 1, std::numeric_limits<int>::max())));
        m_dialog->ustawStan(0, tekst(0));
        m_dialog->pokazDlaOkna(m_okno);
    }
    if (m_okno)
        m_okno->setEnabled(false);
    m_blokada = std::make_unique<BlokadaWejscia>(m_dialog);
    // Pending events run once before the first step, the input among them
    // dropped: what closed before the work (the question whether to do it)
    // is gone from the screen and the dialog is shown, also when the first
    // step is long in coming (a large file read).
    if (m_dialog)
        m_dialog->repaint();
    QCoreApplication::processEvents();
    m_zegar.start();
}

Postep::~Postep()
{
    koniec();
}

QString Postep::tekst(qint64 zrobione) const
{
    return QStringLiteral("Gotowe ") + QString::number(zrobione) + QStringLiteral(" z ") + QString::number(m_kroki)
        + m_dopisek;
}

void Postep::odswiez()
{
    if (!m_dialog)
        return;
    m_dialog->ustawStan(m_zrobione, tekst(m_zrobione));
}

bool Postep::krokZZegarem()
{
    if (!m_trwa)
        return false;
    if (m_zegar.elapsed() >= odstepOdswiezania) {
        if (przedOdswiezeniem)
            przedOdswiezeniem();
        odswiez();
        QCoreApplication::processEvents();
        m_zegar.restart();
    }
    if (m_flaga && *m_flaga == 1)
        return przerwij();
    return true;
}

bool Postep::przerwij()
{
    if (!m_trwa)
        return false;
    *m_flaga = 0;
    koniec();
    return false;
}

void Postep::koniec()
{
    if (!m_trwa)
        return;
    m_trwa = false;
    odswiez();
    // The input that came while no events ran (a long write) is let through
    // now, with the window still disabled, and dropped; not when an error
    // is on its way out, which no handler should meet halfway.
    if (std::uncaught_exceptions() == 0)
        QCoreApplication::processEvents();
    if (m_flaga)
        *m_flaga = 0;
    m_blokada.reset();
    if (m_okno) {
        m_okno->setEnabled(true);
        if (m_dialog && m_dialog->isActiveWindow())
            m_okno->activateWindow();
    }
    if (m_dialog)
        m_dialog->hide();
}
