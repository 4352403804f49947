/*
 * Sets up the shared program state and keeps its derived figures in step with the number sets. The
 * constructor fills the prize factors from a table of (numbers picked, hits, factor) rows and
 * marks every number as taking part, weighted 100 and unlocked. przeliczZbiory passes the sets to
 * the free function of the same name and copies the counts, locks, list and free count it returns
 * back into the state.
 */
#include "stan_programu.h"

#include <algorithm>
#include <iterator>

namespace {

// Prize factors by numbers picked and hits.
struct Wygrana
{
    int typowane, trafione, mnoznik;
};
constexpr Wygrana TablicaWygranych[] = {
    {1, 1, 2},
    {2, 2, 8},
    {3, 2, 1},
    {3, 3, 26},
    {4, 2, 1},
    {4, 3, 4},
    {4, 4, 40},
    {5, 3, 2},
    {5, 4, 10},
    {5, 5, 330},
    {6, 3, 1},
    {6, 4, 4},
    {6, 5, 60},
    {6, 6, 600},
    {7, 3, 1},
    {7, 4, 2},
    {7, 5, 10},
    {7, 6, 100},
    {7, 7, 2500},
    {8, 4, 2},
    {8, 5, 10},
    {8, 6, 30},
    {8, 7, 300},
    {8, 8, 10000},
    {9, 4, 1},
    {9, 5, 4},
    {9, 6, 20},
    {9, 7, 150},
    {9, 8, 1000},
    {9, 9, 24000},
    {10, 4, 1},
    {10, 5, 2},
    {10, 6, 6},
    {10, 7, 70},
    {10, 8, 260},
    {10, 9, 5000},
    {10, 10, 100000},
};

} // namespace

StanProgramu::StanProgramu()
{
    // Pairs missing from the table keep the zero the header gives wygrane, so 5 picked with 2 hits
    // pays nothing.
    for (const Wygrana &x : TablicaWygranych)
        wygrane[x.typowane][x.trafione] = x.mnoznik;
    rozmiarWyniku = 1;
    for (int n = 1; n <= LiczbyPola; ++n) {
        udzial[n] = 1;
        wagi[n] = 100;
        blokadyUlubionych[n] = 1;
        blokadyUdzialu[n] = 1;
    }
}

WynikPrzeliczenia StanProgramu::przeliczZbiory(int rozmiar)
{
    // The leading :: calls the free function, not this method, which would recurse; its arrays are
    // copied over the members from element 0.
    WynikPrzeliczenia w = ::przeliczZbiory(udzial, ulubione, wagi, rozmiar);
    liczbaUlubionych = w.liczbaUlubionych;
    std::copy(std::begin(w.blokadyUdzialu), std::end(w.blokadyUdzialu), std::begin(blokadyUdzialu));
    std::copy(std::begin(w.listaUdzialu), std::end(w.listaUdzialu), std::begin(listaUdzialu));
    wolnePole = w.wolnePole;
    liczbaMozliwych = w.liczbaMozliwych;
    return w;
}

void StanProgramu::wszystkieBezUlubionych()
{
    for (int n = 1; n <= LiczbyPola; ++n) {
        udzial[n] = 1;
        ulubione[n] = 0;
    }
}

void StanProgramu::pelneWagi()
{
    for (int n = 1; n <= LiczbyPola; ++n)
        wagi[n] = 100;
}
