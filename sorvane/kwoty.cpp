#include "kwoty.h"

#include "formaty.h"

#include <cmath>

std::optional<double> kwotaZTekstu(const QString &tekst, const QLocale &lokalizacja)
{
    // As the prices dialog takes it while typing, so "2," is 2.
    double kwota = 0;
    if (!czytajLiczbe(tekst, kwota, lokalizacja) || !std::isfinite(kwota))
        return std::nullopt;
    return kwota + 0.0; // -0 as 0
}

QString poczatekTekstu(const QString &tekst, qsizetype znaki)
{
    if (tekst.size() <= znaki)
        return tekst;
    // Not in the middle of a character written as two UTF-16 units.
    if (znaki > 0 && tekst[znaki - 1].isHighSurrogate())
        --znaki;
    return tekst.left(znaki) + QStringLiteral("…");
}
