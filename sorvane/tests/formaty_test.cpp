// Pattern formatting of numbers and the date text.
#include "formaty.h"

#include <gtest/gtest.h>

namespace {

// Fixed locales rather than the system's, so the expected texts hold on any machine: the Polish
// one uses a comma as decimal separator, the English one a point.
const QLocale Polski(QLocale::Polish, QLocale::Poland);
const QLocale Angielski(QLocale::English, QLocale::UnitedStates);

// The same pattern and number give the same grouping blanks under both locales, so the two
// expected texts differ only in the decimal separator.
struct PrzypadekWzorca
{
    const char *wzorzec;
    double liczba;
    const char *polski; // under a Polish locale
    const char *angielski; // under an English one
};

TEST(formatFloat, WzorceProgramu)
{
    // Worked case: in " # ### ### ### ##0", 71 fills the last two digit places. The eleven empty
    // "#" places print nothing, while the leading blank and the four group blanks stay, giving
    // five blanks before "71". With 23446881315 the eleven digits take the last eleven places,
    // leaving one empty place in the second group and the lone "#" empty, hence "min  23 446 881
    // 315".
    const PrzypadekWzorca przypadki[] = {
        // Counts of possible bets: blanks stand where digit places stay empty.
        {"Liczba możliwych losowań: # ### ### ### ##0", 71, "Liczba możliwych losowań:     71",
            "Liczba możliwych losowań:     71"},
        {"Liczba możliwych losowań: # ### ### ### ##0", 1646492110120.0, "Liczba możliwych losowań: 1 646 492 110 120",
            "Liczba możliwych losowań: 1 646 492 110 120"},
        {"Liczba możliwych losowań: min # ### ### ### ##0", 0, "Liczba możliwych losowań: min     0",
            "Liczba możliwych losowań: min     0"},
        {"Liczba możliwych losowań: min # ### ### ### ##0", 23446881315.0,
            "Liczba możliwych losowań: min  23 446 881 315", "Liczba możliwych losowań: min  23 446 881 315"},
        // Prices: the locale's decimal separator, two decimals.
        {"Cena zakładów wynosi # ##0.00", 12.5, "Cena zakładów wynosi  12,50", "Cena zakładów wynosi  12.50"},
        {"Cena zakładów wynosi # ##0.00", 1234.5, "Cena zakładów wynosi 1 234,50", "Cena zakładów wynosi 1 234.50"},
        {"Cena zakładów wynosi # ##0.00", 25, "Cena zakładów wynosi  25,00", "Cena zakładów wynosi  25.00"},
        {"Cena zakładów wynosi # ##0.00", 0, "Cena zakładów wynosi  0,00", "Cena zakładów wynosi  0.00"},
        {"Cena zakładów wynosi # ##0.00", 0.5, "Cena zakładów wynosi  0,50", "Cena zakładów wynosi  0.50"},
        // More digits than places: the extra ones go to the first place.
        {"Cena zakładów wynosi # ##0.00", 123456.78, "Cena zakładów wynosi 123 456,78",
            "Cena zakładów wynosi 123 456.78"},
        {"0.00", 2.5, "2,50", "2.50"},
        {"0.00", 0, "0,00", "0.00"},
        {"0.00", 1234567.891, "1234567,89", "1234567.89"},
        // Rounding half away from zero, also for values that are exact ties.
        {"0.00", 0.125, "0,13", "0.13"},
        {"0.00", 2.675, "2,67", "2.67"}, // 2.675 is stored just below the tie
        {"0.00", 0.995, "0,99", "0.99"},
        {"0.00", 9.999, "10,00", "10.00"},
        {"# ##0", 999.5, "1 000", "1 000"},
        // Negative numbers: the sign before the first digit; a zero shows no sign.
        {"0.00", -5, "-5,00", "-5.00"},
        {"0.00", -0.001, "0,00", "0.00"},
        {"Cena zakładów wynosi # ##0.00", -1234.5, "Cena zakładów wynosi -1 234,50", "Cena zakładów wynosi -1 234.50"},
        // "#" places alone show nothing for zero; after the point they drop trailing zeros.
        {"#", 0, "", ""},
        {"#.##", 1.5, "1,5", "1.5"},
        {"#.##", 2, "2", "2"},
        {"0.0#", 3.1, "3,1", "3.1"},
        // Text only.
        {"brak cyfr", 5, "brak cyfr", "brak cyfr"},
    };
    // SCOPED_TRACE tags any failing expectation with the pattern and number, since the table rows
    // carry no other label.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.wzorzec) + " / " + std::to_string(p.liczba));
        EXPECT_EQ(formatFloat(QString::fromUtf8(p.wzorzec), p.liczba, Polski), QString::fromUtf8(p.polski));
        EXPECT_EQ(formatFloat(QString::fromUtf8(p.wzorzec), p.liczba, Angielski), QString::fromUtf8(p.angielski));
    }
}

