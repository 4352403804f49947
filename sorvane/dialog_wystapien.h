// The last-occurrence dialog "Ostatnie wystąpienia liczb i kombinacji": the
// date on which each number last occurred in the results table, the date of
// the latest result holding a chosen combination, and the printout of the
// numbers' dates. Made at start-up; it keeps its combination and its texts
// from one showing to the next.
#pragma once

#include <QDialog>
#include <QStringList>

class OknaPomocnicze;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TablicaWynikow;
class ZrodloKuponow;

class DialogWystapien : public QDialog
{
    Q_OBJECT
public:
    // `tablica` is the results table whose lines the combination search reads.
    // `zaklady` gives the bet size that bounds the chosen combination.
    DialogWystapien(
        const ZrodloKuponow &zaklady, OknaPomocnicze &okna, const TablicaWynikow &tablica, QWidget *rodzic = nullptr);

    // The 80 last-occurrence lines (an empty list for none).
    void ustawWystapienia(const QStringList &linie);
    QStringList wystapienia() const;

private:
    quint8 m_wybrane[81] = {}; // the combination's numbers, 1..80
    qint32 m_blokady[81] = {}; // all free
    qint32 m_kombinacja[81] = {}; // the combination ascending from [1], for the search

    void wybierzKombinacje();
    void szukajKombinacji();
    void drukujWystapienia();

    const ZrodloKuponow &m_zaklady;
    OknaPomocnicze &m_okna;
    const TablicaWynikow &m_tablica;

    QGroupBox *m_grupaLiczb = nullptr;
    QListWidget *m_listaWystapien = nullptr;
    QPushButton *m_przyciskWydruk = nullptr;
    QGroupBox *m_grupaKombinacji = nullptr;
    QGroupBox *m_grupaWzoru = nullptr;
    QLabel *m_kombinacjaEtykieta = nullptr;
    QPushButton *m_przyciskKombinacja = nullptr;
    QPushButton *m_przyciskSzukaj = nullptr;
    QGroupBox *m_grupaWyniku = nullptr;
    QLabel *m_wynikPanel = nullptr;
};
