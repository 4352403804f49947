#include "zaklady.h"

#include "losowanie.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

quint64 dwumian(int n, int k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    if (n - k < k)
        k = n - k;
    // c stays C(n - k + i, i), each step exact: C(m, i + 1) = C(m, i) * (m - i) / (i + 1) with m = n.
    unsigned __int128 c = 1;
    for (int i = 0; i < k; ++i) {
        c = c * static_cast<unsigned>(n - i) / static_cast<unsigned>(i + 1);
        if (c > std::numeric_limits<quint64>::max())
            return std::numeric_limits<quint64>::max();
    }
    return static_cast<quint64>(c);
}

int ZbiorLiczb::liczba() const
{
    return std::popcount(dolne) + std::popcount(gorne);
}

std::size_t HashZbioru::operator()(const ZbiorLiczb &z) const noexcept
{
    // Both words multiplied by odd constants and folded: bets that differ in
    // a single number land far apart, in the high bits as in the low ones.
    quint64 x = z.dolne ^ (z.gorne * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::size_t>(x);
}

namespace {

// Writes the numbers text of the set into `t` (room for 241 characters);
// returns its length.
qsizetype tekstDo(char16_t *t, const ZbiorLiczb &z)
{
    qsizetype d = 0;
    t[d++] = u' ';
    auto dopisz = [&](quint64 bity, int przesuniecie) {
        while (bity) {
            const int n = std::countr_zero(bity) + przesuniecie;
            bity &= bity - 1;
            if (n >= 10)
                t[d++] = char16_t(u'0' + n / 10);
            t[d++] = char16_t(u'0' + n % 10);
            t[d++] = u' ';
        }
    };
    dopisz(z.dolne, 1);
    dopisz(z.gorne, 65);
    return d;
}

} // namespace

QString tekstLiczbZbioru(const ZbiorLiczb &z)
{
    char16_t t[1 + 3 * LiczbyPola];
    const qsizetype d = tekstDo(t, z);
    return QString(reinterpret_cast<const QChar *>(t), d);
}

namespace {

// Writes the position in decimal into `t`; returns its length.
qsizetype numerDo(char16_t *t, qint64 pozycja)
{
    char16_t odwrotnie[24];
    qsizetype d = 0;
    quint64 p = pozycja < 0 ? quint64(0) - quint64(pozycja) : quint64(pozycja);
    do {
        odwrotnie[d++] = char16_t(u'0' + p % 10);
        p /= 10;
    } while (p);
    qsizetype w = 0;
    if (pozycja < 0)
        t[w++] = u'-';
    while (d > 0)
        t[w++] = odwrotnie[--d];
    return w;
}

} // namespace

QString tekstLiniiZakladu(qint64 pozycja, const QString &tekstLiczb)
{
    char16_t numer[24];
    const qsizetype d = numerDo(numer, pozycja);
    QString linia;
    linia.reserve(d + 3 + tekstLiczb.size());
    linia.append(reinterpret_cast<const QChar *>(numer), d);
    linia.append(QLatin1String(")=>"));
    linia.append(tekstLiczb);
    return linia;
}

QString tekstLiniiZakladu(qint64 pozycja, const ZbiorLiczb &z)
{
    char16_t t[24 + 3 + 1 + 3 * LiczbyPola];
    qsizetype d = numerDo(t, pozycja);
    t[d++] = u')';
    t[d++] = u'=';
    t[d++] = u'>';
    d += tekstDo(t + d, z);
    return QString(reinterpret_cast<const QChar *>(t), d);
}

WynikPrzeliczenia przeliczZbiory(quint8 *udzial, const quint8 *ulubione, const qint32 *wagi, int rozmiarZakladu)
{
    WynikPrzeliczenia w;
    w.ulubione = QStringLiteral(" ");
    for (int n = 1; n <= LiczbyPola; ++n) {
        if (ulubione[n] == 1) {
            udzial[n] = 1;
            w.blokadyUdzialu[n] = 2;
            w.ulubione += QString::number(n) + QLatin1Char('(') + QString::number(wagi[n]) + QStringLiteral("%) ");
            ++w.liczbaUlubionych;
        } else {
            w.blokadyUdzialu[n] = 1;
        }
    }
    for (int n = 1; n <= LiczbyPola; ++n) {
        if (udzial[n] != 1)
            continue;
        w.listaUdzialu[++w.liczbaUdzialu] = n;
        w.udzial += QString::number(n) + QLatin1Char(' ');
        if (w.blokadyUdzialu[n] == 1)
            ++w.wolnePole;
    }
    w.liczbaKombinacji = dwumian(LiczbyPola, rozmiarZakladu);
    w.liczbaMozliwych = dwumian(w.wolnePole, rozmiarZakladu - w.liczbaUlubionych);
    return w;
}

namespace {

// The draw of one bet, with the favourites listed beforehand.
template<typename Ulubione>
ZbiorLiczb losujZbior(Losowanie &generator, const DaneLosowania &dane, const Ulubione &ulubione)
{
    // The generator's state stays in a register for the whole bet.
    Losowanie los = generator;
    ZbiorLiczb z;
    int ile = 0;
    for (const int i : ulubione) {
        const qint32 r = los.losuj(100);
        const qint32 w = dane.wagi[i];
        if ((w == 25 && r <= 24) || (w == 50 && r <= 49) || (w == 75 && r <= 74) || w == 100) {
            z.dodaj(i);
            ++ile;
        }
    }
    if (ile < dane.rozmiar && dane.liczbaUdzialu < dane.rozmiar) {
        // Few numbers take part: make sure the fill below can end.
        int wolne = 0;
        for (int j = 1; j <= dane.liczbaUdzialu; ++j)
            wolne += z.zawiera(dane.listaUdzialu[j]) ? 0 : 1;
        if (wolne < dane.rozmiar - ile) {
            generator = los;
            throw std::logic_error("Za mało liczb biorących udział w zakładach.");
        }
    }
    const qint32 *lista = dane.listaUdzialu + 1;
    const qint32 p = dane.liczbaUdzialu;
    while (ile < dane.rozmiar) {
        const qint32 v = lista[los.losuj(p)];
        if (z.zawiera(v))
            continue;
        z.dodaj(v);
        ++ile;
    }
    generator = los;
    return z;
}

std::vector<int> listaUlubionych(const quint8 *ulubione)
{
    std::vector<int> lista;
    for (int i = 1; i <= LiczbyPola; ++i)
        if (ulubione[i] == 1)
            lista.push_back(i);
    return lista;
}

bool jestPusty(const ZbiorLiczb &z)
{
    return z.dolne == 0 && z.gorne == 0;
}

} // namespace

ZbiorLiczb losujZaklad(Losowanie &los, const DaneLosowania &dane)
{
    return losujZbior(los, dane, listaUlubionych(dane.ulubione));
}

ZbiorZakladow::ZbiorZakladow(qint64 oczekiwane)
{
    std::size_t miejsca = 64;
    while (miejsca < 2 * static_cast<std::size_t>(std::max<qint64>(oczekiwane, 0)))
        miejsca *= 2;
    m_miejsca.assign(miejsca, ZbiorLiczb());
    m_maska = miejsca - 1;
}

bool ZbiorZakladow::dodaj(const ZbiorLiczb &z)
{
    if (jestPusty(z)) {
        if (m_pusty)
            return false;
        m_pusty = true;
        ++m_rozmiar;
        return true;
    }
    std::size_t i = HashZbioru {}(z)&m_maska;
    while (!jestPusty(m_miejsca[i])) {
        if (m_miejsca[i] == z)
            return false;
        i = (i + 1) & m_maska;
    }
    m_miejsca[i] = z;
    ++m_rozmiar;
    // At most 70% of the places taken, so a search ends after a few places.
    if (static_cast<std::size_t>(m_rozmiar) * 10 > m_miejsca.size() * 7)
        powieksz();
    return true;
}

void ZbiorZakladow::powieksz()
{
    std::vector<ZbiorLiczb> stare(m_miejsca.size() * 2, ZbiorLiczb());
    stare.swap(m_miejsca);
    m_maska = m_miejsca.size() - 1;
    for (const ZbiorLiczb &z : stare) {
        if (jestPusty(z))
            continue;
        std::size_t i = HashZbioru {}(z)&m_maska;
        while (!jestPusty(m_miejsca[i]))
            i = (i + 1) & m_maska;
        m_miejsca[i] = z;
    }
}

namespace {

// Bets of up to this many numbers are ranked; C(79, 10) fits in 64 bits.
constexpr int NajwiekszyRanga = 10;
// The bitmap is used up to this many possible bets (1 MiB of bits).
constexpr quint64 NajwiekszaMapa = quint64(1) << 23;

// C(p, i) for places p = 0..79 and i = 0..10.
struct TablicaDwumianow
{
    quint64 c[LiczbyPola][NajwiekszyRanga + 1];
    TablicaDwumianow()
    {
        for (int p = 0; p < LiczbyPola; ++p)
            for (int i = 0; i <= NajwiekszyRanga; ++i)
                c[p][i] = dwumian(p, i);
    }
};
const TablicaDwumianow dwumiany;

} // namespace

GeneratorZakladow::GeneratorZakladow(const DaneLosowania &dane, qint64 oczekiwane)
    : m_dane(dane), m_ulubione(listaUlubionych(dane.ulubione))
{
    std::fill(std::begin(m_pozycja), std::end(m_pozycja), qint8(-1));
    bool rosnaca = true;
    for (int j = 1; j <= dane.liczbaUdzialu; ++j) {
        const int v = dane.listaUdzialu[j];
        if (v < 1 || v > LiczbyPola || (j > 1 && v <= dane.listaUdzialu[j - 1])) {
            rosnaca = false;
            continue;
        }
        if (m_pozycja[v] < 0)
            m_pozycja[v] = qint8(j - 1);
    }
    const quint64 mozliwe = dwumian(dane.liczbaUdzialu, dane.rozmiar);
    if (dane.rozmiar >= 1 && dane.rozmiar <= NajwiekszyRanga && mozliwe > 0 && mozliwe <= NajwiekszaMapa)
        m_mapa.assign((mozliwe + 63) / 64, 0);
    else
        m_przyjete = ZbiorZakladow(oczekiwane);

    m_naMiejscach = !m_mapa.empty() && rosnaca && dane.liczbaUdzialu <= 64;
    for (const int u : m_ulubione) {
        if (m_pozycja[u] < 0)
            m_naMiejscach = false;
        else
            m_miejscaUlubionych.push_back(m_pozycja[u]);
    }
}

[[gnu::always_inline]] inline bool GeneratorZakladow::nowaRanga(quint64 ranga)
{
    quint64 &slowo = m_mapa[ranga / 64];
    const quint64 bit = quint64(1) << (ranga % 64);
    if (slowo & bit)
        return false;
    slowo |= bit;
    ++m_wMapie;
    return true;
}

bool GeneratorZakladow::nowy(const ZbiorLiczb &z)
{
    if (!m_mapa.empty()) {
        // Colex rank: the i-th number (from 1) at place p adds C(p, i).
        quint64 ranga = 0;
        int i = 0;
        bool wszystkie = true;
        auto dodaj = [&](quint64 bity, int przesuniecie) {
            while (bity && wszystkie) {
                const int p = m_pozycja[std::countr_zero(bity) + przesuniecie];
                bity &= bity - 1;
                if (p < 0 || i == m_dane.rozmiar)
                    wszystkie = false;
                else
                    ranga += dwumiany.c[p][++i];
            }
        };
        dodaj(z.dolne, 1);
        dodaj(z.gorne, 65);
        if (wszystkie && i == m_dane.rozmiar)
            return nowaRanga(ranga);
    }
    // A bet outside the bitmap's sets (a favourite that does not take part).
    return m_przyjete.dodaj(z);
}

bool GeneratorZakladow::probujNaMiejscach(Losowanie &generator)
{
    // The same draws as losujZbior, in the same order, on places instead of numbers.
    Losowanie los = generator;
    const int rozmiar = m_dane.rozmiar;
    const qint32 p = m_dane.liczbaUdzialu;
    quint64 maska = 0;
    int ile = 0;
    for (size_t k = 0; k < m_ulubione.size(); ++k) {
        const qint32 r = los.losuj(100);
        const qint32 w = m_dane.wagi[m_ulubione[k]];
        if ((w == 25 && r <= 24) || (w == 50 && r <= 49) || (w == 75 && r <= 74) || w == 100) {
            maska |= quint64(1) << m_miejscaUlubionych[k];
            ++ile;
        }
    }
    // More favourites than the bet size leaves no room to fill; such a bet
    // has more numbers than ranks cover. (The bitmap's existence means p >=
    // rozmiar, so the fill always ends.)
    while (ile < rozmiar) {
        const quint64 bit = quint64(1) << los.losuj(p);
        if (maska & bit)
            continue;
        maska |= bit;
        ++ile;
    }
    generator = los;

    auto naLiczby = [this](quint64 m) {
        ZbiorLiczb z;
        while (m) {
            z.dodaj(m_dane.listaUdzialu[std::countr_zero(m) + 1]);
            m &= m - 1;
        }
        return z;
    };
    if (ile > rozmiar) {
        const ZbiorLiczb z = naLiczby(maska);
        if (!m_przyjete.dodaj(z))
            return false;
        m_ostatni = z;
        return true;
    }
    // The mask holds exactly `rozmiar` places here: a loop of fixed length.
    quint64 ranga = 0;
    quint64 m = maska;
    for (int i = 1; i <= rozmiar; ++i, m &= m - 1)
        ranga += dwumiany.c[std::countr_zero(m)][i];
    if (!nowaRanga(ranga))
        return false;
    m_ostatni = naLiczby(maska);
    return true;
}

bool GeneratorZakladow::probuj(Losowanie &los)
{
    if (m_naMiejscach)
        return probujNaMiejscach(los);
    const ZbiorLiczb z = losujZbior(los, m_dane, m_ulubione);
    if (!nowy(z))
        return false;
    m_ostatni = z;
    return true;
}
