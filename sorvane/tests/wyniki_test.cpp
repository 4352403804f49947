// The results table without windows: the file and display forms, reading,
// the date filter's reading, deleting from the file, the searches.
#include "liczby_tekstu.h"
#include "pliki_tekstowe.h"
#include "wyniki.h"
#include "wyniki_wzorcowo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

QByteArray Czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("brak pliku " + sciezka.toStdString());
    return f.readAll();
}

void Zapisz(const QString &sciezka, const QByteArray &bajty)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(bajty) != bajty.size())
        throw std::runtime_error("nie można zapisać " + sciezka.toStdString());
}

const KrokPostepu BezPrzerwy = [](qint64) { return true; };

TEST(postacWyswietlana, LiniaPlikuIZPowrotem)
{
    const struct
    {
        const char *plik, *wyswietlana;
    } przypadki[] = {
        {"17. 05.03.2001 2,7,80", "17)=> 05.03.2001 2 7 80 "},
        {"1. 05.03.2001 7", "1)=> 05.03.2001 7 "},
        {"2. 06.03.2001 1,2,3", "2)=> 06.03.2001 1 2 3 "},
        {"100000. 31.12.1999 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
            "100000)=> 31.12.1999 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(postacWyswietlana(T(p.plik)), T(p.wyswietlana));
        EXPECT_EQ(liniaPlikuZWyswietlanej(T(p.wyswietlana)), T(p.plik));
    }
    // Lines not in the table's form: only the first "." turns, every comma.
    const struct
    {
        const char *plik, *wyswietlana;
    } inne[] = {
        {"", ")=> "},
        {"bez kropki", ")=>bez kropki "},
        {"3.4.5,6", "3)=>4.5 6 "},
    };
    for (const auto &p : inne)
        EXPECT_EQ(postacWyswietlana(T(p.plik)), T(p.wyswietlana)) << p.plik;
}

TEST(postacWyswietlana, NowyWynikICzesciLinii)
{
    const QString linia = liniaNowegoWyniku(6, u"05.03.2001 2 7 80 ");
    EXPECT_EQ(linia, T("6)=> 05.03.2001 2 7 80 "));
    EXPECT_EQ(liniaPlikuZWyswietlanej(linia), T("6. 05.03.2001 2,7,80"));
    EXPECT_EQ(postacWyswietlana(liniaPlikuZWyswietlanej(linia)), linia);
    EXPECT_EQ(numerLinii(linia), 6);
    EXPECT_EQ(liczbaLiczbLinii(liniaPlikuZWyswietlanej(linia)), 3);
    EXPECT_EQ(czescDatyLinii(linia), T(" 05.03.2001 "));
    EXPECT_EQ(tekstLiczbLinii(linia), T(" 2 7 80 "));
    EXPECT_EQ(liniaWystapienia(5, linia), T(" 5 -  05.03.2001 "));
    EXPECT_EQ(tekstKombinacji(liczbyTekstu(u" 3 17 25 ")), T(" 3, 17, 25"));
    EXPECT_EQ(tekstKombinacji(ZbiorLiczb()), QString());
    EXPECT_EQ(czescDatyLinii(u""), QString());
    EXPECT_EQ(tekstLiczbLinii(u"1)=> 05.03.2001"), QString());

    for (const char *zla : {"x)=> 05.03.2001 1 ", ")=> ", "12a)=> 1 "}) {
        try {
            numerLinii(T(zla));
            ADD_FAILURE() << zla;
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nie jest poprawną liczbą całkowitą")));
        }
    }
}

TEST(postacWyswietlana, DataLiniiPoPozycji)
{
    const struct
    {
        const char *linia;
        QDate data; // invalid: no date
    } przypadki[] = {
        {"1. 05.03.2001 7", QDate(2001, 3, 5)},
        {"12. 31.12.1999 1,2", QDate(1999, 12, 31)},
        {"1. 29.02.2004 7", QDate(2004, 2, 29)},
        {"1. 31.02.2001 7", QDate()},
        {"1. 29.02.2001 7", QDate()},
        {"1. 00.03.2001 7", QDate()},
        {"1. 05.13.2001 7", QDate()},
        {"1. 05.03.0000 7", QDate()},
        {"1. 5.3.2001 7", QDate()},
        {"1. ab.03.2001 7", QDate()},
        {"1. 05.03.20", QDate(20, 3, 5)}, // the year's digits that are there
        {"1. 05.03", QDate()},
        {"", QDate()},
    };
    for (const auto &p : przypadki) {
        const std::optional<QDate> d = dataLinii(T(p.linia));
        EXPECT_EQ(d.has_value(), p.data.isValid()) << p.linia;
        if (d && p.data.isValid()) {
            EXPECT_EQ(*d, p.data) << p.linia;
        }
    }
}

class PlikWynikowTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString sciezka(const char *nazwa) const { return folder.filePath(QLatin1String(nazwa)); }
    QStringList pliki() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

TEST_F(PlikWynikowTest, WczytanieWszystkichLinii)
{
    const struct
    {
        const char *opis;
        QByteArray bajty;
        QStringList linie;
        int rozmiarOstatniego;
    } przypadki[] = {
        {"CR LF", "1. 05.03.2001 7\r\n2. 06.03.2001 1,2,3\r\n", {T("1)=> 05.03.2001 7 "), T("2)=> 06.03.2001 1 2 3 ")},
            3},
        {"LF, ostatnia bez końca", "1. 05.03.2001 7,8\n2. 06.03.2001 1",
            {T("1)=> 05.03.2001 7 8 "), T("2)=> 06.03.2001 1 ")}, 1},
        {"CR", "1. 05.03.2001 7\r2. 06.03.2001 1,2\r", {T("1)=> 05.03.2001 7 "), T("2)=> 06.03.2001 1 2 ")}, 2},
        {"pusta linia w środku", "1. 05.03.2001 7\r\n\r\n3. 06.03.2001 1,2\r\n",
            {T("1)=> 05.03.2001 7 "), T(")=> "), T("3)=> 06.03.2001 1 2 ")}, 2},
        {"pusty plik", "", {}, 0},
        {"Windows-1250", "1. 05.03.2001 7 \xb3\xb9\x9c\r\n", {T("1)=> 05.03.2001 7 łąś ")}, 1},
        {"UTF-8 ze znacznikiem",
            "\xef\xbb\xbf"
            "1. 05.03.2001 7\r\n",
            {T("1)=> 05.03.2001 7 ")}, 1},
        {"dwa pliki złączone, każdy ze znacznikiem",
            "\xef\xbb\xbf"
            "1. 05.03.2001 7\r\n\xef\xbb\xbf"
            "2. 06.03.2001 8,9\r\n",
            {T("1)=> 05.03.2001 7 "), QChar(0xFEFF) + T("2)=> 06.03.2001 8 9 ")}, 2},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Zapisz(sciezka("w.txt"), p.bajty);
        const std::optional<OdczytWynikow> o = wczytajWyniki(sciezka("w.txt"));
        ASSERT_TRUE(o.has_value());
        EXPECT_EQ(o->tablica.linie(), p.linie);
        EXPECT_EQ(o->rozmiarOstatniego, p.rozmiarOstatniego);
        for (qsizetype i = 0; i < o->tablica.rozmiar(); ++i)
            EXPECT_EQ(o->tablica.liczby(i), liczbyTekstu(o->tablica.linia(i)));
    }
    EXPECT_FALSE(wczytajWyniki(sciezka("brak.txt")).has_value());
    EXPECT_FALSE(wczytajWyniki(folder.path()).has_value());
}

// The table keeps its lines packed together: every addition and deletion,
// at either end or in the middle, on a table read from a file or built line
// by line, with lines of other characters than ASCII among them, leaves the
// same lines and numbers as a plain list of the lines would.
TEST_F(PlikWynikowTest, ZmianyTablicyJakNaLiscie)
{
    Zapisz(sciezka("w.txt"),
        "1. 05.03.2001 7,8\r\n2. 06.03.2001 1,2,3 \x80\x84\xb3\r\n3. 07.03.2001 80\r\n4. 08.03.2001 5\r\n");
    const std::optional<OdczytWynikow> o = wczytajWyniki(sciezka("w.txt"));
    ASSERT_TRUE(o.has_value());
    const struct
    {
        const char *opis;
        TablicaWynikow tablica;
        QStringList linie;
    } poczatki[] = {
        {"z pliku", o->tablica,
            {T("1)=> 05.03.2001 7 8 "), T("2)=> 06.03.2001 1 2 3 €„ł "), T("3)=> 07.03.2001 80 "),
                T("4)=> 08.03.2001 5 ")}},
        {"pusta", TablicaWynikow(), {}},
    };
    // Positive: a line added; negative: the line at (size + k) deleted.
    const struct
    {
        int zmiana;
        const char *linia;
    } kroki[] = {
        {1, "5)=> 09.03.2001 4 9 "},
        {1, "6)=> 10.03.2001 żółć 11 "},
        {-1, ""},
        {1, ""},
        {1, "7)=> 11.03.2001 12 13 "},
        {-3, ""},
        {1, "8)=> 12.03.2001 ∑ 14 "},
        {-10, ""},
        {-1, ""},
        {1, "9)=> 13.03.2001 15 "},
    };
    for (const auto &p : poczatki) {
        SCOPED_TRACE(p.opis);
        TablicaWynikow t = p.tablica;
        QStringList wzor = p.linie;
        ASSERT_EQ(t.linie(), wzor);
        for (const auto &k : kroki) {
            if (k.zmiana > 0) {
                t.dodaj(T(k.linia));
                wzor.append(T(k.linia));
            } else {
                // Past the start: the first line.
                const qsizetype i = std::max<qsizetype>(0, wzor.size() + k.zmiana);
                if (wzor.isEmpty())
                    continue;
                t.usun(i);
                wzor.removeAt(i);
            }
            ASSERT_EQ(t.rozmiar(), wzor.size());
            EXPECT_EQ(t.linie(), wzor);
            for (qsizetype i = 0; i < wzor.size(); ++i) {
                EXPECT_EQ(t.linia(i), wzor[i]) << i;
                EXPECT_EQ(t.liczby(i), liczbyTekstu(wzor[i])) << i;
            }
        }
        t.wyczysc();
        EXPECT_TRUE(t.pusta());
        t.dodaj(T("1)=> 05.03.2001 ą 2 "));
        EXPECT_EQ(t.linie(), QStringList({T("1)=> 05.03.2001 ą 2 ")}));
    }
}

TEST_F(PlikWynikowTest, WynikiZPrzedzialuDat)
{
    Zapisz(sciezka("w.txt"),
        "1. 28.02.2001 1\r\n2. 01.03.2001 2\r\n3. 15.03.2001 3\r\n4. 31.03.2001 4\r\n5. 01.04.2001 5\r\n");
    const std::optional<TablicaWynikow> marzec
        = wczytajWynikiZPrzedzialu(sciezka("w.txt"), QDate(2001, 3, 1), QDate(2001, 3, 31));
    ASSERT_TRUE(marzec.has_value());
    EXPECT_EQ(
        marzec->linie(), QStringList({T("2)=> 01.03.2001 2 "), T("3)=> 15.03.2001 3 "), T("4)=> 31.03.2001 4 ")}));
    const auto jedenDzien = wczytajWynikiZPrzedzialu(sciezka("w.txt"), QDate(2001, 3, 15), QDate(2001, 3, 15));
    ASSERT_TRUE(jedenDzien.has_value());
    EXPECT_EQ(jedenDzien->linie(), QStringList({T("3)=> 15.03.2001 3 ")}));
    const auto odwrotnie = wczytajWynikiZPrzedzialu(sciezka("w.txt"), QDate(2001, 4, 1), QDate(2001, 2, 28));
    ASSERT_TRUE(odwrotnie.has_value());
    EXPECT_TRUE(odwrotnie->pusta());

    // A date that is no date fails the whole reading.
    Zapisz(sciezka("zla.txt"), "1. 28.02.2001 1\r\n2. 31.02.2001 2\r\n3. 15.03.2001 3\r\n");
    EXPECT_FALSE(wczytajWynikiZPrzedzialu(sciezka("zla.txt"), QDate(2000, 1, 1), QDate(2002, 1, 1)).has_value());
    EXPECT_FALSE(wczytajWynikiZPrzedzialu(sciezka("brak.txt"), QDate(2000, 1, 1), QDate(2002, 1, 1)).has_value());
}

TEST_F(PlikWynikowTest, UsuniecieJednegoWyniku)
{
    const QByteArray plik = "1. 05.03.2001 1,2\r\n2. 06.03.2001 3,4\r\n3. 07.03.2001 5,6\r\n";
    const QByteArray zPowtorzona = "2. 06.03.2001 3,4\r\n1. 05.03.2001 1,2\r\n2. 06.03.2001 3,4\r\n";
    const struct
    {
        const char *wybrana;
        QByteArray po;
        WynikUsuwania wynik = WynikUsuwania::usunieto;
        QByteArray przed = {}; // the file before, when not `plik`
    } przypadki[] = {
        {"1)=> 05.03.2001 1 2 ", "2. 06.03.2001 3,4\r\n3. 07.03.2001 5,6\r\n"},
        {"2)=> 06.03.2001 3 4 ", "1. 05.03.2001 1,2\r\n3. 07.03.2001 5,6\r\n"},
        {"3)=> 07.03.2001 5 6 ", "1. 05.03.2001 1,2\r\n2. 06.03.2001 3,4\r\n"},
        // A result is known by its whole line: number, date and numbers;
        // when no line is it, the file stays as it was and the caller hears
        // so.
        {"2)=> 06.03.2001 3 5 ", plik, WynikUsuwania::NieZnaleziono},
        {"4)=> 06.03.2001 3 4 ", plik, WynikUsuwania::NieZnaleziono},
        // Only the lines that differ from it stay: both copies of a line
        // written twice go.
        {"2)=> 06.03.2001 3 4 ", "1. 05.03.2001 1,2\r\n", WynikUsuwania::usunieto, zPowtorzona},
    };
    // The same with the byte-order mark in front: the file still starts
    // with it.
    for (const QByteArray &poczatek : {QByteArray(), QByteArray("\xEF\xBB\xBF")})
        for (const auto &p : przypadki) {
            SCOPED_TRACE(p.wybrana);
            SCOPED_TRACE(poczatek.size());
            Zapisz(sciezka("w.txt"), poczatek + (p.przed.isEmpty() ? plik : p.przed));
            QFile::setPermissions(
                sciezka("w.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
            qint64 kroki = 0;
            EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), T(p.wybrana),
                          [&](qint64 zrobione) {
                              EXPECT_EQ(zrobione, kroki++);
                              return true;
                          }),
                p.wynik);
            EXPECT_EQ(kroki, 3);
            EXPECT_EQ(Czytaj(sciezka("w.txt")), poczatek + p.po);
            EXPECT_EQ(pliki(), QStringList({QStringLiteral("w.txt")}));
            // The replaced file keeps the permissions of the old one.
            EXPECT_EQ(QFile::permissions(sciezka("w.txt")) & 0x0777,
                QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
        }
    // Lines written by hand with other line ends come back with CR LF.
    Zapisz(sciezka("w.txt"), "1. 05.03.2001 1\n2. 06.03.2001 2\n3. 07.03.2001 3");
    EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), u"3)=> 07.03.2001 3 ", BezPrzerwy), WynikUsuwania::usunieto);
    EXPECT_EQ(Czytaj(sciezka("w.txt")), QByteArray("1. 05.03.2001 1\r\n2. 06.03.2001 2\r\n"));
}

