#include "kwoty.h"

#include <cmath>

std::optional<double> KwotaZTekstu(const QString &tekst, const QLocale &lokalizacja)
{
    if (tekst.size() > NajdluzszyTekstKwoty)
        return std::nullopt;
    bool dobra = false;
    const double kwota = lokalizacja.toDouble(tekst, &dobra);
    if (!dobra || !std::isfinite(kwota) || kwota < 0 || kwota > NajwiekszaKwota)
        return std::nullopt;
    return kwota + 0.0; // -0 as 0
}

QString PoczatekTekstu(const QString &tekst, qsizetype znaki)
{
    if (tekst.size() <= znaki)
        return tekst;
    // Not in the middle of a character written as two UTF-16 units.
    if (znaki > 0 && tekst[znaki - 1].isHighSurrogate())
        --znaki;
    return tekst.left(znaki) + QStringLiteral("…");
}
