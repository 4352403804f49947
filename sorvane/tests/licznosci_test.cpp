// Counts of numbers, pairs and triples: the index scheme against a
// lexicographic walk, the counts against a brute force over the results as
// numbers texts, the count lines, the tie order, the cap of the triple
// listings and stopping.
#include "licznosci.h"
#include "losowanie.h"
#include "zaklady.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

TEST(Licznosci, IndeksyWedlugPorzadkuLeksykograficznego)
{
    // The indices run 1, 2, ... in a lexicographic walk, so every index and
    // its inverse are checked, the ends included.
    int indeks = 0;
    for (int i = 1; i <= 80; ++i)
        for (int j = i + 1; j <= 80; ++j) {
            ASSERT_EQ(indeksPary(i, j), ++indeks) << i << "," << j;
            ASSERT_EQ(paraOIndeksie(indeks), (std::array<int, 2> {i, j}));
        }
    EXPECT_EQ(indeks, LiczbaPar);
    indeks = 0;
    for (int i = 1; i <= 80; ++i)
        for (int j = i + 1; j <= 80; ++j)
            for (int k = j + 1; k <= 80; ++k) {
                ASSERT_EQ(indeksTrojki(i, j, k), ++indeks) << i << "," << j << "," << k;
                ASSERT_EQ(trojkaOIndeksie(indeks), (std::array<int, 3> {i, j, k}));
            }
    EXPECT_EQ(indeks, LiczbaTrojek);

    struct Przypadek
    {
        std::array<int, 3> liczby;
        int indeks;
    };
    for (const Przypadek &p : {Przypadek {{1, 2, 0}, 1}, {{1, 80, 0}, 79}, {{2, 3, 0}, 80}, {{79, 80, 0}, 3160}})
        EXPECT_EQ(indeksPary(p.liczby[0], p.liczby[1]), p.indeks);
    for (const Przypadek &p : {Przypadek {{1, 2, 3}, 1}, {{1, 2, 80}, 78}, {{1, 3, 4}, 79}, {{78, 79, 80}, 82160}})
        EXPECT_EQ(indeksTrojki(p.liczby[0], p.liczby[1], p.liczby[2]), p.indeks);
}

TEST(Licznosci, LinieLicznosci)
{
    EXPECT_EQ(liniaLiczby(7, 12), QStringLiteral("7 = 12"));
    EXPECT_EQ(liniaPary(indeksPary(3, 17), 2), QStringLiteral("3,17 = 2"));
    EXPECT_EQ(liniaTrojki(indeksTrojki(3, 17, 25), 1), QStringLiteral("3,17,25 = 1"));
}

ZbiorLiczb Zbior(std::initializer_list<int> liczby)
{
    ZbiorLiczb z;
    for (int n : liczby)
        z.dodaj(n);
    return z;
}

