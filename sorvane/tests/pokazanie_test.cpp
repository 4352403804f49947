// Where the windows that live for the whole run open: centred on the
// screen, and in the same place at every showing, the first one (before the
// window system has framed the window) included.
#include "dialog_symulacji.h"
#include "dialog_wydruku_kuponow.h"
#include "okna_programu.h"
#include "okno_glowne.h"
#include "pokazanie.h"
#include "pulpit.h"
#include "rejestr.h"
#include "wspolne.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(PolozenieOkien, DialogiOtwierajaSieWTymSamymMiejscu)
{
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    ustawMagazyn(&magazyn);
    ustawPulpit(&pulpitTestowy);
    {
        OknaProgramu okna;
        okna.glowne().show();
        const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
        const struct
        {
            const char *opis;
            std::function<QWidget *()> okno;
        } wiersze[] = {
            {"symulacja", [&] { return okna.dialogSymul(); }},
            {"wydruk kuponów", [&] { return okna.dialogDruk(); }},
        };
        for (const auto &w : wiersze) {
            SCOPED_TRACE(w.opis);
            QWidget *okno = w.okno();
            okno->show();
            const QRect pierwsze = okno->geometry();
            const QRect ramka = okno->frameGeometry();
            // Framed: the test would show nothing otherwise.
            ASSERT_NE(ramka, pierwsze);
            // The inside with its title bar above it in the middle.
            const int tytul = pierwsze.top() - ramka.top();
            EXPECT_LE(std::abs(pierwsze.center().x() - ekran.center().x()), 1);
            EXPECT_LE(std::abs((pierwsze.top() - tytul + pierwsze.bottom()) / 2 - ekran.center().y()), 1);
            okno->hide();
            okno->show();
            EXPECT_EQ(okno->geometry(), pierwsze);
            // Moved by the user, it opens in the middle again next time.
            okno->move(okno->pos() + QPoint(30, 40));
            okno->hide();
            okno->show();
            EXPECT_EQ(okno->geometry(), pierwsze);
            okno->hide();
        }
    }
    ustawPulpit(nullptr);
    ustawMagazyn(nullptr);
}

// A window with no frame known and none on show to go by is placed by its
// frame's corner, which the window system puts where it is told.
TEST(PolozenieOkien, BezZnanejRamkiSrodekWedlugRozmiaru)
{
    QWidget okno;
    okno.resize(300, 200);
    wysrodkujNaEkranie(okno);
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(okno.pos(), ekran.center() - QPoint(149, 99));
}

} // namespace
