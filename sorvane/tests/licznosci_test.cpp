// Counts of numbers, pairs and triples: the index scheme against a
// lexicographic walk, the counts against a brute force over the results as
// numbers texts, the count lines, the tie order, the cap of the triple
// listings and stopping.
#include "licznosci.h"
#include "losowanie.h"
#include "zaklady.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Licznosci, IndeksyWedlugPorzadkuLeksykograficznego)
{
    // The indices run 1, 2, ... in a lexicographic walk, so every index and
    // its inverse are checked, the ends included.
    int indeks = 0;
    for (int i = 1; i <= 80; ++i)
        for (int j = i + 1; j <= 80; ++j) {
            ASSERT_EQ(IndeksPary(i, j), ++indeks) << i << "," << j;
            ASSERT_EQ(ParaOIndeksie(indeks), (std::array<int, 2> {i, j}));
        }
    EXPECT_EQ(indeks, LiczbaPar);
    indeks = 0;
    for (int i = 1; i <= 80; ++i)
        for (int j = i + 1; j <= 80; ++j)
            for (int k = j + 1; k <= 80; ++k) {
                ASSERT_EQ(IndeksTrojki(i, j, k), ++indeks) << i << "," << j << "," << k;
                ASSERT_EQ(TrojkaOIndeksie(indeks), (std::array<int, 3> {i, j, k}));
            }
    EXPECT_EQ(indeks, LiczbaTrojek);

    struct Przypadek
    {
        std::array<int, 3> liczby;
        int indeks;
    };
    for (const Przypadek &p : {Przypadek {{1, 2, 0}, 1}, {{1, 80, 0}, 79}, {{2, 3, 0}, 80}, {{79, 80, 0}, 3160}})
        EXPECT_EQ(IndeksPary(p.liczby[0], p.liczby[1]), p.indeks);
    for (const Przypadek &p : {Przypadek {{1, 2, 3}, 1}, {{1, 2, 80}, 78}, {{1, 3, 4}, 79}, {{78, 79, 80}, 82160}})
        EXPECT_EQ(IndeksTrojki(p.liczby[0], p.liczby[1], p.liczby[2]), p.indeks);
}

TEST(Licznosci, LinieLicznosci)
{
    EXPECT_EQ(LiniaLiczby(7, 12), QStringLiteral("7 = 12"));
    EXPECT_EQ(LiniaPary(IndeksPary(3, 17), 2), QStringLiteral("3,17 = 2"));
    EXPECT_EQ(LiniaTrojki(IndeksTrojki(3, 17, 25), 1), QStringLiteral("3,17,25 = 1"));
}

// Random results of `ile` numbers (3 to 20 numbers when ile is 0).
std::vector<ZbiorLiczb> LosoweWyniki(std::mt19937 &los, int wynikow, int ile)
{
    std::vector<ZbiorLiczb> wyniki;
    for (int w = 0; w < wynikow; ++w) {
        const int rozmiar = ile ? ile : std::uniform_int_distribution<int>(0, 20)(los);
        ZbiorLiczb z;
        while (z.liczba() < rozmiar)
            z.dodaj(std::uniform_int_distribution<int>(1, 80)(los));
        wyniki.push_back(z);
    }
    return wyniki;
}

bool Zawiera(const QString &linia, int n)
{
    return linia.contains(u' ' + QString::number(n) + u' ');
}

TEST(Licznosci, ZgodneZPrzeglademWszystkichKombinacji)
{
    // The reference walks every number, pair and triple against every line as
    // text, the display form with position and date, which hold no number.
    std::mt19937 los(18);
    for (int proba = 0; proba < 4; ++proba) {
        const auto wyniki = LosoweWyniki(los, 1 + proba * 7, 0);
        QStringList linie;
        for (std::size_t w = 0; w < wyniki.size(); ++w)
            linie.append(QString::number(w + 1) + QStringLiteral(")=> 05.03.2001") + TekstLiczb(wyniki[w]));
        auto bezKroku = [](qint64) { return true; };

        Licznosci l;
        ASSERT_TRUE(l.liczPojedyncze(wyniki, bezKroku));
        for (int n = 1; n <= 80; ++n)
            ASSERT_EQ(l[n], std::count_if(linie.begin(), linie.end(), [&](const QString &s) { return Zawiera(s, n); }));
        ASSERT_TRUE(l.liczPary(wyniki, bezKroku));
        for (int i = 1; i <= 80; ++i)
            for (int j = i + 1; j <= 80; ++j)
                ASSERT_EQ(l[IndeksPary(i, j)], std::count_if(linie.begin(), linie.end(), [&](const QString &s) {
                    return Zawiera(s, i) && Zawiera(s, j);
                }));
        ASSERT_TRUE(l.liczTrojki(wyniki, bezKroku));
        std::vector<qint32> wzor(LiczbaTrojek + 1);
        for (const QString &s : linie) {
            bool ma[81] = {};
            for (int n = 1; n <= 80; ++n)
                ma[n] = Zawiera(s, n);
            int indeks = 0;
            for (int i = 1; i <= 80; ++i)
                for (int j = i + 1; j <= 80; ++j)
                    for (int k = j + 1; k <= 80; ++k) {
                        ++indeks;
                        if (ma[i] && ma[j] && ma[k])
                            ++wzor[static_cast<std::size_t>(indeks)];
                    }
        }
        for (int t = 1; t <= LiczbaTrojek; ++t)
            ASSERT_EQ(l[t], wzor[static_cast<std::size_t>(t)]) << t;
    }
}

