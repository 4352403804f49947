// Every enabled menu item and tool button of the main window, fired as the
// user fires it (a click on the open menu's item, a click on the button),
// and what it did. A command that becomes enabled gets its row here: the
// second test fails for an enabled item or button without one.
#include "d_ceny.h"
#include "d_druk.h"
#include "d_oblicz.h"
#include "d_symul.h"
#include "o_glowne.h"
#include "o_wyniki.h"
#include "pulpit.h"
#include "wspolne.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The main window on the test's desktop and settings store, shown.
struct Stanowisko : OknaPomocnicze
{
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpit;
    QLocale poprzedniaLokalizacja;
    std::unique_ptr<Tokno_glowne> okno;
    std::unique_ptr<Tdialog_oblicz> oblicz;
    QPrinter drukarkaProgramu {QPrinter::ScreenResolution};
    std::unique_ptr<Tdialog_ceny> ceny;
    std::unique_ptr<Tdialog_druk> druk;
    std::unique_ptr<Tokno_wyniki> wyniki;
    std::unique_ptr<Tdialog_symul> symul;
    QTemporaryDir folder;

    Stanowisko()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        UstawMagazyn(&magazyn);
        UstawPulpit(&pulpit);
        magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("2,50");
        magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QStringLiteral("1,00");
        okno = std::make_unique<Tokno_glowne>(*this);
        oblicz = std::make_unique<Tdialog_oblicz>(&okno->Przerwij);
        ceny = std::make_unique<Tdialog_ceny>(okno->Cena, okno->Nagroda);
        druk = std::make_unique<Tdialog_druk>(drukarkaProgramu, *okno);
        wyniki = std::make_unique<Tokno_wyniki>(*okno, *this);
        symul = std::make_unique<Tdialog_symul>(*okno, *this);
        okno->show();
    }
    ~Stanowisko() override
    {
        symul.reset();
        wyniki.reset();
        druk.reset();
        ceny.reset();
        oblicz.reset();
        okno.reset();
        UstawPulpit(nullptr);
        UstawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }
    Tdialog_oblicz *dialogOblicz() override { return oblicz.get(); }
    Tdialog_pola *dialogPola() override { return nullptr; }
    Tdialog_ceny *dialogCeny() override { return ceny.get(); }
    Tdialog_druk *dialogDruk() override { return druk.get(); }
    QPrinter *drukarka() override { return &drukarkaProgramu; }
    Tokno_wyniki *oknoWynikow() override { return wyniki.get(); }
    Tdialog_symul *dialogSymul() override { return symul.get(); }

    template<class T>
    T *skladnik(const char *nazwa) const
    {
        return testy::Skladnik<T>(okno.get(), nazwa);
    }
    QString tekst(const char *etykieta) const { return skladnik<QLabel>(etykieta)->text(); }
};

// The menu of the menu bar that holds the item.
QMenu *MenuZPozycja(QMenuBar *pasek, QAction *pozycja)
{
    for (QAction *a : pasek->actions())
        if (a->menu() && a->menu()->actions().contains(pozycja))
            return a->menu();
    return nullptr;
}

// Fires a menu item (by a click on it in its open menu) or a tool button
// (by a click on it).
void Wyzwol(Stanowisko &s, const char *nazwa)
{
    QObject *o = s.okno->findChild<QObject *>(QLatin1String(nazwa));
    ASSERT_NE(o, nullptr) << nazwa;
    if (auto *przycisk = qobject_cast<QToolButton *>(o)) {
        ASSERT_TRUE(przycisk->isVisible()) << nazwa;
        QTest::mouseClick(przycisk, Qt::LeftButton);
        return;
    }
    auto *pozycja = qobject_cast<QAction *>(o);
    ASSERT_NE(pozycja, nullptr) << nazwa;
    QMenu *menu = MenuZPozycja(s.okno->menuBar(), pozycja);
    ASSERT_NE(menu, nullptr) << nazwa;
    menu->popup(s.okno->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(menu->isVisible()) << nazwa;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(pozycja).center());
    EXPECT_FALSE(menu->isVisible()) << nazwa;
}

struct Wiersz
{
    const char *nazwa; // objectName of the menu item or tool button
    std::function<void(Stanowisko &)> przygotuj; // may be empty
    std::function<void(Stanowisko &)> sprawdz;
};

void Zamknieto(Stanowisko &s)
{
    EXPECT_FALSE(s.okno->isVisible());
}

// The number field was opened once, with this caption, mode and limit.
void PoleOtwarte(Stanowisko &s, const char *tytul, qint32 tryb, qint32 limit)
{
    ASSERT_EQ(s.pulpit.pola.size(), 1u);
    EXPECT_EQ(s.pulpit.pola[0].tytul, QString::fromUtf8(tytul));
    EXPECT_EQ(s.pulpit.pola[0].tryb, tryb);
    EXPECT_EQ(s.pulpit.pola[0].limit, limit);
}

// Ten bets of ten numbers, priced.
void Wygenerowano(Stanowisko &s)
{
    auto *lista = s.skladnik<QListWidget>("ListBox1");
    ASSERT_EQ(lista->count(), 10);
    EXPECT_TRUE(lista->item(9)->text().startsWith(QStringLiteral("10)=> ")));
    EXPECT_EQ(lista->item(0)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 11);
    EXPECT_EQ(s.tekst("Label3"), QStringLiteral("Cena zakładów wynosi  25,00"));
    EXPECT_TRUE(s.okno->isEnabled());
}

