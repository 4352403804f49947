// The rule of the numbers texts: which numbers a line holds.
#include "liczby_tekstu.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

namespace {

QList<int> Liczby(const char *tekst)
{
    return liczbyZbioru(liczbyTekstu(QString::fromUtf8(tekst)));
}

TEST(liczbyTekstu, TylkoLiczbyMiedzyOdstepami)
{
    const struct
    {
        const char *tekst;
        QList<int> liczby;
    } przypadki[] = {
        {" 3 17 25 ", {3, 17, 25}},
        {" 1 80 ", {1, 80}},
        {" ", {}},
        {"", {}},
        // A display line: its position and its date hold nothing.
        {"5)=> 05.03.2001 2 7 80 ", {2, 7, 80}},
        {"17)=> 17.05.2017 1 ", {1}},
        {"5)=> 05.03.2001 ", {}},
        // A bet line.
        {"12)=> 3 5 17 25 44 61", {3, 5, 17, 25, 44}},
        // No leading zeros, nothing beyond 80, no zero, only blanks count.
        {" 05 5 ", {5}},
        {" 0 81 99 100 800 ", {}},
        {" 10 100 ", {10}},
        {"\t5\t 6 ", {6}},
        {" 5,6 7 ", {7}},
        // Blanks may stand doubled; the closing blank opens the next number.
        {"  9  10 11 ", {9, 10, 11}},
        {"1 2 3", {2}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(Liczby(p.tekst), p.liczby);
        for (int n = 1; n <= 80; ++n)
            EXPECT_EQ(zawieraLiczbe(QString::fromUtf8(p.tekst), n), p.liczby.contains(n)) << n;
    }
}

TEST(liczbyTekstu, ZgodnaZWyszukiwaniemTekstu)
{
    // Random texts of digits, blanks and the other signs of a line, each
    // number tested as a blank, the number and a blank.
    const QString znaki = QStringLiteral("  0123456789,.)=>");
    QRandomGenerator los(2024);
    for (int proba = 0; proba < 4000; ++proba) {
        QString t;
        const int dlugosc = los.bounded(40);
        for (int i = 0; i < dlugosc; ++i)
            t += znaki[los.bounded(int(znaki.size()))];
        const ZbiorLiczb z = liczbyTekstu(t);
        for (int n = 1; n <= 80; ++n)
            ASSERT_EQ(z.zawiera(n), t.contains(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')))
                << qPrintable(t) << " n=" << n;
    }
}

TEST(liczbyTekstu, KombinacjeIWybory)
{
    const ZbiorLiczb linia = liczbyTekstu(u" 2 7 64 65 80 ");
    const struct
    {
        const char *wzorzec;
        bool zawiera;
    } przypadki[] = {
        {" ", true}, // the empty combination: every line holds it
        {" 2 80 ", true},
        {" 64 65 ", true},
        {" 2 7 64 65 80 ", true},
        {" 2 3 ", false},
        {" 66 ", false},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(zawieraWszystkie(linia, liczbyTekstu(QString::fromUtf8(p.wzorzec))), p.zawiera) << p.wzorzec;

    quint8 wybor[81] = {};
    wyborZeZbioru(linia, wybor);
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(wybor[n], QList<int>({2, 7, 64, 65, 80}).contains(n) ? 1 : 0) << n;
    wybor[3] = 7; // any non-zero value is selected
    EXPECT_EQ(liczbyZbioru(zbiorZWyboru(wybor)), QList<int>({2, 3, 7, 64, 65, 80}));
}

} // namespace
