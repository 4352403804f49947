/*
 * Turns numbers and dates into the program's texts and reads typed numbers back. formatFloat
 * counts the pattern's digit places before and after the point and has cyfryLiczby round the
 * magnitude into integer and fraction digit strings. It then walks the pattern once, filling
 * integer places from the right and fraction places from the left while copying every other
 * character. tekstLiczby and czytajLiczbe form a pair: the stored text carries the locale's
 * separator, while the conversion itself goes through the C-locale form. widoczneZnaki and
 * poczatekTekstu rewrite characters that show nothing as <U+XXXX> codes.
 */
#include "formaty.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Digits of |liczba| rounded half away from zero to `miejsca` decimals:
// the integer part without leading zeros ("" for 0) and exactly `miejsca`
// decimals.
void cyfryLiczby(double liczba, int miejsca, QString &calkowite, QString &ulamek)
{
    // Example: 12.5 with 2 places gives x = 1250 and digits "1250", so "12" and "50". 0.05 with 1
    // place gives x = 0.5, rounds to "1", is padded to "01" and ends as "" and "1".
    const long double skala = std::pow(10.0L, miejsca);
    const long double x = std::fabs(static_cast<long double>(liczba)) * skala;
    QString cyfry;
    // This limit lies just below 2^64 (about 1.845e19), so the cast to unsigned long long cannot
    // overflow. Larger values take the 'f' text with its point removed instead.
    if (x < 1.8e19L) {
        const auto r = static_cast<unsigned long long>(std::floor(x + 0.5L));
        cyfry = QString::number(r);
    } else {
        cyfry = QString::number(std::fabs(liczba), 'f', miejsca);
        cyfry.remove(QLatin1Char('.'));
    }
    // Padding to one digit more than `miejsca` guarantees an integer part, so left() and right()
    // below split at the right place.
    if (cyfry.size() <= miejsca)
        cyfry = QString(miejsca + 1 - cyfry.size(), QLatin1Char('0')) + cyfry;
    calkowite = cyfry.left(cyfry.size() - miejsca);
    ulamek = cyfry.right(miejsca);
    while (calkowite.startsWith(QLatin1Char('0')))
        calkowite.remove(0, 1);
}

bool miejsceCyfry(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

} // namespace

QString formatFloat(const QString &wzorzec, double liczba, const QLocale &lokalizacja)
{
    // NaN and the infinities bypass the pattern and get the locale's own text.
    if (!std::isfinite(liczba))
        return lokalizacja.toString(liczba);

    const qsizetype kropka = wzorzec.indexOf(QLatin1Char('.'));
    // Without a point, every digit place counts as an integer place.
    const qsizetype koniecCalkowitych = kropka < 0 ? wzorzec.size() : kropka;
    int miejscaCalkowite = 0;
    int miejscaUlamka = 0;
    for (qsizetype i = 0; i < wzorzec.size(); ++i) {
        if (miejsceCyfry(wzorzec[i]))
            ++(i < koniecCalkowitych ? miejscaCalkowite : miejscaUlamka);
    }

    QString calkowite, ulamek;
    cyfryLiczby(liczba, miejscaUlamka, calkowite, ulamek);
    // The minus is dropped when everything rounds to zero, so -0.004 under "0.00" gives "0,00",
    // not "-0,00".
    const bool ujemna = liczba < 0 && (!calkowite.isEmpty() || ulamek.count(QLatin1Char('0')) != ulamek.size());

    // Fraction digits that "#" places show: up to the last non-zero one.
    qsizetype znaczaceUlamka = ulamek.size();
    while (znaczaceUlamka > 0 && ulamek[znaczaceUlamka - 1] == QLatin1Char('0'))
        --znaczaceUlamka;

    QString wynik;
    bool znakWstawiony = false;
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
        // Example: "#.##" with 12.0 has fraction "00" with no significant digit and no "0" place,
        // so neither separator nor decimals appear: "12".
        if (i == kropka) {
            // The separator shows when a fraction digit follows.
            bool cyfraPo = false;
            for (int j = 0, m = 0; j < wzorzec.size() - kropka - 1 && m < miejscaUlamka; ++j) {
                const QChar d = wzorzec[kropka + 1 + j];
                if (!miejsceCyfry(d))
                    continue;
                if (d == QLatin1Char('0') || m < znaczaceUlamka)
                    cyfraPo = true;
                ++m;
            }
            if (cyfraPo)
                wynik += lokalizacja.decimalPoint();
            continue;
        }
        if (!miejsceCyfry(c)) {
            wynik += c;
            continue;
        }
        if (i < koniecCalkowitych) {
            // Trace of "# ##0.00" with 12.5: the places have j = 3, 2, 1, 0. Places 3 and 2 are
            // "#" beyond "12" and stay empty, place 1 takes "1" and place 0 takes "2". The blank
            // is copied anyway, giving "  12,50".
            const int j = miejsceOdPrawej - 1; // 0 = units
            --miejsceOdPrawej;
            if (pierwszeMiejsce) {
                pierwszeMiejsce = false;
                // Every digit that has no place of its own goes here.
                if (calkowite.size() > j)
                    wstawCyfry(calkowite.left(calkowite.size() - j));
                else if (c == QLatin1Char('0'))
                    wstawCyfry(QStringLiteral("0"));
                continue;
            }
            if (calkowite.size() > j)
                wstawCyfry(QString(calkowite[calkowite.size() - 1 - j]));
            else if (c == QLatin1Char('0'))
                wstawCyfry(QStringLiteral("0"));
        } else {
            // Fraction places take digits left to right. A "#" place is skipped once past the last
            // non-zero decimal.
            const int m = miejsceUlamka++;
            if (c == QLatin1Char('0') || m < znaczaceUlamka)
                wstawCyfry(QString(ulamek[m]));
        }
    }
    return wynik;
}

