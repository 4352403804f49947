// Coupon geometry: the marks' rectangles in printer pixels at two
// resolutions for numbers in every block and row and for the fixed rows,
// both orientations, the coupons of a bet list, the test coupon and the
// preview's layout. Expected pixels are worked out by hand from the
// millimetres (rounding halves to even).
#include "kupon.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<Kratka> kratkiJednejLiczby(int n, int blok)
{
    quint8 wybor[81] = {};
    wybor[n] = 1;
    std::vector<Kratka> k;
    kratkiZakladu(wybor, OdstepBlokowMm * blok, k);
    return k;
}

TEST(GeometriaKuponu, ZnakiLiczbWKazdymBlokuIWierszu)
{
    struct P
    {
        int n, blok;
        bool poziomo;
        int dpi;
        double x, y; // offsets, mm
        QRect oczekiwany;
    } przypadki[] = {
        // 300 dpi, no offsets, horizontal: rows 1..3 of each block.
        {1, 0, true, 300, 0.0, 0.0, {2, 78, 19, 31}},
        {30, 0, true, 300, 0.0, 0.0, {1290, 78, 19, 31}},
        {45, 0, true, 300, 0.0, 0.0, {624, 154, 19, 30}},
        {31, 1, true, 300, 0.0, 0.0, {2, 378, 19, 31}},
        {60, 1, true, 300, 0.0, 0.0, {1290, 378, 19, 31}},
        {75, 1, true, 300, 0.0, 0.0, {624, 454, 19, 31}},
        {61, 2, true, 300, 0.0, 0.0, {2, 678, 19, 31}},
        {80, 2, true, 300, 0.0, 0.0, {846, 678, 19, 31}},
        {2, 2, true, 300, 0.0, 0.0, {47, 527, 19, 31}},
        // The same boxes on a vertical coupon: b runs from the right edge.
        {1, 0, false, 300, 0.0, 0.0, {860, 2, 30, 19}},
        {30, 0, false, 300, 0.0, 0.0, {860, 1290, 30, 19}},
        {45, 0, false, 300, 0.0, 0.0, {784, 624, 31, 19}},
        {31, 1, false, 300, 0.0, 0.0, {560, 2, 30, 19}},
        {60, 1, false, 300, 0.0, 0.0, {560, 1290, 30, 19}},
        {75, 1, false, 300, 0.0, 0.0, {484, 624, 31, 19}},
        {61, 2, false, 300, 0.0, 0.0, {259, 2, 31, 19}},
        {80, 2, false, 300, 0.0, 0.0, {259, 846, 31, 19}},
        {2, 2, false, 300, 0.0, 0.0, {411, 47, 31, 19}},
        // 360 dpi with offsets of 2.5 and 1.2 mm.
        {1, 0, true, 360, 2.5, 1.2, {38, 111, 23, 37}},
        {30, 0, true, 360, 2.5, 1.2, {1584, 111, 22, 37}},
        {45, 0, true, 360, 2.5, 1.2, {784, 202, 23, 36}},
        {31, 1, true, 360, 2.5, 1.2, {38, 471, 23, 37}},
        {60, 1, true, 360, 2.5, 1.2, {1584, 471, 22, 37}},
        {75, 1, true, 360, 2.5, 1.2, {784, 562, 23, 37}},
        {61, 2, true, 360, 2.5, 1.2, {38, 831, 23, 37}},
        {80, 2, true, 360, 2.5, 1.2, {1051, 831, 22, 37}},
        {2, 2, true, 360, 2.5, 1.2, {92, 649, 22, 37}},
        {1, 0, false, 360, 2.5, 1.2, {1067, 20, 37, 23}},
        {30, 0, false, 360, 2.5, 1.2, {1067, 1565, 37, 23}},
        {45, 0, false, 360, 2.5, 1.2, {976, 766, 37, 23}},
        {31, 1, false, 360, 2.5, 1.2, {707, 20, 37, 23}},
        {60, 1, false, 360, 2.5, 1.2, {707, 1565, 37, 23}},
        {75, 1, false, 360, 2.5, 1.2, {616, 766, 37, 23}},
        {61, 2, false, 360, 2.5, 1.2, {347, 20, 37, 23}},
        {80, 2, false, 360, 2.5, 1.2, {347, 1032, 37, 23}},
        {2, 2, false, 360, 2.5, 1.2, {529, 73, 36, 23}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.n << " w bloku " << p.blok << (p.poziomo ? " poziomo " : " pionowo ")
                                        << p.dpi << " dpi");
        const std::vector<Kratka> k = kratkiJednejLiczby(p.n, p.blok);
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ(prostokatZnaku(k[0], p.x, p.y, p.poziomo, p.dpi, p.dpi), p.oczekiwany);
    }
}

