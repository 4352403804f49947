// Counts of triples and the simulation check, each against the form that
// tests the numbers of a line as text.
//
//   tabliceTrojek/wzorcowo/D   every one of the 82,160 triples tested against every
//                       line (" i ", " j ", " k " searched in its text), then
//                       the listing by count walking all triples once per
//                       count value; D draws of 20 numbers
//   tabliceTrojek/Zbiory/D     the program's counts: the 1,140 triples each draw
//                       holds, by a rank table, and the same listing
//   Sprawdzenie/Tekstowo  10,000 bets against 1,000 results, every number of
//                       a result searched as text in every bet line
//   Sprawdzenie/Zbiory  the program's check: 80-bit sets and popcounts, the
//                       lines' numbers read first
//   Sprawdzenie/Czytanie  reading the numbers of the same bet and result
//                       lines alone
// Compare per draw (items/s) where the draw counts differ: the text form of
// the triple counts takes about a second for a few hundred draws.
#include "liczby_tekstu.h"
#include "licznosci.h"
#include "symulacja.h"
#include "zaklady.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::vector<ZbiorLiczb> losowe(int ile, int rozmiar, unsigned ziarno)
{
    std::mt19937 los(ziarno);
    std::vector<ZbiorLiczb> wynik;
    wynik.reserve(static_cast<std::size_t>(ile));
    for (int i = 0; i < ile; ++i) {
        ZbiorLiczb z;
        while (z.liczba() < rozmiar)
            z.dodaj(std::uniform_int_distribution<int>(1, 80)(los));
        wynik.push_back(z);
    }
    return wynik;
}

QStringList linieWynikow(const std::vector<ZbiorLiczb> &wyniki)
{
    QStringList linie;
    for (std::size_t i = 0; i < wyniki.size(); ++i)
        linie.append(QString::number(i + 1) + QStringLiteral(")=> 05.03.2001") + tekstLiczbZbioru(wyniki[i]));
    return linie;
}

const std::array<QString, 81> &Igly()
{
    static const std::array<QString, 81> igly = [] {
        std::array<QString, 81> a;
        for (int n = 1; n <= 80; ++n)
            a[static_cast<std::size_t>(n)] = u' ' + QString::number(n) + u' ';
        return a;
    }();
    return igly;
}

QStringList trojkiWzorcowo(const QStringList &linie)
{
    const auto &igly = Igly();
    std::vector<qint32> licz(LiczbaTrojek + 1);
    for (const QString &s : linie) {
        int indeks = 0;
        for (int i = 1; i <= 80; ++i)
            for (int j = i + 1; j <= 80; ++j)
                for (int k = j + 1; k <= 80; ++k) {
                    ++indeks;
                    if (s.contains(igly[std::size_t(i)]) && s.contains(igly[std::size_t(j)])
                        && s.contains(igly[std::size_t(k)]))
                        ++licz[std::size_t(indeks)];
                }
    }
    const qint32 m = *std::max_element(licz.begin(), licz.end());
    QStringList lista;
    for (qint32 v = m; v >= 0; --v)
        for (int t = 1; t <= LiczbaTrojek; ++t)
            if (licz[std::size_t(t)] == v && lista.size() < LimitLiniiTrojek)
                lista.append(liniaTrojki(t, v));
    return lista;
}

QStringList trojkiZbiorami(const std::vector<ZbiorLiczb> &wyniki)
{
    Licznosci l;
    l.liczTrojki(wyniki, [](qint64) { return true; });
    QStringList lista;
    listujWedlugLicznosci(l, true, LimitLiniiTrojek, lista, [](qint64) { return true; });
    return lista;
}

void TrojkiWzorcowoBench(benchmark::State &stan)
{
    const auto wyniki = losowe(static_cast<int>(stan.range(0)), 20, 1);
    const QStringList linie = linieWynikow(wyniki);
    if (trojkiWzorcowo(linie) != trojkiZbiorami(wyniki))
        stan.SkipWithError("the listings differ");
    for (auto _ : stan)
        benchmark::DoNotOptimize(trojkiWzorcowo(linie));
    stan.SetItemsProcessed(stan.iterations() * stan.range(0));
}

