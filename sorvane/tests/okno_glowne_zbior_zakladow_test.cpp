// The main window's bet set commands: saving and opening the bet file,
// damaged files, "Nowy zbiór" and "Nowy generator", editing one bet, the
// printout of the bet list, and the commands that open the prices, coupon
// print and about windows.
#include "dialog_autora.h"
#include "dialog_cen.h"
#include "dialog_wydruku_kuponow.h"
#include "formaty.h"
#include "okna_pomocnicze.h"
#include "okna_programu.h"
#include "okno_glowne.h"
#include "plik_zakladow.h"
#include "pliki_tekstowe.h"
#include "pliki_testowe.h"
#include "proces.h"
#include "rejestr.h"
#include "stan_programu.h"
#include "style_pol.h"
#include "wspolne.h"
#include "wydruk.h"
#include "wydruk_wspolne.h"
#include "zaklady.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString BladOdczytu = QStringLiteral("Nastąpił błąd odczytu. Dane nie zostały wczytane.");
const QString komunikatBleduZapisu = QStringLiteral("Nastąpił błąd zapisu. Dane nie zostały zapisane do pliku.");

using testy::Zapisz;
using testy::Zawartosc;

// What the window shows and holds of a bet set.
struct Stan
{
    QString tytul, data, cena;
    int rozmiar = 0, liczba = 0, granica = 0;
    QVector<qint32> wagi;
    QVector<quint8> udzial, ulubione;
    QStringList linie;
    bool operator==(const Stan &) const = default;
};

class ZbiorZakladowTest : public ::testing::Test, public OknaPomocnicze
{
protected:
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    QLocale poprzedniaLokalizacja;
    QTemporaryDir folder;
    QPrinter drukarkaPdf {QPrinter::HighResolution};
    StanProgramu program;
    std::unique_ptr<OknoGlowne> okno;
    std::unique_ptr<DialogCen> ceny;
    std::unique_ptr<DialogWydrukuKuponow> druk;
    std::unique_ptr<DialogAutora> info;
    QSpinBox *rozmiarZakladu = nullptr; // SpinEdit2
    QSpinBox *liczbaZakladow = nullptr; // SpinEdit3
    QLabel *etykietaCeny = nullptr; // Label3
    QListWidget *listaZakladow = nullptr; // ListBox1

    DialogPostepu *dialogOblicz() override { return nullptr; }
    DialogPolaLiczb *dialogPola() override { return nullptr; }
    DialogCen *dialogCeny() override { return ceny.get(); }
    DialogWydrukuKuponow *dialogDruk() override { return druk.get(); }
    DialogAutora *dialogInfo() override { return info.get(); }
    QPrinter *drukarka() override { return &drukarkaPdf; }

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("2,50");
        magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QStringLiteral("1,00");
        drukarkaPdf.setOutputFormat(QPrinter::PdfFormat);
        drukarkaPdf.setOutputFileName(QString());
        okno = std::make_unique<OknoGlowne>(program, *this);
        rozmiarZakladu = testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit2");
        liczbaZakladow = testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit3");
        etykietaCeny = testy::Skladnik<QLabel>(okno.get(), "Label3");
        listaZakladow = testy::Skladnik<QListWidget>(okno.get(), "ListBox1");
        okno->show();
    }
    void TearDown() override
    {
        druk.reset();
        ceny.reset();
        okno.reset();
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }

    QString plik(const char *nazwa) const { return folder.filePath(QLatin1String(nazwa)); }
    void wykonaj(const char *akcja) { testy::Skladnik<QAction>(okno.get(), akcja)->trigger(); }
    void zapisz(const QString &sciezka)
    {
        pulpitTestowy.plikZapisu = sciezka;
        wykonaj("Zapisz");
    }
    void otworz(const QString &sciezka)
    {
        pulpitTestowy.plikOtwarcia = sciezka;
        wykonaj("Otworz");
    }

    QStringList linie() const
    {
        QStringList l;
        for (int i = 0; i < listaZakladow->count(); ++i)
            l.append(listaZakladow->item(i)->text());
        return l;
    }

    Stan stan() const
    {
        Stan s;
        s.tytul = okno->windowTitle();
        s.data = program.dataZbioru;
        s.cena = etykietaCeny->text();
        s.rozmiar = rozmiarZakladu->value();
        s.liczba = liczbaZakladow->value();
        s.granica = liczbaZakladow->maximum();
        s.wagi = QVector<qint32>(program.wagi + 1, program.wagi + 81);
        s.udzial = QVector<quint8>(program.udzial + 1, program.udzial + 81);
        s.ulubione = QVector<quint8>(program.ulubione + 1, program.ulubione + 81);
        s.linie = linie();
        return s;
    }

    // A set unlike the one at start: numbers 1..70 taking part, favourites
    // 17 (50%) and 40 (a weight of 30, as only a file can set), bet size 7,
    // ten bets generated, 25 bets to generate.
    void ustawZbior()
    {
        pulpitTestowy.naPolu = [](quint8 *wybor) {
            for (int n = 1; n <= 80; ++n)
                wybor[n] = n <= 70;
        };
        wykonaj("Pola");
        pulpitTestowy.naPolu = [this](quint8 *wybor) {
            wybor[17] = wybor[40] = 1;
            program.wagi[17] = 50;
        };
        wykonaj("UlubioneA");
        pulpitTestowy.naPolu = nullptr;
        program.wagi[40] = 30;
        rozmiarZakladu->setValue(7);
        liczbaZakladow->setValue(10);
        generatorProgramu().ustawZiarno(12345);
        wykonaj("Generuj");
        ASSERT_EQ(listaZakladow->count(), 10);
        liczbaZakladow->setValue(25);
    }
};

