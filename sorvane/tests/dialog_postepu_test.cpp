// The progress dialog and the protocol of long computations.
#include "dialog_postepu.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class PostepTest : public ::testing::Test
{
protected:
    quint8 przerwij = 0;
    DialogPostepu dialog {&przerwij};
    QMainWindow okno;
    // The dialog's components, found by their given names.
    QLabel *naglowek = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    QLabel *stan = dialog.findChild<QLabel *>(QStringLiteral("Label2"));
    QProgressBar *pasek = dialog.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QPushButton *przycisk = dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"));

    void SetUp() override
    {
        Postep::ustawOdstep(0);
        okno.show();
    }
    void TearDown() override { Postep::ustawOdstep(30); }
};

TEST_F(PostepTest, WygladDialogu)
{
    ASSERT_TRUE(naglowek && stan && pasek && przycisk);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dialog_oblicz"));
    EXPECT_EQ(naglowek->text(), QStringLiteral("Proszę czekać, trwają obliczenia..."));
    EXPECT_TRUE(naglowek->font().bold());
    EXPECT_EQ(stan->text(), QStringLiteral("Rozpoczęcie obliczeń..."));
    EXPECT_EQ(przycisk->text(), QStringLiteral("Przerwij obliczenia"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.isModal());
    przycisk->click();
    EXPECT_EQ(przerwij, 1);
}

TEST_F(PostepTest, PrzebiegDoKonca)
{
    {
        Postep p(&dialog, &okno, 5);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(okno.isEnabled());
        EXPECT_EQ(pasek->maximum(), 5);
        EXPECT_EQ(pasek->value(), 0);
        EXPECT_EQ(stan->text(), QStringLiteral("Gotowe 0 z 5"));
        for (int k = 1; k <= 5; ++k) {
            ASSERT_TRUE(p.krok());
            p.zrobione(k);
            EXPECT_EQ(stan->text(), QStringLiteral("Gotowe %1 z 5").arg(k));
            EXPECT_EQ(pasek->value(), k);
        }
        p.koniec();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(okno.isEnabled());
    }
    EXPECT_TRUE(okno.isEnabled());
}

TEST_F(PostepTest, PrzerwanieCzysciFlageIKonczyPostep)
{
    Postep p(&dialog, &okno, 100, QStringLiteral(" w fazie 2 z 2"));
    EXPECT_EQ(stan->text(), QStringLiteral("Gotowe 0 z 100 w fazie 2 z 2"));
    ASSERT_TRUE(p.krok());
    p.zrobione(1);
    EXPECT_EQ(stan->text(), QStringLiteral("Gotowe 1 z 100 w fazie 2 z 2"));
    // The button stays usable while the window is disabled.
    EXPECT_TRUE(przycisk->isEnabled());
    przycisk->click();
    EXPECT_FALSE(p.krok());
    EXPECT_EQ(przerwij, 0);
    EXPECT_TRUE(okno.isEnabled());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(p.krok()); // ended for good
}

// Esc, or a request to close the dialog, is the abort button: the dialog
// stays until the computation sees the flag and ends.
TEST_F(PostepTest, EscIZamkniecieToPrzyciskPrzerwania)
{
    const struct
    {
        const char *opis;
        std::function<void(DialogPostepu &)> wykonaj;
    } sposoby[] = {
        {"Esc w dialogu", [](DialogPostepu &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Esc na przycisku",
            [](DialogPostepu &d) {
                QTest::keyClick(d.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::Key_Escape);
            }},
        {"zamknięcie okna", [](DialogPostepu &d) { d.close(); }},
    };
    for (const auto &s : sposoby) {
        SCOPED_TRACE(s.opis);
        Postep p(&dialog, &okno, 10);
        ASSERT_TRUE(p.krok());
        s.wykonaj(dialog);
        EXPECT_EQ(przerwij, 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(okno.isEnabled());
        EXPECT_FALSE(p.krok());
        EXPECT_EQ(przerwij, 0);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(okno.isEnabled());
    }
}

// Between computations neither sets the flag, which would stop the next
// computation at its first step.
TEST_F(PostepTest, EscIZamkniecieUkrytegoDialoguNicNieZmieniaja)
{
    ASSERT_FALSE(dialog.isVisible());
    dialog.reject();
    dialog.close();
    EXPECT_EQ(przerwij, 0);
}

TEST_F(PostepTest, BladWTrakcieNieZostawiaWylaczonegoOkna)
{
    try {
        Postep p(&dialog, &okno, 10);
        ASSERT_TRUE(p.krok());
        throw std::runtime_error("błąd w obliczeniach");
    } catch (const std::runtime_error &) { }
    EXPECT_TRUE(okno.isEnabled());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PostepTest, ZeroKrokow)
{
    Postep p(&dialog, &okno, 0);
    EXPECT_EQ(stan->text(), QStringLiteral("Gotowe 0 z 0"));
    // A bound of 0 would make the bar a busy indicator.
    EXPECT_GT(pasek->maximum(), 0);
    p.koniec();
    EXPECT_TRUE(okno.isEnabled());
}

TEST_F(PostepTest, ZdarzeniaNajwyzejCoOdstep)
{
    Postep::ustawOdstep(60000);
    Postep p(&dialog, &okno, 3);
    int odswiezenia = 0;
    p.przedOdswiezeniem = [&] { ++odswiezenia; };
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(p.krok());
        p.zrobione(k);
    }
    EXPECT_EQ(odswiezenia, 0);
    // The abort flag is still tested at every step.
    przerwij = 1;
    EXPECT_FALSE(p.krok());
    EXPECT_EQ(przerwij, 0);
}

// While a computation runs, input reaches the progress dialog only: a click
// or a key given to another window (one the computation does not disable,
// like the main window behind a modal one) is dropped, whether it comes at
// once or waits in the queue until the work ends; once the work has ended,
// that window takes input again.
TEST_F(PostepTest, WejscieInnychOkienPomijaneWCzasieObliczen)
{
    QPushButton inne(QStringLiteral("Inne okno"));
    inne.show();
    int klikniecia = 0;
    QObject::connect(&inne, &QPushButton::clicked, [&] { ++klikniecia; });
    const struct
    {
        const char *opis;
        std::function<void(QWidget *)> wejscie;
    } wejscia[] = {
        {"kliknięcie", [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }},
        {"spacja", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }},
        {"kliknięcie w kolejce do końca pracy", testy::kliknijWKolejce},
    };
    for (const auto &w : wejscia) {
        SCOPED_TRACE(w.opis);
        klikniecia = 0;
        {
            Postep p(&dialog, &okno, 3);
            ASSERT_TRUE(p.krok());
            w.wejscie(&inne);
            ASSERT_TRUE(p.krok());
            p.zrobione(2);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(klikniecia, 0);
        EXPECT_EQ(przerwij, 0);
        w.wejscie(&inne);
        QCoreApplication::processEvents();
        EXPECT_EQ(klikniecia, 1);
    }
}

// A click on "Przerwij obliczenia" that comes after the last step, too late
// to stop the work, is dropped with it: it does not stop the next
// computation at its first step.
TEST_F(PostepTest, SpoznionePrzerwanieNieZatrzymujeNastepnychObliczen)
{
    {
        Postep p(&dialog, &okno, 1);
        ASSERT_TRUE(p.krok());
        p.zrobione(1);
        testy::kliknijWKolejce(przycisk);
    }
    EXPECT_EQ(przerwij, 0);
    Postep nastepny(&dialog, &okno, 2);
    EXPECT_TRUE(nastepny.krok());
}

} // namespace