void TrojkiZbioramiBench(benchmark::State &stan)
{
    const auto wyniki = losowe(static_cast<int>(stan.range(0)), 20, 1);
    for (auto _ : stan)
        benchmark::DoNotOptimize(trojkiZbiorami(wyniki));
    stan.SetItemsProcessed(stan.iterations() * stan.range(0));
}

struct DaneSymulacji
{
    QStringList zaklady, wyniki;
    DaneSymulacji()
    {
        const auto z = losowe(10000, 6, 2);
        for (std::size_t i = 0; i < z.size(); ++i)
            zaklady.append(tekstLiniiZakladu(qint64(i + 1), z[i]));
        for (const ZbiorLiczb &w : losowe(1000, 20, 3))
            wyniki.append(tekstLiczbZbioru(w));
    }
};

const DaneSymulacji &Dane()
{
    static const DaneSymulacji dane;
    return dane;
}

std::vector<ZbiorLiczb> Czytaj(const QStringList &linie)
{
    std::vector<ZbiorLiczb> zbiory;
    zbiory.reserve(static_cast<std::size_t>(linie.size()));
    for (const QString &l : linie)
        zbiory.push_back(liczbyTekstu(l));
    return zbiory;
}

void CzytanieBench(benchmark::State &stan)
{
    const auto &d = Dane();
    for (auto _ : stan) {
        benchmark::DoNotOptimize(Czytaj(d.zaklady));
        benchmark::DoNotOptimize(Czytaj(d.wyniki));
    }
}

qint64 sprawdzZbiorami(const DaneSymulacji &d)
{
    const auto zaklady = Czytaj(d.zaklady);
    const auto wyniki = Czytaj(d.wyniki);
    TrafieniaSprawdzenia t;
    qint64 linii = 0;
    sprawdzTrafienia(
        zaklady, wyniki, 4, t, [](qint64) { return true; },
        [&](std::size_t, std::size_t, int) {
            ++linii;
            return true;
        });
    return linii + t.liczba[1];
}

qint64 sprawdzTekstowo(const DaneSymulacji &d)
{
    const auto &igly = Igly();
    std::array<qint64, 81> liczba {};
    qint64 linii = 0;
    for (const QString &w : d.wyniki) {
        int liczby[80];
        int ile = 0;
        for (int n = 1; n <= 80; ++n)
            if (w.contains(igly[std::size_t(n)]))
                liczby[ile++] = n;
        for (const QString &z : d.zaklady) {
            int h = 0;
            for (int i = 0; i < ile; ++i)
                h += z.contains(igly[std::size_t(liczby[i])]);
            if (h > 0)
                ++liczba[std::size_t(h)];
            linii += h >= 4 && h <= 10;
        }
    }
    return linii + liczba[1];
}

void SprawdzZbioramiBench(benchmark::State &stan)
{
    if (sprawdzZbiorami(Dane()) != sprawdzTekstowo(Dane()))
        stan.SkipWithError("the checks differ");
    for (auto _ : stan)
        benchmark::DoNotOptimize(sprawdzZbiorami(Dane()));
}

void SprawdzTekstowoBench(benchmark::State &stan)
{
    for (auto _ : stan)
        benchmark::DoNotOptimize(sprawdzTekstowo(Dane()));
}

} // namespace

BENCHMARK(TrojkiWzorcowoBench)->Name("Trojki/Wzorcowo")->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TrojkiZbioramiBench)->Name("Trojki/Zbiory")->Arg(300)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SprawdzTekstowoBench)->Name("Sprawdzenie/Tekstowo")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SprawdzZbioramiBench)->Name("Sprawdzenie/Zbiory")->Unit(benchmark::kMillisecond);
BENCHMARK(CzytanieBench)->Name("Sprawdzenie/Czytanie")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
