// The new-result dialog "Nowy wynik": asks for the date and the numbers of a
// draw result. Made for one use by podajNowyWynik and freed after it.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class TablicaWynikow;
class DialogPolaLiczb;
struct StanProgramu;

class DialogNowegoWyniku : public QDialog
{
    Q_OBJECT
public:
    // The numbers are picked on `pole` into the program's selection
    // buffer; `tablica` is the results table, whose size decides how many
    // numbers a result must have.
    DialogNowegoWyniku(
        StanProgramu &stan, DialogPolaLiczb *pole, const TablicaWynikow &tablica, QWidget *rodzic = nullptr);

    // How many numbers the last use of "&Wynik" chose.
    qint32 liczbaLiczb() const { return m_liczbaLiczb; }
    // The date text followed by the numbers text.
    QString wynik() const;

protected:
    void showEvent(QShowEvent *zdarzenie) override;

private:
    void ustawDateDzisiejsza();
    void zmienDate();
    void wybierzLiczby();
    void regulaOK();

    StanProgramu &m_stan;
    DialogPolaLiczb *m_pole;
    const TablicaWynikow &m_tablica;
    qint32 m_liczbaLiczb = 0;

    QPushButton *m_przyciskData = nullptr;
    QLabel *m_dataPanel = nullptr;
    QPushButton *m_przyciskWynik = nullptr;
    QLabel *m_liczbyPanel = nullptr;
    QPushButton *m_przyciskOK = nullptr;
    QPushButton *m_przyciskAnuluj = nullptr;
};

// Runs the dialog modally (through the Pulpit). Gives the date of ten
// characters followed by the numbers text ("05.03.2001 2 7 80 "), or nothing
// when the user cancelled. OK on an empty results table makes the count of
// numbers chosen the state's rozmiarWyniku.
std::optional<QString> podajNowyWynik(
    StanProgramu &stan, DialogPolaLiczb *pole, const TablicaWynikow &tablica, QWidget *rodzic);