// Without a locale argument, formatFloat uses the default QLocale, so setting Polish must give a
// comma.
TEST(formatFloat, DomyslnaLokalizacja)
{
    // A default-constructed QLocale holds the current default; restoring it afterwards keeps later
    // tests independent of this one. EXPECT_EQ does not return on failure, so the restore always
    // runs.
    const QLocale poprzednia;
    QLocale::setDefault(Polski);
    EXPECT_EQ(formatFloat(QStringLiteral("0.00"), 2.5), QStringLiteral("2,50"));
    QLocale::setDefault(poprzednia);
}

// The date text ignores the default locale: two-digit day and month, then the year, separated by
// points, under either locale.
TEST(tekstDaty, ZawszeDzienMiesiacRokZKropkami)
{
    const QLocale poprzednia;
    for (const QLocale &l : {Polski, Angielski}) {
        QLocale::setDefault(l);
        EXPECT_EQ(tekstDaty(QDate(2001, 3, 5)), QStringLiteral("05.03.2001"));
        EXPECT_EQ(tekstDaty(QDate(1999, 12, 31)), QStringLiteral("31.12.1999"));
    }
    QLocale::setDefault(poprzednia);
}

// Surrounding blanks, a sign, a bare leading or trailing separator and an exponent are accepted. A
// grouping blank, the other locale's separator, overflow (1E999) and nan are rejected.
TEST(czytajLiczbe, TekstyLiczbIInne)
{
    struct P
    {
        const char *tekst;
        bool liczba;
        double wartosc;
    } polskie[] = {
        {"2,50", true, 2.5},
        {"2,", true, 2}, // half-typed
        {",5", true, 0.5},
        {"-1", true, -1},
        {"+3", true, 3},
        {" 7 ", true, 7},
        {"0", true, 0},
        {"1,5E3", true, 1500},
        {"5,55111512312578E-17", true, 5.55111512312578e-17},
        {"", false, 0},
        {",", false, 0},
        {"-", false, 0},
        {"2.50", false, 0}, // the other separator
        {"2,5,0", false, 0},
        {"1 000", false, 0},
        {"2a", false, 0},
        {"a", false, 0},
        {"1E", false, 0},
        {"1E999", false, 0},
        {"nan", false, 0},
    };
    for (const auto &p : polskie) {
        // The -42 preset shows that a failed read leaves the output untouched; a successful one
        // overwrites it.
        double x = -42;
        EXPECT_EQ(czytajLiczbe(QString::fromUtf8(p.tekst), x, Polski), p.liczba) << p.tekst;
        EXPECT_DOUBLE_EQ(x, p.liczba ? p.wartosc : -42) << p.tekst;
    }
    // The English locale reads a point and rejects a comma, mirroring the Polish rows.
    double x = 0;
    EXPECT_TRUE(czytajLiczbe(QStringLiteral("2.5"), x, Angielski));
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_FALSE(czytajLiczbe(QStringLiteral("2,5"), x, Angielski));
}

// The text uses 15 significant digits with the locale's separator and switches to an E exponent
// for very small or large magnitudes. Each text must read back through czytajLiczbe.
TEST(tekstLiczby, PostacOgolnaIOdczytZPowrotem)
{
    struct P
    {
        double liczba;
        const char *polski;
    } przypadki[] = {
        {0, "0"},
        {2.5, "2,5"},
        {1.5, "1,5"},
        {0.1 + 0.2, "0,3"}, // 15 significant digits hide the binary error
        {-0.7, "-0,7"},
        {100, "100"},
        {1234567.125, "1234567,125"},
        {0.00001, "0,00001"},
        {5.551115123125783e-17, "5,55111512312578E-17"},
        {1e15, "1E15"},
    };
    // Example: 0.1 + 0.2 is stored as 0.30000000000000004; at 15 significant digits it becomes
    // 0.300000000000000, and the trailing zeros drop to "0,3".
    for (const auto &p : przypadki) {
        const QString t = tekstLiczby(p.liczba, Polski);
        EXPECT_EQ(t, QString::fromUtf8(p.polski)) << p.liczba;
        double x = 0;
        ASSERT_TRUE(czytajLiczbe(t, x, Polski)) << qPrintable(t);
        // The tolerance scales with the magnitude, so for 0 it is zero and the read-back must be
        // exact.
        EXPECT_NEAR(x, p.liczba, std::abs(p.liczba) * 1e-14) << qPrintable(t);
    }
    EXPECT_EQ(tekstLiczby(2.5, Angielski), QStringLiteral("2.5"));
}

} // namespace