// Two results files joined, each starting with a byte-order mark: the line
// behind the inner mark is shown with it and deleted by what is shown; the
// file's own mark stays in front.
TEST_F(PlikWynikowTest, UsuniecieLiniiZeZnacznikiemWSrodkuPliku)
{
    const QByteArray plik = "\xEF\xBB\xBF"
                            "1. 05.03.2001 1,2\r\n\xEF\xBB\xBF"
                            "2. 06.03.2001 3,4\r\n3. 07.03.2001 5,6\r\n";
    Zapisz(sciezka("w.txt"), plik);
    const std::optional<OdczytWynikow> o = wczytajWyniki(sciezka("w.txt"));
    ASSERT_TRUE(o.has_value());
    ASSERT_EQ(o->tablica.rozmiar(), 3);
    EXPECT_EQ(o->tablica.linia(1), QChar(0xFEFF) + T("2)=> 06.03.2001 3 4 "));
    // The line without its mark is no line of the file.
    EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), T("2)=> 06.03.2001 3 4 "), BezPrzerwy), WynikUsuwania::NieZnaleziono);
    EXPECT_EQ(Czytaj(sciezka("w.txt")), plik);
    EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), o->tablica.linia(1), BezPrzerwy), WynikUsuwania::usunieto);
    EXPECT_EQ(Czytaj(sciezka("w.txt")),
        QByteArray("\xEF\xBB\xBF"
                   "1. 05.03.2001 1,2\r\n3. 07.03.2001 5,6\r\n"));
}