// Random results of `ile` numbers (3 to 20 numbers when ile is 0).
std::vector<ZbiorLiczb> losoweWyniki(std::mt19937 &los, int wynikow, int ile)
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
        const auto wyniki = losoweWyniki(los, 1 + proba * 7, 0);
        QStringList linie;
        for (std::size_t w = 0; w < wyniki.size(); ++w)
            linie.append(QString::number(w + 1) + QStringLiteral(")=> 05.03.2001") + tekstLiczbZbioru(wyniki[w]));
        auto bezKroku = [](qint64) { return true; };

        Licznosci l;
        ASSERT_TRUE(l.liczPojedyncze(wyniki, bezKroku));
        for (int n = 1; n <= 80; ++n)
            ASSERT_EQ(l[n], std::count_if(linie.begin(), linie.end(), [&](const QString &s) { return Zawiera(s, n); }));
        ASSERT_TRUE(l.liczPary(wyniki, bezKroku));
        for (int i = 1; i <= 80; ++i)
            for (int j = i + 1; j <= 80; ++j)
                ASSERT_EQ(l[indeksPary(i, j)], std::count_if(linie.begin(), linie.end(), [&](const QString &s) {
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

// The listing by count from the results alone: every entry of the kind in
// lexicographic order with its count taken over the results, then, for each
// count value from the largest down to 0 (or up), the lines of the entries
// holding it. Nothing of the counting or listing code is used.
struct Listing
{
    qint32 najwieksza = 0;
    QStringList lista;
};
Listing listingPrzegladem(const std::vector<ZbiorLiczb> &wyniki, RodzajLicznosci rodzaj, bool malejaco, qsizetype limit)
{
    std::vector<std::pair<QString, qint32>> wpisy;
    const auto ile = [&](std::initializer_list<int> liczby) {
        return static_cast<qint32>(std::count_if(wyniki.begin(), wyniki.end(), [&](const ZbiorLiczb &z) {
            return std::all_of(liczby.begin(), liczby.end(), [&](int n) { return z.zawiera(n); });
        }));
    };
    const QString n = QStringLiteral("%1"), p = QStringLiteral("%1,%2"), t = QStringLiteral("%1,%2,%3");
    for (int i = 1; i <= 80; ++i) {
        if (rodzaj == RodzajLicznosci::Pojedyncze) {
            wpisy.emplace_back(n.arg(i), ile({i}));
            continue;
        }
        for (int j = i + 1; j <= 80; ++j) {
            if (rodzaj == RodzajLicznosci::Pary) {
                wpisy.emplace_back(p.arg(i).arg(j), ile({i, j}));
                continue;
            }
            for (int k = j + 1; k <= 80; ++k)
                wpisy.emplace_back(t.arg(i).arg(j).arg(k), ile({i, j, k}));
        }
    }
    Listing wynik;
    const qint32 m = std::max_element(wpisy.begin(), wpisy.end(), [](const auto &a, const auto &b) {
        return a.second < b.second;
    })->second;
    wynik.najwieksza = m;
    for (qint32 d = 0; d <= m; ++d) {
        const qint32 v = malejaco ? m - d : d;
        for (const auto &[nazwa, licznosc] : wpisy)
            if (licznosc == v && wynik.lista.size() < limit)
                wynik.lista.append(nazwa + QStringLiteral(" = ") + QString::number(v));
    }
    return wynik;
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
    ASSERT_TRUE(listujWedlugLicznosci(l, true, 1 << 30, lista, bezKroku));
    ASSERT_EQ(lista.size(), 80);
    EXPECT_EQ(lista.mid(0, 5),
        (QStringList {QStringLiteral("5 = 2"), QStringLiteral("7 = 2"), QStringLiteral("2 = 1"),
            QStringLiteral("9 = 1"), QStringLiteral("1 = 0")}));
    EXPECT_EQ(lista.last(), QStringLiteral("80 = 0"));
    EXPECT_EQ(listaKolejno(l).first(), QStringLiteral("1 = 0"));

    std::mt19937 los(3);
    const auto wyniki = losoweWyniki(los, 60, 20);
    // The last entry of a kind alone at the top: number 80, pair (79,80),
    // triple (78,79,80).
    const ZbiorLiczb osiemdziesiat = Zbior({80}), para = Zbior({79, 80}), trojka = Zbior({78, 79, 80});
    struct Przypadek
    {
        RodzajLicznosci rodzaj;
        std::vector<ZbiorLiczb> wyniki;
        bool malejaco;
        qsizetype limit;
    };
    for (const Przypadek &p : {Przypadek {RodzajLicznosci::Pary, wyniki, true, 1 << 30},
             {RodzajLicznosci::tabliceTrojek, wyniki, true, LimitLiniiTrojek},
             {RodzajLicznosci::tabliceTrojek, wyniki, false, LimitLiniiTrojek},
             {RodzajLicznosci::Pojedyncze, {osiemdziesiat}, true, 1 << 30},
             {RodzajLicznosci::Pojedyncze, {osiemdziesiat, osiemdziesiat}, false, 1 << 30},
             {RodzajLicznosci::Pojedyncze, {osiemdziesiat, a}, true, 3}, {RodzajLicznosci::Pary, {para}, true, 1 << 30},
             {RodzajLicznosci::Pary, {para, para}, false, 1 << 30},
             {RodzajLicznosci::tabliceTrojek, {trojka}, true, LimitLiniiTrojek}}) {
        SCOPED_TRACE(testing::Message() << int(p.rodzaj) << " z " << p.wyniki.size() << " wyników");
        if (p.rodzaj == RodzajLicznosci::Pojedyncze)
            ASSERT_TRUE(l.liczPojedyncze(p.wyniki, bezKroku));
        else if (p.rodzaj == RodzajLicznosci::Pary)
            ASSERT_TRUE(l.liczPary(p.wyniki, bezKroku));
        else
            ASSERT_TRUE(l.liczTrojki(p.wyniki, bezKroku));
        const Listing wzor = listingPrzegladem(p.wyniki, p.rodzaj, p.malejaco, p.limit);
        // A wrong top count would send the listing's sort out of its table.
        ASSERT_EQ(l.najwieksza(), wzor.najwieksza);
        QStringList wynik;
        qint64 kroki = 0;
        ASSERT_TRUE(listujWedlugLicznosci(l, p.malejaco, p.limit, wynik, [&](qint64 d) {
            EXPECT_EQ(d, kroki++);
            return true;
        }));
        EXPECT_EQ(kroki, wzor.najwieksza + 1);
        EXPECT_EQ(wynik, wzor.lista);
        EXPECT_LE(wynik.size(), p.limit);
    }
    // With every triple count 0 the list holds the first triples in
    // lexicographic order, up to the cap.
    ASSERT_TRUE(l.liczTrojki({a}, bezKroku)); // one triple only: 5,7,9
    ASSERT_TRUE(l.liczTrojki({}, bezKroku));
    QStringList zera;
    ASSERT_TRUE(listujWedlugLicznosci(l, false, LimitLiniiTrojek, zera, bezKroku));
    ASSERT_EQ(zera.size(), LimitLiniiTrojek);
    EXPECT_EQ(zera.first(), QStringLiteral("1,2,3 = 0"));
}

TEST(Licznosci, PrzerwanieZostawiaToCoZrobiono)
{
    std::mt19937 los(7);
    const auto wyniki = losoweWyniki(los, 10, 20);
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
    EXPECT_FALSE(listujWedlugLicznosci(pelne, true, LimitLiniiTrojek, lista, [](qint64 d) { return d < 2; }));
    ASSERT_TRUE(listujWedlugLicznosci(pelne, true, LimitLiniiTrojek, calosc, bezKroku));
    const qint32 m = pelne.najwieksza();
    qsizetype dwieWartosci = 0;
    for (int t = 1; t <= LiczbaTrojek; ++t)
        dwieWartosci += pelne[t] >= m - 1;
    EXPECT_EQ(lista, calosc.mid(0, dwieWartosci));
}

} // namespace
