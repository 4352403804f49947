// The main window: bet parameters, favourite and participating numbers, the
// bet list and every command of the program. Its instance holds the state
// that the other windows read and change.
#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QListWidget;
class QSpinBox;
class QToolBar;
class QToolButton;

class Tokno_glowne : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tokno_glowne(QWidget *rodzic = nullptr);
    ~Tokno_glowne() override;

    // State; number sets are indexed by the numbers 1..80 (element 0 unused).
    quint64 LiczbaKombinacji = 0; // C(80, bet size)
    quint64 LiczbaMozliwych = 0; // possible distinct bets: C(WolnePole, bet size - LiczbaUlubionych)
    qint32 WolnePole = 0; // participating numbers that are not favourites
    qint32 BlokadyUlubionych[81] = {}; // locks of the favourites' field: 1 free, 2 locked
    qint32 BlokadyUdzialu[81] = {}; // locks of the participating numbers' field: 2 for a favourite
    quint8 BuforEdycji[81] = {}; // selection buffer of bet editing, results, searches
    quint8 Ulubione[81] = {}; // 1 = favourite
    quint8 Udzial[81] = {}; // 1 = takes part in bets
    qint32 ListaUdzialu[81] = {}; // participating numbers ascending from [1], the rest 0
    qint32 Wagi[81] = {}; // a favourite's weight in percent: 25, 50, 75, 100
    qint32 RozmiarWyniku = 0; // numbers per draw result of the results table
    qint32 RozmiarZakladu = 0; // bet size of the last recalculation or generation
    qint32 LiczbaUlubionych = 0;
    quint8 Przerwij = 0; // abort flag of long computations
    qint32 Wygrane[11][11] = {}; // prize factors [numbers picked][hits], 1..10
    double Cena = 0; // bet price
    double Nagroda = 0; // prize stake
    QString DataZbioru; // date text of the bet set

    // Components.
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton7 = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *Koniec = nullptr;
    QAction *Pola = nullptr;
    QAction *Generuj = nullptr;
    QAction *Zapisz = nullptr;
    QAction *Otworz = nullptr;
    QAction *Nowy = nullptr;
    QAction *Symulacja = nullptr;
    QAction *Zbiory = nullptr;
    QAction *Nowyplik = nullptr;
    QAction *UlubioneA = nullptr;
    QAction *Ceny = nullptr;
    QAction *Edytuj = nullptr;
    QAction *Drukuj = nullptr;
    QAction *DrukGen = nullptr;
    QAction *Pomoc1 = nullptr;
    QAction *Oprogramie2 = nullptr;
    QLabel *LUlubione = nullptr;
    QLabel *LZIlu = nullptr;
    QSpinBox *SpinEdit2 = nullptr; // bet size
    QSpinBox *SpinEdit3 = nullptr; // number of bets to generate
    QSpinBox *SpinEdit1 = nullptr; // number of draws
    QSpinBox *SpinEdit4 = nullptr; // stake factor
    QLabel *Label1 = nullptr; // count of possible bets
    QLabel *Label3 = nullptr; // price of the bet list
    QListWidget *ListBox1 = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void KoniecExecute();
    void PolaExecute();
    void LZIluDblClick();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit1Change();
    void GenerujExecute();
    void UlubioneAExecute();
    void Pomoc1Click();

    // Recalculates the bet parameters after a number set or the bet size changed.
    void PrzeliczParametry();

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void ZbudujOkno();
    QAction *NowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz);
    double WczytajKwote(const QString &klucz, const QString &nazwa);
    void CenaListy();

    bool m_pokazane = false;
};

// The main window of the program.
extern Tokno_glowne *okno_glowne;

// The caption of an unnamed bet set: "Sorvane [Bez nazwy] " and the date.
QString TytulBezNazwy(const QString &data);