TEST_F(PlikWynikowTest, PrzerwaneLubNieudaneUsuniecieZostawiaPlik)
{
    const QByteArray plik = "1. 05.03.2001 1,2\n2. 06.03.2001 3,4\r\n3. 07.03.2001 5,6";
    struct P
    {
        const char *opis;
        std::function<void(const QString &)> przygotuj;
        qint64 przerwijPrzed; // -1: no abort
        WynikUsuwania wynik;
    } przypadki[] = {
        {"przerwane na początku", [](const QString &) {}, 0, WynikUsuwania::Przerwano},
        {"przerwane przy ostatniej linii", [](const QString &) {}, 2, WynikUsuwania::Przerwano},
        {"plik tylko do odczytu",
            [](const QString &s) { QFile::setPermissions(s, QFileDevice::ReadOwner | QFileDevice::ReadGroup); }, -1,
            WynikUsuwania::Blad},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::setPermissions(sciezka("w.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Zapisz(sciezka("w.txt"), plik);
        p.przygotuj(sciezka("w.txt"));
        EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), u"2)=> 06.03.2001 3 4 ",
                      [&](qint64 zrobione) { return zrobione != p.przerwijPrzed; }),
            p.wynik);
        EXPECT_EQ(Czytaj(sciezka("w.txt")), plik);
        EXPECT_EQ(pliki(), QStringList({QStringLiteral("w.txt")}));
    }
    EXPECT_EQ(usunWynikZPliku(sciezka("brak.txt"), u"1)=> 05.03.2001 1 2 ", BezPrzerwy), WynikUsuwania::Blad);
    EXPECT_FALSE(QFile::exists(sciezka("brak.txt")));
}

