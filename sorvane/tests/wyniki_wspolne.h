// What the tests of the results table's windows share: the program's windows
// as start-up makes them, on a Pulpit that records every request and plays
// the user's part, with the results files in a scratch folder.
#pragma once

#include "dialog_dat.h"
#include "dialog_postepu.h"
#include "dialog_wystapien.h"
#include "okna_programu.h"
#include "okno_glowne.h"
#include "okno_wynikow.h"
#include "wspolne.h"
#include "wyniki.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace testy {

inline QByteArray czytajPlik(const QString &sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("brak pliku " + sciezka.toStdString());
    return f.readAll();
}

class WynikiFixture : public ::testing::Test
{
protected:
    MagazynPamieci magazyn;
    PulpitTestowy pulpitTestowy;
    QTemporaryDir folder;
    std::unique_ptr<OknaProgramu> okna;
    OknoGlowne *glowne = nullptr;
    StanProgramu *stan = nullptr;
    OknoWynikow *wyniki = nullptr;
    QListView *lista = nullptr; // the results window's ListBox1

    void SetUp() override
    {
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        Postep::ustawOdstep(0);
        okna = std::make_unique<OknaProgramu>();
        glowne = &okna->glowne();
        stan = &okna->stan();
        wyniki = okna->oknoWynikow();
        lista = Skladnik<QListView>(wyniki, "ListBox1");
    }
    void TearDown() override
    {
        okna.reset();
        Postep::ustawOdstep(30);
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
    }

public:
    QAction *akcja(const char *nazwa) const { return Skladnik<QAction>(wyniki, nazwa); }
    QString sciezka(const char *nazwa) const { return folder.filePath(QString::fromUtf8(nazwa)); }
    QString plik(const char *nazwa, const QByteArray &bajty) const
    {
        QFile f(sciezka(nazwa));
        if (!f.open(QIODevice::WriteOnly) || f.write(bajty) != bajty.size())
            throw std::runtime_error("nie można zapisać " + std::string(nazwa));
        return f.fileName();
    }
    // "Otwórz plik" with the file chosen in its dialog.
    void otworz(const QString &sciezka)
    {
        pulpitTestowy.plikiDoOtwarcia.push_back(sciezka);
        akcja("Otworz")->trigger();
    }
    // A table of results numbered 1.. with the given numbers, one a day from
    // the 1st of March 2001, opened from the file `nazwa`.
    QString otworzWyniki(const std::vector<QList<int>> &wyniki, const char *nazwa = "wyniki.txt")
    {
        QByteArray bajty;
        QDate data(2001, 3, 1);
        int numer = 1;
        for (const QList<int> &w : wyniki) {
            QStringList liczby;
            for (int n : w)
                liczby.append(QString::number(n));
            bajty += (QString::number(numer++) + QStringLiteral(". ") + data.toString(QStringLiteral("dd.MM.yyyy"))
                + QLatin1Char(' ') + liczby.join(QLatin1Char(',')) + QStringLiteral("\r\n"))
                         .toUtf8();
            data = data.addDays(1);
        }
        const QString s = plik(nazwa, bajty);
        otworz(s);
        return s;
    }
    QStringList linie() const { return wyniki->tablica().linie(); }
    // A click on the line of the list (Ctrl held adds it to a selection).
    void kliknijWiersz(int wiersz, Qt::KeyboardModifiers klawisze = Qt::NoModifier)
    {
        if (!wyniki->isVisible())
            wyniki->show();
        const QModelIndex i = lista->model()->index(wiersz, 0);
        lista->scrollTo(i);
        Kliknij(lista->viewport(), Qt::LeftButton, klawisze, lista->visualRect(i).center());
    }
    // "Dodaj nowy wynik" with these numbers picked on the field and the date
    // left at today, or chosen on the calendar when given.
    void dodajWynik(const QList<int> &liczby, const QDate &data = QDate())
    {
        pulpitTestowy.naPolu = [liczby](quint8 *wybor) {
            for (int n = 1; n <= 80; ++n)
                wybor[n] = liczby.contains(n) ? 1 : 0;
        };
        pulpitTestowy.scenariusze[QStringLiteral("Kalendarz")] = [data](QDialog *d) {
            d->findChild<QCalendarWidget *>(QStringLiteral("Kal"))->setSelectedDate(data);
            Skladnik<QAbstractButton>(d, "SpeedButton1")->click();
        };
        pulpitTestowy.scenariusze[QStringLiteral("dialog_nowy")] = [data](QDialog *d) {
            if (data.isValid())
                Skladnik<QPushButton>(d, "BitBtn1")->click();
            Skladnik<QPushButton>(d, "BitBtn2")->click();
            Skladnik<QPushButton>(d, "BitBtn3")->click();
        };
        akcja("Nowy")->trigger();
    }
    // A click on the item in its open menu of the results window.
    void kliknijPozycje(const char *nazwa)
    {
        auto *pozycja = Skladnik<QAction>(wyniki, nazwa);
        QMenu *menu = nullptr;
        for (QAction *m : Skladnik<QMenuBar>(wyniki, "MainMenu1")->actions())
            if (m->menu() && m->menu()->actions().contains(pozycja))
                menu = m->menu();
        ASSERT_NE(menu, nullptr) << nazwa;
        if (!wyniki->isVisible())
            wyniki->show();
        menu->popup(wyniki->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(menu->isVisible()) << nazwa;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(pozycja).center());
    }
    // Presses the progress dialog's abort button as soon as events run.
    void przerwijPrzyPierwszymKroku()
    {
        QPushButton *przerwij = Skladnik<QPushButton>(okna->dialogOblicz(), "BitBtn1");
        QTimer::singleShot(0, przerwij, [przerwij] { przerwij->click(); });
    }
};

} // namespace testy