// The listing by count as the plain walk of every count value over every
// entry gives it.
QStringList ListingPrzegladem(const Licznosci &l, int rozmiar, bool malejaco, qsizetype limit)
{
    QStringList lista;
    const qint32 m = l.najwieksza();
    for (qint32 d = 0; d <= m; ++d) {
        const qint32 v = malejaco ? m - d : d;
        for (int i = 1; i <= rozmiar; ++i)
            if (l[i] == v && lista.size() < limit)
                lista.append(LiniaLicznosci(l.rodzaj(), i, v));
    }
    return lista;
}

TEST(Licznosci, KolejnoscRemisowILimitLinii)
{
    auto bezKroku = [](qint64) { return true; };
    // Two results: 5 and 7 occur twice, the rest of the numbers once or never.
    ZbiorLiczb a, b;
    for (int n : {5, 7, 9})
        a.dodaj(n);
    for (int n : {5, 7, 2})
        b.dodaj(n);
    Licznosci l;
    ASSERT_TRUE(l.liczPojedyncze({a, b}, bezKroku));
    QStringList lista;
    ASSERT_TRUE(ListujWedlugLicznosci(l, true, 1 << 30, lista, bezKroku));
    ASSERT_EQ(lista.size(), 80);
    EXPECT_EQ(lista.mid(0, 5),
        (QStringList {QStringLiteral("5 = 2"), QStringLiteral("7 = 2"), QStringLiteral("2 = 1"),
            QStringLiteral("9 = 1"), QStringLiteral("1 = 0")}));
    EXPECT_EQ(lista.last(), QStringLiteral("80 = 0"));
    EXPECT_EQ(ListaKolejno(l).first(), QStringLiteral("1 = 0"));

    std::mt19937 los(3);
    const auto wyniki = LosoweWyniki(los, 60, 20);
    struct Przypadek
    {
        RodzajLicznosci rodzaj;
        int rozmiar;
        bool malejaco;
        qsizetype limit;
    };
    for (const Przypadek &p : {Przypadek {RodzajLicznosci::Pary, LiczbaPar, true, 1 << 30},
             {RodzajLicznosci::Trojki, LiczbaTrojek, true, LimitLiniiTrojek},
             {RodzajLicznosci::Trojki, LiczbaTrojek, false, LimitLiniiTrojek}}) {
        if (p.rodzaj == RodzajLicznosci::Pary)
            ASSERT_TRUE(l.liczPary(wyniki, bezKroku));
        else
            ASSERT_TRUE(l.liczTrojki(wyniki, bezKroku));
        QStringList wynik;
        qint64 kroki = 0;
        ASSERT_TRUE(ListujWedlugLicznosci(l, p.malejaco, p.limit, wynik, [&](qint64 d) {
            EXPECT_EQ(d, kroki++);
            return true;
        }));
        EXPECT_EQ(kroki, l.najwieksza() + 1);
        EXPECT_EQ(wynik, ListingPrzegladem(l, p.rozmiar, p.malejaco, p.limit));
        EXPECT_LE(wynik.size(), p.limit);
    }
    // With every triple count 0 the list holds the first triples in
    // lexicographic order, up to the cap.
    ASSERT_TRUE(l.liczTrojki({a}, bezKroku)); // one triple only: 5,7,9
    ASSERT_TRUE(l.liczTrojki({}, bezKroku));
    QStringList zera;
    ASSERT_TRUE(ListujWedlugLicznosci(l, false, LimitLiniiTrojek, zera, bezKroku));
    ASSERT_EQ(zera.size(), LimitLiniiTrojek);
    EXPECT_EQ(zera.first(), QStringLiteral("1,2,3 = 0"));
}

TEST(Licznosci, PrzerwanieZostawiaToCoZrobiono)
{
    std::mt19937 los(7);
    const auto wyniki = LosoweWyniki(los, 10, 20);
    Licznosci pelne, przerwane;
    auto bezKroku = [](qint64) { return true; };
    ASSERT_TRUE(pelne.liczPojedyncze({wyniki.begin(), wyniki.begin() + 4}, bezKroku));
    EXPECT_FALSE(przerwane.liczPojedyncze(wyniki, [](qint64 d) { return d < 4; }));
    for (int n = 1; n <= 80; ++n)
        ASSERT_EQ(przerwane[n], pelne[n]);

    // A listing stopped at its third step keeps the lines of the first two
    // count values.
    ASSERT_TRUE(pelne.liczTrojki(wyniki, bezKroku));
    QStringList lista, calosc;
    EXPECT_FALSE(ListujWedlugLicznosci(pelne, true, LimitLiniiTrojek, lista, [](qint64 d) { return d < 2; }));
    ASSERT_TRUE(ListujWedlugLicznosci(pelne, true, LimitLiniiTrojek, calosc, bezKroku));
    const qint32 m = pelne.najwieksza();
    qsizetype dwieWartosci = 0;
    for (int t = 1; t <= LiczbaTrojek; ++t)
        dwieWartosci += pelne[t] >= m - 1;
    EXPECT_EQ(lista, calosc.mid(0, dwieWartosci));
}

} // namespace
