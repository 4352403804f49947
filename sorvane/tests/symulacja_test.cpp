// The simulation's check without windows: hits against a count of numbers
// held as text, the hit and summary lines with their marks, the sums and the
// balance, stopping.
#include "symulacja.h"
#include "zaklady.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

// Builds a ZbiorLiczb by adding each listed number in turn.
ZbiorLiczb Zbior(std::initializer_list<int> liczby)
{
    ZbiorLiczb z;
    for (int n : liczby)
        z.dodaj(n);
    return z;
}

TEST(Symulacja, TrafieniaJakPoliczoneWTekscie)
{
    std::mt19937 los(112);
    // Draws numbers in 1..80 until the set holds ile of them; the fixed seed makes the data the
    // same on every run.
    auto losowy = [&](int ile) {
        ZbiorLiczb z;
        while (z.liczba() < ile)
            z.dodaj(std::uniform_int_distribution<int>(1, 80)(los));
        return z;
    };
    std::vector<ZbiorLiczb> zaklady, wyniki;
    // Forty bets whose sizes cycle 1 to 10 through i % 10, against five results of 20 numbers.
    for (int i = 0; i < 40; ++i)
        zaklady.push_back(losowy(1 + i % 10));
    for (int i = 0; i < 5; ++i)
        wyniki.push_back(losowy(20));

    struct Trafiony
    {
        std::size_t wynik, zaklad;
        int h;
        bool operator==(const Trafiony &) const = default;
    };
    std::vector<Trafiony> wzor, lista;
    TrafieniaSprawdzenia wzorLiczby;
    const int prog = 2;
    for (std::size_t w = 0; w < wyniki.size(); ++w) {
        const QString wynik = tekstLiczbZbioru(wyniki[w]);
        for (std::size_t z = 0; z < zaklady.size(); ++z) {
            const QString zaklad = tekstLiniiZakladu(qint64(z + 1), zaklady[z]);
            // The reference count: a number is a hit when it appears, with a space on each side,
            // in both the result text and the bet line. A bet-number prefix such as 12)=> is
            // followed by a bracket, so it never matches.
            int h = 0;
            for (int n = 1; n <= 80; ++n)
                h += wynik.contains(u' ' + QString::number(n) + u' ')
                    && zaklad.contains(u' ' + QString::number(n) + u' ');
            // Pairs with no hit are not tallied, so the counts built by sprawdzTrafienia must
            // leave index 0 as it starts.
            if (h > 0)
                ++wzorLiczby.liczba[static_cast<std::size_t>(h)];
            if (h >= prog)
                wzor.push_back({w, z, h});
        }
    }
    TrafieniaSprawdzenia liczby;
    qint64 kroki = 0;
    ASSERT_TRUE(sprawdzTrafienia(
        zaklady, wyniki, prog, liczby,
        [&](qint64 s) {
            // The progress callback must get 0, 1, 2 and so on, once for each result-bet pair: 5 ×
            // 40 = 200 steps.
            EXPECT_EQ(s, kroki++);
            return true;
        },
        [&](std::size_t w, std::size_t z, int h) {
            lista.push_back({w, z, h});
            return true;
        }));
    EXPECT_EQ(kroki, qint64(zaklady.size() * wyniki.size()));
    EXPECT_EQ(lista, wzor); // grouped by result, in bet order
    EXPECT_EQ(liczby.liczba, wzorLiczby.liczba);

    // Stopped at the step of the third bet: the first two were checked.
    lista.clear();
    // The progress callback refuses from step 2 on, so the check returns false. With threshold 0,
    // at most the two pairs checked before the stop may be listed.
    EXPECT_FALSE(sprawdzTrafienia(
        zaklady, wyniki, 0, liczby, [](qint64 s) { return s < 2; },
        [&](std::size_t w, std::size_t z, int h) {
            lista.push_back({w, z, h});
            return true;
        }));
    EXPECT_LE(lista.size(), 2u);
}

