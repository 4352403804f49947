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
        EXPECT_EQ(s.Udzial[n], 1) << n;
        EXPECT_EQ(s.Ulubione[n], 0) << n;
        EXPECT_EQ(s.Wagi[n], 100) << n;
        EXPECT_EQ(s.BlokadyUlubionych[n], 1) << n;
        EXPECT_EQ(s.BlokadyUdzialu[n], 1) << n;
    }
    // Element 0 is no number.
    EXPECT_EQ(s.Udzial[0], 0);
    EXPECT_EQ(s.Wagi[0], 0);
    EXPECT_EQ(s.RozmiarWyniku, 1);
    EXPECT_EQ(s.Przerwij, 0);
    EXPECT_EQ(s.Cena, 0);
    EXPECT_EQ(s.Nagroda, 0);

    // The prize table: 37 prizes, the top one of each row for all numbers
    // hit, none for no hit or for more hits than numbers picked.
    int nagrody = 0;
    for (int v = 0; v <= 10; ++v)
        for (int h = 0; h <= 10; ++h) {
            nagrody += s.Wygrane[v][h] != 0;
            if (h == 0 || h > v) {
                EXPECT_EQ(s.Wygrane[v][h], 0) << v << " " << h;
            }
        }
    EXPECT_EQ(nagrody, 37);
    for (int v = 1; v <= 10; ++v)
        EXPECT_EQ(s.Wygrane[v][v], *std::max_element(std::begin(s.Wygrane[v]), std::end(s.Wygrane[v]))) << v;
    EXPECT_EQ(s.Wygrane[1][1], 2);
    EXPECT_EQ(s.Wygrane[5][5], 330);
    EXPECT_EQ(s.Wygrane[10][10], 100000);
    EXPECT_EQ(s.Wygrane[10][4], 1);
}

TEST(StanProgramu, PrzeliczenieZbiorow)
{
    StanProgramu s;
    s.przeliczZbiory(10); // all 80 listed
    ASSERT_EQ(s.ListaUdzialu[80], 80);

    // Numbers 1..40 take part; 5 and 17 are favourites, and so is 70, which
    // takes part from now on.
    for (int n = 41; n <= 80; ++n)
        s.Udzial[n] = 0;
    for (int n : {5, 17, 70})
        s.Ulubione[n] = 1;
    const WynikPrzeliczenia w = s.przeliczZbiory(6);
    EXPECT_EQ(s.Udzial[70], 1);
    EXPECT_EQ(s.LiczbaUlubionych, 3);
    EXPECT_EQ(s.WolnePole, 38);
    EXPECT_EQ(s.LiczbaMozliwych, 8436u); // C(38, 3)
    EXPECT_EQ(w.liczbaKombinacji, 300500200u); // C(80, 6), left to the caller
    EXPECT_EQ(s.LiczbaKombinacji, 0u);
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(s.BlokadyUdzialu[n], n == 5 || n == 17 || n == 70 ? 2 : 1) << n;
    // The list holds the 41 numbers ascending; the rest of the earlier,
    // longer list is cleared.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(s.ListaUdzialu[i], i);
    EXPECT_EQ(s.ListaUdzialu[41], 70);
    EXPECT_EQ(s.ListaUdzialu[42], 0);
    EXPECT_EQ(s.ListaUdzialu[80], 0);
    EXPECT_EQ(w.ulubione, QStringLiteral(" 5(100%) 17(100%) 70(100%) "));
}

TEST(StanProgramu, NoweZbioryZachowujaLubPrzywracajaWagi)
{
    StanProgramu s;
    s.Udzial[3] = 0;
    s.Ulubione[9] = 1;
    s.Wagi[9] = 25;
    s.wszystkieBezUlubionych();
    EXPECT_EQ(s.Udzial[3], 1);
    EXPECT_EQ(s.Ulubione[9], 0);
    EXPECT_EQ(s.Wagi[9], 25);
    s.pelneWagi();
    EXPECT_EQ(s.Wagi[9], 100);
    EXPECT_EQ(s.Wagi[0], 0);
}

} // namespace
