// Bet generation on the hardest case the main window allows: 40 numbers
// taking part, bet size 3, every one of the 9,880 possible bets asked for,
// so that near the end nearly every draw repeats an earlier bet.
//
//   Generuj/wzorcowo     each new bet compared as text with all earlier ones
//   Generuj/Hash         the program's generator (hash of the bet's set)
//   Okno/calePolecenie   the whole "Generowanie zakładów" command, list included
//   Okno/tylkoLista      filling the bet list with the same lines, nothing else
//
// And the settings file: reading one key (wartoscZIni) and setting one
// (iniZWartoscia) in a file whose price holds a value of n bytes, then in
// one of n/32 short lines; both must stay linear in the file's size.
#include "dialog_postepu.h"
#include "losowanie.h"
#include "okna_pomocnicze.h"
#include "okno_glowne.h"
#include "rejestr.h"
#include "stan_programu.h"
#include "wspolne.h"
#include "zaklady.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int Liczb = 40;
constexpr int Rozmiar = 3;
constexpr qint64 Zakladow = 9880;
constexpr quint32 Ziarno = 20240601u;

struct Zbiory
{
    quint8 udzial[81] = {};
    quint8 ulubione[81] = {};
    qint32 wagi[81] = {};
    WynikPrzeliczenia w;
    Zbiory()
    {
        for (int n = 1; n <= 80; ++n) {
            udzial[n] = n <= Liczb ? 1 : 0;
            wagi[n] = 100;
        }
        w = przeliczZbiory(udzial, ulubione, wagi, Rozmiar);
    }
};

void wzorcowo(benchmark::State &stan)
{
    Zbiory z;
    for (auto _ : stan) {
        Losowanie los(Ziarno);
        QStringList zaklady
            = testy::generujWzorcowo(los, Rozmiar, Zakladow, z.ulubione, z.wagi, z.w.listaUdzialu, z.w.liczbaUdzialu);
        benchmark::DoNotOptimize(zaklady);
    }
}

void Hash(benchmark::State &stan)
{
    Zbiory z;
    DaneLosowania d;
    d.rozmiar = Rozmiar;
    d.ulubione = z.ulubione;
    d.wagi = z.wagi;
    d.listaUdzialu = z.w.listaUdzialu;
    d.liczbaUdzialu = z.w.liczbaUdzialu;
    for (auto _ : stan) {
        Losowanie los(Ziarno);
        GeneratorZakladow g(d, Zakladow);
        QStringList zaklady;
        while (g.przyjete() < Zakladow)
            if (g.probuj(los))
                zaklady.append(tekstLiczbZbioru(g.ostatni()));
        benchmark::DoNotOptimize(zaklady);
    }
}

// The main window as at start-up, shown offscreen, with 40 numbers taking
// part and bet size 3.
struct Okno : OknaPomocnicze
{
    testy::MagazynPamieci magazyn;
    StanProgramu stanProgramu;
    OknoGlowne *okno;
    DialogPostepu *oblicz;
    QListWidget *lista;
    QAction *generuj;
    Okno()
    {
        ustawMagazyn(&magazyn);
        okno = new OknoGlowne(stanProgramu, *this);
        oblicz = new DialogPostepu(&stanProgramu.przerwij);
        lista = testy::Skladnik<QListWidget>(okno, "ListBox1");
        generuj = testy::Skladnik<QAction>(okno, "Generuj");
        okno->show();
        for (int n = 1; n <= 80; ++n)
            stanProgramu.udzial[n] = n <= Liczb ? 1 : 0;
        testy::Skladnik<QSpinBox>(okno, "SpinEdit2")->setValue(Rozmiar);
        okno->przeliczParametry();
        testy::Skladnik<QSpinBox>(okno, "SpinEdit3")->setValue(int(Zakladow));
        QApplication::processEvents();
    }
    ~Okno() override
    {
        delete oblicz;
        delete okno;
        ustawMagazyn(nullptr);
    }
    DialogPostepu *dialogOblicz() override { return oblicz; }
    DialogPolaLiczb *dialogPola() override { return nullptr; }
};

