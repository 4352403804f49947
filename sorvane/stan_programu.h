// The state the program's windows share: the number sets and their locks,
// the favourites' weights, the selection buffer of the number field, the
// prize table, the bet price and prize stake, the result size of the results
// table, the figures of the last recalculation, the abort flag of long
// computations and the display styles of the number field. Start-up owns
// one and hands it (or the part it needs) to each window that reads or
// changes it; it has no window of its own.
#pragma once

#include "style_pol.h"
#include "zaklady.h"

#include <QString>

struct StanProgramu
{
    // The state as the program starts: all 80 numbers take part, none is a
    // favourite, every weight is 100 %, the prize table is filled, the result
    // size is 1.
    StanProgramu();

    // Number sets are indexed by the numbers 1..80 (element 0 unused).
    quint64 liczbaKombinacji = 0; // C(80, bet size)
    quint64 liczbaMozliwych = 0; // possible distinct bets: C(wolnePole, bet size - liczbaUlubionych)
    qint32 wolnePole = 0; // participating numbers that are not favourites
    qint32 blokadyUlubionych[81] = {}; // locks of the favourites' field: 1 free, 2 locked
    qint32 blokadyUdzialu[81] = {}; // locks of the participating numbers' field: 2 for a favourite
    quint8 buforEdycji[81] = {}; // selection buffer of bet editing, results, searches
    quint8 ulubione[81] = {}; // 1 = favourite
    quint8 udzial[81] = {}; // 1 = takes part in bets
    qint32 listaUdzialu[81] = {}; // participating numbers ascending from [1], the rest 0
    qint32 wagi[81] = {}; // a favourite's weight in percent: 25, 50, 75, 100
    qint32 rozmiarWyniku = 0; // numbers per draw result of the results table
    qint32 rozmiarZakladu = 0; // bet size of the last recalculation or generation
    qint32 liczbaUlubionych = 0;
    quint8 przerwij = 0; // abort flag of long computations
    qint32 wygrane[11][11] = {}; // prize factors [numbers picked][hits], 1..10
    double cena = 0; // bet price
    double nagroda = 0; // prize stake
    QString dataZbioru; // date text of the bet set
    StylePolLiczb stylePol; // styles of the number field's panels, loaded at start

    // Recalculates the sets' figures for bets of `rozmiar` numbers: the
    // favourites' count, the participation locks and list, the free numbers
    // and the possible bets (every favourite takes part from now on). Gives
    // the whole result, the texts of the sets included.
    WynikPrzeliczenia przeliczZbiory(int rozmiar);
    // Every number takes part and none is a favourite (the weights stay).
    void wszystkieBezUlubionych();
    // Every weight back to 100 %.
    void pelneWagi();
};