TEST(GeometriaKuponu, ZnakiWierszyStalych)
{
    struct P
    {
        const char *opis;
        int kolumna, wiersz;
        bool poziomo;
        int dpi;
        double x, y;
        QRect oczekiwany;
    } przypadki[] = {
        {"znak stały", 31, 4, true, 300, 0.0, 0.0, {1379, 305, 19, 31}},
        {"rozmiar 10", 9, 0, true, 300, 0.0, 0.0, {402, 2, 19, 31}},
        {"rozmiar 1", 0, 0, true, 300, 0.0, 0.0, {2, 2, 19, 31}},
        {"12 losowań", 11, 10, true, 300, 0.0, 0.0, {491, 759, 19, 31}},
        {"krotność 10", 9, 11, true, 300, 0.0, 0.0, {402, 835, 19, 31}},
        {"znak stały", 31, 4, false, 300, 0.0, 0.0, {633, 1379, 30, 19}},
        // Vertical: the bet size row runs down the right edge, 79.2 to 81.8 mm.
        {"rozmiar 10", 9, 0, false, 300, 0.0, 0.0, {935, 402, 31, 19}},
        {"rozmiar 1", 0, 0, false, 300, 0.0, 0.0, {935, 2, 31, 19}},
        {"12 losowań", 11, 10, false, 300, 0.0, 0.0, {178, 491, 31, 19}},
        {"krotność 10", 9, 11, false, 300, 0.0, 0.0, {103, 402, 30, 19}},
        {"znak stały", 31, 4, true, 360, 2.5, 1.2, {1690, 383, 23, 37}},
        {"rozmiar 10", 9, 0, true, 360, 2.5, 1.2, {518, 20, 23, 37}},
        {"rozmiar 1", 0, 0, true, 360, 2.5, 1.2, {38, 20, 23, 37}},
        {"12 losowań", 11, 10, true, 360, 2.5, 1.2, {624, 928, 23, 37}},
        {"krotność 10", 9, 11, true, 360, 2.5, 1.2, {518, 1019, 23, 37}},
        {"znak stały", 31, 4, false, 360, 2.5, 1.2, {795, 1672, 36, 23}},
        {"rozmiar 10", 9, 0, false, 360, 2.5, 1.2, {1158, 499, 37, 23}},
        {"rozmiar 1", 0, 0, false, 360, 2.5, 1.2, {1158, 20, 37, 23}},
        {"12 losowań", 11, 10, false, 360, 2.5, 1.2, {249, 606, 37, 23}},
        {"krotność 10", 9, 11, false, 360, 2.5, 1.2, {159, 499, 36, 23}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.opis << (p.poziomo ? " poziomo " : " pionowo ") << p.dpi << " dpi");
        EXPECT_EQ(prostokatZnaku(kratkaWiersza(p.kolumna, p.wiersz), p.x, p.y, p.poziomo, p.dpi, p.dpi), p.oczekiwany);
    }
    // Each axis takes its own resolution.
    EXPECT_EQ(prostokatZnaku(kratkaWiersza(31, 4), 0, 0, true, 300, 600), QRect(1379, 610, 19, 62));
}

