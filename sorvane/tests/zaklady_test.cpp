// Bets without windows: binomials, the recalculation from the number sets,
// numbers texts, the random generator and the drawing of distinct bets.
#include "losowanie.h"
#include "wspolne.h"
#include "zaklady.h"

#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Index 0 is unused, so oczekiwane[k] is C(80, k). C(80, 8) = 28987537150 is above 2^32 =
// 4294967296.
TEST(dwumian, WszystkieRozmiaryZakladuZ80)
{
    // C(80, k) for the bet sizes 1 to 10; sizes 8 to 10 do not fit in 32 bits.
    const quint64 oczekiwane[] = {0, 80, 3160, 82160, 1581580, 24040016, 300500200, 3176716400ull, 28987537150ull,
        231900297200ull, 1646492110120ull};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(dwumian(80, k), oczekiwane[k]) << "k = " << k;
}

TEST(dwumian, BrzegiITozsamosci)
{
    // A negative k, a k above n or a negative n give 0. C(0, 0) = 1, and C(80, 70) equals C(80,
    // 10).
    struct P
    {
        int n, k;
        quint64 c;
    } przypadki[] = {
        {0, 0, 1},
        {5, 0, 1},
        {5, 5, 1},
        {12, 10, 66},
        {14, 10, 1001},
        {78, 8, 23446881315ull},
        {40, 3, 9880},
        {80, 70, 1646492110120ull},
        {5, -1, 0},
        {5, 6, 0},
        {0, 1, 0},
        {-1, 0, 0},
        {80, 80, 1},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(dwumian(p.n, p.k), p.c) << "C(" << p.n << ", " << p.k << ")";
    // Pascal's rule over the whole range of the program.
    for (int n = 1; n <= 80; ++n)
        for (int k = 1; k <= std::min(n, 12); ++k)
            ASSERT_EQ(dwumian(n, k), dwumian(n - 1, k - 1) + dwumian(n - 1, k)) << n << " " << k;
}

TEST(ZbiorLiczb, TekstLiczbIBityNaGranicach)
{
    // An empty set's text is a single blank. The numbers are added out of order, at both ends of
    // 1..80 and on either side of 64, yet the text lists them ascending, each followed by a blank.
    ZbiorLiczb z;
    EXPECT_EQ(tekstLiczbZbioru(z), QStringLiteral(" "));
    for (int n : {80, 3, 64, 17, 65, 1, 25})
        z.dodaj(n);
    EXPECT_EQ(z.liczba(), 7);
    EXPECT_EQ(tekstLiczbZbioru(z), QStringLiteral(" 1 3 17 25 64 65 80 "));
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(z.zawiera(n), n == 1 || n == 3 || n == 17 || n == 25 || n == 64 || n == 65 || n == 80) << n;
    // The line text is the bet's number and ")=>", then the numbers text as given, from either a
    // string or a set.
    EXPECT_EQ(tekstLiniiZakladu(1, QStringLiteral(" 3 17 25 ")), QStringLiteral("1)=> 3 17 25 "));
    EXPECT_EQ(tekstLiniiZakladu(10000, QStringLiteral(" 5 ")), QStringLiteral("10000)=> 5 "));
    EXPECT_EQ(tekstLiniiZakladu(37, z), QStringLiteral("37)=> 1 3 17 25 64 65 80 "));
    EXPECT_EQ(tekstLiniiZakladu(1, ZbiorLiczb()), QStringLiteral("1)=> "));
}

TEST(ZbiorLiczb, HashRozdzielaZakladyRozniaceSieJednaLiczba)
{
    // All 3160 pairs get distinct hashes (a weak hash of two words would
    // pile them up and make the distinctness test slow).
    QSet<std::size_t> hashe;
    // The 80 · 79 / 2 = 3160 two-number sets.
    for (int a = 1; a <= 80; ++a)
        for (int b = a + 1; b <= 80; ++b) {
            ZbiorLiczb z;
            z.dodaj(a);
            z.dodaj(b);
            hashe.insert(HashZbioru {}(z));
        }
    EXPECT_EQ(hashe.size(), 3160);
}

// The three arrays are indexed 1..80, with slot 0 unused. udzial 1 means the number takes part,
// ulubione 1 marks a favourite, and wagi holds its percent weight, 100 by default. tylko(od, do_)
// keeps only od..do_ taking part, so tylko(0, -1) clears every number.
struct Zbiory
{
    quint8 udzial[81] = {};
    quint8 ulubione[81] = {};
    qint32 wagi[81] = {};
    Zbiory()
    {
        for (int n = 1; n <= 80; ++n) {
            udzial[n] = 1;
            wagi[n] = 100;
        }
    }
    void tylko(int od, int do_)
    {
        for (int n = 1; n <= 80; ++n)
            udzial[n] = n >= od && n <= do_ ? 1 : 0;
    }
};

TEST(przeliczZbiory, WszystkieLiczbyBezUlubionych)
{
    Zbiory z;
    // All 80 numbers at size 10 give C(80, 10) possible bets.
    const WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, 10);
    EXPECT_EQ(w.liczbaMozliwych, 1646492110120ull);
    EXPECT_EQ(w.liczbaKombinacji, 1646492110120ull);
    EXPECT_EQ(w.ulubione, QStringLiteral(" "));
    QString wszystkie;
    for (int n = 1; n <= 80; ++n)
        wszystkie += QString::number(n) + QLatin1Char(' ');
    EXPECT_EQ(w.udzial, wszystkie);
    EXPECT_EQ(w.wolnePole, 80);
    EXPECT_EQ(w.liczbaUdzialu, 80);
    for (int n = 1; n <= 80; ++n) {
        // The participating list is 1-based and ascending. A lock of 1 marks an unlocked number.
        EXPECT_EQ(w.listaUdzialu[n], n);
        EXPECT_EQ(w.blokadyUdzialu[n], 1);
    }
}

