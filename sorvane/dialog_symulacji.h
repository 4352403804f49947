// "Symulacja losowania": the bets of the main window's bet list checked
// against results of 20 numbers (typed on the number field, drawn at random
// or picked from the results table), with the hit list, the summary of hits
// and the money balance; and the count of bets that hold a combination.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class OknaPomocnicze;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ZapisPliku;
class ZrodloKuponow;
struct StanProgramu;

class DialogSymulacji : public QDialog
{
    Q_OBJECT
public:
    // The bets come from `zaklady`; the field selections, the prize table and
    // the prices from `stan`.
    DialogSymulacji(StanProgramu &stan, const ZrodloKuponow &zaklady, OknaPomocnicze &okna, QWidget *rodzic = nullptr);
    ~DialogSymulacji() override;

    // The results table's pick: appends the numbers texts to the results to
    // compare (no duplicate test, no limit) and enables the check, also when
    // nothing was picked.
    void dodajWybrane(const QStringList &tekstyLiczb);

    // How many lines "Trafione zakłady" takes before the hit list goes to a
    // file (the list of the earlier platform held no more than this).
    static constexpr int PojemnoscListy = 32767;
    void ustawPojemnoscListy(int pojemnosc) { m_pojemnosc = pojemnosc; }

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void wyczyscWszystko();
    void wprowadzWynik();
    void sprawdzZaklady();
    void szukajKombinacji();
    void usunWynik();
    void dodajWynik(const QString &tekst);
    void poszerzDlaPodsumowania();
    void wybierzZTablicy();
    // A hit line that the list or the file did not take: the user picks a
    // file for the hit list: the list's lines and this one go to it, or the
    // listing stops (cancelled), or the file could not be made (reported).
    enum class Przeniesienie { DoPliku, Anulowano, Blad };
    Przeniesienie przepelnienie(const QString &linia);
    void zamknijPlik();

    StanProgramu &m_stan;
    const ZrodloKuponow &m_zaklady;
    OknaPomocnicze &m_okna;
    int m_pojemnosc = PojemnoscListy;
    std::unique_ptr<ZapisPliku> m_plik; // the hit list's file, while the list goes to one

    QGroupBox *m_zrodloRamka = nullptr;
    QRadioButton *m_zKlawiaturyRadio = nullptr;
    QRadioButton *m_generowanyRadio = nullptr;
    QSpinBox *m_ileLosowanychSpin = nullptr;
    QRadioButton *m_zTablicyRadio = nullptr;
    QPushButton *m_wprowadzPrzycisk = nullptr;
    QPushButton *m_wyczyscPrzycisk = nullptr;
    QSpinBox *m_progSpin = nullptr;
    QPushButton *m_sprawdzPrzycisk = nullptr;
    QPushButton *m_kombinacjaPrzycisk = nullptr;
    QWidget *m_lewaKolumna = nullptr;
    QListWidget *m_podsumowanieLista = nullptr;
    QListWidget *m_wynikiLista = nullptr;
    QListWidget *m_trafioneLista = nullptr;
    QLabel *m_bilansPanel = nullptr;
};
