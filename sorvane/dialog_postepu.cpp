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

#include <algorithm>
#include <limits>

namespace {
int odstepOdswiezania = 30;
}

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
        wysrodkujNaEkranie(*m_dialog);
        m_dialog->show();
    }
    if (m_okno)
        m_okno->setEnabled(false);
    // The dialog is painted at once; other pending events (the main window
    // repainting itself disabled, the dialog's mapping on the screen) wait
    // for the first step that lets them run.
    if (m_dialog)
        m_dialog->repaint();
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
    if (m_okno)
        m_okno->setEnabled(true);
    if (m_dialog)
        m_dialog->hide();
}