TEST(przeliczZbiory, Przypadki)
{
    struct P
    {
        const char *opis;
        std::function<void(Zbiory &)> ustaw;
        int rozmiar;
        quint64 mozliwe;
        qint32 wolne, ulubionych;
        const char *tekstUlubionych;
    } przypadki[] = {
        {"ulubione 5 (100%) i 17 (50%)",
            [](Zbiory &z) {
                z.ulubione[5] = z.ulubione[17] = 1;
                z.wagi[17] = 50;
            },
            10, 23446881315ull, 78, 2, " 5(100%) 17(50%) "},
        {"12 liczb, rozmiar 10", [](Zbiory &z) { z.tylko(1, 12); }, 10, 66, 12, 0, " "},
        {"14 liczb, rozmiar 10", [](Zbiory &z) { z.tylko(1, 14); }, 10, 1001, 14, 0, " "},
        {"więcej ulubionych niż rozmiar",
            [](Zbiory &z) {
                for (int n = 1; n <= 4; ++n)
                    z.ulubione[n] = 1;
            },
            3, 0, 76, 4, " 1(100%) 2(100%) 3(100%) 4(100%) "},
        {"żadna liczba nie bierze udziału", [](Zbiory &z) { z.tylko(0, -1); }, 1, 0, 0, 0, " "},
        {"jedna ulubiona i nic więcej, rozmiar 2",
            [](Zbiory &z) {
                z.tylko(0, -1);
                z.ulubione[9] = 1;
            },
            2, 0, 0, 1, " 9(100%) "},
        {"ulubiona i dziewięć innych, rozmiar 10: jeden zakład",
            [](Zbiory &z) {
                z.tylko(1, 9);
                z.ulubione[40] = 1;
            },
            10, 1, 9, 1, " 40(100%) "},
        {"waga spoza czterech wartości jest tylko pokazana",
            [](Zbiory &z) {
                z.ulubione[80] = 1;
                z.wagi[80] = 30;
            },
            1, 1, 79, 1, " 80(30%) "},
    };
    for (auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Zbiory z;
        p.ustaw(z);
        const WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, p.rozmiar);
        EXPECT_EQ(w.liczbaMozliwych, p.mozliwe);
        EXPECT_EQ(w.wolnePole, p.wolne);
        EXPECT_EQ(w.liczbaUlubionych, p.ulubionych);
        EXPECT_EQ(w.ulubione, QString::fromUtf8(p.tekstUlubionych));
        // The total for the size is always C(80, size), whatever the sets.
        EXPECT_EQ(w.liczbaKombinacji, dwumian(80, p.rozmiar));
        // A favourite always takes part and is locked in the participating numbers' field.
        int p_ = 0;
        for (int n = 1; n <= 80; ++n) {
            if (z.ulubione[n] == 1) {
                EXPECT_EQ(z.udzial[n], 1) << n;
                EXPECT_EQ(w.blokadyUdzialu[n], 2) << n;
            } else {
                EXPECT_EQ(w.blokadyUdzialu[n], 1) << n;
            }
            if (z.udzial[n] == 1) {
                EXPECT_EQ(w.listaUdzialu[++p_], n);
            }
        }
        EXPECT_EQ(w.liczbaUdzialu, p_);
        for (int i = p_ + 1; i <= 80; ++i)
            EXPECT_EQ(w.listaUdzialu[i], 0);
    }
}

