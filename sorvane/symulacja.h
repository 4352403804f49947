// The simulation without windows: checking every bet against every result
// to compare, the hit lines, the summary of hits and the money balance.
//
// Bets and results are 80-bit sets (the numbers their texts hold, read by
// liczbyTekstu), so the hits of one bet against one result are the
// population count of their intersection.
#pragma once

#include "zaklady.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

inline int liczTrafienia(const ZbiorLiczb &zaklad, const ZbiorLiczb &wynik)
{
    return std::popcount(zaklad.dolne & wynik.dolne) + std::popcount(zaklad.gorne & wynik.gorne);
}

// What a check found: the hit counts (entry h = (result, bet) pairs with
// exactly h hits, h from 1 to 80; no entry for 0 hits).
struct TrafieniaSprawdzenia
{
    std::array<qint64, 81> liczba {};
};

// The hits of `ile` bets against one result, into `trafienia` (one byte per
// bet). Built twice where the compiler can, the processor's own population
// count chosen at load time when it has one.
void trafieniaBloku(const ZbiorLiczb *zaklady, std::size_t ile, ZbiorLiczb wynik, std::uint8_t *trafienia);

// Checks every bet against every result, result by result and, within a
// result, bet by bet: one step each. `krok(s)` opens the step with s steps
// done (false stops the check: returns false); `trafiony(w, z, h)` is called
// for result w and bet z with h hits when h is at least `prog` and at most
// 10, in the order the hits arise; it returns false to stop the check.
template<class Krok, class Trafiony>
bool sprawdzTrafienia(const std::vector<ZbiorLiczb> &zaklady, const std::vector<ZbiorLiczb> &wyniki, int prog,
    TrafieniaSprawdzenia &trafienia, Krok &&krok, Trafiony &&trafiony)
{
    trafienia = {};
    qint64 zrobione = 0;
    const int dolnyProg = std::max(prog, 1);
    // The hits of a block of bets are counted first, then walked in order.
    constexpr std::size_t blok = 1024;
    std::array<std::uint8_t, blok> bloku;
    std::array<qint64, 81> liczba {};
    for (std::size_t w = 0; w < wyniki.size(); ++w) {
        for (std::size_t od = 0; od < zaklady.size(); od += blok) {
            const std::size_t ile = std::min(blok, zaklady.size() - od);
            trafieniaBloku(zaklady.data() + od, ile, wyniki[w], bloku.data());
            for (std::size_t i = 0; i < ile; ++i, ++zrobione) {
                if (!krok(zrobione))
                    return false;
                const int h = bloku[i];
                ++liczba[static_cast<std::size_t>(h)];
                if (h >= dolnyProg && h <= 10 && !trafiony(w, od + i, h))
                    return false;
            }
        }
    }
    liczba[0] = 0;
    trafienia.liczba = liczba;
    return true;
}

// The prize factor row of a bet size: entry h = factor for h hits (1..10).
using WierszWygranych = std::array<qint32, 11>;

// A hit line: "X " when the factor for h hits is not 0, "[ h* ] " and the bet
// line: "X [ 4* ] 12)=> 3 5 17 25 44 61 ".
QString liniaTrafienia(bool znak, int h, const QString &liniaZakladu);
// A summary line: "X " when marked, "Liczba trafien k wyniosła: " and the count.
QString liniaPodsumowania(bool znak, int k, qint64 ile);
// The summary: one line per number of hits k with a count, from 80 down to
// 1; marked when k is 1..10 and its factor is not 0.
QStringList liniePodsumowania(const TrafieniaSprawdzenia &trafienia, const WierszWygranych &wygrane);

// The sums of hits: entry k = pairs with k hits for k 1..9, entry 10 those
// with 10 to 20 hits.
std::array<qint64, 11> sumyTrafien(const TrafieniaSprawdzenia &trafienia);

// What the balance is computed from.
struct DaneBilansu
{
    WierszWygranych wygrane {};
    double nagroda = 0; // prize stake
    double cena = 0; // bet price
    qint64 mnoznik = 1; // stake factor
    qint64 zaklady = 0; // bets
    qint64 wyniki = 0; // results compared
};
// Winnings minus cost: the sum of factor x sum x stake x stake factor, less
// bets x stake factor x price x results. Every product is taken in 64 bits
// or in double, so no count of bets or hits can wrap around.
double obliczBilans(const DaneBilansu &dane, const std::array<qint64, 11> &sumy);
// "Szacowany bilans pieniężny zakładów = " and the balance with two decimals
// and the locale's decimal separator.
QString tekstBilansu(double bilans, const QLocale &lokalizacja = QLocale());
