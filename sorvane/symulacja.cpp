/*
 * Turns bet-versus-result checks into report text and money. sprawdzTrafienia in symulacja.h calls
 * trafieniaBloku for each block of up to 1024 bets, which fills one hit byte per bet.
 * liniaTrafienia and liniePodsumowania build the report lines. sumyTrafien folds the hit counts
 * into the rows that obliczBilans prices.
 */
#include "symulacja.h"

#include "formaty.h"

#include <QStringList>

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void trafieniaBloku(const ZbiorLiczb *zaklady, std::size_t ile, ZbiorLiczb wynik, std::uint8_t *trafienia)
{
    for (std::size_t i = 0; i < ile; ++i)
        trafienia[i] = static_cast<std::uint8_t>(liczTrafienia(zaklady[i], wynik));
}

QString liniaTrafienia(bool znak, int h, const QString &liniaZakladu)
{
    return (znak ? QStringLiteral("X ") : QString()) + QStringLiteral("[ ") + QString::number(h)
        + QStringLiteral("* ] ") + liniaZakladu;
}

QString liniaPodsumowania(bool znak, int k, qint64 ile)
{
    return (znak ? QStringLiteral("X ") : QString()) + QStringLiteral("Liczba trafien ") + QString::number(k)
        + QStringLiteral(" wyniosła: ") + QString::number(ile);
}

QStringList liniePodsumowania(const TrafieniaSprawdzenia &trafienia, const WierszWygranych &wygrane)
{
    QStringList linie;
    // Walks from 80 hits down, so the best outcomes are listed first; only k up to 10 may index
    // wygrane, whose entries run 0..10.
    for (int k = 80; k >= 1; --k) {
        const qint64 ile = trafienia.liczba[static_cast<std::size_t>(k)];
        if (ile > 0)
            linie.append(liniaPodsumowania(k <= 10 && wygrane[static_cast<std::size_t>(k)] != 0, k, ile));
    }
    return linie;
}

std::array<qint64, 11> sumyTrafien(const TrafieniaSprawdzenia &trafienia)
{
    std::array<qint64, 11> sumy {};
    // Counts above 10 pay like 10, so a pair with 14 hits adds to sumy[10]; counts for 21..80 hits
    // are not summed.
    for (int k = 1; k <= 20; ++k)
        sumy[static_cast<std::size_t>(std::min(k, 10))] += trafienia.liczba[static_cast<std::size_t>(k)];
    return sumy;
}

double obliczBilans(const DaneBilansu &dane, const std::array<qint64, 11> &sumy)
{
    double wygrane = 0;
    for (std::size_t i = 1; i <= 10; ++i)
        wygrane += static_cast<double>(qint64(dane.wygrane[i]) * sumy[i]) * dane.nagroda
            * static_cast<double>(dane.mnoznik);
    // Cost example: 10 bets at stake factor 2, price 2.50 and 3 results give 10*2*2.50*3 = 150.
    const double koszt
        = static_cast<double>(dane.zaklady * dane.mnoznik) * dane.cena * static_cast<double>(dane.wyniki);
    return wygrane - koszt;
}

QString tekstBilansu(double bilans, const QLocale &lokalizacja)
{
    return QStringLiteral("Szacowany bilans pieniężny zakładów = ")
        + formatFloat(QStringLiteral("0.00"), bilans, lokalizacja);
}
