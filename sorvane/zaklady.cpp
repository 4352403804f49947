#include "zaklady.h"

#include "losowanie.h"

#include <bit>
#include <limits>
#include <stdexcept>

quint64 Dwumian(int n, int k)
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
    // Mixes both words (splitmix64's finaliser) so that bets that differ in
    // a single number land far apart.
    quint64 x = z.dolne ^ (z.gorne * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::size_t>(x);
}

QString TekstLiczb(const ZbiorLiczb &z)
{
    QString t;
    t.reserve(1 + 3 * z.liczba());
    t += QLatin1Char(' ');
    for (int n = 1; n <= LiczbyPola; ++n) {
        if (!z.zawiera(n))
            continue;
        if (n >= 10)
            t += QLatin1Char(char('0' + n / 10));
        t += QLatin1Char(char('0' + n % 10));
        t += QLatin1Char(' ');
    }
    return t;
}

QString LiniaZakladu(qint64 pozycja, const QString &tekstLiczb)
{
    return QString::number(pozycja) + QStringLiteral(")=>") + tekstLiczb;
}

WynikPrzeliczenia PrzeliczZbiory(quint8 *udzial, const quint8 *ulubione, const qint32 *wagi, int rozmiarZakladu)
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
    w.liczbaKombinacji = Dwumian(LiczbyPola, rozmiarZakladu);
    w.liczbaMozliwych = Dwumian(w.wolnePole, rozmiarZakladu - w.liczbaUlubionych);
    return w;
}

ZbiorLiczb LosujZaklad(Losowanie &los, const DaneLosowania &dane)
{
    ZbiorLiczb z;
    int ile = 0;
    for (int i = 1; i <= LiczbyPola; ++i) {
        if (dane.ulubione[i] != 1)
            continue;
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
        if (wolne < dane.rozmiar - ile)
            throw std::logic_error("Za mało liczb biorących udział w zakładach.");
    }
    while (ile < dane.rozmiar) {
        const qint32 v = dane.listaUdzialu[los.losuj(dane.liczbaUdzialu) + 1];
        if (z.zawiera(v))
            continue;
        z.dodaj(v);
        ++ile;
    }
    return z;
}

GeneratorZakladow::GeneratorZakladow(const DaneLosowania &dane, qint64 oczekiwane) : m_dane(dane)
{
    m_przyjete.reserve(static_cast<std::size_t>(qMax<qint64>(oczekiwane, 0)));
}

bool GeneratorZakladow::probuj(Losowanie &los)
{
    const ZbiorLiczb z = LosujZaklad(los, m_dane);
    if (!m_przyjete.insert(z).second)
        return false;
    m_ostatni = z;
    return true;
}
