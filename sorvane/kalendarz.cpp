/*
 * Builds the date-picking dialog: a sunken strip with an accept and a cancel button above a Qt
 * calendar widget. The calendar starts on today's date. wybierzDate makes one on the stack, sets
 * the start date, runs it modally through the Pulpit and reads the selected date only after an
 * accept. The two buttons, Enter and Esc all end the dialog through zatwierdz and anuluj, which
 * call accept and reject.
 */
#include "kalendarz.h"

#include "ikony.h"
#include "pokazanie.h"
#include "pulpit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

Kalendarz::Kalendarz(QWidget *wlasciciel)
    : QDialog(wlasciciel,
        Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("Kalendarz"));
    setWindowTitle(QStringLiteral("Kalendarz"));
    setProperty(WlasnoscKontekstuPomocy, 12);

    m_pasek = new QFrame(this);
    m_pasek->setObjectName(QStringLiteral("Panel1"));
    m_pasek->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pasek->setFixedHeight(27);
    // With Qt::NoFocus a button stays out of the tab order and gets no focus when clicked, so the
    // keyboard stays with the calendar.
    auto przycisk = [this](const char *nazwa, const QIcon &ikona, const QString &podpowiedz) {
        auto *b = new QToolButton(m_pasek);
        b->setObjectName(QLatin1String(nazwa));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(ikona);
        b->setToolTip(podpowiedz);
        return b;
    };
    m_przyciskZatwierdz = przycisk("SpeedButton1", ikonaZatwierdz(), QStringLiteral("Zatwierdź zaznaczoną datę"));
    m_przyciskAnuluj = przycisk("SpeedButton2", ikonaAnuluj(), QStringLiteral("Anuluj zmianę daty"));
    auto *uklad = new QHBoxLayout(m_pasek);
    uklad->setContentsMargins(2, 1, 2, 1);
    uklad->setSpacing(2);
    uklad->addWidget(m_przyciskZatwierdz);
    uklad->addWidget(m_przyciskAnuluj);
    uklad->addStretch(1);
    connect(m_przyciskZatwierdz, &QToolButton::clicked, this, &Kalendarz::zatwierdz);
    connect(m_przyciskAnuluj, &QToolButton::clicked, this, &Kalendarz::anuluj);

    m_kalendarz = new QCalendarWidget(this);
    m_kalendarz->setObjectName(QStringLiteral("Kal"));
    // NoVerticalHeader hides the week-number column and leaves only the day grid.
    m_kalendarz->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    auto *zewn = new QVBoxLayout(this);
    zewn->setContentsMargins(0, 0, 0, 0);
    zewn->setSpacing(0);
    zewn->addWidget(m_pasek);
    // Stretch factor 1 gives the calendar all the extra height, while the strip keeps its fixed 27
    // pixels.
    zewn->addWidget(m_kalendarz, 1);

    // The design size, or more where this desktop's fonts need it.
    resize(QSize(205, 207).expandedTo(sizeHint()));
    // This comes after resize, so the centring works on the final size of the window.
    wysrodkujNaEkranie(*this);
    // The dialog always opens on today here; wybierzDate overwrites this at once with its `start`.
    ustawDzisiaj();
}

void Kalendarz::ustawDzisiaj()
{
    m_kalendarz->setSelectedDate(QDate::currentDate());
}

QDate Kalendarz::data() const
{
    return m_kalendarz->selectedDate();
}

void Kalendarz::ustawDate(const QDate &data)
{
    m_kalendarz->setSelectedDate(data);
}

void Kalendarz::zatwierdz()
{
    accept();
}

void Kalendarz::anuluj()
{
    reject();
}

// This acts on key release, not key press. Any other key goes on to QDialog unchanged.
void Kalendarz::keyReleaseEvent(QKeyEvent *zdarzenie)
{
    switch (zdarzenie->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        zatwierdz();
        return;
    case Qt::Key_Escape:
        anuluj();
        return;
    default:
        QDialog::keyReleaseEvent(zdarzenie);
    }
}

QDate wybierzDate(QWidget *wlasciciel, const QDate &start)
{
    // The dialog lives on the stack, so it is destroyed when the function returns, whichever way
    // it ends.
    Kalendarz kalendarz(wlasciciel);
    kalendarz.ustawDate(start);
    // Only QDialog::Accepted reads the calendar. Rejected, or a window closed by other means,
    // gives back `start` untouched.
    if (pulpit().uruchomModalnie(&kalendarz) == QDialog::Accepted)
        return kalendarz.data();
    return start;
}