QString tekstDaty(const QDate &data)
{
    // A fixed pattern, so the date reads the same under every locale.
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

// Copies the accepted characters into `c` in C form, then converts once. Under a Polish locale, "
// -2,5E3 " becomes "-2.5e3" and gives -2500, ",5" becomes ".5", while "," and "1e" are refused.
bool czytajLiczbe(const QString &tekst, double &wynik, const QLocale &lokalizacja)
{
    const QString separator = lokalizacja.decimalPoint();
    QByteArray c; // the number in the C locale's form
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    const auto cyfry = [&] {
        qsizetype ile = 0;
        while (i < n && tekst[i] >= QLatin1Char('0') && tekst[i] <= QLatin1Char('9')) {
            c.append(char(tekst[i].unicode()));
            ++i;
            ++ile;
        }
        return ile;
    };
    while (i < n && tekst[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (tekst[i] == QLatin1Char('+') || tekst[i] == QLatin1Char('-')))
        c.append(char(tekst[i++].unicode()));
    qsizetype mantysa = cyfry();
    // startsWith on the rest of the text also matches a separator longer than one character.
    if (!separator.isEmpty() && QStringView(tekst).mid(i).startsWith(separator)) {
        i += separator.size();
        c.append('.');
        mantysa += cyfry();
    }
    // The digits before and after the separator count together, so a lone sign or separator is not
    // a number.
    if (mantysa == 0)
        return false;
    if (i < n && (tekst[i] == QLatin1Char('e') || tekst[i] == QLatin1Char('E'))) {
        ++i;
        c.append('e');
        if (i < n && (tekst[i] == QLatin1Char('+') || tekst[i] == QLatin1Char('-')))
            c.append(char(tekst[i++].unicode()));
        if (cyfry() == 0)
            return false;
    }
    while (i < n && tekst[i] == QLatin1Char(' '))
        ++i;
    // Only blanks may follow the number; "2,5x" is refused.
    if (i != n)
        return false;
    bool dobra = false;
    const double x = c.toDouble(&dobra);
    // A value too large, such as "1e999", fails here and leaves `wynik` untouched.
    if (!dobra || !std::isfinite(x))
        return false;
    wynik = x;
    return true;
}

QString tekstLiczby(double liczba, const QLocale &lokalizacja)
{
    // -0.0 compares equal to 0 and also gives "0"; NaN and the infinities get the locale's text.
    if (liczba == 0 || !std::isfinite(liczba))
        return liczba == 0 ? QStringLiteral("0") : lokalizacja.toString(liczba);
    const double modul = std::fabs(liczba);
    QString t;
    if (modul >= 1e-5 && modul < 1e15) {
        // 15 significant digits after the first one, wherever it stands.
        const int pierwsza = int(std::floor(std::log10(modul)));
        t = QString::number(liczba, 'f', std::max(0, 14 - pierwsza));
        // Rounding can carry into a new leading digit (9,99...95 -> 10,0...).
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
    } else {
        t = QString::number(liczba, 'e', 14); // "5.55111512312578e-17"
        const qsizetype e = t.indexOf(QLatin1Char('e'));
        QString mantysa = t.left(e);
        while (mantysa.endsWith(QLatin1Char('0')))
            mantysa.chop(1);
        if (mantysa.endsWith(QLatin1Char('.')))
            mantysa.chop(1);
        // toInt drops the plus sign and leading zeros of the exponent: 1e20 gives
        // "1.00000000000000e+20" and then "1E20".
        const int wykladnik = t.mid(e + 1).toInt();
        t = mantysa + QLatin1Char('E') + QString::number(wykladnik);
    }
    // QString::number always writes a point, which is replaced here by the locale's separator.
    t.replace(QLatin1Char('.'), lokalizacja.decimalPoint());
    return t;
}

namespace {

bool niewidoczny(char32_t znak)
{
    // The ordinary blank is the only space character quoted as it stands.
    if (znak == U' ')
        return false;
    switch (QChar::category(znak)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString widoczneZnaki(QStringView tekst)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        char32_t znak = tekst[i].unicode();
        qsizetype dlugosc = 1;
        // A valid pair is judged as one code point. A lone half stays a single unit, and its
        // surrogate category marks it invisible.
        if (tekst[i].isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            znak = QChar::surrogateToUcs4(tekst[i], tekst[i + 1]);
            dlugosc = 2;
        }
        if (niewidoczny(znak))
            wynik += QStringLiteral("<U+%1>").arg(uint(znak), 4, 16, QLatin1Char('0')).toUpper();
        else
            wynik += tekst.mid(i, dlugosc);
        // Skips the second unit of a pair that was just handled.
        i += dlugosc - 1;
    }
    return wynik;
}

QString poczatekTekstu(const QString &tekst, qsizetype znaki)
{
    // A text that fits is quoted whole, without "…".
    if (tekst.size() <= znaki)
        return widoczneZnaki(tekst);
    // Not in the middle of a character written as two UTF-16 units.
    if (znaki > 0 && tekst[znaki - 1].isHighSurrogate())
        --znaki;
    return widoczneZnaki(QStringView(tekst).left(znaki)) + QStringLiteral("…");
}
