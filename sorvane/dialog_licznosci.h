// "Liczebności": the counts of numbers, pairs or triples in the results
// table, listed in the order of the numbers or by count, and printed. The
// results window's count commands run the counts here and then show it; its
// ordering buttons relist the last run's counts without counting again.
#pragma once

#include "licznosci.h"
#include "zaklady.h"

#include <QDialog>

#include <vector>

class OknaPomocnicze;
class QGroupBox;
class QListWidget;
class QPushButton;

class DialogLicznosci : public QDialog
{
    Q_OBJECT
public:
    explicit DialogLicznosci(OknaPomocnicze &okna, QWidget *rodzic = nullptr);

    // The three count commands: count the results (the numbers each line of
    // the results table holds) with `okno` disabled, list them, then show
    // the dialog modally. An abort while counting shows nothing.
    void liczebnosciPojedyncze(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki);
    void liczebnosciPar(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki);
    void liczebnosciTrojek(QWidget *okno, const std::vector<ZbiorLiczb> &wyniki);

    // Append the triples by count, highest (lowest) first, up to the list's
    // cap, with `okno` disabled while they run.
    void pokazTrojkiMalejaco(QWidget *okno);
    void pokazTrojkiRosnaco(QWidget *okno);

    RodzajLicznosci rodzaj() const { return m_licznosci.rodzaj(); }
    const Licznosci &tablica() const { return m_licznosci; }

protected:
    void showEvent(QShowEvent *zdarzenie) override;

private:
    void uporzadkujKolejno();
    void uporzadkujWedlugLicznosci();
    void drukujListe();
    void pokazTrojki(QWidget *okno, bool malejaco);
    // Counts under the progress dialog; false when aborted.
    bool licz(QWidget *okno, RodzajLicznosci rodzaj, const std::vector<ZbiorLiczb> &wyniki, qint64 kroki,
        const QString &dopisek);
    void pokaz();

    OknaPomocnicze &m_okna;
    Licznosci m_licznosci;
    QGroupBox *m_sortowanieRamka = nullptr;
    QPushButton *m_kolejnoPrzycisk = nullptr;
    QPushButton *m_wedlugLicznosciPrzycisk = nullptr;
    QListWidget *m_lista = nullptr;
    QPushButton *m_drukPrzycisk = nullptr;
};
