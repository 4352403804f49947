// Amounts kept as text: which texts are an amount, and how a message quotes
// a text that is not one.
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
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(poczatekTekstu(p.tekst), p.cytat);
}

} // namespace
