// The program state without any window: as start-up makes it, and its
// recalculation of the number sets.
#include "stan_programu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(StanProgramu, PoczatkowyJakPrzyStarcie)
{
    const StanProgramu s;
    for (int n = 1; n <= 80; ++n) {
        EXPECT_EQ(s.udzial[n], 1) << n;
        EXPECT_EQ(s.ulubione[n], 0) << n;
        EXPECT_EQ(s.wagi[n], 100) << n;
        EXPECT_EQ(s.blokadyUlubionych[n], 1) << n;
        EXPECT_EQ(s.blokadyUdzialu[n], 1) << n;
    }
    // Element 0 is no number.
    EXPECT_EQ(s.udzial[0], 0);
    EXPECT_EQ(s.wagi[0], 0);
    EXPECT_EQ(s.rozmiarWyniku, 1);
    EXPECT_EQ(s.przerwij, 0);
    EXPECT_EQ(s.cena, 0);
    EXPECT_EQ(s.nagroda, 0);

    // The prize table: 37 prizes, the top one of each row for all numbers
    // hit, none for no hit or for more hits than numbers picked.
    int nagrody = 0;
    for (int v = 0; v <= 10; ++v)
        for (int h = 0; h <= 10; ++h) {
            nagrody += s.wygrane[v][h] != 0;
            if (h == 0 || h > v) {
                EXPECT_EQ(s.wygrane[v][h], 0) << v << " " << h;
            }
        }
    EXPECT_EQ(nagrody, 37);
    for (int v = 1; v <= 10; ++v)
        EXPECT_EQ(s.wygrane[v][v], *std::max_element(std::begin(s.wygrane[v]), std::end(s.wygrane[v]))) << v;
    EXPECT_EQ(s.wygrane[1][1], 2);
    EXPECT_EQ(s.wygrane[5][5], 330);
    EXPECT_EQ(s.wygrane[10][10], 100000);
    EXPECT_EQ(s.wygrane[10][4], 1);
}

TEST(StanProgramu, PrzeliczenieZbiorow)
{
    StanProgramu s;
    s.przeliczZbiory(10); // all 80 listed
    ASSERT_EQ(s.listaUdzialu[80], 80);

    // Numbers 1..40 take part; 5 and 17 are favourites, and so is 70, which
    // takes part from now on.
    for (int n = 41; n <= 80; ++n)
        s.udzial[n] = 0;
    for (int n : {5, 17, 70})
        s.ulubione[n] = 1;
    const WynikPrzeliczenia w = s.przeliczZbiory(6);
    EXPECT_EQ(s.udzial[70], 1);
    EXPECT_EQ(s.liczbaUlubionych, 3);
    EXPECT_EQ(s.wolnePole, 38);
    EXPECT_EQ(s.liczbaMozliwych, 8436u); // C(38, 3)
    EXPECT_EQ(w.liczbaKombinacji, 300500200u); // C(80, 6), left to the caller
    EXPECT_EQ(s.liczbaKombinacji, 0u);
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(s.blokadyUdzialu[n], n == 5 || n == 17 || n == 70 ? 2 : 1) << n;
    // The list holds the 41 numbers ascending; the rest of the earlier,
    // longer list is cleared.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(s.listaUdzialu[i], i);
    EXPECT_EQ(s.listaUdzialu[41], 70);
    EXPECT_EQ(s.listaUdzialu[42], 0);
    EXPECT_EQ(s.listaUdzialu[80], 0);
    EXPECT_EQ(w.ulubione, QStringLiteral(" 5(100%) 17(100%) 70(100%) "));
}

TEST(StanProgramu, NoweZbioryZachowujaLubPrzywracajaWagi)
{
    StanProgramu s;
    s.udzial[3] = 0;
    s.ulubione[9] = 1;
    s.wagi[9] = 25;
    s.wszystkieBezUlubionych();
    EXPECT_EQ(s.udzial[3], 1);
    EXPECT_EQ(s.ulubione[9], 0);
    EXPECT_EQ(s.wagi[9], 25);
    s.pelneWagi();
    EXPECT_EQ(s.wagi[9], 100);
    EXPECT_EQ(s.wagi[0], 0);
}

} // namespace
