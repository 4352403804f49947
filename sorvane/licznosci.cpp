/*
 * Counts how often single numbers, pairs and triples of 1..80 appear across results, giving each
 * pair and triple a 1-based index in lexicographic order. Licznosci keeps one counter array sized
 * for triples, with index 0 unused, for all three kinds. zeruj chooses the kind and clears the
 * counters, dodaj adds one result, and wedlugLicznosci or listaKolejno turn the counters into an
 * order or into text lines.
 */
#include "licznosci.h"

#include <algorithm>
#include <bit>

namespace {

// Index of the triple (i, j, j + 1) less one, so that (i, j, k) is
// PoczatekTrojki[i][j] + (k - j); with the numbers table below it makes the
// triple walk a table lookup and an addition.
struct TabliceTrojek
{
    // Example: poczatek[1][2] is 0, so (1,2,3) gets index 1. poczatek[1][3] is 78, because (1,2,k)
    // takes k = 3..80.
    std::array<std::array<qint32, 81>, 81> poczatek {};
    std::vector<std::array<quint8, 3>> liczby; // [indeks]

    // The loop fills entries 1..C(80,3) = 82160 of liczby. Entry 0 stays {0,0,0}.
    TabliceTrojek() : liczby(LiczbaTrojek + 1)
    {
        qint32 indeks = 0;
        for (int i = 1; i <= 78; ++i)
            for (int j = i + 1; j <= 79; ++j) {
                poczatek[i][j] = indeks;
                for (int k = j + 1; k <= 80; ++k)
                    liczby[++indeks] = {quint8(i), quint8(j), quint8(k)};
            }
    }
};

const TabliceTrojek &tabliceTrojek()
{
    // Built once, on first use, and shared by every caller afterwards.
    static const TabliceTrojek tablice;
    return tablice;
}

// The numbers of the set, ascending; returns how many.
int liczbyZbioru(const ZbiorLiczb &z, std::array<quint8, 80> &liczby)
{
    int ile = 0;
    for (quint64 b = z.dolne; b; b &= b - 1)
        liczby[ile++] = quint8(std::countr_zero(b) + 1);
    // Only the low 16 bits of gorne are read, numbers 65..80.
    for (quint64 b = z.gorne & 0xFFFF; b; b &= b - 1)
        liczby[ile++] = quint8(std::countr_zero(b) + 65);
    return ile;
}

} // namespace

int indeksPary(int i, int j)
{
    // First numbers m below i hold 80 - m pairs each, which sum to (i-1)(160-i)/2. Example: (1,2)
    // is 1, (2,3) is 80, (79,80) is 3160.
    return (i - 1) * (160 - i) / 2 + (j - i);
}

int indeksTrojki(int i, int j, int k)
{
    // Needs 1 <= i < j < k <= 80. The table lookup does no range check.
    return tabliceTrojek().poczatek[i][j] + (k - j);
}

std::array<int, 2> paraOIndeksie(int indeks)
{
    int i = 1;
    // Finds the largest i whose first pair (i, i+1) is not past the index. Example: 80 stops at i
    // = 2, because (3,4) is 158, which gives (2,3).
    while (i < 79 && indeksPary(i + 1, i + 2) <= indeks)
        ++i;
    return {i, i + indeks - indeksPary(i, i + 1) + 1};
}

std::array<int, 3> trojkaOIndeksie(int indeks)
{
    const auto &t = tabliceTrojek().liczby[static_cast<std::size_t>(indeks)];
    return {t[0], t[1], t[2]};
}

QString liniaLiczby(int n, qint64 licznosc)
{
    return QString::number(n) + QStringLiteral(" = ") + QString::number(licznosc);
}

QString liniaPary(int indeks, qint64 licznosc)
{
    const auto p = paraOIndeksie(indeks);
    return QString::number(p[0]) + u',' + QString::number(p[1]) + QStringLiteral(" = ") + QString::number(licznosc);
}

QString liniaTrojki(int indeks, qint64 licznosc)
{
    const auto t = trojkaOIndeksie(indeks);
    return QString::number(t[0]) + u',' + QString::number(t[1]) + u',' + QString::number(t[2]) + QStringLiteral(" = ")
        + QString::number(licznosc);
}

QString liniaLicznosci(RodzajLicznosci rodzaj, int indeks, qint64 licznosc)
{
    switch (rodzaj) {
    case RodzajLicznosci::Pary:
        return liniaPary(indeks, licznosc);
    case RodzajLicznosci::tabliceTrojek:
        return liniaTrojki(indeks, licznosc);
    default:
        return liniaLiczby(indeks, licznosc);
    }
}

