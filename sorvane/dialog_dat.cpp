/*
 * Builds the "Pokazuj wyniki" dialog: two calendar date pickers for a from/to range, and OK/Anuluj
 * buttons connected straight to accept and reject. Callers preset the range with ustawZakres and
 * read it back with dataOd and dataDo. Both dates start at today.
 */
#include "dialog_dat.h"

#include "pokazanie.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

DialogDat::DialogDat(QWidget *rodzic)
    : QDialog(rodzic,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialog_daty"));
    setWindowTitle(QStringLiteral("Pokazuj wyniki"));

    auto data = [this](const char *nazwa) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QLatin1String(nazwa));
        d->setCalendarPopup(true);
        // Dates show as day.month.year, and a calendar pops up for picking.
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    m_odEtykieta = new QLabel(QStringLiteral("Od"), this);
    m_odEtykieta->setObjectName(QStringLiteral("Label1"));
    m_odData = data("DateTimePicker1");
    m_odEtykieta->setBuddy(m_odData);
    m_doEtykieta = new QLabel(QStringLiteral("do"), this);
    m_doEtykieta->setObjectName(QStringLiteral("Label2"));
    m_doData = data("DateTimePicker2");
    m_doEtykieta->setBuddy(m_doData);

    auto *dol = new QFrame(this);
    dol->setObjectName(QStringLiteral("Panel1"));
    dol->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_przyciskOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), dol);
    m_przyciskOK->setObjectName(QStringLiteral("BitBtn1"));
    m_przyciskOK->setDefault(true);
    m_przyciskAnuluj
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Anuluj"), dol);
    m_przyciskAnuluj->setObjectName(QStringLiteral("BitBtn2"));
    auto *ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(6, 4, 6, 4);
    ukladDolu->addStretch(1);
    ukladDolu->addWidget(m_przyciskOK);
    ukladDolu->addWidget(m_przyciskAnuluj);
    // OK accepts with the dates as they stand. Nothing here compares the two.
    connect(m_przyciskOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_przyciskAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto *siatka = new QGridLayout;
    siatka->setContentsMargins(10, 10, 10, 10);
    siatka->addWidget(m_odEtykieta, 0, 0);
    siatka->addWidget(m_odData, 0, 1);
    siatka->addWidget(m_doEtykieta, 1, 0);
    siatka->addWidget(m_doData, 1, 1);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addLayout(siatka, 1);
    uklad->addWidget(dol);

    // The design size, or more where this desktop's fonts need it.
    resize(QSize(231, 118).expandedTo(sizeHint()));
    // Centred after the resize, so the final size is used.
    wysrodkujNaEkranie(*this);
    // Today is set once, at construction, not on each show.
    ustawDzisiaj();
}

void DialogDat::ustawDzisiaj()
{
    // With both dates set to today, the range starts as a single day.
    m_odData->setDate(QDate::currentDate());
    m_doData->setDate(QDate::currentDate());
}

QDate DialogDat::dataOd() const
{
    return m_odData->date();
}

QDate DialogDat::dataDo() const
{
    return m_doData->date();
}

void DialogDat::ustawZakres(const QDate &od, const QDate &do_)
{
    // Each date is set independently. Callers read them back with dataOd and dataDo.
    m_odData->setDate(od);
    m_doData->setDate(do_);
}
