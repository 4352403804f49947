// The bet file without windows: its exact lines, reading back, line ends and
// code pages, damaged files, and writing that never leaves a half-written file.
#include "plik_zakladow.h"
#include "pliki_tekstowe.h"
#include "pliki_testowe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testy::Zapisz;
using testy::Zawartosc;

// A set with something different in every part of the file.
PlikZakladow przykladowyZbior(int zakladow)
{
    PlikZakladow p;
    p.data = QStringLiteral("05.03.2001");
    p.rozmiar = 6;
    p.liczbaZakladow = 25;
    for (int n = 1; n <= 80; ++n) {
        p.wagi[n] = n == 17 ? 50 : n == 40 ? 30 : 100;
        p.udzial[n] = n <= 70 ? 1 : 0;
        p.ulubione[n] = n == 17 || n == 40 ? 1 : 0;
    }
    for (int q = 1; q <= zakladow; ++q)
        p.zaklady << QStringLiteral("%1)=> 1 %2 17 40 50 60 ").arg(q).arg(q + 1);
    return p;
}

void porownajZbiory(const PlikZakladow &a, const PlikZakladow &b)
{
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.rozmiar, b.rozmiar);
    EXPECT_EQ(a.liczbaZakladow, b.liczbaZakladow);
    for (int n = 1; n <= 80; ++n) {
        EXPECT_EQ(a.wagi[n], b.wagi[n]) << n;
        EXPECT_EQ(a.udzial[n], b.udzial[n]) << n;
        EXPECT_EQ(a.ulubione[n], b.ulubione[n]) << n;
    }
    EXPECT_EQ(a.zaklady, b.zaklady);
}

class PlikZakladowTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString sciezka(const char *nazwa) const { return folder.filePath(QLatin1String(nazwa)); }
    QStringList plikiWFolderze() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(PlikZakladowTest, UkladLiniiDziesieciuZakladow)
{
    const QString plik = sciezka("dziesiec.dal");
    ASSERT_TRUE(zapiszPlikZakladow(plik, przykladowyZbior(10)));
    const QByteArray bajty = Zawartosc(plik);
    ASSERT_TRUE(bajty.endsWith("\r\n"));
    const QList<QByteArray> linie = bajty.chopped(1).split('\n');
    ASSERT_EQ(linie.size(), 254);
    for (const QByteArray &l : linie)
        ASSERT_TRUE(l.endsWith('\r')) << l.constData();
    EXPECT_EQ(bajty.count('\r'), 254);
    const auto linia = [&](int nr) { return QString::fromUtf8(linie[nr - 1].chopped(1)); };
    EXPECT_EQ(linia(1), QStringLiteral("05.03.2001"));
    EXPECT_EQ(linia(2), QStringLiteral("6"));
    EXPECT_EQ(linia(3), QStringLiteral("25"));
    EXPECT_EQ(linia(3 + 1), QStringLiteral("100")); // weight of 1
    EXPECT_EQ(linia(3 + 17), QStringLiteral("50"));
    EXPECT_EQ(linia(3 + 40), QStringLiteral("30"));
    EXPECT_EQ(linia(83 + 70), QStringLiteral("1")); // 70 takes part
    EXPECT_EQ(linia(83 + 71), QStringLiteral("0"));
    EXPECT_EQ(linia(163 + 17), QStringLiteral("1")); // 17 is a favourite
    EXPECT_EQ(linia(163 + 18), QStringLiteral("0"));
    EXPECT_EQ(linia(244), QStringLiteral("10"));
    EXPECT_EQ(linia(245), QStringLiteral("1)=> 1 2 17 40 50 60 "));
    EXPECT_EQ(linia(254), QStringLiteral("10)=> 1 11 17 40 50 60 "));
}