void calePolecenie(benchmark::State &stan)
{
    Okno o;
    for (auto _ : stan) {
        generatorProgramu().ustawZiarno(Ziarno);
        o.generuj->trigger();
        if (o.lista->count() != Zakladow)
            stan.SkipWithError("za mało zakładów");
    }
}

// The lines of the list after one generation with the fixed seed.
QStringList wygenerowaneLinie(Okno &o)
{
    generatorProgramu().ustawZiarno(Ziarno);
    o.generuj->trigger();
    QStringList linie;
    for (int i = 0; i < o.lista->count(); ++i)
        linie.append(o.lista->item(i)->text());
    return linie;
}

void tylkoLista(benchmark::State &stan)
{
    Okno o;
    const QStringList linie = wygenerowaneLinie(o);
    for (auto _ : stan) {
        o.lista->clear();
        o.lista->addItems(linie);
    }
}

void tylkoListaPoJednym(benchmark::State &stan)
{
    Okno o;
    const QStringList linie = wygenerowaneLinie(o);
    for (auto _ : stan) {
        o.lista->clear();
        for (const QString &l : linie)
            o.lista->addItem(l);
    }
}

// A settings file of about n bytes: one huge value, or many short lines.
QByteArray plikUstawien(qint64 n, bool duzaWartosc)
{
    QByteArray t = "# ustawienia\r\n[software]\r\n";
    if (duzaWartosc) {
        t += "sorva\\cena=" + QByteArray(n, '7') + "\r\n";
    } else {
        for (qint64 i = 0; t.size() < n; ++i)
            t += "sorva\\klucz" + QByteArray::number(i) + "=12632256\r\n";
        t += "sorva\\cena=2,50\r\n";
    }
    t += "sorva\\nagroda=1,00\r\n";
    return t;
}

void odczytUstawienia(benchmark::State &stan, bool duzaWartosc)
{
    const QByteArray plik = plikUstawien(stan.range(0), duzaWartosc);
    const QString klucz = QStringLiteral("software/sorva/nagroda");
    for (auto _ : stan)
        benchmark::DoNotOptimize(wartoscZIni(plik, klucz));
    stan.SetComplexityN(stan.range(0));
}

void zapisUstawienia(benchmark::State &stan, bool duzaWartosc)
{
    const QByteArray plik = plikUstawien(stan.range(0), duzaWartosc);
    const QString klucz = QStringLiteral("software/sorva/styl0/pkolor");
    for (auto _ : stan)
        benchmark::DoNotOptimize(iniZWartoscia(plik, klucz, QStringLiteral("12632256")));
    stan.SetComplexityN(stan.range(0));
}

} // namespace

// Settings files from 64 KiB to 8 MiB.
void rozmiaryPliku(benchmark::internal::Benchmark *b)
{
    b->RangeMultiplier(8)->Range(1 << 16, 8 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(odczytUstawienia, DuzaWartosc, true)->Name("Ustawienia/Odczyt/DuzaWartosc")->Apply(rozmiaryPliku);
BENCHMARK_CAPTURE(odczytUstawienia, KrotkieWiersze, false)
    ->Name("Ustawienia/Odczyt/KrotkieWiersze")
    ->Apply(rozmiaryPliku);
BENCHMARK_CAPTURE(zapisUstawienia, DuzaWartosc, true)->Name("Ustawienia/Zapis/DuzaWartosc")->Apply(rozmiaryPliku);
BENCHMARK_CAPTURE(zapisUstawienia, KrotkieWiersze, false)
    ->Name("Ustawienia/Zapis/KrotkieWiersze")
    ->Apply(rozmiaryPliku);
BENCHMARK(wzorcowo)->Name("Generuj/Wzorcowo")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Hash)->Name("Generuj/Hash")->Unit(benchmark::kMillisecond);
BENCHMARK(calePolecenie)->Name("Okno/CalePolecenie")->Unit(benchmark::kMillisecond);
BENCHMARK(tylkoLista)->Name("Okno/TylkoLista")->Unit(benchmark::kMillisecond);
BENCHMARK(tylkoListaPoJednym)->Name("Okno/TylkoListaPoJednym")->Unit(benchmark::kMillisecond);
