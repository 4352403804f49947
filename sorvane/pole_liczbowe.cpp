/*
 * Turns a spin box into a field that accepts any typed whole number and holds back typed edits
 * until they are complete. validate and valueFromText share the parsing in liczbaCalkowita.
 * keyPressEvent marks edits that come from typing, so przyjmijZmiane either restarts the pause
 * timer or applies the value at once. The timer's timeout and editingFinished both lead to
 * przyjmijWpisane. przyjmij emits only when the value differs from the last one applied.
 */
#include "pole_liczbowe.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// An optional sign and digits, blanks around them ignored; `cyfry` is empty
// while no digit is typed yet.
bool liczbaCalkowita(QStringView tekst, bool &ujemna, QStringView &cyfry)
{
    // Trimmed before the sign check, so " -5 " parses; a lone "-" or "+" leaves `cyfry` empty, and
    // the caller treats that as a number still being typed.
    tekst = tekst.trimmed();
    ujemna = false;
    if (!tekst.isEmpty() && (tekst.front() == u'-' || tekst.front() == u'+')) {
        ujemna = tekst.front() == u'-';
        tekst = tekst.sliced(1);
    }
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9')
            return false;
    cyfry = tekst;
    return true;
}

} // namespace

PoleLiczbowe::PoleLiczbowe(QWidget *rodzic) : QSpinBox(rodzic)
{
    m_przerwa.setSingleShot(true);
    m_przerwa.setInterval(PrzerwaWpisywania);
    connect(&m_przerwa, &QTimer::timeout, this, &PoleLiczbowe::przyjmijWpisane);
    connect(this, &QSpinBox::valueChanged, this, &PoleLiczbowe::przyjmijZmiane);
    connect(this, &QAbstractSpinBox::editingFinished, this, &PoleLiczbowe::przyjmijWpisane);
    // The starting value counts as already applied, so the first emit comes only once the value
    // differs from it.
    m_przyjeta = value();
}

// Bounds are not checked here: "999" in a field capped at 100 is Acceptable and reads as 100. Any
// character other than a sign or digit is Invalid, so that keystroke is refused.
QValidator::State PoleLiczbowe::validate(QString &tekst, int &) const
{
    bool ujemna = false;
    QStringView cyfry;
    if (!liczbaCalkowita(tekst, ujemna, cyfry))
        return QValidator::Invalid;
    return cyfry.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

int PoleLiczbowe::valueFromText(const QString &tekst) const
{
    bool ujemna = false;
    QStringView cyfry;
    if (!liczbaCalkowita(tekst, ujemna, cyfry) || cyfry.isEmpty())
        return value();
    // Leading zeros are dropped before the digits are counted, so "0000000000005" reads as 5, not
    // as the bound.
    while (cyfry.size() > 1 && cyfry.front() == u'0')
        cyfry = cyfry.sliced(1);
    // More digits than any bound has: the bound on that side.
    if (cyfry.size() > 12)
        return ujemna ? minimum() : maximum();
    // Twelve digits fit easily in qint64, so the product cannot overflow; with minimum -100,
    // "-500" gives -100.
    const qint64 liczba = cyfry.toLongLong() * (ujemna ? -1 : 1);
    return int(std::clamp<qint64>(liczba, minimum(), maximum()));
}

void PoleLiczbowe::keyPressEvent(QKeyEvent *zdarzenie)
{
    switch (zdarzenie->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QSpinBox::keyPressEvent(zdarzenie);
        return;
    default:
        break;
    }
    // The flag is set around the base call because valueChanged is emitted inside it, so
    // przyjmijZmiane can see that the change came from typing.
    m_wpisywanie = true;
    QSpinBox::keyPressEvent(zdarzenie);
    m_wpisywanie = false;
}

void PoleLiczbowe::przyjmijZmiane(int wartosc)
{
    // Each typed key restarts the single-shot timer, so the value is applied PrzerwaWpisywania ms
    // after the last key.
    if (m_wpisywanie) {
        m_czeka = true;
        m_przerwa.start();
        return;
    }
    m_czeka = false;
    m_przerwa.stop();
    przyjmij(wartosc);
}

void PoleLiczbowe::przyjmijWpisane()
{
    // With nothing pending, editingFinished after an arrow change or a second call emits nothing.
    if (!m_czeka)
        return;
    m_czeka = false;
    m_przerwa.stop();
    przyjmij(value());
}

void PoleLiczbowe::przyjmij(int wartosc)
{
    if (wartosc == m_przyjeta)
        return;
    m_przyjeta = wartosc;
    emit wartoscPrzyjeta(wartosc);
}