TEST_F(PlikZakladowTest, OdczytTegoSamegoStanuPrzyKazdymKoncuLinii)
{
    const PlikZakladow zbior = przykladowyZbior(10);
    const QString plik = sciezka("zbior.dal");
    ASSERT_TRUE(zapiszPlikZakladow(plik, zbior));
    const QByteArray crlf = Zawartosc(plik);
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    QByteArray bezOstatniego = crlf.chopped(2);
    const std::pair<const char *, QByteArray> warianty[]
        = {{"CR LF", crlf}, {"LF", lf}, {"CR", cr}, {"bez końca ostatniej linii", bezOstatniego}};
    for (const auto &[opis, bajty] : warianty) {
        SCOPED_TRACE(opis);
        Zapisz(plik, bajty);
        PlikZakladow odczytany;
        ASSERT_TRUE(czytajPlikZakladow(plik, odczytany));
        porownajZbiory(odczytany, zbior);
    }
}

TEST_F(PlikZakladowTest, WartosciBrzegowe)
{
    QStringList linie = liniePlikuZakladow(przykladowyZbior(2));
    linie[83] = QStringLiteral("1 "); // participation of 1: "1" and a blank
    linie[163 + 4] = QStringLiteral("2"); // favourite 5: not "1"
    linie[3 + 9] = QStringLiteral("-7"); // a weight is taken as stored
    linie[1] = QStringLiteral("99"); // the window holds the size to its bounds
    linie << QStringLiteral("a line after the bets");
    PlikZakladow p;
    ASSERT_TRUE(czytajLiniePlikuZakladow(linie, p));
    EXPECT_EQ(p.udzial[1], 0);
    EXPECT_EQ(p.ulubione[5], 0);
    EXPECT_EQ(p.wagi[10], -7);
    EXPECT_EQ(p.rozmiar, 99);
    EXPECT_EQ(p.zaklady.size(), 2);

    // No bets: K = 0 and nothing after it.
    PlikZakladow pusty;
    ASSERT_TRUE(czytajLiniePlikuZakladow(liniePlikuZakladow(przykladowyZbior(0)), pusty));
    EXPECT_TRUE(pusty.zaklady.isEmpty());

    // A negative K reads as no bets, the lines after it are not taken and the
    // rest of the set is read.
    for (const char *k : {"-1", "-2147483648"}) {
        SCOPED_TRACE(k);
        QStringList l = liniePlikuZakladow(przykladowyZbior(3));
        l[243] = QLatin1String(k);
        PlikZakladow ujemny;
        ASSERT_TRUE(czytajLiniePlikuZakladow(l, ujemny));
        EXPECT_TRUE(ujemny.zaklady.isEmpty());
        EXPECT_EQ(ujemny.data, przykladowyZbior(3).data);
        EXPECT_EQ(ujemny.wagi[10], przykladowyZbior(3).wagi[10]);
    }
}