// The counters are sized for the largest kind, so zeruj can switch kinds without reallocating.
Licznosci::Licznosci() : m_licznosci(LiczbaTrojek + 1, 0) { }

int Licznosci::rozmiar() const
{
    switch (m_rodzaj) {
    case RodzajLicznosci::Pojedyncze:
        return 80;
    case RodzajLicznosci::Pary:
        return LiczbaPar;
    case RodzajLicznosci::tabliceTrojek:
        return LiczbaTrojek;
    default:
        return 0;
    }
}

void Licznosci::zeruj(RodzajLicznosci rodzaj)
{
    m_rodzaj = rodzaj;
    std::fill(m_licznosci.begin(), m_licznosci.end(), 0);
}

qint32 Licznosci::najwieksza() const
{
    const auto poczatek = m_licznosci.begin() + 1;
    // Taking the maximum with 0 keeps the result non-negative.
    return std::max<qint32>(0, *std::max_element(poczatek, poczatek + rozmiar()));
}

// The kind is passed in and is not checked against m_rodzaj. A 20-number result adds 190 pairs or
// 1140 triples.
void Licznosci::dodaj(RodzajLicznosci rodzaj, const ZbiorLiczb &wynik)
{
    std::array<quint8, 80> liczby;
    const int ile = liczbyZbioru(wynik, liczby);
    qint32 *licz = m_licznosci.data();
    switch (rodzaj) {
    case RodzajLicznosci::Pojedyncze:
        for (int a = 0; a < ile; ++a)
            ++licz[liczby[a]];
        break;
    case RodzajLicznosci::Pary:
        for (int a = 0; a < ile; ++a)
            for (int b = a + 1; b < ile; ++b)
                ++licz[indeksPary(liczby[a], liczby[b])];
        break;
    case RodzajLicznosci::tabliceTrojek: {
        const auto &poczatek = tabliceTrojek().poczatek;
        for (int a = 0; a < ile; ++a)
            for (int b = a + 1; b < ile; ++b) {
                // The row pointer is shifted so that wiersz[k] is the counter of triple (a, b, k),
                // one addition per triple.
                qint32 *wiersz = licz + poczatek[liczby[a]][liczby[b]] - liczby[b];
                for (int c = b + 1; c < ile; ++c)
                    ++wiersz[liczby[c]];
            }
        break;
    }
    case RodzajLicznosci::Brak:
        break;
    }
}

std::vector<int> Licznosci::wedlugLicznosci(bool malejaco, qsizetype limit) const
{
    // A counting sort: stable, so ties keep the index order.
    const int n = rozmiar();
    const qint32 m = najwieksza();
    // Buckets 0..m, plus one slot for the shifted counting, so odKtorego[v+1] first counts key v
    // and after the prefix sum holds where key v starts.
    std::vector<int> odKtorego(static_cast<std::size_t>(m) + 2, 0);
    // Descending order uses the key m - v. Example: counts 2, 0, 2 for indices 1..3 give the order
    // 1, 3, 2.
    auto koszyk = [&](qint32 v) { return static_cast<std::size_t>(malejaco ? m - v : v); };
    for (int i = 1; i <= n; ++i)
        ++odKtorego[koszyk(m_licznosci[static_cast<std::size_t>(i)]) + 1];
    for (std::size_t v = 1; v < odKtorego.size(); ++v)
        odKtorego[v] += odKtorego[v - 1];
    std::vector<int> kolejnosc(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        kolejnosc[static_cast<std::size_t>(odKtorego[koszyk(m_licznosci[static_cast<std::size_t>(i)])]++)] = i;
    // A negative limit keeps every index, as does a limit at or beyond the size.
    if (limit >= 0 && static_cast<std::size_t>(limit) < kolejnosc.size())
        kolejnosc.resize(static_cast<std::size_t>(limit));
    return kolejnosc;
}

QStringList listaKolejno(const Licznosci &licznosci)
{
    QStringList lista;
    // Same sizes as rozmiar(). The lines come in index order, not in order of counts.
    const int n = licznosci.rodzaj() == RodzajLicznosci::Pojedyncze ? 80
        : licznosci.rodzaj() == RodzajLicznosci::Pary               ? LiczbaPar
        : licznosci.rodzaj() == RodzajLicznosci::tabliceTrojek      ? LiczbaTrojek
                                                                    : 0;
    lista.reserve(n);
    for (int i = 1; i <= n; ++i)
        lista.append(liniaLicznosci(licznosci.rodzaj(), i, licznosci[i]));
    return lista;
}
