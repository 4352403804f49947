// The results table's searches as first written, testing every number
// against every line as text (a blank, the number and a blank). The set-based
// searches of the program must give the same; the benchmark measures
// against them.
#pragma once

#include "wyniki.h"

#include <QList>
#include <QStringList>

#include <array>

namespace testy {

// Last occurrences: from the last line to the first, each number whose text
// is still empty is looked for in the line.
template<class Krok>
std::optional<std::array<QString, 80>> ostatnieWystapieniaWzorcowo(const QStringList &linie, Krok &&krok)
{
    QString wzory[81];
    for (int n = 1; n <= 80; ++n)
        wzory[n] = QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
    std::array<QString, 80> wystapienia;
    qint64 zrobione = 0;
    for (qsizetype i = linie.size() - 1; i >= 0; --i, ++zrobione) {
        if (!krok(zrobione))
            return std::nullopt;
        const QString &linia = linie[i];
        for (int n = 1; n <= 80; ++n)
            if (wystapienia[n - 1].isEmpty() && linia.contains(wzory[n]))
                wystapienia[n - 1] = liniaWystapienia(n, linia);
    }
    return wystapienia;
}

// The first line from `od` that holds every number of the combination.
inline qsizetype szukajWzorcowo(const QStringList &linie, const QList<int> &kombinacja, qsizetype od)
{
    for (qsizetype i = od; i < linie.size(); ++i) {
        bool wszystkie = true;
        for (const int n : kombinacja)
            wszystkie = wszystkie && linie[i].contains(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' '));
        if (wszystkie)
            return i;
    }
    return -1;
}

} // namespace testy