TEST_F(ZbiorZakladowTest, ZapisanyPlikMaDokladnyUkladIOtwieraSieDoTegoSamegoStanu)
{
    ustawZbior();
    const Stan przed = stan();
    const QString sciezka = plik("zbior.dal");
    zapisz(sciezka);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // Saving changes neither the caption nor the set's date.
    EXPECT_EQ(stan(), przed);

    const QByteArray bajty = Zawartosc(sciezka);
    ASSERT_TRUE(bajty.endsWith("\r\n"));
    const QList<QByteArray> wiersze = bajty.chopped(2).split('\n');
    ASSERT_EQ(wiersze.size(), 254);
    EXPECT_EQ(bajty.count('\r'), 254);
    QStringList tekst;
    for (const QByteArray &w : wiersze)
        tekst << QString::fromUtf8(w).remove(QLatin1Char('\r'));
    const QString dzis = tekstDaty(QDate::currentDate());
    EXPECT_EQ(tekst[0], dzis);
    EXPECT_EQ(tekst[1], QStringLiteral("7"));
    EXPECT_EQ(tekst[2], QStringLiteral("25"));
    EXPECT_EQ(tekst[3 + 16], QStringLiteral("50")); // weight of 17
    EXPECT_EQ(tekst[3 + 39], QStringLiteral("30"));
    EXPECT_EQ(tekst[83 + 69], QStringLiteral("1")); // 70 takes part
    EXPECT_EQ(tekst[83 + 70], QStringLiteral("0"));
    EXPECT_EQ(tekst[163 + 16], QStringLiteral("1")); // 17 is a favourite
    EXPECT_EQ(tekst[243], QStringLiteral("10"));
    EXPECT_EQ(tekst.mid(244), przed.linie);

    // A new set, then the file again: the same state, the file's name in
    // the caption.
    wykonaj("Nowyplik");
    ASSERT_NE(stan(), przed);
    otworz(sciezka);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    Stan oczekiwany = przed;
    oczekiwany.tytul = QStringLiteral("Sorvane [zbior.dal] ") + dzis;
    EXPECT_EQ(stan(), oczekiwany);
    EXPECT_EQ(program.liczbaUlubionych, 2);
    EXPECT_EQ(program.wolnePole, 68);

    // The same file with LF line ends only opens to the same state.
    wykonaj("Nowyplik");
    QByteArray lf = bajty;
    lf.replace("\r\n", "\n");
    Zapisz(plik("lf.dal"), lf);
    otworz(plik("lf.dal"));
    oczekiwany.tytul = QStringLiteral("Sorvane [lf.dal] ") + dzis;
    EXPECT_EQ(stan(), oczekiwany);
}