TEST(GeometriaKuponu, ZaokraglenieIZerowaRozdzielczosc)
{
    EXPECT_EQ(zaokraglijDoParzystej(2.5), 2);
    EXPECT_EQ(zaokraglijDoParzystej(3.5), 4);
    EXPECT_EQ(zaokraglijDoParzystej(-2.5), -2);
    EXPECT_EQ(zaokraglijDoParzystej(2.4999), 2);
    EXPECT_EQ(mmNaPiksele(25.4, 600), 600);
    EXPECT_DOUBLE_EQ(pikseleNaMm(600, 600), 25.4);
    // A printer that reports no resolution: no division by zero, no marks.
    EXPECT_EQ(mmNaPiksele(10, 0), 0);
    EXPECT_EQ(pikseleNaMm(10, 0), 0);
    EXPECT_EQ(pikseleNaMm(10, -1), 0);
    EXPECT_TRUE(prostokatZnaku(kratkaWiersza(31, 4), 1, 1, true, 0, 0).isEmpty());
}

TEST(GeometriaKuponu, WyborZLiniiZakladu)
{
    quint8 wybor[81];
    wyborZLinii(QStringLiteral("33)=> 4 9 33 80 "), wybor);
    QSet<int> wybrane;
    for (int n = 1; n <= 80; ++n)
        if (wybor[n])
            wybrane.insert(n);
    EXPECT_EQ(wybrane, (QSet<int> {4, 9, 33, 80}));
    // The position before ")=>" is no number of the bet.
    wyborZLinii(QStringLiteral("7)=> 1 2 "), wybor);
    EXPECT_EQ(wybor[7], 0);
    EXPECT_EQ(wybor[1], 1);
}

TEST(GeometriaKuponu, KuponyListyZakladow)
{
    EXPECT_EQ(ileKuponow(0), 0);
    EXPECT_EQ(ileKuponow(1), 1);
    EXPECT_EQ(ileKuponow(3), 1);
    EXPECT_EQ(ileKuponow(4), 2);
    EXPECT_EQ(ileKuponow(10000), 3334);

    ZakladyKuponow z;
    z.rozmiarZakladu = 3;
    z.losowania = 12;
    z.krotnosc = 2;
    EXPECT_TRUE(kuponyDoDruku(z).empty());

    z.linie = {QStringLiteral("1)=> 1 31 61 "), QStringLiteral("2)=> 30 60 80 "), QStringLiteral("3)=> 2 3 4 ")};
    EXPECT_EQ(kuponyDoDruku(z).size(), 1u);

    z.linie << QStringLiteral("4)=> 5 6 7 ");
    const auto kupony = kuponyDoDruku(z);
    ASSERT_EQ(kupony.size(), 2u);
    const std::vector<Kratka> stale
        = {kratkaWiersza(2, 0), kratkaWiersza(31, 4), kratkaWiersza(11, 10), kratkaWiersza(1, 11)};
    // Coupon 1: bet 1 in block 0 (rows 1, 2, 3), bet 2 in block 1, bet 3 in
    // block 2, then the bet size, fixed, draws and stake marks.
    std::vector<Kratka> pierwszy
        = {{0, 6.41}, {0, 2 * 6.41}, {0, 3 * 6.41}, {29 * 3.76, 6.41 + 19}, {29 * 3.76, 2 * 6.41 + 19},
            {19 * 3.76, 3 * 6.41 + 19}, {3.76, 6.41 + 38}, {2 * 3.76, 6.41 + 38}, {3 * 3.76, 6.41 + 38}};
    pierwszy.insert(pierwszy.end(), stale.begin(), stale.end());
    ASSERT_EQ(kupony[0].size(), pierwszy.size());
    for (size_t i = 0; i < pierwszy.size(); ++i) {
        EXPECT_NEAR(kupony[0][i].a, pierwszy[i].a, 1e-9) << i;
        EXPECT_NEAR(kupony[0][i].b, pierwszy[i].b, 1e-9) << i;
    }
    // Coupon 2: the fourth bet in block 0, blocks 1 and 2 empty.
    std::vector<Kratka> drugi = {{4 * 3.76, 6.41}, {5 * 3.76, 6.41}, {6 * 3.76, 6.41}};
    drugi.insert(drugi.end(), stale.begin(), stale.end());
    ASSERT_EQ(kupony[1].size(), drugi.size());
    for (size_t i = 0; i < drugi.size(); ++i) {
        EXPECT_NEAR(kupony[1][i].a, drugi[i].a, 1e-9) << i;
        EXPECT_NEAR(kupony[1][i].b, drugi[i].b, 1e-9) << i;
    }
    // The bet size mark follows the window, not the numbers in the bets.
    z.rozmiarZakladu = 10;
    EXPECT_EQ(kuponyDoDruku(z)[1][3], kratkaWiersza(9, 0));
}

