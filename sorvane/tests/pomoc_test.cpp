// F1 in every window of the program, pressed as the user presses it on one
// of the window's controls, opens the help page about that window.
#include "dialog_cen.h"
#include "dialog_pola_liczb.h"
#include "dialog_symulacji.h"
#include "dialog_wydruku_kuponow.h"
#include "kalendarz.h"
#include "okna_programu.h"
#include "okno_glowne.h"
#include "okno_wynikow.h"
#include "pulpit.h"
#include "rejestr.h"
#include "wspolne.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each row pairs a window, made lazily by its lambda, with the name of the help page that F1 must
// open for it; the rows are gone through in order against one shared set of program windows.
TEST(PomocOkien, KlawiszF1OtwieraStroneOkna)
{
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    ustawMagazyn(&magazyn);
    ustawPulpit(&pulpitTestowy);
    // The help key is switched on for the application as a whole, before any row's window is
    // shown.
    wlaczKlawiszPomocy(qApp);
    {
        OknaProgramu okna;
        okna.glowne().show();
        // Declared outside the table so that the calendar made inside its lambda stays alive
        // through the loop; declared after `okna`, it is destroyed before the results window it
        // was made with.
        std::unique_ptr<Kalendarz> kalendarz;
        const struct
        {
            const char *opis;
            std::function<QWidget *()> okno;
            const char *strona;
        } wiersze[] = {
            {"okno główne", [&] { return &okna.glowne(); }, "glowne.html"},
            {"pole liczb", [&] { return okna.dialogPola(); }, "pola.html"},
            {"wydruk kuponów", [&] { return okna.dialogDruk(); }, "druk.html"},
            {"tablica wyników", [&] { return okna.oknoWynikow(); }, "wyniki.html"},
            {"symulacja", [&] { return okna.dialogSymul(); }, "symulacja.html"},
            {"ceny", [&] { return okna.dialogCeny(); }, "ceny.html"},
            {"kalendarz",
                [&] {
                    // The calendar is made only when its row is reached, with the results window
                    // as its argument.
                    kalendarz = std::make_unique<Kalendarz>(okna.oknoWynikow());
                    return kalendarz.get();
                },
                "kalendarz.html"},
        };
        for (const auto &w : wiersze) {
            SCOPED_TRACE(w.opis);
            QWidget *okno = w.okno();
            okno->show();
            // F1 goes to one of the window's buttons, not to the window itself, as when a control
            // has the focus.
            QWidget *przycisk = okno->findChild<QAbstractButton *>();
            ASSERT_NE(przycisk, nullptr);
            // Cleared so that the count below sees only this row's press.
            pulpitTestowy.adresy.clear();
            QTest::keyClick(przycisk, Qt::Key_F1);
            // One press, one opened address; ASSERT stops this row before indexing an empty list.
            ASSERT_EQ(pulpitTestowy.adresy.size(), 1u);
            const QString plik = pulpitTestowy.adresy[0].toLocalFile();
            EXPECT_EQ(QFileInfo(plik).fileName(), QLatin1String(w.strona));
            // The page must exist on disk, not only have the right name.
            EXPECT_TRUE(QFileInfo(plik).isFile());
            // No message was shown on the way, so the page was opened without a complaint.
            EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
            okno->hide();
        }
    }
    // Undone only after the program windows' scope has closed.
    ustawPulpit(nullptr);
    ustawMagazyn(nullptr);
}

} // namespace