TEST(Symulacja, ProgILiniePowyzejDziesieciu)
{
    // A bet of 12 numbers hit by all 12 gets no hit line; a threshold above
    // 10 lists nothing, while the counts stay complete.
    const std::vector<ZbiorLiczb> zaklady {Zbior({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), Zbior({1, 2, 3})};
    const std::vector<ZbiorLiczb> wyniki {
        Zbior({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})};
    for (int prog : {1, 11}) {
        TrafieniaSprawdzenia liczby;
        int linii = 0;
        // The 12-hit pair is counted at index 12 but never listed. The only line is the 3-number
        // bet's, and only when the threshold is 1.
        ASSERT_TRUE(sprawdzTrafienia(
            zaklady, wyniki, prog, liczby, [](qint64) { return true; },
            [&](std::size_t, std::size_t, int h) {
                EXPECT_EQ(h, 3);
                ++linii;
                return true;
            }));
        EXPECT_EQ(linii, prog == 1 ? 1 : 0);
        EXPECT_EQ(liczby.liczba[12], 1);
        EXPECT_EQ(liczby.liczba[3], 1);
        const auto sumy = sumyTrafien(liczby);
        // In the sums, the 12 hits land at index 10, the last of the eleven entries.
        EXPECT_EQ(sumy[10], 1);
        EXPECT_EQ(sumy[3], 1);
    }
}

TEST(Symulacja, ZnakiILiniePodsumowania)
{
    // Marks follow the factor row of the current bet size: with 10 numbers
    // 4 hits pay and 3 do not.
    WierszWygranych dziesiec {};
    dziesiec[4] = 1;
    dziesiec[5] = 2;
    // A paying hit count puts X and a space first; both forms show the count as [ k* ] before the
    // bet line.
    EXPECT_EQ(liniaTrafienia(dziesiec[4] != 0, 4, QStringLiteral("12)=> 3 5 17 25 44 61 ")),
        QStringLiteral("X [ 4* ] 12)=> 3 5 17 25 44 61 "));
    EXPECT_EQ(liniaTrafienia(dziesiec[3] != 0, 3, QStringLiteral("1)=> 3 ")), QStringLiteral("[ 3* ] 1)=> 3 "));

    // The summary: a mark where k is 1..10 and its factor is not 0, none
    // above 10 whatever the row holds.
    WierszWygranych wszystkie {};
    wszystkie.fill(3);
    WierszWygranych zDziesiecioma = dziesiec;
    zDziesiecioma[10] = 5;
    struct Przypadek
    {
        const char *opis;
        std::vector<std::pair<int, qint64>> liczby; // hits, pairs with them
        WierszWygranych wygrane;
        QStringList linie;
    };
    // In case 2, 10 hits are marked only because zDziesiecioma gives them a factor; case 3 shows
    // them unmarked with dziesiec.
    const Przypadek przypadki[] = {
        {"12, 4 i 3 trafienia", {{12, 1}, {4, 7}, {3, 2}}, dziesiec,
            {QStringLiteral("Liczba trafien 12 wyniosła: 1"), QStringLiteral("X Liczba trafien 4 wyniosła: 7"),
                QStringLiteral("Liczba trafien 3 wyniosła: 2")}},
        {"10 trafień płatnych", {{10, 2}, {9, 1}}, zDziesiecioma,
            {QStringLiteral("X Liczba trafien 10 wyniosła: 2"), QStringLiteral("Liczba trafien 9 wyniosła: 1")}},
        {"10 trafień bez wygranej", {{10, 2}}, dziesiec, {QStringLiteral("Liczba trafien 10 wyniosła: 2")}},
        {"11 i 1 trafienie, każde płatne do 10", {{80, 1}, {11, 4}, {1, 6}}, wszystkie,
            {QStringLiteral("Liczba trafien 80 wyniosła: 1"), QStringLiteral("Liczba trafien 11 wyniosła: 4"),
                QStringLiteral("X Liczba trafien 1 wyniosła: 6")}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TrafieniaSprawdzenia t;
        // Each pair sets the tally for one hit count directly; the tally is indexed as far as 80.
        for (const auto &[h, ile] : p.liczby)
            t.liczba[static_cast<std::size_t>(h)] = ile;
        EXPECT_EQ(liniePodsumowania(t, p.wygrane), p.linie);
    }
}

TEST(Symulacja, obliczBilans)
{
    // With the Polish locale, the expected texts use a decimal comma and no digit grouping.
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    WierszWygranych dziesiec {};
    dziesiec[5] = 2;
    struct Przypadek
    {
        const char *nazwa;
        DaneBilansu dane;
        std::array<qint64, 11> sumy;
        QString tekst;
    };
    std::array<qint64, 11> piec {};
    piec[5] = 1;
    // 3,000,000 bets of factor 1000 hit 5: the products pass 2^31.
    std::array<qint64, 11> duzo {};
    // Three million times a factor of 1000 gives 3,000,000,000, past 2^31 = 2,147,483,648.
    duzo[5] = 3'000'000;
    WierszWygranych tysiac {};
    tysiac[5] = 1000;
    const Przypadek przypadki[] = {
        {"one result, 10 numbers, 5 hits", {dziesiec, 2, 1, 1, 1, 1}, piec, QStringLiteral("3,00")},
        {"no prize, no price", {dziesiec, 0, 0, 1, 1, 1}, piec, QStringLiteral("0,00")},
        {"no hit", {dziesiec, 2, 1.5, 3, 10, 2}, {}, QStringLiteral("-90,00")},
        {"beyond 32 bits", {tysiac, 1, 1, 1000, 3'000'000, 1}, duzo, QStringLiteral("2997000000000,00")},
    };
    // Each balance is turned into text and must carry the fixed Polish caption before the amount.
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(tekstBilansu(obliczBilans(p.dane, p.sumy), polski),
            QStringLiteral("Szacowany bilans pieniężny zakładów = ") + p.tekst)
            << p.nazwa;
}

} // namespace
