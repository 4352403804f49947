// The main window: bet parameters, favourite and participating numbers, the
// bet list and every command of the program. Its instance holds the state
// that the other windows read and change.
#pragma once

#include "kupon.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QListWidget;
class PoleLiczbowe;
class QPrinter;
class QSpinBox;
class QToolBar;
class QToolButton;
class DialogCen;
class DialogWydrukuKuponow;
class DialogAutora;
class DialogPostepu;
class DialogPolaLiczb;
class DialogLicznosci;
class DialogSymulacji;
class DialogWystapien;
class OknoWynikow;
struct PlikZakladow;

// The windows the main window opens. Start-up makes them after the main
// window (the progress dialog sets the main window's abort flag) and owns
// them; the main window asks for them when it needs them.
class OknaPomocnicze
{
public:
    virtual ~OknaPomocnicze() = default;
    // The progress dialog of long computations (nullptr: no progress shown).
    virtual DialogPostepu *dialogOblicz() = 0;
    // The number field dialog on which the number sets are picked.
    virtual DialogPolaLiczb *dialogPola() = 0;
    // The prices dialog, the coupon print dialog and the author dialog
    // (nullptr: their command does nothing).
    virtual DialogCen *dialogCeny() { return nullptr; }
    virtual DialogWydrukuKuponow *dialogDruk() { return nullptr; }
    virtual DialogAutora *dialogInfo() { return nullptr; }
    // The simulation dialog and the counts dialog (nullptr: none).
    virtual DialogSymulacji *dialogSymul() { return nullptr; }
    virtual DialogLicznosci *dialogStat() { return nullptr; }
    // The program's printer, which the printouts share with the coupon print
    // dialog's printer set-up (nullptr: nothing is printed).
    virtual QPrinter *drukarka() { return nullptr; }
    // The results table window (nullptr: none).
    virtual OknoWynikow *oknoWynikow() { return nullptr; }
    // The last-occurrence dialog of the results table (nullptr: none).
    virtual DialogWystapien *dialogWystap() { return nullptr; }
};

class OknoGlowne : public QMainWindow, public ZrodloKuponow
{
    Q_OBJECT
public:
    explicit OknoGlowne(OknaPomocnicze &okna, QWidget *rodzic = nullptr);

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

    // Recalculates the bet parameters after a number set or the bet size changed.
    void PrzeliczParametry();
    // The bet size as its spin edit holds it: the most numbers a bet, or a
    // searched combination, may have.
    int LiczbaSkreslen() const;

    // The bet list and the parameters the coupons are printed with.
    qsizetype liczbaZakladow() const override;
    ZakladyKuponow zakladyKuponow() const override;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void FormCreate();
    void PrzygotujPierwszePokazanie();
    void KoniecExecute();
    void PolaExecute();
    void UdzialDwuklik();
    void RozmiarZakladuZmiana();
    void LiczbaZakladowZmiana();
    void LiczbaLosowanZmiana();
    void GenerujExecute();
    void UlubioneAExecute();
    void ZbioryExecute();
    void PomocKlik();
    void ZapiszExecute();
    void OtworzExecute();
    void NowyplikExecute();
    void NowyExecute();
    void EdytujExecute();
    void DrukGenExecute();
    void CenyExecute();
    void SymulacjaExecute();
    void DrukujExecute();
    void PokazOknoOProgramie();

    void ZbudujOkno();
    QAction *NowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz);
    double WczytajKwote(const QString &klucz, const QString &nazwa);
    void CenaListy();
    void ZastosujPlik(const PlikZakladow &plik, const QString &nazwaPliku);

    OknaPomocnicze &m_okna;
    bool m_pokazane = false;
    QString m_folderZbiorow; // where the bet file dialogs open

    // The actions keep their given names, which say what they do.
    QObject *m_listaAkcji = nullptr;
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
    QAction *m_pomocPozycja = nullptr;
    QAction *m_oProgramiePozycja = nullptr;
    QToolBar *m_pasekNarzedzi = nullptr;
    QToolButton *m_przyciskKoniec = nullptr;
    QToolButton *m_przyciskGeneruj = nullptr;
    QToolButton *m_przyciskDrukuj = nullptr;
    QToolButton *m_przyciskDrukGen = nullptr;
    QLabel *m_ulubioneEtykieta = nullptr;
    QLabel *m_udzialEtykieta = nullptr;
    PoleLiczbowe *m_rozmiarZakladuSpin = nullptr;
    PoleLiczbowe *m_liczbaZakladowSpin = nullptr;
    PoleLiczbowe *m_liczbaLosowanSpin = nullptr;
    PoleLiczbowe *m_krotnoscStawkiSpin = nullptr;
    QLabel *m_mozliweEtykieta = nullptr;
    QLabel *m_cenaListyEtykieta = nullptr;
    QListWidget *m_listaZakladow = nullptr;
};

// The caption of an unnamed bet set: "Sorvane [Bez nazwy] " and the date.
QString TytulBezNazwy(const QString &data);
