// Amounts kept as text: which texts are an amount, and how a message quotes
// a text that is not one.
#include "formaty.h"
#include "kwoty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Every finite number that a double holds, as the balance computes in
// doubles; nothing beyond it, and no text that is no number.
TEST(Kwoty, KazdaSkonczonaLiczba)
{
    const QLocale polska(QLocale::Polish, QLocale::Poland);
    const struct
    {
        QString tekst;
        std::optional<double> kwota;
    } przypadki[] = {
        {QStringLiteral("2,50"), 2.5},
        {QStringLiteral("0"), 0.0},
        {QStringLiteral("-0"), 0.0},
        {QStringLiteral("1000000"), 1e6},
        {QStringLiteral("1000000,01"), 1000000.01},
        {QStringLiteral("-2,5"), -2.5},
        {QStringLiteral("-0,01"), -0.01},
        {QStringLiteral("-0,00"), 0.0},
        {QStringLiteral("-1000000"), -1e6},
        {QStringLiteral("-1000000,01"), -1000000.01},
        {QStringLiteral("2000000"), 2e6},
        {QStringLiteral("-2000000"), -2e6},
        {QStringLiteral("2000000,00"), 2e6},
        {QStringLiteral("inf"), std::nullopt},
        {QStringLiteral("-inf"), std::nullopt},
        {QStringLiteral("nan"), std::nullopt},
        {QStringLiteral("1e308"), 1e308},
        {QStringLiteral("-1e308"), -1e308},
        {QStringLiteral("1,7976931348623157e308"), 1.7976931348623157e308},
        {QStringLiteral("1e309"), std::nullopt},
        {QStringLiteral("-1e309"), std::nullopt},
        {QStringLiteral("1") + QString(309, QLatin1Char('0')), std::nullopt}, // 1e309 written out
        {QStringLiteral("1") + QString(308, QLatin1Char('0')) + QStringLiteral(",00"), 1e308}, // as the dialog shows it
        {QStringLiteral("2.50"), std::nullopt}, // not the Polish decimal separator
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("2 000 000"), std::nullopt},
        {QString(), std::nullopt},
        {QString(300, QLatin1Char('0')), 0.0},
        {QString(300, QLatin1Char('0')) + QLatin1Char('1'), 1.0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(qPrintable(p.tekst.left(40)));
        const std::optional<double> k = kwotaZTekstu(p.tekst, polska);
        ASSERT_EQ(k.has_value(), p.kwota.has_value());
        if (k) {
            EXPECT_DOUBLE_EQ(*k, *p.kwota);
            EXPECT_EQ(std::signbit(*k), *p.kwota < 0); // no negative zero
        }
    }
}

TEST(Kwoty, KomunikatCytujePoczatekTekstu)
{
    const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
    const struct
    {
        QString tekst, cytat;
    } przypadki[] = {
        {QString(60, QLatin1Char('a')), QString(60, QLatin1Char('a'))},
        {QString(61, QLatin1Char('a')), QString(60, QLatin1Char('a')) + QStringLiteral("…")},
        {QString(59, QLatin1Char('a')) + emoji + QLatin1Char('b'), QString(59, QLatin1Char('a')) + QStringLiteral("…")},
        {QString(58, QLatin1Char('a')) + emoji + QLatin1Char('b'),
            QString(58, QLatin1Char('a')) + emoji + QStringLiteral("…")},
        {QString(), QString()},
        // What shows nothing, or looks like something else, is named.
        {QChar(0xFEFF) + QStringLiteral("4"), QStringLiteral("<U+FEFF>4")},
        {QStringLiteral("2\t5\r\n\x7F\u0085"), QStringLiteral("2<U+0009>5<U+000D><U+000A><U+007F><U+0085>")},
        {QStringLiteral("2\u00A05\u200B\u2028 "), QStringLiteral("2<U+00A0>5<U+200B><U+2028> ")},
        {QStringLiteral("żółć €") + emoji, QStringLiteral("żółć €") + emoji},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("a<U+D800>b")},
        {QStringLiteral("\U000E0001"), QStringLiteral("<U+E0001>")}, // a format character beyond 16 bits
        // The cut counts the characters of the text, not of their names.
        {QString(59, QLatin1Char('a')) + QChar(0xFEFF) + QLatin1Char('b'),
            QString(59, QLatin1Char('a')) + QStringLiteral("<U+FEFF>…")},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(poczatekTekstu(p.tekst), p.cytat);
}

// A price stored under the other decimal separator is told apart from a
// text that is no number, for either locale; the mended text is what the
// locale reads.
TEST(Kwoty, InnySeparatorDziesietny)
{
    const QLocale polska(QLocale::Polish, QLocale::Poland);
    const QLocale angielska(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        QLocale lokalizacja;
        QString tekst;
        std::optional<QString> poprawiony;
    } przypadki[] = {
        {polska, QStringLiteral("2.50"), QStringLiteral("2,50")},
        {polska, QStringLiteral("-0.5"), QStringLiteral("-0,5")},
        {polska, QStringLiteral("1.5e3"), QStringLiteral("1,5e3")},
        {polska, QStringLiteral("2."), QStringLiteral("2,")},
        {polska, QStringLiteral("2,50"), std::nullopt}, // an amount already
        {polska, QStringLiteral("1.000,50"), std::nullopt},
        {polska, QStringLiteral("2.5.0"), std::nullopt},
        {polska, QStringLiteral("abc"), std::nullopt},
        {polska, QStringLiteral("."), std::nullopt},
        {polska, QString(), std::nullopt},
        {angielska, QStringLiteral("2,50"), QStringLiteral("2.50")},
        {angielska, QStringLiteral("2.50"), std::nullopt},
        {angielska, QStringLiteral("2,5,0"), std::nullopt},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(qPrintable(p.lokalizacja.name() + QLatin1Char(' ') + p.tekst));
        const std::optional<QString> poprawiony = kwotaZeSwoimSeparatorem(p.tekst, p.lokalizacja);
        EXPECT_EQ(poprawiony, p.poprawiony);
        if (poprawiony) {
            EXPECT_FALSE(kwotaZTekstu(p.tekst, p.lokalizacja).has_value());
            EXPECT_TRUE(kwotaZTekstu(*poprawiony, p.lokalizacja).has_value());
        }
    }
}

} // namespace
