// What the field style tests share: the styles stored by a test, printed
// as GoogleTest shows them, and a fixture that checks the styles in the
// program state and in the settings store.
#pragma once

#include "pola_wspolne.h"
#include "style_pol.h"

#include <ostream>

// Found by GoogleTest beside StylPola.
inline void PrintTo(const StylPola &s, std::ostream *os)
{
    *os << "{" << s.PKolor << ", " << s.FKolor << ", " << s.FStyl << "}";
}

namespace testy_pola {

inline const StylPola Wlasne[4] = {
    {0xFFFFFF, 0x800000, true}, {0x008000, 0xFFFFFF, false}, {0x808080, 0x000080, true}, {0xFF00FF, 0x000000, false}};

class StylePolFixture : public PolaFixture
{
protected:
    void zapisz(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i) {
            magazyn.ustaw(i, "PKolor", QString::number(style[i].PKolor));
            magazyn.ustaw(i, "FKolor", QString::number(style[i].FKolor));
            magazyn.ustaw(i, "FStyl", style[i].FStyl ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    void oczekujStylow(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stylePol[i], style[i]) << "styl " << i;
    }
    void oczekujZapisanych(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(magazyn.wartosc(i, "PKolor"), QString::number(style[i].PKolor)) << i;
            EXPECT_EQ(magazyn.wartosc(i, "FKolor"), QString::number(style[i].FKolor)) << i;
            EXPECT_EQ(magazyn.wartosc(i, "FStyl"), style[i].FStyl ? QStringLiteral("1") : QStringLiteral("0")) << i;
        }
    }
};

} // namespace testy_pola