TEST_F(ZbiorZakladowTest, OtwarcieUstawiaLiczbeZakladowWGranicachZbioru)
{
    PlikZakladow p;
    p.data = QStringLiteral("05.03.2001");
    p.rozmiar = 10;
    p.liczbaZakladow = 500;
    for (int n = 1; n <= 80; ++n) {
        p.wagi[n] = 100;
        p.udzial[n] = n <= 12;
    }
    p.zaklady = {QStringLiteral("1)=> 1 2 3 4 5 6 7 8 9 10 ")};
    ASSERT_TRUE(zapiszPlikZakladow(plik("waski.dal"), p));
    testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit4")->setValue(2);
    otworz(plik("waski.dal"));
    // Only C(12, 10) = 66 bets are possible.
    EXPECT_EQ(liczbaZakladow->maximum(), 66);
    EXPECT_EQ(liczbaZakladow->value(), 66);
    EXPECT_EQ(program.dataZbioru, QStringLiteral("05.03.2001"));
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Sorvane [waski.dal] 05.03.2001"));
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  5,00"));

    // A bet size out of its bounds is held to them; no bets: an empty list.
    p.rozmiar = 15;
    p.liczbaZakladow = 20;
    for (int n = 1; n <= 80; ++n)
        p.udzial[n] = 1;
    p.zaklady.clear();
    ASSERT_TRUE(zapiszPlikZakladow(plik("pusty.dal"), p));
    otworz(plik("pusty.dal"));
    EXPECT_EQ(rozmiarZakladu->value(), 10);
    EXPECT_EQ(liczbaZakladow->value(), 20);
    EXPECT_EQ(liczbaZakladow->maximum(), 10000);
    EXPECT_EQ(listaZakladow->count(), 0);
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  0,00"));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());

    // A negative count of bets reads no bet line, as 0 does: the file opens
    // with an empty list, whatever lines follow the count.
    p.rozmiar = 6;
    p.zaklady = {QStringLiteral("1)=> 1 2 3 4 5 6 "), QStringLiteral("2)=> 7 8 9 10 11 12 ")};
    QStringList linie = liniePlikuZakladow(p);
    ASSERT_EQ(linie[243], QStringLiteral("2"));
    for (const char *k : {"-1", "-5", "-2147483648"}) {
        SCOPED_TRACE(k);
        wykonaj("Nowyplik");
        listaZakladow->addItem(QStringLiteral("1)=> 1 2 3 4 5 6 7 8 9 10 "));
        linie[243] = QLatin1String(k);
        ASSERT_TRUE(zapiszLinie(plik("ujemny.dal"), linie));
        otworz(plik("ujemny.dal"));
        EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
        EXPECT_EQ(listaZakladow->count(), 0);
        EXPECT_EQ(rozmiarZakladu->value(), 6);
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Sorvane [ujemny.dal] 05.03.2001"));
        EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  0,00"));
    }
}

TEST_F(ZbiorZakladowTest, UszkodzonyPlikNieZmieniaNiczego)
{
    ustawZbior();
    zapisz(plik("dobry.dal"));
    otworz(plik("dobry.dal"));
    const Stan przed = stan();
    const QStringList dobre = liniePlikuZakladow([&] {
        PlikZakladow p;
        czytajPlikZakladow(plik("dobry.dal"), p);
        return p;
    }());
    struct P
    {
        const char *opis;
        std::function<void(QStringList &)> zepsuj;
    } przypadki[] = {
        {"litera w liczbie", [](QStringList &l) { l[1] = QStringLiteral("7a"); }},
        {"ucięty plik", [](QStringList &l) { l = l.mid(0, 120); }},
        {"ucięte zakłady", [](QStringList &l) { l = l.mid(0, 249); }},
        {"ogromna liczba zakładów", [](QStringList &l) { l[243] = QStringLiteral("2000000000"); }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QStringList linie = dobre;
        p.zepsuj(linie);
        ASSERT_TRUE(zapiszLinie(plik("zly.dal"), linie));
        pulpitTestowy.komunikaty.clear();
        otworz(plik("zly.dal"));
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, BladOdczytu);
        EXPECT_EQ(stan(), przed);
    }
    // A file that is not there, and a cancelled dialog.
    pulpitTestowy.komunikaty.clear();
    otworz(plik("nie-ma.dal"));
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, BladOdczytu);
    EXPECT_EQ(stan(), przed);
    otworz(QString());
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(stan(), przed);
    // A FIFO no one writes to is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(plik("fifo.dal")).constData(), 0600), 0);
    pulpitTestowy.komunikaty.clear();
    otworz(plik("fifo.dal"));
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, BladOdczytu);
    EXPECT_EQ(stan(), przed);
}