TEST(GeometriaKuponu, KuponTestowy)
{
    const std::vector<Kratka> k = kratkiKuponuTestowego();
    ASSERT_EQ(k.size(), 273u); // 3 x 80 numbers, 10 sizes, 12 draws, 10 stakes, the fixed mark
    // Every mark in a box of its own.
    QSet<QPair<int, int>> pudelka;
    for (const Kratka &x : k)
        pudelka.insert({qRound(x.a / KrokKolumnyMm * 100), qRound(x.b * 100)});
    EXPECT_EQ(pudelka.size(), 273);
    const auto ile = [&](double b) {
        return std::count_if(k.begin(), k.end(), [b](const Kratka &x) { return std::abs(x.b - b) < 1e-9; });
    };
    EXPECT_EQ(ile(0), 10);
    EXPECT_EQ(ile(10 * KrokWierszaMm), 12);
    EXPECT_EQ(ile(11 * KrokWierszaMm), 10);
    EXPECT_EQ(ile(4 * KrokWierszaMm), 1);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(ile(1 * KrokWierszaMm + 19 * s), 30) << s;
        EXPECT_EQ(ile(2 * KrokWierszaMm + 19 * s), 30) << s;
        EXPECT_EQ(ile(3 * KrokWierszaMm + 19 * s), 20) << s;
    }
}

TEST(GeometriaKuponu, UkladPodgladu)
{
    struct P
    {
        const char *opis;
        QSize strona, panel;
        double x, y;
        bool poziomo;
        double skala;
        QRect strona_, kupon, strzalka;
    } przypadki[] = {
        // A4 upright at 600 dpi in the design panel: the height decides.
        {"A4 pionowo, kupon poziomo", {4961, 7016}, {229, 271}, 0, 0, true, 7016.0 / 251, {26, 10, 177, 251},
            {26, 10, 156, 69}, {27, 11, 19, 67}},
        {"A4 pionowo, kupon pionowo, przesunięty", {4961, 7016}, {229, 271}, 10, 25.5, false, 7016.0 / 251,
            {26, 10, 177, 251}, {34, 32, 69, 156}, {35, 33, 67, 19}},
        // A4 across: the width decides, the page is centred vertically.
        {"A4 poziomo", {7016, 4961}, {229, 271}, 3, 4, true, 7016.0 / 209, {10, 62, 209, 148}, {12, 65, 130, 58},
            {13, 66, 16, 56}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const UkladPodgladu u = ulozPodglad(p.strona, p.panel, 600, 600, p.x, p.y, p.poziomo);
        EXPECT_DOUBLE_EQ(u.skala, p.skala);
        EXPECT_EQ(u.strona, p.strona_);
        EXPECT_EQ(u.kupon, p.kupon);
        EXPECT_EQ(u.strzalka, p.strzalka);
    }
    // No page (no printer) or no room: nothing is drawn, nothing divided by 0.
    for (const auto &[strona, panel] :
        {std::pair {QSize(0, 0), QSize(229, 271)}, std::pair {QSize(4961, 7016), QSize(20, 20)}}) {
        const UkladPodgladu u = ulozPodglad(strona, panel, 600, 600, 0, 0, true);
        EXPECT_EQ(u.skala, 0);
        EXPECT_TRUE(u.kupon.isEmpty());
    }
}

} // namespace
