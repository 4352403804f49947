// The results table on tables of 5,000 to 20,000 draws of 20 numbers, one
// draw a day:
//
//   Otworz                      reading a results file into the table (lines and their numbers)
//   Szukaj                      a combination no draw holds, so every line is tested
//   Wystapienia/Zbiory_*        the program's last occurrences (sets of numbers)
//   Wystapienia/Tekstem_*       the same, each number tested against each line as text
//
// The last occurrences run on draws from 1..80, where every number turns up
// within the last few dozen draws and the sets are done there, and on draws
// from 1..79, where 80 is never drawn and both forms go through every line.
// Both forms give the same 80 lines, checked before timing; both take a
// progress step per line, as the window's command does.
#include "liczby_tekstu.h"
#include "wyniki.h"
#include "wyniki_wzorcowo.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The file lines of `ile` draws of 20 numbers from 1..`zakres`.
QStringList liniePliku(int ile, int zakres)
{
    QRandomGenerator los(20240601u);
    QStringList linie;
    QDate data(1990, 1, 1);
    for (int i = 1; i <= ile; ++i, data = data.addDays(1)) {
        ZbiorLiczb z;
        while (z.liczba() < 20)
            z.dodaj(1 + los.bounded(zakres));
        QStringList liczby;
        for (int n : liczbyZbioru(z))
            liczby.append(QString::number(n));
        linie.append(QString::number(i) + QStringLiteral(". ") + data.toString(QStringLiteral("dd.MM.yyyy"))
            + QLatin1Char(' ') + liczby.join(QLatin1Char(',')));
    }
    return linie;
}

TablicaWynikow Tablica(int ile, int zakres)
{
    TablicaWynikow t;
    for (const QString &l : liniePliku(ile, zakres))
        t.dodaj(postacWyswietlana(l));
    return t;
}

// The progress dialog's part in every step: the steps done recorded and the
// abort flag read (kept from being folded away, as the real flag is).
struct Kroki
{
    qint64 zrobione = 0;
    quint8 przerwij = 0;
    auto krok()
    {
        return [this](qint64 z) {
            zrobione = z;
            benchmark::DoNotOptimize(przerwij);
            return przerwij == 0;
        };
    }
};

void Otworz(benchmark::State &stan)
{
    QTemporaryDir folder;
    const QString sciezka = folder.filePath(QStringLiteral("wyniki.txt"));
    QFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly)) {
        stan.SkipWithError("no scratch file");
        return;
    }
    plik.write((liniePliku(int(stan.range(0)), 80).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    plik.close();
    for (auto _ : stan) {
        std::optional<OdczytWynikow> odczyt = wczytajWyniki(sciezka);
        benchmark::DoNotOptimize(odczyt);
    }
    stan.SetComplexityN(stan.range(0));
}

void Szukaj(benchmark::State &stan)
{
    const TablicaWynikow t = Tablica(int(stan.range(0)), 80);
    const ZbiorLiczb kombinacja = liczbyTekstu(u" 1 2 3 4 5 6 7 8 9 10 ");
    if (t.szukaj(kombinacja, 0) != -1) {
        stan.SkipWithError("the combination is held");
        return;
    }
    for (auto _ : stan)
        benchmark::DoNotOptimize(t.szukaj(kombinacja, 0));
    stan.SetComplexityN(stan.range(0));
}

void Wystapienia(benchmark::State &stan, bool tekstem, int zakres)
{
    const TablicaWynikow t = Tablica(int(stan.range(0)), zakres);
    Kroki kroki;
    if (ostatnieWystapienia(t, kroki.krok()) != testy::ostatnieWystapieniaWzorcowo(t.linie(), kroki.krok())) {
        stan.SkipWithError("the two forms differ");
        return;
    }
    for (auto _ : stan) {
        auto w = tekstem ? testy::ostatnieWystapieniaWzorcowo(t.linie(), kroki.krok())
                         : ostatnieWystapienia(t, kroki.krok());
        benchmark::DoNotOptimize(w);
    }
    stan.SetComplexityN(stan.range(0));
}

} // namespace

BENCHMARK(Otworz)->RangeMultiplier(2)->Range(5000, 20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(Szukaj)->RangeMultiplier(2)->Range(5000, 20000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Wystapienia, Zbiory_1do80, false, 80)
    ->RangeMultiplier(2)
    ->Range(5000, 20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Wystapienia, Tekstem_1do80, true, 80)
    ->RangeMultiplier(2)
    ->Range(5000, 20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Wystapienia, Zbiory_80NigdyNieWylosowana, false, 79)
    ->RangeMultiplier(2)
    ->Range(5000, 20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Wystapienia, Tekstem_80NigdyNieWylosowana, true, 79)
    ->RangeMultiplier(2)
    ->Range(5000, 20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