TEST_F(ZbiorZakladowTest, ZapisPytaPrzedZastapieniemIZostawiaStaryPlikPrzyBledzie)
{
    ustawZbior();
    const QString sciezka = plik("stary.dal");
    Zapisz(sciezka, "stara zawartość\r\n");
    // "No": nothing is written, nothing else is said.
    zapisz(sciezka);
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("UWAGA"));
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QStringLiteral("stary.dal")));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].przyciski, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Zawartosc(sciezka), QByteArray("stara zawartość\r\n"));
    // "Yes": replaced.
    pulpitTestowy.odpowiedz = QMessageBox::Yes;
    zapisz(sciezka);
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 2u);
    EXPECT_EQ(Zawartosc(sciezka).count('\n'), 254);
    // A file without write permission is not replaced: the save message.
    ASSERT_TRUE(QFile::setPermissions(sciezka, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray stary = Zawartosc(sciezka);
    listaZakladow->clear();
    zapisz(sciezka);
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 4u);
    EXPECT_EQ(pulpitTestowy.komunikaty[3].tytul, QStringLiteral("BŁĄD"));
    EXPECT_EQ(pulpitTestowy.komunikaty[3].tekst, komunikatBleduZapisu);
    EXPECT_EQ(Zawartosc(sciezka), stary);
    // A new file needs no question; a cancelled dialog writes nothing.
    zapisz(plik("nowy.dal"));
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 4u);
    EXPECT_TRUE(QFile::exists(plik("nowy.dal")));
    zapisz(QString());
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 4u);
}