// A results file one byte beyond the size limit is refused by opening and by
// deletion, and stays as it was; one at the limit is read. Its lines are valid results, long ones (few
// of them), so that only the size refuses it.
TEST_F(PlikWynikowTest, PlikPonadLimitRozmiaruJestOdrzucony)
{
    const QByteArray linia = "1. 05.03.2001 1" + QByteArray(",2").repeated(2000) + "\r\n";
    QByteArray bajty = linia.repeated(NajwiecejBajtowPlikuWynikow / linia.size() + 1);
    bajty.truncate(NajwiecejBajtowPlikuWynikow + 1);
    Zapisz(sciezka("w.txt"), bajty);
    EXPECT_FALSE(wczytajWyniki(sciezka("w.txt")).has_value());
    EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), postacWyswietlana(QString::fromLatin1(linia.chopped(2))), BezPrzerwy),
        WynikUsuwania::Blad);
    EXPECT_EQ(Czytaj(sciezka("w.txt")), bajty);
    EXPECT_EQ(pliki(), QStringList({QStringLiteral("w.txt")}));

    // One byte less is read.
    bajty.chop(1);
    Zapisz(sciezka("w.txt"), bajty);
    const std::optional<OdczytWynikow> odczyt = wczytajWyniki(sciezka("w.txt"));
    ASSERT_TRUE(odczyt.has_value());
    EXPECT_EQ(odczyt->tablica.rozmiar(), NajwiecejBajtowPlikuWynikow / linia.size() + 1);
}

