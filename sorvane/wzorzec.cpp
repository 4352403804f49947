/*
 * Formats a double by a digit pattern. A first pass over the pattern counts the digit places
 * before and after its first "." and rounds the number to that many decimals, split into integer
 * and fraction digit strings. A second pass writes those digits place by place, the locale's
 * decimal separator and every other character where it stands. Numbers that are not finite skip
 * the pattern and use the locale's own text. TekstDaty writes dates as day, month and year
 * whatever the locale.
 */
#include "wzorzec.h"

#include <cmath>
#include <limits>

namespace {

// Digits of |liczba| rounded half away from zero to `miejsca` decimals:
// the integer part without leading zeros ("" for 0) and exactly `miejsca`
// decimals.
void CyfryLiczby(double liczba, int miejsca, QString &calkowite, QString &ulamek)
{
    const long double skala = std::pow(10.0L, miejsca);
    const long double x = std::fabs(static_cast<long double>(liczba)) * skala;
    QString cyfry;
    // Below about 1.8e19, just under the unsigned 64-bit limit, rounding is done by adding 0.5 and
    // flooring; larger values use Qt's fixed-point text with its point removed.
    if (x < 1.8e19L) {
        const auto r = static_cast<unsigned long long>(std::floor(x + 0.5L));
        cyfry = QString::number(r);
    } else {
        cyfry = QString::number(std::fabs(liczba), 'f', miejsca);
        cyfry.remove(QLatin1Char('.'));
    }
    // Padding keeps at least one integer digit. Example: 0.25 with 1 place gives "3", padded to
    // "03", so the integer part is "0", stripped to "", and the fraction is "3".
    if (cyfry.size() <= miejsca)
        cyfry = QString(miejsca + 1 - cyfry.size(), QLatin1Char('0')) + cyfry;
    calkowite = cyfry.left(cyfry.size() - miejsca);
    ulamek = cyfry.right(miejsca);
    while (calkowite.startsWith(QLatin1Char('0')))
        calkowite.remove(0, 1);
}

bool MiejsceCyfry(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

} // namespace

QString FormatFloat(const QString &wzorzec, double liczba, const QLocale &lokalizacja)
{
    if (!std::isfinite(liczba))
        return lokalizacja.toString(liczba);

    const qsizetype kropka = wzorzec.indexOf(QLatin1Char('.'));
    const qsizetype koniecCalkowitych = kropka < 0 ? wzorzec.size() : kropka;
    int miejscaCalkowite = 0;
    int miejscaUlamka = 0;
    for (qsizetype i = 0; i < wzorzec.size(); ++i) {
        if (MiejsceCyfry(wzorzec[i]))
            ++(i < koniecCalkowitych ? miejscaCalkowite : miejscaUlamka);
    }

    QString calkowite, ulamek;
    CyfryLiczby(liczba, miejscaUlamka, calkowite, ulamek);
    // A value that rounds to zero gets no minus: -0.001 under "0.00" has integer "" and fraction
    // "00".
    const bool ujemna = liczba < 0 && (!calkowite.isEmpty() || ulamek.count(QLatin1Char('0')) != ulamek.size());

    // Fraction digits that "#" places show: up to the last non-zero one.
    qsizetype znaczaceUlamka = ulamek.size();
    while (znaczaceUlamka > 0 && ulamek[znaczaceUlamka - 1] == QLatin1Char('0'))
        --znaczaceUlamka;

    QString wynik;
    bool znakWstawiony = false;
    // The minus goes just before the first digit written, after any literal characters ahead of
    // it.
    auto wstawCyfry = [&](const QString &c) {
        if (c.isEmpty())
            return;
        if (ujemna && !znakWstawiony) {
            wynik += QLatin1Char('-');
            znakWstawiony = true;
        }
        wynik += c;
    };

    int miejsceOdPrawej = miejscaCalkowite; // integer places still to come, this one included
    int miejsceUlamka = 0;
    bool pierwszeMiejsce = true;
    for (qsizetype i = 0; i < wzorzec.size(); ++i) {
        const QChar c = wzorzec[i];
        // Only the first "." is the separator; any later "." is copied as a literal.
        if (i == kropka) {
            // The separator shows when a fraction digit follows.
            bool cyfraPo = false;
            // The separator shows when the fraction has any "0" place, or a "#" place that falls
            // on a significant digit.
            for (int j = 0, m = 0; j < wzorzec.size() - kropka - 1 && m < miejscaUlamka; ++j) {
                const QChar d = wzorzec[kropka + 1 + j];
                if (!MiejsceCyfry(d))
                    continue;
                if (d == QLatin1Char('0') || m < znaczaceUlamka)
                    cyfraPo = true;
                ++m;
            }
            if (cyfraPo)
                wynik += lokalizacja.decimalPoint();
            continue;
        }
        if (!MiejsceCyfry(c)) {
            wynik += c;
            continue;
        }
        if (i < koniecCalkowitych) {
            const int j = miejsceOdPrawej - 1; // 0 = units
            --miejsceOdPrawej;
            // The leftmost integer place takes every digit from j up: 12345 under "#0" puts "1234"
            // here and "5" in the units place.
            if (pierwszeMiejsce) {
                pierwszeMiejsce = false;
                // Every digit that has no place of its own goes here.
                if (calkowite.size() > j)
                    wstawCyfry(calkowite.left(calkowite.size() - j));
                else if (c == QLatin1Char('0'))
                    wstawCyfry(QStringLiteral("0"));
                continue;
            }
            // Other places take digit j from the right; past the number's digits a "0" place
            // writes "0" and a "#" place writes nothing.
            if (calkowite.size() > j)
                wstawCyfry(QString(calkowite[calkowite.size() - 1 - j]));
            else if (c == QLatin1Char('0'))
                wstawCyfry(QStringLiteral("0"));
        } else {
            const int m = miejsceUlamka++;
            // "#" fraction places stop at the last non-zero digit: 12.5 under "0.##" shows "12"
            // then the separator and "5", while 12 shows "12" alone.
            if (c == QLatin1Char('0') || m < znaczaceUlamka)
                wstawCyfry(QString(ulamek[m]));
        }
    }
    return wynik;
}

QString TekstDaty(const QDate &data)
{
    // "MM" is the month in Qt's date format; lower-case "mm" would be minutes.
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}