TEST_F(ZbiorZakladowTest, ZapisPonadLimitRozmiaruPlikuJestZgloszonyAProgramDziala)
{
    // Saved in a child process under a file size limit, with the signal set
    // up as the program's start sets it: the write error is reported, the
    // program goes on and ends normally, the old file stays whole. Without
    // that set-up the kernel ends the child in the middle of the save.
    ustawZbior();
    const QString sciezka = plik("stary.dal");
    Zapisz(sciezka, "stara zawartość\r\n");
    const QByteArray stary = Zawartosc(sciezka);
    pulpitTestowy.plikZapisu = sciezka;
    pulpitTestowy.odpowiedz = QMessageBox::Yes;
    for (const bool startProgramu : {true, false}) {
        SCOPED_TRACE(startProgramu ? "start programu" : "sygnał domyślny");
        const pid_t dziecko = fork();
        ASSERT_GE(dziecko, 0);
        if (dziecko == 0) {
            alarm(60); // never left hanging
            if (startProgramu)
                przygotujProces();
            else
                std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 200;
            setrlimit(RLIMIT_FSIZE, &limit);
            wykonaj("Zapisz");
            const bool zgloszony = pulpitTestowy.komunikaty.size() == 2
                && pulpitTestowy.komunikaty[1].tytul == QStringLiteral("BŁĄD")
                && pulpitTestowy.komunikaty[1].tekst == komunikatBleduZapisu;
            // The program goes on: the next command works.
            wykonaj("Nowyplik");
            const bool dalej = okno->windowTitle().startsWith(QStringLiteral("Sorvane [Bez nazwy]"));
            _exit(zgloszony && dalej ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(dziecko, &status, 0), dziecko);
        if (startProgramu) {
            EXPECT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        EXPECT_EQ(Zawartosc(sciezka), stary);
        for (const QString &f : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            if (f != QStringLiteral("stary.dal"))
                QFile::remove(folder.filePath(f));
    }
}

TEST_F(ZbiorZakladowTest, NowyZbior)
{
    // Ten numbers taking part and bet size 10: one bet possible, the bound 1.
    pulpitTestowy.naPolu = [](quint8 *wybor) {
        for (int n = 1; n <= 80; ++n)
            wybor[n] = n <= 10;
    };
    wykonaj("Pola");
    ASSERT_EQ(liczbaZakladow->maximum(), 1);
    program.wagi[3] = 25;
    generatorProgramu().ustawZiarno(1);
    wykonaj("Generuj");
    ASSERT_EQ(listaZakladow->count(), 1);
    program.dataZbioru = QStringLiteral("05.03.2001"); // as an opened file sets it

    wykonaj("Nowyplik");
    EXPECT_EQ(listaZakladow->count(), 0);
    EXPECT_TRUE(etykietaCeny->text().isEmpty());
    for (int n = 1; n <= 80; ++n) {
        EXPECT_EQ(program.udzial[n], 1);
        EXPECT_EQ(program.ulubione[n], 0);
        EXPECT_EQ(program.wagi[n], 100);
    }
    EXPECT_EQ(rozmiarZakladu->value(), 10);
    // Not clamped by the bound the old sets left.
    EXPECT_EQ(liczbaZakladow->value(), 10);
    EXPECT_EQ(liczbaZakladow->maximum(), 10000);
    EXPECT_EQ(okno->windowTitle(), tytulBezNazwy(tekstDaty(QDate::currentDate())));
    EXPECT_EQ(program.dataZbioru, QStringLiteral("05.03.2001"));
}

TEST_F(ZbiorZakladowTest, NowyGeneratorZostawiaListeIWagi)
{
    pulpitTestowy.naPolu = [](quint8 *wybor) {
        for (int n = 1; n <= 80; ++n)
            wybor[n] = n <= 10;
    };
    wykonaj("Pola");
    program.ulubione[3] = 1;
    program.wagi[3] = 25;
    listaZakladow->addItem(QStringLiteral("1)=> 1 2 3 "));
    etykietaCeny->setText(QStringLiteral("cena"));
    ASSERT_EQ(liczbaZakladow->maximum(), 1);

    wykonaj("Nowy");
    EXPECT_EQ(listaZakladow->count(), 1);
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("cena"));
    EXPECT_EQ(program.wagi[3], 25);
    EXPECT_EQ(program.ulubione[3], 0);
    EXPECT_EQ(program.udzial[80], 1);
    EXPECT_EQ(rozmiarZakladu->value(), 10);
    // Not clamped by the bound the old sets left.
    EXPECT_EQ(liczbaZakladow->value(), 10);
    EXPECT_EQ(okno->windowTitle(), tytulBezNazwy(tekstDaty(QDate::currentDate())));
}

TEST_F(ZbiorZakladowTest, EdycjaJednegoZakladu)
{
    // Nothing to edit: no call of the field.
    wykonaj("Edytuj");
    EXPECT_TRUE(pulpitTestowy.pola.empty());

    rozmiarZakladu->setValue(3);
    liczbaZakladow->setValue(5);
    generatorProgramu().ustawZiarno(99);
    wykonaj("Generuj");
    const QStringList przed = linie();
    listaZakladow->clearSelection();
    wykonaj("Edytuj");
    EXPECT_TRUE(pulpitTestowy.pola.empty());

    // Double-clicking the third bet edits it into 4, 9, 33.
    listaZakladow->setCurrentRow(2);
    pulpitTestowy.naPolu = [](quint8 *wybor) {
        std::fill(wybor, wybor + 81, quint8(0));
        wybor[4] = wybor[9] = wybor[33] = 1;
    };
    QWidget *obszar = listaZakladow->viewport();
    const QPoint miejsce = listaZakladow->visualItemRect(listaZakladow->item(2)).center();
    QMouseEvent dwuklik(QEvent::MouseButtonDblClick, miejsce, obszar->mapToGlobal(miejsce), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(obszar, &dwuklik);
    ASSERT_EQ(pulpitTestowy.pola.size(), 1u);
    const testy::WywolaniePola &w = pulpitTestowy.pola[0];
    EXPECT_EQ(w.tytul, QStringLiteral("Edycja zakładu"));
    EXPECT_EQ(w.limit, 3);
    EXPECT_EQ(w.tryb, 1);
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(w.blokady[n], 1) << n;
    QStringList wybrane;
    for (int n : w.wybrane)
        wybrane << QString::number(n);
    EXPECT_EQ(QStringLiteral("3)=> ") + wybrane.join(QLatin1Char(' ')) + QLatin1Char(' '), przed[2]);
    QStringList po = przed;
    po[2] = QStringLiteral("3)=> 4 9 33 ");
    EXPECT_EQ(linie(), po);
}

TEST_F(ZbiorZakladowTest, WydrukListyZakladow)
{
    wykonaj("DrukGen");
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("Błąd"));
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tekst, QStringLiteral("Brak zakładów do wydruku!"));

    // A long list on a printer without a file yet: the file is asked for,
    // the pages are full before the next one begins.
    rozmiarZakladu->setValue(10);
    liczbaZakladow->setValue(150);
    generatorProgramu().ustawZiarno(7);
    wykonaj("Generuj");
    program.dataZbioru = QStringLiteral("05.03.2001");
    const QString pdf = plik("lista.pdf");
    pulpitTestowy.plikZapisu = pdf;
    wykonaj("DrukGen");
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    // The file is kept as the proposal of the next printout.
    EXPECT_EQ(drukarkaPdf.outputFileName(), pdf);
    const std::vector<QStringList> strony = testy_wydruku::tekstZPdf(pdf);
    ASSERT_GT(strony.size(), 1u);
    QStringList wydrukowane;
    for (size_t i = 0; i < strony.size(); ++i) {
        if (i + 1 < strony.size()) {
            EXPECT_EQ(strony[i].size(), strony[0].size()) << i;
        }
        wydrukowane << strony[i];
    }
    QStringList oczekiwane = linie();
    oczekiwane.prepend(QStringLiteral("Zakłady wygenerowane 05.03.2001"));
    for (QString &l : oczekiwane)
        l = l.trimmed();
    EXPECT_EQ(wydrukowane, oczekiwane);

    // No file given: nothing printed.
    pulpitTestowy.plikZapisu.clear();
    wykonaj("DrukGen");
    EXPECT_FALSE(QFile::exists(plik("nic.pdf")));
}

TEST_F(ZbiorZakladowTest, NieudanyWydrukListyJestZgloszonyAStaryPlikZostajeCaly)
{
    // The bet list printed over an old PDF file through the tool button: a
    // printout that fails is reported and leaves the old file byte for byte,
    // with no temporary file left beside it; the next one prints its pages.
    listaZakladow->addItems({QStringLiteral("1)=> 1 2 3 "), QStringLiteral("2)=> 4 5 6 ")});
    program.dataZbioru = QStringLiteral("05.03.2001");
    auto *przycisk = testy::Skladnik<QToolButton>(okno.get(), "ToolButton7");
    const QString pdf = plik("stary.pdf");
    const QByteArray stary("%PDF-1.4\n% stary wydruk, trzy strony\n%%EOF\n");
    for (const auto &p : testy_wydruku::awarieWydruku(pdf)) {
        SCOPED_TRACE(p.opis);
        Zapisz(pdf, stary);
        pulpitTestowy.komunikaty.clear();
        pulpitTestowy.plikZapisu = pdf;
        pulpitTestowy.odpowiedz = QMessageBox::Yes; // replace it
        testy_wydruku::wydrukujZAwaria(p, [&] { QTest::mouseClick(przycisk, Qt::LeftButton); });
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 2u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("UWAGA"));
        EXPECT_EQ(pulpitTestowy.komunikaty[1].tytul, QStringLiteral("BŁĄD"));
        EXPECT_TRUE(pulpitTestowy.komunikaty[1].tekst.contains(p.tekst))
            << qPrintable(pulpitTestowy.komunikaty[1].tekst);
        EXPECT_TRUE(pulpitTestowy.komunikaty[1].tekst.contains(pdf));
        EXPECT_EQ(Zawartosc(pdf), stary);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("stary.pdf")});
    }
    // The printout after the failed ones replaces the old file with its page.
    pulpitTestowy.komunikaty.clear();
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u); // the question only
    const std::vector<QStringList> strony = testy_wydruku::tekstZPdf(pdf);
    ASSERT_EQ(strony.size(), 1u);
    EXPECT_EQ(strony[0],
        (QStringList {QStringLiteral("Zakłady wygenerowane 05.03.2001"), QStringLiteral("1)=> 1 2 3"),
            QStringLiteral("2)=> 4 5 6")}));
}

