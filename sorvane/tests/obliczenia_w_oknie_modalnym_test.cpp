// Long computations started from a window that runs modally, as the program
// runs the results table and the simulation: "Przerwij obliczenia" and Esc,
// given as the user gives them (through the window system's delivery, which
// drops input to every window a modal one blocks), stop the deletion, the
// triple counts, the last occurrences and the check, and leave the file and
// the windows as they were; input given to the other windows while the work
// runs is dropped, not carried out once it ends.
#include "dialog_symulacji.h"
#include "wyniki_wspolne.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// How the user stops the computation.
enum class Sposob { Przycisk, Esc };

class ObliczeniaModalneTest : public testy::WynikiFixture
{
public:
    DialogPostepu *oblicz = nullptr;
    QLabel *stanPostepu = nullptr;
    bool przerwano = false;
    std::unique_ptr<QTimer> czekanie; // for the moment to stop the computation

    void SetUp() override
    {
        WynikiFixture::SetUp();
        oblicz = okna->dialogOblicz();
        stanPostepu = testy::Skladnik<QLabel>(oblicz, "Label2");
        glowne->show();
    }

    // A results file of `ile` draws of 20 numbers: the first holds 61 to 80,
    // every later one 1 to 20, so that the last occurrences read every line.
    QByteArray plikWynikow(int ile) const
    {
        QByteArray bajty;
        for (int i = 1; i <= ile; ++i) {
            const int od = i == 1 ? 61 : 1;
            QStringList liczby;
            for (int n = od; n < od + 20; ++n)
                liczby.append(QString::number(n));
            bajty += (QString::number(i) + QStringLiteral(". ")
                + QDate(2001, 3, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                + liczby.join(QLatin1Char(',')) + QStringLiteral("\r\n"))
                         .toUtf8();
        }
        return bajty;
    }

    // Runs the window modally as the program does (the desktop's own modal
    // run, not the test's), with `scenariusz` carried out inside its modal
    // loop; the window is closed after it.
    void uruchomModalnie(QDialog *okno, const std::function<void()> &scenariusz)
    {
        QTimer::singleShot(0, okno, [okno, scenariusz] {
            scenariusz();
            okno->reject();
        });
        pulpitTestowy.Pulpit::uruchomModalnie(okno);
        czekanie.reset();
    }

    // A click as the window system delivers it: to the window at the
    // widget's place, so that a window a modal one blocks does not get it.
    static void kliknijPrzezOkno(QWidget *w)
    {
        QWidget *okno = w->window();
        ASSERT_NE(okno->windowHandle(), nullptr);
        QTest::mouseClick(okno->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(okno, w->rect().center()));
    }

    // Once the computation has shown a step done that `gotowe` accepts,
    // stops it as the user does: a click on "Przerwij obliczenia", or Esc
    // pressed in the window that has the keyboard.
    void przerwijGdy(Sposob sposob, const std::function<bool(const QString &)> &gotowe)
    {
        przerwano = false;
        czekanie = std::make_unique<QTimer>();
        czekanie->setInterval(0);
        QObject::connect(czekanie.get(), &QTimer::timeout, oblicz, [this, sposob, gotowe] {
            if (przerwano || !oblicz->isVisible() || !gotowe(stanPostepu->text()))
                return;
            czekanie->stop();
            przerwano = true;
            if (sposob == Sposob::Przycisk) {
                kliknijPrzezOkno(testy::Skladnik<QPushButton>(oblicz, "BitBtn1"));
            } else {
                QWindow *aktywne = QGuiApplication::focusWindow();
                ASSERT_EQ(aktywne, oblicz->windowHandle());
                QTest::keyClick(aktywne, Qt::Key_Escape);
            }
        });
        czekanie->start();
    }
    // At least one step done (its text does not start with "Gotowe 0 z").
    static bool poPierwszymKroku(const QString &tekst)
    {
        return tekst.startsWith(QStringLiteral("Gotowe ")) && !tekst.startsWith(QStringLiteral("Gotowe 0 z"));
    }

    QStringList plikiWFolderze() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // What every stopped computation leaves: the flag cleared, the progress
    // gone, the window that started it usable again.
    void sprawdzKoniec(QWidget *okno) const
    {
        EXPECT_TRUE(przerwano);
        EXPECT_EQ(stan->przerwij, 0);
        EXPECT_FALSE(oblicz->isVisible());
        EXPECT_TRUE(okno->isEnabled());
    }
};

const Sposob Sposoby[] = {Sposob::Przycisk, Sposob::Esc};

const char *opis(Sposob s)
{
    return s == Sposob::Przycisk ? "przycisk" : "Esc";
}

// The deletion stopped while it reads the file and while it writes the new
// one: the results file byte for byte as it was, no temporary file left,
// the list whole and the line still selected.
TEST_F(ObliczeniaModalneTest, PrzerwaneUsuniecieZostawiaPlik)
{
    const int Linie = 2000;
    const QByteArray bajty = plikWynikow(Linie);
    const QString koniecPliku = QStringLiteral("Gotowe %1 z %1").arg(Linie);
    const struct
    {
        const char *opis;
        std::function<bool(const QString &)> gotowe;
    } chwile[] = {
        {"w czasie czytania", poPierwszymKroku},
        {"w czasie zapisu", [koniecPliku](const QString &t) { return t == koniecPliku; }},
    };
    for (const auto &chwila : chwile) {
        for (const Sposob sposob : Sposoby) {
            SCOPED_TRACE(std::string(chwila.opis) + ", " + opis(sposob));
            const QString s = plik("wyniki.txt", bajty);
            pulpitTestowy.komunikaty.clear();
            uruchomModalnie(wyniki, [&] {
                otworz(s);
                ASSERT_EQ(linie().size(), Linie);
                kliknijWiersz(Linie / 2);
                pulpitTestowy.odpowiedzi.push_back(QMessageBox::Yes);
                przerwijGdy(sposob, chwila.gotowe);
                kliknijPrzezOkno(testy::Skladnik<QToolButton>(wyniki, "ToolButton5"));
            });
            EXPECT_TRUE(testy::czytajPlik(s) == bajty) << "the results file changed";
            EXPECT_EQ(plikiWFolderze(), QStringList({T("wyniki.txt")}));
            EXPECT_EQ(linie().size(), Linie);
            EXPECT_EQ(wyniki->wybranyWiersz(), Linie / 2);
            EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Czy na pewno usunąć wynik z tablicy?")}));
            sprawdzKoniec(wyniki);
        }
    }
}

// The triple counts and the last occurrences stopped from the results
// window: no counts dialog and no last-occurrence dialog shown.
TEST_F(ObliczeniaModalneTest, PrzerwaneLiczeniaNicNiePokazuja)
{
    const struct
    {
        const char *pozycja;
        QString okno; // the window the computation shows at its end
        QString dopisek; // of every progress text
    } liczenia[] = {
        {"Liczebocitrujek1", QStringLiteral("dialog_stat"), QStringLiteral(" w fazie 1 z 2")},
        {"Ostatniewystpienia1", QStringLiteral("dialog_wystap"), QString()},
    };
    const QString s = plik("wyniki.txt", plikWynikow(300));
    for (const auto &l : liczenia) {
        for (const Sposob sposob : Sposoby) {
            SCOPED_TRACE(std::string(l.pozycja) + ", " + opis(sposob));
            pulpitTestowy.modalne.clear();
            uruchomModalnie(wyniki, [&] {
                otworz(s);
                przerwijGdy(sposob, [&l](const QString &t) { return poPierwszymKroku(t) && t.endsWith(l.dopisek); });
                kliknijPozycje(l.pozycja);
            });
            EXPECT_FALSE(pulpitTestowy.modalne.contains(l.okno)) << pulpitTestowy.modalne.join(u' ').toStdString();
            EXPECT_EQ(linie().size(), 300);
            EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
            sprawdzKoniec(wyniki);
        }
    }
    // The last-occurrence dialog keeps the empty list of the stopped run.
    EXPECT_EQ(testy::Skladnik<QListWidget>(okna->dialogWystap(), "ListBox1")->count(), 0);
}

// The check of the simulation, run modally from the main window, stopped:
// no hit line, no summary and the balance as it was.
TEST_F(ObliczeniaModalneTest, PrzerwaneSprawdzenieSymulacjiNicNiePokazuje)
{
    QStringList zaklady;
    for (int q = 1; q <= 400; ++q)
        zaklady.append(QStringLiteral("%1)=> 1 2 3 4 5 6 ").arg(q));
    testy::Skladnik<QListWidget>(glowne, "ListBox1")->addItems(zaklady);
    DialogSymulacji *symul = okna->dialogSymul();
    for (const Sposob sposob : Sposoby) {
        SCOPED_TRACE(opis(sposob));
        uruchomModalnie(symul, [&] {
            testy::Kliknij(testy::Skladnik<QRadioButton>(symul, "RadioButton2"));
            testy::Skladnik<QSpinBox>(symul, "SpinEdit2")->setValue(5);
            testy::Kliknij(testy::Skladnik<QPushButton>(symul, "BitBtn4"));
            ASSERT_EQ(testy::Skladnik<QListWidget>(symul, "ListBox3")->count(), 5);
            testy::Skladnik<QSpinBox>(symul, "SpinEdit1")->setValue(1);
            przerwijGdy(sposob, poPierwszymKroku);
            kliknijPrzezOkno(testy::Skladnik<QPushButton>(symul, "BitBtn3"));
            EXPECT_EQ(testy::Skladnik<QListWidget>(symul, "ListBox1")->count(), 0);
            EXPECT_EQ(testy::Skladnik<QListWidget>(symul, "ListBox2")->count(), 0);
            EXPECT_EQ(testy::Skladnik<QLabel>(symul, "Panel3")->text(), QString());
        });
        sprawdzKoniec(symul);
        EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    }
}

// A second click on "Usuń wynik", given while the deletion runs with no
// events let through (a write of a large file), reaches the window only
// when the work has ended: it is dropped, not carried out as a second
// deletion (with nothing selected, ending in the write error).
TEST_F(ObliczeniaModalneTest, KlikniecieWCzasiePracyNieJestWykonywanePozniej)
{
    Postep::ustawOdstep(60000);
    const QByteArray bajty = plikWynikow(50);
    const QString s = plik("wyniki.txt", bajty);
    uruchomModalnie(wyniki, [&] {
        otworz(s);
        kliknijWiersz(10);
        pulpitTestowy.odpowiedzi.push_back(QMessageBox::Yes);
        auto *usun = testy::Skladnik<QToolButton>(wyniki, "ToolButton5");
        // The second click waits in the queue while the first one's
        // deletion runs.
        testy::kliknijWKolejce(usun);
        kliknijPrzezOkno(usun);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(pulpitTestowy.teksty(), QStringList({T("Czy na pewno usunąć wynik z tablicy?")}));
    EXPECT_EQ(linie().size(), 49);
    EXPECT_EQ(testy::czytajPlik(s).count('\n'), 49);
    EXPECT_TRUE(wyniki->isEnabled());
}

} // namespace
