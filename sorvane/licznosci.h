// How often each number, pair and triple of numbers occurs in the draw
// results, and the count lines that list them.
//
// Pairs and triples are indexed by their position in lexicographic order
// from 1: (1,2) = 1 ... (79,80) = 3160; (1,2,3) = 1, (1,3,4) = 79 ...
// (78,79,80) = 82160. The counts of one run sit in one table indexed so, and
// ties are always listed in that order (singles by ascending number).
//
// The counting walks only the numbers each result holds (its 80-bit set),
// so a result of 20 numbers costs its 1140 triples, not all 82160; the table
// grows with the results, however many there are.
#pragma once

#include "zaklady.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

constexpr int LiczbaPar = 3160;
constexpr int LiczbaTrojek = 82160;
// The triple listings stop adding lines at this many.
constexpr int LimitLiniiTrojek = 10000;

int indeksPary(int i, int j); // 1 <= i < j <= 80
int indeksTrojki(int i, int j, int k); // 1 <= i < j < k <= 80
// The numbers of the pair or triple with index `indeks`.
std::array<int, 2> paraOIndeksie(int indeks);
std::array<int, 3> trojkaOIndeksie(int indeks);

// Count lines: "7 = 12", "3,17 = 2", "3,17,25 = 1".
QString liniaLiczby(int n, qint64 licznosc);
QString liniaPary(int indeks, qint64 licznosc);
QString liniaTrojki(int indeks, qint64 licznosc);

enum class RodzajLicznosci { Brak = 0, Pojedyncze = 1, Pary = 2, tabliceTrojek = 3 };

// The counts of the last run: entries 1..80, 1..3160 or 1..82160 by kind.
class Licznosci
{
public:
    Licznosci();

    RodzajLicznosci rodzaj() const { return m_rodzaj; }
    qint32 operator[](int indeks) const { return m_licznosci[static_cast<std::size_t>(indeks)]; }
    // The largest count of the kind's entries (0 when all are 0).
    qint32 najwieksza() const;

    // Each run first sets every entry to 0, whatever its kind, then counts
    // result by result. `krok(d)` opens every result's step with d results
    // done; false stops the run, which keeps the counts of the results done
    // and returns false.
    template<class Krok>
    bool liczPojedyncze(const std::vector<ZbiorLiczb> &wyniki, Krok &&krok)
    {
        return licz(RodzajLicznosci::Pojedyncze, wyniki, krok);
    }
    template<class Krok>
    bool liczPary(const std::vector<ZbiorLiczb> &wyniki, Krok &&krok)
    {
        return licz(RodzajLicznosci::Pary, wyniki, krok);
    }
    template<class Krok>
    bool liczTrojki(const std::vector<ZbiorLiczb> &wyniki, Krok &&krok)
    {
        return licz(RodzajLicznosci::tabliceTrojek, wyniki, krok);
    }
    // Adds one result's numbers to the entries of `rodzaj`.
    void dodaj(RodzajLicznosci rodzaj, const ZbiorLiczb &wynik);

    // The entries of the kind ordered by count, highest first (malejaco) or
    // lowest first, ties by index; at most `limit` of them. The order of
    // `KolejnoscWedlugLicznosci` below, computed in one pass.
    std::vector<int> wedlugLicznosci(bool malejaco, qsizetype limit) const;

private:
    template<class Krok>
    bool licz(RodzajLicznosci rodzaj, const std::vector<ZbiorLiczb> &wyniki, Krok &krok)
    {
        zeruj(rodzaj);
        qint64 zrobione = 0;
        for (const ZbiorLiczb &wynik : wyniki) {
            if (!krok(zrobione))
                return false;
            dodaj(rodzaj, wynik);
            ++zrobione;
        }
        return true;
    }
    void zeruj(RodzajLicznosci rodzaj);
    int rozmiar() const;

    RodzajLicznosci m_rodzaj = RodzajLicznosci::Brak;
    std::vector<qint32> m_licznosci; // [0] unused
};

// The count line of entry `indeks` of the kind.
QString liniaLicznosci(RodzajLicznosci rodzaj, int indeks, qint64 licznosc);

// The listing by count value, one step per value v from the largest count M
// down to 0 (malejaco) or from 0 up to M: `krok(d)` opens the step (d = M - v
// or v; false stops, keeping what was listed), then the lines of every entry
// whose count is v are added in index order, while fewer than `limit` lines
// are listed. Returns false when stopped.
template<class Krok>
bool listujWedlugLicznosci(const Licznosci &licznosci, bool malejaco, qsizetype limit, QStringList &lista, Krok &&krok)
{
    const qint32 m = licznosci.najwieksza();
    const std::vector<int> kolejnosc = licznosci.wedlugLicznosci(malejaco, limit - lista.size());
    std::size_t nastepny = 0;
    for (qint64 d = 0; d <= m; ++d) {
        if (!krok(d))
            return false;
        const qint32 v = malejaco ? m - static_cast<qint32>(d) : static_cast<qint32>(d);
        for (; nastepny < kolejnosc.size() && licznosci[kolejnosc[nastepny]] == v; ++nastepny)
            lista.append(liniaLicznosci(licznosci.rodzaj(), kolejnosc[nastepny], v));
    }
    return true;
}

// Every entry of the kind in index order (numbers, then lexicographic).
QStringList listaKolejno(const Licznosci &licznosci);