TEST_F(ZbiorZakladowTest, KomendyOtwierajaOkna)
{
    ceny = std::make_unique<DialogCen>(program.cena, program.nagroda);
    druk = std::make_unique<DialogWydrukuKuponow>(drukarkaPdf, *okno);
    info = std::make_unique<DialogAutora>();
    etykietaCeny->setText(QStringLiteral("Cena zakładów wynosi  25,00"));
    pulpitTestowy.naFormie = [this](QDialog *okno_) {
        if (okno_ == ceny.get())
            program.cena = 4; // OK with a new price
        return 1;
    };
    wykonaj("Ceny");
    wykonaj("Drukuj");
    testy::Skladnik<QAction>(okno.get(), "Oprogramie2")->trigger();
    EXPECT_EQ(pulpitTestowy.modalne,
        (QStringList {QStringLiteral("dialog_ceny"), QStringLiteral("dialog_druk"), QStringLiteral("okno_moje")}));
    // The price label waits for the next generation or opening.
    EXPECT_EQ(etykietaCeny->text(), QStringLiteral("Cena zakładów wynosi  25,00"));
    EXPECT_TRUE(testy::Skladnik<QAction>(okno.get(), "Oprogramie2")->isEnabled());

    // The coupon printing reads the window's bets and parameters.
    listaZakladow->addItems({QStringLiteral("1)=> 1 2 "), QStringLiteral("2)=> 3 4 ")});
    rozmiarZakladu->setValue(2);
    testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit1")->setValue(5);
    testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit4")->setValue(3);
    const ZakladyKuponow z = okno->zakladyKuponow();
    EXPECT_EQ(z.linie, linie());
    EXPECT_EQ(z.rozmiarZakladu, 2);
    EXPECT_EQ(z.losowania, 5);
    EXPECT_EQ(z.krotnosc, 3);
    EXPECT_EQ(okno->liczbaZakladow(), 2);
}

