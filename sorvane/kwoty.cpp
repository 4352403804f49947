/*
 * Reads money amounts with czytajLiczbe under a locale, and builds a corrected text when a text
 * fails only because it uses the other of comma and point as decimal separator.
 */
#include "kwoty.h"

#include "formaty.h"

#include <cmath>

std::optional<double> kwotaZTekstu(const QString &tekst, const QLocale &lokalizacja)
{
    // As the prices dialog takes it while typing, so "2," is 2.
    double kwota = 0;
    if (!czytajLiczbe(tekst, kwota, lokalizacja) || !std::isfinite(kwota))
        return std::nullopt;
    // In IEEE arithmetic -0.0 + 0.0 is +0.0, so "-0,00" reads as a plain 0. Every other value is
    // unchanged.
    return kwota + 0.0; // -0 as 0
}

std::optional<QString> kwotaZeSwoimSeparatorem(const QString &tekst, const QLocale &lokalizacja)
{
    const QString swoj = lokalizacja.decimalPoint();
    QChar inny;
    // A locale whose separator is neither a comma nor a point gets no suggestion.
    if (swoj == QStringLiteral(","))
        inny = QLatin1Char('.');
    else if (swoj == QStringLiteral("."))
        inny = QLatin1Char(',');
    else
        return std::nullopt;
    // A text that already reads as an amount, or has no foreign separator, gets nothing.
    if (kwotaZTekstu(tekst, lokalizacja) || !tekst.contains(inny))
        return std::nullopt;
    QString poprawiony = tekst;
    // Every occurrence is replaced, and the new text is kept only if it then reads as an amount.
    poprawiony.replace(inny, swoj);
    if (!kwotaZTekstu(poprawiony, lokalizacja))
        return std::nullopt;
    return poprawiony;
}
