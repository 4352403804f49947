// Bets without windows: binomial counts, the recalculation of the bet
// parameters from the number sets, sets of numbers and their texts, and the
// drawing of distinct random bets.
//
// Number sets are arrays of 81 elements indexed by the numbers 1 to 80
// (element 0 unused), as the program state keeps them.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

class Losowanie;

inline constexpr int LiczbyPola = 80;
inline constexpr int NajwiecejZakladow = 10000;

// C(n, k): 0 when k < 0 or k > n; exact in 64 bits for every n <= 80 with
// k <= 10 or n - k <= 10 (all the counts of bets); larger values saturate.
quint64 dwumian(int n, int k);

// A set of the numbers 1 to 80 as 80 bits.
struct ZbiorLiczb
{
    quint64 dolne = 0; // numbers 1..64
    quint64 gorne = 0; // numbers 65..80

    void dodaj(int n)
    {
        if (n <= 64)
            dolne |= quint64(1) << (n - 1);
        else
            gorne |= quint64(1) << (n - 65);
    }
    bool zawiera(int n) const { return n <= 64 ? (dolne >> (n - 1)) & 1 : (gorne >> (n - 65)) & 1; }
    int liczba() const;
    bool operator==(const ZbiorLiczb &) const = default;
};

struct HashZbioru
{
    std::size_t operator()(const ZbiorLiczb &z) const noexcept;
};

// The numbers text of a set: a blank, then each number in ascending decimal
// followed by a blank (" 3 17 25 "); the empty set gives " ".
QString tekstLiczbZbioru(const ZbiorLiczb &z);
// A bet list line: the position from 1, ")=>" and the numbers text.
QString tekstLiniiZakladu(qint64 pozycja, const QString &tekstLiczb);
QString tekstLiniiZakladu(qint64 pozycja, const ZbiorLiczb &z);

// What the recalculation of the bet parameters derives from the number sets
// and the bet size.
struct WynikPrzeliczenia
{
    QString ulubione; // favourites with weights: " 5(100%) 17(50%) "
    QString udzial; // participating numbers: "1 2 3 "
    qint32 listaUdzialu[81] = {}; // participating numbers ascending from [1], the rest 0
    qint32 blokadyUdzialu[81] = {}; // 2 for a favourite, else 1
    qint32 liczbaUdzialu = 0; // count of participating numbers, favourites included
    qint32 wolnePole = 0; // participating numbers that are not favourites
    qint32 liczbaUlubionych = 0;
    quint64 liczbaKombinacji = 0; // C(80, bet size)
    quint64 liczbaMozliwych = 0; // C(wolnePole, bet size - favourites)
};

// Recalculates from the sets; a favourite always takes part, so `udzial`[n]
// becomes 1 for every favourite n.
WynikPrzeliczenia przeliczZbiory(quint8 *udzial, const quint8 *ulubione, const qint32 *wagi, int rozmiarZakladu);

// What one bet is drawn from.
struct DaneLosowania
{
    int rozmiar = 0; // numbers in a bet
    const quint8 *ulubione = nullptr; // [1..80], 1 = favourite
    const qint32 *wagi = nullptr; // [1..80], a favourite's chance in percent: 25, 50, 75 or 100
    const qint32 *listaUdzialu = nullptr; // participating numbers from [1]
    qint32 liczbaUdzialu = 0; // how many of them
};

// Draws one bet: every favourite in ascending order takes one draw below 100
// and enters by its weight (25, 50, 75 or 100; any other weight does not
// enter here), then draws among the participating numbers fill the bet to
// its size, drawing again on a number already in it. Throws std::logic_error
// when the participating numbers cannot fill the bet.
ZbiorLiczb losujZaklad(Losowanie &los, const DaneLosowania &dane);

// The bets accepted so far: an open-addressing hash set of 80-bit sets, so
// that telling a new bet from an earlier one costs the same at the 10000th
// bet as at the first.
class ZbiorZakladow
{
public:
    explicit ZbiorZakladow(qint64 oczekiwane = 0);
    // Adds the set; false when it was there already.
    bool dodaj(const ZbiorLiczb &z);
    qint64 rozmiar() const { return m_rozmiar; }

private:
    void powieksz();

    std::vector<ZbiorLiczb> m_miejsca; // an empty set marks a free place
    std::size_t m_maska = 0;
    qint64 m_rozmiar = 0;
    bool m_pusty = false; // the empty set itself (a bet of no numbers)
};

// Draws distinct bets one attempt at a time, exactly as losujZaklad draws
// them; a bet equal to an earlier one of the run is rejected. Where few bets
// are possible (the case where most draws near the end repeat an earlier
// bet), a bet is known by its rank among all sets of its size made of the
// participating numbers, a perfect hash of its set that indexes a bitmap;
// elsewhere by the hash set of 80-bit sets.
class GeneratorZakladow
{
public:
    GeneratorZakladow(const DaneLosowania &dane, qint64 oczekiwane);

    // One attempt; true when the drawn bet is new, which ostatni() then holds.
    bool probuj(Losowanie &los);
    const ZbiorLiczb &ostatni() const { return m_ostatni; }
    qint64 przyjete() const { return m_przyjete.rozmiar() + m_wMapie; }

private:
    bool probujNaMiejscach(Losowanie &los);
    bool nowy(const ZbiorLiczb &z);
    bool nowaRanga(quint64 ranga);

    DaneLosowania m_dane;
    std::vector<int> m_ulubione; // the favourites in ascending order
    ZbiorLiczb m_ostatni;
    ZbiorZakladow m_przyjete;
    qint8 m_pozycja[81]; // a number's place among the participating numbers, -1 if none
    std::vector<quint64> m_mapa; // one bit per possible bet, by rank; empty when too many are possible
    qint64 m_wMapie = 0;
    // With at most 64 participating numbers a bet is drawn as a mask of
    // their places, which gives its rank without looking numbers up.
    bool m_naMiejscach = false;
    std::vector<int> m_miejscaUlubionych; // places of the favourites, ascending
};