TEST_F(PlikZakladowTest, UszkodzonePlikiNieZmieniajaNiczego)
{
    const QStringList dobre = liniePlikuZakladow(przykladowyZbior(10));
    struct P
    {
        const char *opis;
        std::function<void(QStringList &)> zepsuj;
    } przypadki[] = {
        {"litera w rozmiarze", [](QStringList &l) { l[1] = QStringLiteral("1O"); }},
        {"pusta liczba zakładów", [](QStringList &l) { l[2] = QString(); }},
        {"litera w wadze", [](QStringList &l) { l[50] = QStringLiteral("x"); }},
        {"liczba poza zakresem 32 bitów", [](QStringList &l) { l[4] = QStringLiteral("99999999999"); }},
        {"ucięty w wagach", [](QStringList &l) { l = l.mid(0, 100); }},
        {"ucięty przed liczbą zakładów", [](QStringList &l) { l = l.mid(0, 243); }},
        {"ucięty w zakładach", [](QStringList &l) { l = l.mid(0, 250); }},
        {"liczba zakładów o jeden ponad linie", [](QStringList &l) { l[243] = QStringLiteral("11"); }},
        {"ogromna liczba zakładów", [](QStringList &l) { l[243] = QStringLiteral("2147483647"); }},
        {"liczba zakładów ponad granicę",
            [](QStringList &l) { l[243] = QString::number(NajwiecejZakladowWPliku + 1); }},
        {"litera w liczbie zakładów", [](QStringList &l) { l[243] = QStringLiteral("1x"); }},
        {"pusty plik", [](QStringList &l) { l.clear(); }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QStringList linie = dobre;
        p.zepsuj(linie);
        PlikZakladow wynik = przykladowyZbior(1);
        wynik.data = QStringLiteral("przed");
        EXPECT_FALSE(czytajLiniePlikuZakladow(linie, wynik));
        EXPECT_EQ(wynik.data, QStringLiteral("przed"));
        EXPECT_EQ(wynik.zaklady.size(), 1);

        // The same from disk.
        const QString plik = sciezka("uszkodzony.dal");
        ASSERT_TRUE(zapiszLinie(plik, linie));
        QString blad;
        EXPECT_FALSE(czytajPlikZakladow(plik, wynik, &blad));
        EXPECT_FALSE(blad.isEmpty());
        EXPECT_EQ(wynik.data, QStringLiteral("przed"));
    }
}

TEST_F(PlikZakladowTest, PlikiNieDoOdczytu)
{
    PlikZakladow wynik;
    QString blad;
    EXPECT_FALSE(czytajPlikZakladow(sciezka("nie-ma.dal"), wynik, &blad));
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_FALSE(czytajPlikZakladow(folder.path(), wynik, &blad)); // a folder

    // A file far beyond any bet file is refused before it is read.
    QFile duzy(sciezka("duzy.dal"));
    ASSERT_TRUE(duzy.open(QIODevice::WriteOnly));
    ASSERT_TRUE(duzy.resize(NajwiecejBajtowPlikuZakladow + 1));
    duzy.close();
    EXPECT_FALSE(czytajPlikZakladow(duzy.fileName(), wynik, &blad));
    EXPECT_EQ(blad, QStringLiteral("plik jest za duży"));
}

TEST_F(PlikZakladowTest, StronaKodowaIKonceLinii)
{
    struct P
    {
        QByteArray bajty;
        QStringList linie;
    } przypadki[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        // UTF-8, with and without a byte-order mark.
        {"zak\xc5\x82"
         "ady\r\n",
            {QStringLiteral("zakłady")}},
        {"\xef\xbb\xbfzak\xc5\x82"
         "ady",
            {QStringLiteral("zakłady")}},
        // Windows-1250, as the earlier versions wrote: ł ą ś ź Ś.
        {"zak\xb3"
         "ady \xb9\x9c\x9f\x8c\r\n",
            {QStringLiteral("zakłady ąśźŚ")}},
        // Only the mark that starts the file is dropped: one after it, or
        // one starting a later line (two files joined), belongs to the text.
        {"\xef\xbb\xbf\xef\xbb\xbf"
         "a\r\n",
            {QStringLiteral("\uFEFFa")}},
        {"\xef\xbb\xbf"
         "a\r\n\xef\xbb\xbf"
         "b\r\n",
            {QStringLiteral("a"), QStringLiteral("\uFEFFb")}},
        {"a\r\n\xef\xbb\xbf"
         "b",
            {QStringLiteral("a"), QStringLiteral("\uFEFFb")}},
        {"a\xef\xbb\xbf", {QStringLiteral("a\uFEFF")}},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(podzielNaLinie(dekodujTekst(p.bajty)), p.linie) << p.bajty.toHex().constData();
        // The same read from a file, a block at a time.
        const QString s = sciezka("linie.txt");
        Zapisz(s, p.bajty);
        QStringList linie {QStringLiteral("przed")};
        EXPECT_TRUE(czytajLinie(s, linie, 1000));
        EXPECT_EQ(linie, p.linie) << p.bajty.toHex().constData();
    }

    // The file is read in blocks of 64 KiB: a line, a CR LF pair or a
    // multi-byte character cut by a block's end reads as if whole, and one
    // byte not UTF-8 far into the file makes all of it Windows-1250.
    constexpr int Blok = 64 * 1024;
    const QByteArray dlugaA(Blok - 1, 'a');
    const struct
    {
        const char *opis;
        QByteArray bajty;
        QStringList linie;
    } granice[] = {
        {"CR LF na granicy", dlugaA + "\r\nb\r\n", {QString::fromLatin1(dlugaA), "b"}},
        {"CR na granicy", dlugaA + "\rb", {QString::fromLatin1(dlugaA), "b"}},
        {"linia przez granicę", dlugaA + "bc\nd", {QString::fromLatin1(dlugaA + "bc"), "d"}},
        {"znak przez granicę", dlugaA + "\xc5\x82\n", {QString::fromLatin1(dlugaA) + QStringLiteral("ł")}},
        {"Windows-1250 daleko", dlugaA + "\n\xb3", {QString::fromLatin1(dlugaA), QStringLiteral("ł")}},
    };
    for (const auto &g : granice) {
        SCOPED_TRACE(g.opis);
        const QString s = sciezka("granica.txt");
        Zapisz(s, g.bajty);
        QStringList linie;
        EXPECT_TRUE(czytajLinie(s, linie, 1000000));
        EXPECT_EQ(linie, g.linie);
        EXPECT_EQ(podzielNaLinie(dekodujTekst(g.bajty)), g.linie);
    }
}

// The size limit is the largest file read: a file of exactly that size is
// read (and copied), one byte more is refused; also when the limit lies
// beyond the first block read.
TEST_F(PlikZakladowTest, PlikORozmiarzeGranicy)
{
    constexpr qint64 Blok = 64 * 1024;
    const struct
    {
        qint64 granica;
        qint64 rozmiar;
        bool przeczytany;
    } przypadki[] = {
        {10, 9, true},
        {10, 10, true},
        {10, 11, false},
        {Blok + 10, Blok + 10, true},
        {Blok + 10, Blok + 11, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(p.rozmiar).arg(p.granica).toStdString());
        // Lines of "a" ended by LF, the last one ending the file.
        QByteArray bajty(p.rozmiar, 'a');
        for (qint64 i = 99; i < p.rozmiar; i += 100)
            bajty[i] = '\n';
        bajty[p.rozmiar - 1] = '\n';
        const QString s = sciezka("granica.txt");
        Zapisz(s, bajty);
        QStringList linie {QStringLiteral("przed")};
        QString blad;
        EXPECT_EQ(czytajLinie(s, linie, p.granica, &blad), p.przeczytany);
        if (p.przeczytany) {
            EXPECT_EQ(linie.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromLatin1(bajty));
        } else {
            EXPECT_EQ(blad, QStringLiteral("plik jest za duży"));
            EXPECT_EQ(linie, QStringList {QStringLiteral("przed")});
        }
        const QString kopia = sciezka("kopia.txt");
        QFile::remove(kopia);
        EXPECT_EQ(kopiujPlik(s, kopia, p.granica), p.przeczytany);
        EXPECT_EQ(QFile::exists(kopia), p.przeczytany);
    }
}

// Text of another kind is refused and leaves the lines as they were: UTF-16
// with either byte-order mark, NUL bytes (UTF-16 without a mark, a binary
// file), and a FIFO, which would wait for a writer.
TEST_F(PlikZakladowTest, NieTekstINieZwyklyPlikOdmowione)
{
    const QString fifo = sciezka("fifo.dal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        const char *opis;
        QByteArray bajty;
    } przypadki[] = {
        {"UTF-16LE",
            QByteArray("\xFF\xFE"
                       "1\0\r\0\n\0",
                8)},
        {"UTF-16BE",
            QByteArray("\xFE\xFF"
                       "\0"
                       "1\0\r\0\n",
                8)},
        {"NUL", QByteArray("1\r\n2\0\r\n", 7)},
        // The mark alone tells UTF-16: "ąć" holds no NUL byte.
        {"UTF-16LE bez bajtów NUL", QByteArray("\xFF\xFE\x05\x01\x07\x01")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString s = sciezka("inny.dal");
        Zapisz(s, p.bajty);
        QStringList linie {QStringLiteral("przed")};
        QString blad;
        EXPECT_FALSE(czytajLinie(s, linie, 1000, &blad));
        EXPECT_EQ(blad, QStringLiteral("plik nie jest plikiem tekstowym"));
        EXPECT_EQ(linie, QStringList {QStringLiteral("przed")});
    }
    QStringList linie {QStringLiteral("przed")};
    QString blad;
    EXPECT_FALSE(czytajLinie(fifo, linie, 1000, &blad));
    EXPECT_EQ(blad, QStringLiteral("to nie jest zwykły plik"));
    EXPECT_EQ(linie, QStringList {QStringLiteral("przed")});
}

// A small file takes memory for what it holds, not for the largest file
// allowed, when it is read and when it is copied: the read runs in a child process whose peak of address space
// (VmPeak starts there at the parent's size) shows any large allocation,
// even one never touched.
TEST_F(PlikZakladowTest, MalyPlikBezDuzejRezerwacji)
{
    const QString s = sciezka("maly.dal");
    Zapisz(s, QByteArray("1\r\n"));
    const QString kopia = sciezka("kopia.dal");
    const auto pole = [](const char *nazwa) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith(nazwa))
                return l.mid(qstrlen(nazwa)).trimmed().split(' ').first().toLongLong();
        return qint64(-1);
    };
    const struct
    {
        const char *opis;
        std::function<bool()> czytaj;
    } przypadki[] = {
        {"odczyt linii",
            [&] {
                QStringList linie;
                return czytajLinie(s, linie, NajwiecejBajtowPlikuZakladow) && linie == QStringList {"1"};
            }},
        {"kopia pliku",
            [&] {
                return kopiujPlik(s, kopia, NajwiecejBajtowPlikuZakladow) && Zawartosc(kopia) == QByteArray("1\r\n");
            }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const pid_t dziecko = ::fork();
        ASSERT_GE(dziecko, 0);
        if (dziecko == 0) {
            const qint64 przed = pole("VmSize:");
            const bool dobry = p.czytaj();
            const qint64 szczyt = pole("VmPeak:");
            // Exit codes: 0 fine, 1 not read, 2 a large allocation.
            ::_exit(!dobry ? 1 : przed < 0 || szczyt < 0 || szczyt - przed > 8 * 1024 ? 2 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(dziecko, &status, 0), dziecko);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(PlikZakladowTest, ZapisTylkoDoOdczytuZostawiaStaryPlik)
{
    const QString plik = sciezka("chroniony.dal");
    ASSERT_TRUE(zapiszPlikZakladow(plik, przykladowyZbior(3)));
    const QByteArray stary = Zawartosc(plik);
    ASSERT_TRUE(QFile::setPermissions(plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString blad;
    EXPECT_FALSE(zapiszPlikZakladow(plik, przykladowyZbior(10), &blad));
    EXPECT_EQ(blad, QStringLiteral("plik jest tylko do odczytu"));
    EXPECT_EQ(Zawartosc(plik), stary);
    EXPECT_EQ(plikiWFolderze(), QStringList {QStringLiteral("chroniony.dal")});
}

TEST_F(PlikZakladowTest, PrzerwanyZapisZostawiaStaryPlikCaly)
{
    // A file size limit makes the write fail half-way, also for root.
    const QString plik = sciezka("zbior.dal");
    ASSERT_TRUE(zapiszPlikZakladow(plik, przykladowyZbior(1)));
    const QByteArray stary = Zawartosc(plik);
    ASSERT_LT(stary.size(), 2000);

    rlimit poprzedni {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &poprzedni), 0);
    const auto poprzedniSygnal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = poprzedni;
    limit.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString blad;
    const bool zapisany = zapiszPlikZakladow(plik, przykladowyZbior(500), &blad);
    setrlimit(RLIMIT_FSIZE, &poprzedni);
    std::signal(SIGXFSZ, poprzedniSygnal);

    EXPECT_FALSE(zapisany);
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_EQ(Zawartosc(plik), stary);
    // No temporary file is left behind.
    EXPECT_EQ(plikiWFolderze(), QStringList {QStringLiteral("zbior.dal")});
}

TEST_F(PlikZakladowTest, ZapisDoNieistniejacegoFolderu)
{
    QString blad;
    EXPECT_FALSE(zapiszPlikZakladow(sciezka("brak/zbior.dal"), przykladowyZbior(1), &blad));
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_FALSE(zapiszPlikZakladow(QString(), przykladowyZbior(1), &blad));
}

} // namespace
