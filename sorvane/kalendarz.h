// The calendar "Kalendarz": picks one date. Made for one use by wybierzDate
// and freed after it.
#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QFrame;
class QToolButton;

class Kalendarz : public QDialog
{
    Q_OBJECT
public:
    explicit Kalendarz(QWidget *wlasciciel = nullptr);

    QDate data() const;
    void ustawDate(const QDate &data);

protected:
    // Enter accepts and Esc cancels when they come up to the window, that is
    // when no control of it has taken them.
    void keyReleaseEvent(QKeyEvent *zdarzenie) override;

private:
    void ustawDzisiaj();
    void zatwierdz();
    void anuluj();

    QFrame *m_pasek = nullptr;
    QToolButton *m_przyciskZatwierdz = nullptr;
    QToolButton *m_przyciskAnuluj = nullptr;
    QCalendarWidget *m_kalendarz = nullptr;
};

// Runs the calendar modally (through the Pulpit), opened at `start`; gives
// the date accepted, or `start` when the calendar is cancelled or closed
// any other way.
QDate wybierzDate(QWidget *wlasciciel, const QDate &start);