void Generuj(Stanowisko &s)
{
    s.okno->findChild<QAction *>(QStringLiteral("Generuj"))->trigger();
    ASSERT_EQ(s.skladnik<QListWidget>("ListBox1")->count(), 10);
}

// A form was run modally, once.
void FormaUruchomiona(Stanowisko &s, const char *nazwa)
{
    EXPECT_EQ(s.pulpit.modalne, QStringList {QLatin1String(nazwa)});
}

// One message box with this text.
void JedenKomunikat(Stanowisko &s, const char *tekst)
{
    ASSERT_EQ(s.pulpit.komunikaty.size(), 1u);
    EXPECT_EQ(s.pulpit.komunikaty[0].tekst, QString::fromUtf8(tekst));
}

const std::vector<Wiersz> &Wiersze()
{
    static const std::vector<Wiersz> wiersze = {
        {"Koniec1", {}, Zamknieto},
        {"ToolButton1", {}, Zamknieto},
        {"Liczbybiorceudzia1",
            [](Stanowisko &s) {
                s.pulpit.naPolu = [](quint8 *wybor) {
                    for (int n = 1; n <= 80; ++n)
                        wybor[n] = n <= 12;
                };
            },
            [](Stanowisko &s) {
                PoleOtwarte(s, "Liczby biorące udział w zakładach", 2, 80);
                EXPECT_EQ(s.tekst("LZIlu"), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 "));
                EXPECT_EQ(s.tekst("Label1"), QStringLiteral("Liczba możliwych losowań:     66"));
            }},
        {"Liczbyulubione1",
            [](Stanowisko &s) {
                s.pulpit.naPolu = [](quint8 *wybor) {
                    wybor[5] = 1;
                    wybor[17] = 1;
                };
            },
            [](Stanowisko &s) {
                PoleOtwarte(s, "Liczby ulubione", 3, 10);
                EXPECT_EQ(s.tekst("LUlubione"), QStringLiteral(" 5(100%) 17(100%) "));
                EXPECT_TRUE(s.tekst("Label1").startsWith(QStringLiteral("Liczba możliwych losowań: min")));
            }},
        {"Generowaniezakadw1", {}, Wygenerowano},
        {"ToolButton3", {}, Wygenerowano},
        {"Zapiszdopliku1",
            [](Stanowisko &s) {
                Generuj(s);
                s.pulpit.plikZapisu = s.folder.filePath(QStringLiteral("z.dal"));
            },
            [](Stanowisko &s) {
                QFile plik(s.folder.filePath(QStringLiteral("z.dal")));
                ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
                EXPECT_EQ(plik.readAll().count("\r\n"), 254);
            }},
        {"Otwrzplik1", [](Stanowisko &s) { s.pulpit.plikOtwarcia = s.folder.filePath(QStringLiteral("brak.dal")); },
            [](Stanowisko &s) { JedenKomunikat(s, "Nastąpił błąd odczytu. Dane nie zostały wczytane."); }},
        {"Nowyzbir1", Generuj, [](Stanowisko &s) { EXPECT_EQ(s.skladnik<QListWidget>("ListBox1")->count(), 0); }},
        {"Ceny1", {}, [](Stanowisko &s) { FormaUruchomiona(s, "dialog_ceny"); }},
        {"Tablicawynikw1", {}, [](Stanowisko &s) { FormaUruchomiona(s, "okno_wyniki"); }},
        {"Symulacja1", {}, [](Stanowisko &s) { FormaUruchomiona(s, "dialog_symul"); }},
        {"ToolButton2", {}, [](Stanowisko &s) { FormaUruchomiona(s, "dialog_druk"); }},
        {"ToolButton7", {}, [](Stanowisko &s) { JedenKomunikat(s, "Brak zakładów do wydruku!"); }},
        {"Oprogramie2", {}, [](Stanowisko &s) { FormaUruchomiona(s, "okno_moje"); }},
        {"Pomoc1", {},
            [](Stanowisko &s) {
                ASSERT_EQ(s.pulpit.adresy.size(), 1u);
                EXPECT_EQ(s.pulpit.adresy[0], QUrl::fromLocalFile(PlikPomocy(1)));
                EXPECT_TRUE(s.pulpit.komunikaty.empty());
            }},
    };
    return wiersze;
}

TEST(AkcjeOknaGlownego, KazdaWlaczonaPozycjaIPrzyciskRobiaSwoje)
{
    for (const Wiersz &w : Wiersze()) {
        SCOPED_TRACE(w.nazwa);
        Stanowisko s;
        if (w.przygotuj)
            w.przygotuj(s);
        Wyzwol(s, w.nazwa);
        w.sprawdz(s);
    }
}

TEST(AkcjeOknaGlownego, KazdaWlaczonaPozycjaIPrzyciskMajaWiersz)
{
    Stanowisko s;
    std::set<std::string> wTabeli;
    for (const Wiersz &w : Wiersze())
        wTabeli.insert(w.nazwa);
    std::set<std::string> wlaczone;
    for (QAction *m : s.okno->menuBar()->actions())
        for (QAction *a : m->menu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                wlaczone.insert(a->objectName().toStdString());
    for (QToolBar *pasek : s.okno->findChildren<QToolBar *>())
        for (QAction *a : pasek->actions())
            if (auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(a)); b && b->isEnabled())
                wlaczone.insert(b->objectName().toStdString());
    EXPECT_EQ(wlaczone, wTabeli);
}

} // namespace