// Each seed gives a fixed run of values in [0, zakres) and a fixed seed after the run.
TEST(Losowanie, PierwszeWartosciDlaZnanegoZiarna)
{
    struct P
    {
        quint32 ziarno;
        qint32 zakres;
        std::vector<qint32> wartosci;
        quint32 ziarnoPo;
    } przypadki[] = {
        {0, 100, {0, 3, 86, 20, 27, 67, 31, 16}, 694906232u},
        {123456789u, 80, {43, 31, 31, 2, 64, 68, 73, 4}, 230876653u},
        {0xFFFFFFFFu, 1000000, {968620, 201711, 519515, 132240, 874188}, 3754609368u},
        {42, 2147483647, {682808425, 1884326927, 441121872, 336883602}, 673767206u},
    };
    for (const auto &p : przypadki) {
        Losowanie los(p.ziarno);
        std::vector<qint32> w;
        for (size_t i = 0; i < p.wartosci.size(); ++i)
            w.push_back(los.losuj(p.zakres));
        EXPECT_EQ(w, p.wartosci) << "ziarno " << p.ziarno;
        EXPECT_EQ(los.ziarno(), p.ziarnoPo);
    }
    Losowanie los(7);
    // Ranges of 1 and 0 both give 0 and do not fail.
    EXPECT_EQ(los.losuj(1), 0);
    EXPECT_EQ(los.losuj(0), 0);
}

TEST(Losowanie, ZiarnoZPoryDnia)
{
    Losowanie los;
    los.ustawZiarnoZZegara(QTime(13, 45, 7, 250));
    // The seed is the milliseconds since midnight: ((13 · 60 + 45) · 60 + 7) · 1000 + 250 =
    // 49507250.
    EXPECT_EQ(los.ziarno(), quint32(((13 * 60 + 45) * 60 + 7) * 1000 + 250));
    los.ustawZiarnoZZegara(QTime(0, 0));
    EXPECT_EQ(los.ziarno(), 0u);
}

// Puts together the drawing data from the sets and from the recalculation's list of participating
// numbers.
DaneLosowania Dane(const Zbiory &z, const WynikPrzeliczenia &w, int rozmiar)
{
    DaneLosowania d;
    d.rozmiar = rozmiar;
    d.ulubione = z.ulubione;
    d.wagi = z.wagi;
    d.listaUdzialu = w.listaUdzialu;
    d.liczbaUdzialu = w.liczbaUdzialu;
    return d;
}

