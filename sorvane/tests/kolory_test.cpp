// The colour box and the colour encoding of the stored values.
#include "kolory.h"

#include <gtest/gtest.h>

namespace {

// A stored value keeps red in the low byte and blue in the high byte. For example, 0x123456 gives
// red 0x56, green 0x34 and blue 0x12, and converting back must give the same value for every row
// and every standard colour.
TEST(Kolory, EncodingRoundTrip)
{
    const struct
    {
        qint32 wartosc;
        int r, g, b;
    } przypadki[] = {
        {0x000000, 0, 0, 0},
        {0x0000FF, 255, 0, 0},
        {0x00FF00, 0, 255, 0},
        {0xFF0000, 0, 0, 255},
        {0x808000, 0, 128, 128},
        {0x123456, 0x56, 0x34, 0x12},
        {0xFFFFFF, 255, 255, 255},
    };
    for (const auto &p : przypadki) {
        const QColor k = kolorZWartosci(p.wartosc);
        EXPECT_EQ(k, QColor(p.r, p.g, p.b)) << p.wartosc;
        EXPECT_EQ(wartoscZKoloru(k), p.wartosc);
    }
    for (const KolorStandardowy &k : KoloryStandardowe)
        EXPECT_EQ(wartoscZKoloru(kolorZWartosci(k.wartosc)), k.wartosc);
    // Named standard colours land where Qt has them.
    EXPECT_EQ(kolorZWartosci(KoloryStandardowe[indeksKoloru(0x008080)].wartosc), QColor(128, 128, 0)); // oliwkowy
    EXPECT_EQ(QString::fromUtf16(KoloryStandardowe[indeksKoloru(0x00FFFF)].nazwa), QStringLiteral("żółty"));
}

// ustawKolor selects only a value among the sixteen standard colours; any other value, including
// -1, keeps the previous selection and emits no zmiana.
TEST(Kolory, BoxSelectsOnlyTheSixteenAndSignalsEachSetting)
{
    KolorCombo k;
    ASSERT_EQ(k.count(), 16);
    EXPECT_EQ(k.itemText(0), QStringLiteral("czarny"));
    EXPECT_EQ(k.itemText(15), QStringLiteral("biały"));
    int zmiany = 0;
    QObject::connect(&k, &KolorCombo::zmiana, [&zmiany]() { ++zmiany; });
    const struct
    {
        qint32 ustaw;
        qint32 potem;
        int sygnaly;
    } kroki[] = {
        {0xC0C0C0, 0xC0C0C0, 1},
        {0xC0C0C0, 0xC0C0C0, 1}, // the same colour again still signals
        {0x123456, 0xC0C0C0, 0},
        {-1, 0xC0C0C0, 0},
        {0xFFFF00, 0xFFFF00, 1},
    };
    for (const auto &s : kroki) {
        zmiany = 0;
        k.ustawKolor(s.ustaw);
        EXPECT_EQ(k.kolor(), s.potem) << s.ustaw;
        EXPECT_EQ(zmiany, s.sygnaly) << s.ustaw;
    }
    zmiany = 0;
    // A direct index change, as from the user, also emits zmiana; index 3 holds 0x008080.
    k.setCurrentIndex(3); // the user's choice
    EXPECT_EQ(k.kolor(), 0x008080);
    EXPECT_EQ(zmiany, 1);
}

} // namespace