TEST(PulpitPlikow, OknoZapisuZostawiaPytanieProgramowi)
{
    // The desktop's save dialog must not ask about an existing file itself,
    // or the user would be asked twice. It is closed as soon as it shows.
    Pulpit prawdziwy;
    bool sprawdzone = false;
    int proby = 0;
    QTimer zegar;
    zegar.setInterval(10);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        if (auto *okno = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            EXPECT_TRUE(okno->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(okno->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(okno->defaultSuffix(), QStringLiteral("dal"));
            sprawdzone = true;
            okno->reject();
        } else if (++proby > 1000) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
        }
    });
    zegar.start();
    EXPECT_TRUE(prawdziwy
                    .plikDoZapisu(nullptr, QStringLiteral("Zapisz do pliku"), QString(),
                        QStringLiteral("Pliki generatora (*.dal)"), QStringLiteral("dal"))
                    .isEmpty());
    EXPECT_TRUE(sprawdzone);
}

TEST(PulpitModalny, OknoPodOknemNaWierzchuWychodziNadNie)
{
    // A modal window run while a window that stays on top is shown (the
    // results table picked from the simulation) stays on top itself while it
    // runs, and only then; a window with nothing on top keeps its flags.
    Pulpit prawdziwy;
    for (const bool wierzchPokazany : {true, false}) {
        SCOPED_TRACE(wierzchPokazany);
        QDialog naWierzchu(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        if (wierzchPokazany)
            naWierzchu.show();
        QDialog okno(nullptr, Qt::Window);
        bool wTrakcie = false;
        QTimer::singleShot(0, &okno, [&] {
            wTrakcie = okno.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            okno.reject();
        });
        EXPECT_EQ(prawdziwy.uruchomModalnie(&okno), QDialog::Rejected);
        EXPECT_EQ(wTrakcie, wierzchPokazany);
        EXPECT_FALSE(okno.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST(PulpitModalny, PrzyciskiPulpituPoPolsku)
{
    // The question before a delete offers "Tak" and "Nie", not Qt's own
    // English buttons.
    QTranslator *tlumacz = wlaczPolskieNapisyQt(QCoreApplication::instance());
    ASSERT_NE(tlumacz, nullptr);
    const auto usun = qScopeGuard([tlumacz] {
        QCoreApplication::removeTranslator(tlumacz);
        delete tlumacz;
    });
    QMessageBox pytanie(QMessageBox::Question, QStringLiteral("Usuwanie"),
        QStringLiteral("Czy na pewno usunąć wynik z tablicy?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(pytanie.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
    EXPECT_EQ(pytanie.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
}

// Start-up makes the main window only (its menus aside); each other window is made by the
// first command that needs it and is the same window, with what it holds,
// at every later showing.
TEST(OknaProgramuTest, OknaPowstajaPrzyPierwszejPotrzebie)
{
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    ustawMagazyn(&magazyn);
    ustawPulpit(&pulpitTestowy);
    {
        const QWidgetList przed = QApplication::topLevelWidgets();
        const auto nowe = [&przed] {
            QStringList nazwy;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!przed.contains(w) && (qobject_cast<QDialog *>(w) || qobject_cast<QMainWindow *>(w)))
                    nazwy.append(w->objectName());
            nazwy.sort();
            return nazwy;
        };
        OknaProgramu okna;
        EXPECT_EQ(nowe(), QStringList {QStringLiteral("okno_glowne")});

        QAction *ceny = testy::Skladnik<QAction>(&okna.glowne(), "Ceny");
        ceny->trigger();
        EXPECT_EQ(pulpitTestowy.modalne, QStringList {QStringLiteral("dialog_ceny")});
        EXPECT_EQ(nowe(), (QStringList {QStringLiteral("dialog_ceny"), QStringLiteral("okno_glowne")}));
        // What was typed stays in the same dialog for the next showing.
        DialogCen *dialog = okna.dialogCeny();
        testy::Skladnik<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("7"));
        ceny->trigger();
        EXPECT_EQ(okna.dialogCeny(), dialog);
        EXPECT_EQ(testy::Skladnik<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("7"));
        EXPECT_EQ(nowe(), (QStringList {QStringLiteral("dialog_ceny"), QStringLiteral("okno_glowne")}));
    }
    ustawPulpit(nullptr);
    ustawMagazyn(nullptr);
}

// A first start in the settings file: the twelve field style defaults are
// written beside what the user had there, though the field dialog that
// paints them is not made; a start after it keeps what is stored.
TEST(OknaProgramuTest, PierwszyStartZapisujeDomyslneStylePol)
{
    testy::PulpitTestowy pulpitTestowy;
    ustawMagazyn(nullptr);
    ustawPulpit(&pulpitTestowy);
    polaczOknaModalneZPulpitem(); // a failed write would be recorded, not shown
    const QString ini = plikUstawien();
    QDir().mkpath(QFileInfo(ini).path());
    const QByteArray uzytkownika("; moje\r\n[Software\\Sorva]\r\nCena=2,50\r\n");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(uzytkownika);
    }
    const auto sprzatnij = qScopeGuard([&ini] {
        QFile::remove(ini);
        ustawPulpit(nullptr);
    });
    const auto zapisane = [&ini](int styl, const char *nazwa) {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? wartoscZIni(f.readAll(), normalizujKlucz(kluczStylu(styl, nazwa)))
                                           : QString();
    };
    for (const StylPola &stary : {StylPola {}, StylPola {0xFFFFFF, 0x800000, true}}) {
        SCOPED_TRACE(stary.PKolor);
        const bool pierwszy = stary == StylPola {};
        if (!pierwszy)
            zapiszRejestr(kluczStylu(1, "PKolor"), QString::number(stary.PKolor));
        OknaProgramu okna;
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_NE(w->objectName(), QStringLiteral("dialog_pola"));
        for (int i = 0; i < 4; ++i) {
            const qint32 pKolor = !pierwszy && i == 1 ? stary.PKolor : DomyslneStylePol[i].PKolor;
            EXPECT_EQ(zapisane(i, "PKolor"), QString::number(pKolor)) << i;
            EXPECT_EQ(zapisane(i, "FKolor"), QString::number(DomyslneStylePol[i].FKolor)) << i;
            EXPECT_EQ(zapisane(i, "FStyl"), QLatin1String(DomyslneStylePol[i].FStyl ? "1" : "0")) << i;
            EXPECT_EQ(okna.stan().stylePol[i].PKolor, pKolor) << i;
        }
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(uzytkownika));
        EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    }
}

TEST(OknaProgramuTest, StartTworzyOknaZakladowIDrukarke)
{
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    ustawMagazyn(&magazyn);
    ustawPulpit(&pulpitTestowy);
    {
        OknaProgramu okna;
        ASSERT_NE(okna.dialogCeny(), nullptr);
        ASSERT_NE(okna.dialogDruk(), nullptr);
        ASSERT_NE(okna.dialogInfo(), nullptr);
        ASSERT_NE(okna.drukarka(), nullptr);
        // A printer of the system, or else a PDF file.
        EXPECT_TRUE(
            okna.drukarka()->outputFormat() == QPrinter::PdfFormat || !okna.drukarka()->printerName().isEmpty());
        // The prices dialog edits the main window's prices.
        okna.stan().cena = 3;
        okna.dialogCeny()->show();
        EXPECT_EQ(testy::Skladnik<QLineEdit>(okna.dialogCeny(), "Edit1")->text(), QLocale().toString(3.0, 'f', 2));
        okna.dialogCeny()->hide();
        // The print dialog counts the main window's bets.
        testy::Skladnik<QListWidget>(&okna.glowne(), "ListBox1")
            ->addItems({"1)=> 1 ", "2)=> 2 ", "3)=> 3 ", "4)=> 4 "});
        testy::Skladnik<QAction>(&okna.glowne(), "Drukuj")->trigger();
        EXPECT_EQ(pulpitTestowy.modalne, QStringList {QStringLiteral("dialog_druk")});
        okna.dialogDruk()->show();
        EXPECT_EQ(okna.dialogDruk()->liczbaKuponow(), 2);
        okna.dialogDruk()->hide();
    }
    ustawPulpit(nullptr);
    ustawMagazyn(nullptr);
}

} // namespace