QStringList Generuj(const DaneLosowania &d, qint64 ile, quint32 ziarno)
{
    Losowanie los(ziarno);
    GeneratorZakladow g(d, ile);
    QStringList wynik;
    // Each attempt, accepted or rejected, draws from the same generator. The accepted bets
    // therefore also depend on the repeats that were turned down.
    while (g.przyjete() < ile)
        if (g.probuj(los))
            wynik.append(tekstLiczbZbioru(g.ostatni()));
    return wynik;
}

TEST(GeneratorZakladow, TeSameZakladyCoPorownywanieTekstow)
{
    // Same seed, same draws, same accepted and rejected bets as the
    // text-comparing form, also where nearly every draw near the end is a
    // repeat (every possible bet asked for) and with favourites of every weight.
    struct P
    {
        const char *opis;
        int od, do_, rozmiar;
        qint64 ile;
        std::vector<std::pair<int, int>> ulubione; // number, weight
    } przypadki[] = {
        {"20 liczb, rozmiar 3, wszystkie zakłady", 1, 20, 3, 1140, {}},
        {"80 liczb, rozmiar 10", 1, 80, 10, 500, {}},
        {"ulubione wszystkich wag", 1, 80, 8, 300, {{5, 100}, {17, 50}, {33, 25}, {70, 75}, {71, 30}}},
        {"30 liczb z ulubioną 100%, rozmiar 4, wszystkie", 1, 30, 4, 3654, {{3, 100}}},
        {"30 liczb z ulubionymi różnych wag, rozmiar 6", 1, 30, 6, 2000, {{3, 100}, {9, 25}, {28, 75}}},
        {"60 liczb, rozmiar 10", 11, 70, 10, 400, {}},
        {"70 liczb, rozmiar 2, wszystkie", 6, 75, 2, 2415, {}},
        {"12 liczb, rozmiar 10", 30, 41, 10, 66, {}},
        {"ulubiona spoza liczb biorących udział", 1, 20, 3, 190, {{50, 100}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Zbiory z;
        z.tylko(p.od, p.do_);
        for (auto [n, waga] : p.ulubione) {
            z.ulubione[n] = 1;
            z.wagi[n] = waga;
        }
        WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, p.rozmiar);
        // przeliczZbiory adds favourite 50 to the participating numbers. Here the list and udzial
        // are set back to 1..20 only.
        if (p.od == 1 && p.do_ == 20 && !p.ulubione.empty()) {
            // As a bet file may leave the sets: the favourite does not take part.
            z.tylko(1, 20);
            w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, p.rozmiar);
            for (int n = 1; n <= 80; ++n)
                z.udzial[n] = n <= 20;
            w.liczbaUdzialu = 20;
            for (int j = 1; j <= 80; ++j)
                w.listaUdzialu[j] = j <= 20 ? j : 0;
        } else {
            // Asking for more bets than exist could never be fulfilled.
            ASSERT_GE(w.liczbaMozliwych, quint64(p.ile));
        }
        for (quint32 ziarno : {0u, 987654321u}) {
            Losowanie los(ziarno);
            // The same seed feeds the text-comparing form and GeneratorZakladow, so the two lists
            // must match bet for bet.
            const QStringList wzorcowe
                = testy::generujWzorcowo(los, p.rozmiar, p.ile, z.ulubione, z.wagi, w.listaUdzialu, w.liczbaUdzialu);
            const QStringList nasze = Generuj(Dane(z, w, p.rozmiar), p.ile, ziarno);
            EXPECT_EQ(nasze, wzorcowe) << "ziarno " << ziarno;
        }
    }
}

