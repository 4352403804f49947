// The date-range dialog "Pokazuj wyniki" of the results table's filter.
// Made for one use and freed after it.
#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

class DialogDat : public QDialog
{
    Q_OBJECT
public:
    explicit DialogDat(QWidget *rodzic = nullptr);

    QDate dataOd() const;
    QDate dataDo() const;
    void ustawZakres(const QDate &od, const QDate &do_);

private:
    void ustawDzisiaj();

    QLabel *m_odEtykieta = nullptr;
    QDateEdit *m_odData = nullptr;
    QLabel *m_doEtykieta = nullptr;
    QDateEdit *m_doData = nullptr;
    QPushButton *m_przyciskOK = nullptr;
    QPushButton *m_przyciskAnuluj = nullptr;
};
