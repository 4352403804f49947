// The results table window "Tablica wyników": the draw results of a results
// file as display lines, with the commands that keep the file and the list
// in step (open, new result, delete, new table, save as), the date filter,
// the combination search, the last occurrences, and the pick of results for
// the simulation. Made at start-up and shown modally; it keeps its table
// between showings.
#pragma once

#include "zaklady.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class ModelWynikow;
class OknaPomocnicze;
class QAction;
class QFrame;
class QListView;
class QMenu;
class QMenuBar;
class QToolBar;
class TablicaWynikow;
class ZrodloKuponow;
struct StanProgramu;

class OknoWynikow : public QDialog
{
    Q_OBJECT
public:
    // `zaklady` gives the bet size that bounds a searched combination.
    OknoWynikow(StanProgramu &stan, const ZrodloKuponow &zaklady, OknaPomocnicze &okna, QWidget *rodzic = nullptr);
    ~OknoWynikow() override;

    // The results as the list shows them: the display lines, each with the
    // numbers it holds.
    const TablicaWynikow &tablica() const;
    // The selected line (-1 when none) and, in pick mode, all selected lines
    // in the order of the list.
    qsizetype wybranyWiersz() const;
    QList<qsizetype> wybraneWiersze() const;

    // The results file of the table; empty until one is opened or made.
    const QString &nazwaPliku() const { return m_nazwaPliku; }
    // The last range of the date filter.
    QDate dataOd() const { return m_dataOd; }
    QDate dataDo() const { return m_dataDo; }

    // Pick mode: set by the simulation before it shows the window; several
    // lines can then be selected and "Wybierz z listy" hands them over.
    // Closing the window ends it.
    void ustawTrybWyboru(bool tryb) { m_trybWyboru = tryb; }
    bool trybWyboru() const { return m_trybWyboru; }

signals:
    // "Wybierz z listy" in pick mode: the numbers texts of the selected lines
    // (" 2 7 80 ..."), in the order of the list, none when no line was
    // selected. The program's selection buffer then holds the numbers of
    // the last of them, and the window closes.
    void wynikiWybrane(const QStringList &tekstyLiczb);

public slots:
    // Every way out (Koniec, the close box, Esc) ends the pick mode here.
    void done(int wynik) override;

protected:
    void showEvent(QShowEvent *zdarzenie) override;

private:
    void zbudujOkno();
    QAction *nowaAkcja(const char *nazwa, const QString &tytul, const QString &podpowiedz, const QIcon &ikona);
    void ustawStanPoczatkowy();
    void wlaczTrybWyboru();
    void zakonczTrybWyboru();
    void zamknij();
    void otworzPlik();
    void dodajWynik();
    void usunWynik();
    void nowaTablica();
    void zapiszJako();
    void przekazWybrane();
    void ograniczWyniki();
    void szukaj();
    void szukajDalej();
    void pokazOstatnieWystapienia();
    void pokazLiczebnosciPojedyncze();
    void pokazLiczebnosciPar();
    void pokazLiczebnosciTrojek();

    void regulaWlaczania();
    void ustawTytul();
    void zaznacz(qsizetype wiersz);
    void zaznaczOstatni();
    QString folderPliku() const;

    StanProgramu &m_stan;
    const ZrodloKuponow &m_zaklady;
    OknaPomocnicze &m_okna;
    ModelWynikow *m_model = nullptr;

    QDate m_dataOd;
    QDate m_dataDo;
    bool m_trybWyboru = false;
    QString m_nazwaPliku;
    ZbiorLiczb m_wzorzec; // the combination of the last search

    // The actions, each named as its object name.
    QObject *m_listaAkcji = nullptr;
    QAction *m_koniec = nullptr;
    QAction *m_otworz = nullptr;
    QAction *m_wybor = nullptr;
    QAction *m_nowy = nullptr;
    QAction *m_usun = nullptr;
    QAction *m_nowaTablica = nullptr;
    QAction *m_statystyka = nullptr;
    QAction *m_zapiszJako = nullptr;
    QAction *m_szukaj = nullptr;
    QAction *m_szukajDalej = nullptr;
    QAction *m_filtr = nullptr;
    QMenuBar *m_pasekMenu = nullptr;
    QMenu *m_menuLiczebnosci = nullptr;
    QAction *m_liczebnosciPojedyncze = nullptr;
    QAction *m_liczebnosciPar = nullptr;
    QAction *m_liczebnosciTrojek = nullptr;
    QAction *m_ostatnieWystapienia = nullptr;
    QFrame *m_ramkaPaska = nullptr;
    QToolBar *m_pasekNarzedzi = nullptr;
    QListView *m_lista = nullptr;
};
