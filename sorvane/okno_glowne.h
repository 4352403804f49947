// The main window: bet parameters, favourite and participating numbers, the
// bet list and every command of the program. The number sets it edits live
// in the program's state (StanProgramu), which other windows share.
#pragma once

#include "kupon.h"

#include <QMainWindow>
#include <QString>

class OknaPomocnicze;
class PoleLiczbowe;
class QAction;
class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;
struct PlikZakladow;
struct StanProgramu;

class OknoGlowne : public QMainWindow, public ZrodloKuponow
{
    Q_OBJECT
public:
    OknoGlowne(StanProgramu &stan, OknaPomocnicze &okna, QWidget *rodzic = nullptr);

    // Recalculates the bet parameters after a number set or the bet size changed.
    void przeliczParametry();

    // The bet list and the parameters the coupons are printed with.
    qsizetype liczbaZakladow() const override;
    ZakladyKuponow zakladyKuponow() const override;
    // The bet size as its spin edit holds it: the most numbers a bet, or a
    // searched combination, may have.
    int rozmiarZakladu() const override;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void przygotujPierwszePokazanie();
    void zakoncz();
    void edytujUdzial();
    void ograniczLiczbeZakladow();
    void generuj();
    void edytujUlubione();
    void pokazTabliceWynikow();
    void pokazPomoc();
    void zapisz();
    void otworz();
    void nowyZbior();
    void nowyGenerator();
    void edytujZaklad();
    void drukujZaklady();
    void pokazCeny();
    void pokazSymulacje();
    void pokazWydrukKuponow();
    void pokazOknoOProgramie();

    void zbudujOkno();
    QAction *nowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz);
    double wczytajKwote(const QString &klucz, const QString &nazwa);
    void cenaListy();
    void zastosujPlik(const PlikZakladow &plik, const QString &nazwaPliku);

    StanProgramu &m_stan;
    OknaPomocnicze &m_okna;
    bool m_pokazane = false;
    QString m_folderZbiorow; // where the bet file dialogs open

    // The actions, each named as its object name.
    QObject *m_listaAkcji = nullptr;
    QAction *m_koniec = nullptr;
    QAction *m_pola = nullptr;
    QAction *m_generuj = nullptr;
    QAction *m_zapisz = nullptr;
    QAction *m_otworz = nullptr;
    QAction *m_nowy = nullptr;
    QAction *m_symulacja = nullptr;
    QAction *m_zbiory = nullptr;
    QAction *m_nowyZbior = nullptr;
    QAction *m_ulubione = nullptr;
    QAction *m_ceny = nullptr;
    QAction *m_edytuj = nullptr;
    QAction *m_drukuj = nullptr;
    QAction *m_drukGen = nullptr;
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
QString tytulBezNazwy(const QString &data);