TEST(GeneratorZakladow, ZakladyRozneRosnaceZUlubionymi)
{
    Zbiory z;
    // Weight 100 by default, so 5 is in every bet.
    z.ulubione[5] = 1; // always in
    z.ulubione[17] = 1, z.wagi[17] = 25; // now and then
    const WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, 6);
    const QStringList zaklady = Generuj(Dane(z, w, 6), 2000, 2024);
    ASSERT_EQ(zaklady.size(), 2000);
    EXPECT_EQ(QSet<QString>(zaklady.begin(), zaklady.end()).size(), 2000);
    int z17 = 0;
    for (const QString &t : zaklady) {
        ASSERT_TRUE(t.startsWith(QLatin1Char(' ')) && t.endsWith(QLatin1Char(' '))) << qPrintable(t);
        const QStringList liczby = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(liczby.size(), 6) << qPrintable(t);
        for (int i = 1; i < liczby.size(); ++i)
            ASSERT_LT(liczby[i - 1].toInt(), liczby[i].toInt()) << qPrintable(t);
        EXPECT_TRUE(t.contains(QStringLiteral(" 5 "))) << qPrintable(t);
        z17 += t.contains(QStringLiteral(" 17 ")) ? 1 : 0;
    }
    // 25% by weight plus about 4/79 from the fill: close to 29% of 2000.
    EXPECT_GT(z17, 450);
    EXPECT_LT(z17, 720);
}

TEST(GeneratorZakladow, WszystkieZakladyZ12Liczb)
{
    Zbiory z;
    // Twelve numbers at size 10: C(12, 10) = C(12, 2) = 66, and each bet is fixed by the pair it
    // leaves out. 66 distinct pairs prove every bet was drawn once.
    z.tylko(20, 31);
    const WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, 10);
    ASSERT_EQ(w.liczbaMozliwych, 66u);
    const QStringList zaklady = Generuj(Dane(z, w, 10), 66, 99);
    // Every one of the 66 bets leaves out two of the 12 numbers: all pairs occur once.
    QSet<QString> pominiete;
    for (const QString &t : zaklady) {
        QStringList brak;
        for (int n = 20; n <= 31; ++n)
            if (!t.contains(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')))
                brak.append(QString::number(n));
        ASSERT_EQ(brak.size(), 2) << qPrintable(t);
        pominiete.insert(brak.join(QLatin1Char(',')));
    }
    EXPECT_EQ(pominiete.size(), 66);
}

TEST(ZbiorZakladow, RozpoznajePowtorzeniaTakzePoPowiekszeniu)
{
    ZbiorZakladow zbior; // room for 64 at first
    std::vector<ZbiorLiczb> zbiory;
    for (int a = 1; a <= 80; ++a)
        for (int b = a; b <= 80; b += 7) {
            ZbiorLiczb z;
            z.dodaj(a);
            z.dodaj(b);
            zbiory.push_back(z);
        }
    zbiory.push_back(ZbiorLiczb()); // the empty set is a set too
    for (const ZbiorLiczb &z : zbiory)
        EXPECT_TRUE(zbior.dodaj(z));
    EXPECT_EQ(zbior.rozmiar(), qint64(zbiory.size()));
    for (const ZbiorLiczb &z : zbiory)
        EXPECT_FALSE(zbior.dodaj(z));
    EXPECT_EQ(zbior.rozmiar(), qint64(zbiory.size()));
}

TEST(losujZaklad, ZaMaloLiczbToBladZamiastNieskonczonejPetli)
{
    Zbiory z;
    // Only 1..3 take part. Size 4 cannot be filled and throws logic_error instead of drawing
    // forever, while size 3 has the one bet 1 2 3.
    z.tylko(1, 3);
    const WynikPrzeliczenia w = przeliczZbiory(z.udzial, z.ulubione, z.wagi, 4);
    Losowanie los(1);
    EXPECT_THROW(losujZaklad(los, Dane(z, w, 4)), std::logic_error);
    // Exactly enough numbers: the only bet.
    EXPECT_EQ(tekstLiczbZbioru(losujZaklad(los, Dane(z, w, 3))), QStringLiteral(" 1 2 3 "));
}

} // namespace