// The write of the new file stopped at any moment before its rename (a file
// of more than a megabyte, so that parts of it have reached the temporary
// file): the file byte for byte as it was, no temporary file left. Going on
// every time, the write is asked once per line kept and once before the
// rename.
TEST_F(PlikWynikowTest, UsuniecieZatrzymaneWCzasieZapisuZostawiaPlik)
{
    const int Linie = 20000;
    QByteArray plik;
    for (int i = 1; i <= Linie; ++i)
        plik += QByteArray::number(i) + ". 05.03.2001 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n";
    const QString wybrana = QStringLiteral("7)=> 05.03.2001 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ");
    const qint64 Pytania = Linie; // lines kept, and the rename
    for (const qint64 przerwijPrzy : {qint64(1), qint64(Linie - 1), Pytania}) {
        SCOPED_TRACE(przerwijPrzy);
        Zapisz(sciezka("w.txt"), plik);
        qint64 pytania = 0;
        EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), wybrana, BezPrzerwy, [&] { return ++pytania != przerwijPrzy; }),
            WynikUsuwania::Przerwano);
        EXPECT_EQ(pytania, przerwijPrzy);
        EXPECT_TRUE(Czytaj(sciezka("w.txt")) == plik);
        EXPECT_EQ(pliki(), QStringList({QStringLiteral("w.txt")}));
    }
    qint64 pytania = 0;
    EXPECT_EQ(usunWynikZPliku(sciezka("w.txt"), wybrana, BezPrzerwy,
                  [&] {
                      ++pytania;
                      return true;
                  }),
        WynikUsuwania::usunieto);
    EXPECT_EQ(pytania, Pytania);
    const QByteArray po = Czytaj(sciezka("w.txt"));
    EXPECT_EQ(po.size(), plik.size() - plik.indexOf("8. ") + plik.indexOf("7. "));
    EXPECT_FALSE(po.contains("\n7. "));
    EXPECT_EQ(pliki(), QStringList({QStringLiteral("w.txt")}));
}

