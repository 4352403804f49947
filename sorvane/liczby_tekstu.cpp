/*
 * Collects every number 1..80 that a text sets off by blanks in one left-to-right pass. It also
 * converts between the resulting bit set, an ascending list, and 1..80 selection arrays.
 */
#include "liczby_tekstu.h"

#include <bit>

ZbiorLiczb liczbyTekstu(QStringView tekst)
{
    ZbiorLiczb z;
    const QChar *t = tekst.data();
    const qsizetype n = tekst.size();
    // i runs over the blanks that may open a number; a number's closing
    // blank may open the next one.
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (t[i] != u' ')
            continue;
        const char16_t a = t[i + 1].unicode();
        if (a < u'1' || a > u'9')
            continue;
        const char16_t b = t[i + 2].unicode();
        if (b == u' ') {
            z.dodaj(a - u'0');
            // After the skip and the loop's ++i, i lands on the closing blank, so " 3 5 " gives
            // both 3 and 5.
            i += 1;
            continue;
        }
        // A two-digit number needs its own closing blank. " 123 " holds nothing, since no blank
        // follows "12" and no later position starts with a blank.
        if (b < u'0' || b > u'9' || i + 3 >= n || t[i + 3] != u' ')
            continue;
        const int liczba = (a - u'0') * 10 + (b - u'0');
        // 81..99 are not added but are still skipped past, like any two-digit number.
        if (liczba <= LiczbyPola)
            z.dodaj(liczba);
        i += 2;
    }
    return z;
}

QList<int> liczbyZbioru(const ZbiorLiczb &z)
{
    QList<int> liczby;
    liczby.reserve(z.liczba());
    // Bit k of dolne is number k + 1, and bit k of gorne is k + 65. b &= b - 1 clears the lowest
    // set bit, so numbers come out ascending.
    for (quint64 b = z.dolne; b; b &= b - 1)
        liczby.append(std::countr_zero(b) + 1);
    for (quint64 b = z.gorne; b; b &= b - 1)
        liczby.append(std::countr_zero(b) + 65);
    return liczby;
}

ZbiorLiczb zbiorZWyboru(const quint8 *wybor)
{
    ZbiorLiczb z;
    for (int n = 1; n <= LiczbyPola; ++n)
        if (wybor[n])
            z.dodaj(n);
    return z;
}

void wyborZeZbioru(const ZbiorLiczb &z, quint8 *wybor)
{
    for (int n = 1; n <= LiczbyPola; ++n)
        wybor[n] = z.zawiera(n) ? 1 : 0;
}