TEST_F(PlikWynikowTest, DopisanieIKopia)
{
    const struct
    {
        const char *opis;
        QByteArray przed, po;
    } przypadki[] = {
        {"zakończona linia", "1. 05.03.2001 1\r\n", "1. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        {"ostatnia bez końca linii", "1. 05.03.2001 1", "1. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        {"końce LF", "1. 05.03.2001 1\n", "1. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        // The file's first bytes stay as they were.
        {"znacznik na początku",
            "\xEF\xBB\xBF"
            "1. 05.03.2001 1\r\n",
            "\xEF\xBB\xBF"
            "1. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        {"sam znacznik", "\xEF\xBB\xBF",
            "\xEF\xBB\xBF"
            "2. 06.03.2001 2,3\r\n"},
        {"znacznik na początku i w środku",
            "\xEF\xBB\xBF"
            "1. 05.03.2001 1\n\xEF\xBB\xBF"
            "2. 05.03.2001 1",
            "\xEF\xBB\xBF"
            "1. 05.03.2001 1\r\n\xEF\xBB\xBF"
            "2. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        {"znacznik tylko w środku",
            "1. 05.03.2001 1\r\n\xEF\xBB\xBF"
            "2. 05.03.2001 1\r\n",
            "1. 05.03.2001 1\r\n\xEF\xBB\xBF"
            "2. 05.03.2001 1\r\n2. 06.03.2001 2,3\r\n"},
        // Last: what follows starts from this file.
        {"pusty plik", "", "2. 06.03.2001 2,3\r\n"},
    };
    for (const auto &p : przypadki) {
        Zapisz(sciezka("w.txt"), p.przed);
        EXPECT_TRUE(dopiszWynik(sciezka("w.txt"), T("2. 06.03.2001 2,3"))) << p.opis;
        EXPECT_EQ(Czytaj(sciezka("w.txt")), p.po) << p.opis;
    }
    EXPECT_FALSE(dopiszWynik(sciezka("brak.txt"), T("1. 06.03.2001 2")));
    EXPECT_FALSE(QFile::exists(sciezka("brak.txt")));
    QFile::setPermissions(sciezka("w.txt"), QFileDevice::ReadOwner);
    EXPECT_FALSE(dopiszWynik(sciezka("w.txt"), T("3. 06.03.2001 2")));
    EXPECT_EQ(Czytaj(sciezka("w.txt")), QByteArray("2. 06.03.2001 2,3\r\n"));

    EXPECT_TRUE(kopiujPlikWynikow(sciezka("w.txt"), sciezka("kopia.txt")));
    EXPECT_EQ(Czytaj(sciezka("kopia.txt")), QByteArray("2. 06.03.2001 2,3\r\n"));
    Zapisz(sciezka("inna.txt"), "stara treść");
    QFile::setPermissions(sciezka("inna.txt"), QFileDevice::ReadOwner);
    EXPECT_FALSE(kopiujPlikWynikow(sciezka("w.txt"), sciezka("inna.txt")));
    EXPECT_EQ(Czytaj(sciezka("inna.txt")), QByteArray("stara treść"));
    EXPECT_FALSE(kopiujPlikWynikow(sciezka("brak.txt"), sciezka("nowa.txt")));
    EXPECT_FALSE(QFile::exists(sciezka("nowa.txt")));
    EXPECT_FALSE(kopiujPlikWynikow(sciezka("w.txt"), sciezka("w.txt/x.txt")));
}

// A table of random draws of `liczb` numbers from 1..`zakres`, dated one
// day after another.
TablicaWynikow losowe(int linii, int liczb, int zakres, quint32 ziarno)
{
    QRandomGenerator los(ziarno);
    TablicaWynikow t;
    QDate data(2000, 1, 1);
    for (int i = 1; i <= linii; ++i, data = data.addDays(1)) {
        ZbiorLiczb z;
        while (z.liczba() < liczb)
            z.dodaj(1 + los.bounded(zakres));
        t.dodaj(liniaNowegoWyniku(i, data.toString(QStringLiteral("dd.MM.yyyy")) + tekstLiczbZbioru(z)));
    }
    return t;
}

TEST(ostatnieWystapienia, DataOstatniegoWynikuZLiczba)
{
    TablicaWynikow t;
    for (const char *l : {"1. 05.03.2001 1,2,80", "2. 06.03.2001 2,5", "3. 07.03.2001 5,79", "4. 08.03.2001 1"})
        t.dodaj(postacWyswietlana(T(l)));
    qint64 kroki = 0;
    const auto w = ostatnieWystapienia(t, [&](qint64 zrobione) {
        EXPECT_EQ(zrobione, kroki++);
        return true;
    });
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(kroki, 4);
    const std::pair<int, const char *> oczekiwane[] = {
        {1, " 1 -  08.03.2001 "},
        {2, " 2 -  06.03.2001 "},
        {5, " 5 -  07.03.2001 "},
        {79, " 79 -  07.03.2001 "},
        {80, " 80 -  05.03.2001 "},
    };
    int niepuste = 0;
    for (int n = 1; n <= 80; ++n)
        niepuste += (*w)[n - 1].isEmpty() ? 0 : 1;
    EXPECT_EQ(niepuste, 5);
    for (const auto &[n, linia] : oczekiwane)
        EXPECT_EQ((*w)[n - 1], T(linia)) << n;
    // A number never drawn has an empty line; the line's own number and date
    // never count (result 4 of a day 08 holds neither 4 nor 8).
    EXPECT_TRUE((*w)[3].isEmpty());
    EXPECT_TRUE((*w)[7].isEmpty());

    EXPECT_FALSE(ostatnieWystapienia(t, [](qint64 zrobione) { return zrobione < 2; }).has_value());
    const auto pusta = ostatnieWystapienia(TablicaWynikow(), BezPrzerwy);
    ASSERT_TRUE(pusta.has_value());
    for (const QString &l : *pusta)
        EXPECT_TRUE(l.isEmpty());
}

TEST(ostatnieWystapienia, TakieSameJakPrzyTestachTekstu)
{
    // Small draws leave numbers unseen for long, and some never.
    for (const auto &[linii, liczb, zakres] :
        {std::tuple(500, 20, 80), std::tuple(300, 3, 78), std::tuple(2000, 1, 79)}) {
        const TablicaWynikow t = losowe(linii, liczb, zakres, 7u + quint32(linii));
        EXPECT_EQ(ostatnieWystapienia(t, BezPrzerwy), testy::ostatnieWystapieniaWzorcowo(t.linie(), BezPrzerwy))
            << linii << " " << liczb;
    }
}

TEST(Kombinacje, SzukanieINajnowszy)
{
    const TablicaWynikow t = losowe(400, 20, 80, 99);
    for (const QList<int> &kombinacja : {QList<int> {5}, QList<int> {3, 17}, QList<int> {1, 2, 3}, QList<int> {}}) {
        ZbiorLiczb z;
        for (int n : kombinacja)
            z.dodaj(n);
        for (qsizetype od : {0, 1, 57, 399, 400})
            EXPECT_EQ(t.szukaj(z, od), testy::szukajWzorcowo(t.linie(), kombinacja, od)) << od;
    }

    TablicaWynikow male;
    for (const char *l : {"1. 05.03.2001 3,17,25", "2. 06.03.2001 3,18", "3. 07.03.2001 4,17"})
        male.dodaj(postacWyswietlana(T(l)));
    // Held only by the first line: every line is tested.
    qint64 kroki = 0;
    EXPECT_EQ(ostatniaZKombinacja(male, liczbyTekstu(u" 3 17 "),
                  [&](qint64) {
                      ++kroki;
                      return true;
                  }),
        std::optional<qsizetype>(0));
    EXPECT_EQ(kroki, 3);
    EXPECT_EQ(ostatniaZKombinacja(male, liczbyTekstu(u" 3 "), BezPrzerwy), std::optional<qsizetype>(1));
    EXPECT_EQ(ostatniaZKombinacja(male, liczbyTekstu(u" 5 "), BezPrzerwy), std::optional<qsizetype>(-1));
    EXPECT_EQ(ostatniaZKombinacja(TablicaWynikow(), liczbyTekstu(u" 5 "), BezPrzerwy), std::optional<qsizetype>(-1));
    EXPECT_EQ(
        ostatniaZKombinacja(male, liczbyTekstu(u" 5 "), [](qint64 zrobione) { return zrobione < 1; }), std::nullopt);
}

} // namespace
