// Field styles in the settings store: the defaults, the reset on a bad stored
// colour, a store that fails.
#include "style_pol_wspolne.h"

using namespace testy_pola;

namespace {

// On an empty store, reading returns no error, leaves all four styles at their defaults and writes
// twelve values back: PKolor, FKolor and FStyl for each style.
TEST_F(StylePolFixture, FirstRunWritesTheDefaults)
{
    EXPECT_TRUE(stylePol.wczytaj().isEmpty());
    oczekujStylow(DomyslneStylePol);
    EXPECT_EQ(magazyn.zapisy, 12);
    // The stored form, key by key.
    const struct
    {
        const char *klucz;
        const char *wartosc;
    } zapisane[] = {
        {"software/sorva/styl0/pkolor", "12632256"},
        {"software/sorva/styl0/fkolor", "0"},
        {"software/sorva/styl0/fstyl", "0"},
        {"software/sorva/styl1/pkolor", "8421504"},
        {"software/sorva/styl1/fstyl", "1"},
        {"software/sorva/styl2/fkolor", "8421376"},
        {"software/sorva/styl3/pkolor", "65535"},
        {"software/sorva/styl3/fkolor", "255"},
        {"software/sorva/styl3/fstyl", "1"},
    };
    // A subset of the twelve keys, checked as text in their normalised lower-case form: colours as
    // decimal numbers, FStyl as 1 or 0.
    for (const auto &z : zapisane)
        EXPECT_EQ(magazyn.wartosci.value(QLatin1String(z.klucz)), QLatin1String(z.wartosc)) << z.klucz;
}

// An empty value (style 1's FKolor) and a missing key (style 3's FStyl) each take their own
// default with no error. The two writes put those defaults into the store, so only these two
// fields differ from Wlasne.
TEST_F(StylePolFixture, StoredStylesAreReadAndEmptyValuesGetTheirDefaultAlone)
{
    zapisz(Wlasne);
    magazyn.ustaw(1, "FKolor", QString());
    // The map is keyed by the normalised form, so the removal goes through normalizujKlucz to
    // reach the stored entry.
    magazyn.wartosci.remove(normalizujKlucz(kluczStylu(3, "FStyl")));
    EXPECT_TRUE(stylePol.wczytaj().isEmpty());
    EXPECT_EQ(magazyn.zapisy, 2);
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
    oczekiwane[1].FKolor = DomyslneStylePol[1].FKolor;
    oczekiwane[3].FStyl = DomyslneStylePol[3].FStyl;
    oczekujStylow(oczekiwane);
    oczekujZapisanych(oczekiwane);
}

// FStyl reads as bold only for the exact text 1. A leading space, a leading zero, true or tak all
// read as not bold.
TEST_F(StylePolFixture, OnlyTheTextOneIsBold)
{
    for (const char *tekst : {"1", "0", "2", "tak", " 1", "01", "true"}) {
        // Rewriting the defaults before each text keeps one case's value from reaching the next.
        zapisz(DomyslneStylePol);
        magazyn.ustaw(0, "FStyl", QLatin1String(tekst));
        stylePol.wczytaj();
        EXPECT_EQ(stylePol[0].FStyl, QLatin1String(tekst) == QLatin1String("1")) << tekst;
    }
}

// A single unparsable value makes reading fall back to the defaults for all four styles and store
// them, still returning no error text.
TEST_F(StylePolFixture, BadStoredColourResetsAllStyles)
{
    // Texts that are no signed 32-bit number.
    const struct
    {
        int styl;
        const char *nazwa;
        const char *tekst;
    } zle[] = {
        {2, "PKolor", "abc"},
        {2, "PKolor", "12.5"},
        {1, "FKolor", "99999999999"},
        {0, "FKolor", "-2147483649"},
        {3, "FKolor", "2147483648"},
        {1, "PKolor", "4294967296"},
        {3, "PKolor", "0x00FF"},
    };
    for (const auto &z : zle) {
        SCOPED_TRACE(testing::Message() << z.styl << z.nazwa << "=" << z.tekst);
        zapisz(Wlasne);
        magazyn.ustaw(z.styl, z.nazwa, QLatin1String(z.tekst));
        EXPECT_TRUE(stylePol.wczytaj().isEmpty());
        // Also the styles read before the bad value are the defaults.
        oczekujStylow(DomyslneStylePol);
        oczekujZapisanych(DomyslneStylePol);
    }
}

// A number that is no colour (a system colour of the earlier platform, or past
// 0xFFFFFF) is replaced by its own default alone, at start-up and at the
// legend's close; the store keeps it as it was.
TEST_F(StylePolFixture, NumberOutsideTheColoursReplacesOnlyItself)
{
    const struct
    {
        int styl;
        bool panel; // PKolor, else FKolor
        const char *tekst;
    } poza[] = {
        {2, true, "-16777201"},
        {0, true, "-1"},
        {3, false, "16777216"},
        {1, false, "2147483647"},
        {0, false, "-2147483648"},
    };
    // Both read paths, wczytaj at start and odczytaj at the close, must treat these values alike.
    for (const bool przyZamknieciu : {false, true}) {
        for (const auto &z : poza) {
            const char *nazwa = z.panel ? "PKolor" : "FKolor";
            SCOPED_TRACE(testing::Message()
                << z.styl << nazwa << "=" << z.tekst << (przyZamknieciu ? " at the close" : " at start"));
            zapisz(Wlasne);
            magazyn.ustaw(z.styl, nazwa, QLatin1String(z.tekst));
            // Taken after the test's own writes, so any write made by the read shows as a change.
            const int zapisyPrzed = magazyn.zapisy;
            EXPECT_TRUE((przyZamknieciu ? stylePol.odczytaj() : stylePol.wczytaj()).isEmpty());
            StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
            if (z.panel)
                oczekiwane[z.styl].PKolor = DomyslneStylePol[z.styl].PKolor;
            else
                oczekiwane[z.styl].FKolor = DomyslneStylePol[z.styl].FKolor;
            oczekujStylow(oczekiwane);
            EXPECT_EQ(magazyn.zapisy, zapisyPrzed);
            EXPECT_EQ(magazyn.wartosc(z.styl, nazwa), QLatin1String(z.tekst));
        }
    }
}

// In these rows, a message is expected only where defaults must be written and the write fails: an
// empty store, or a failed read. A failed read alone falls back to the defaults silently.
TEST_F(StylePolFixture, FailingStoreIsReportedAndLeavesUsableStyles)
{
    const struct
    {
        const char *opis;
        bool zapisane;
        bool bladZapisu;
        bool bladOdczytu;
        bool zgloszenie;
        const StylPola (&style)[4];
    } przypadki[] = {
        {"pusty, zapis niemozliwy", false, true, false, true, DomyslneStylePol},
        {"zapisane, zapis niemozliwy", true, true, false, false, Wlasne},
        {"odczyt niemozliwy", true, false, true, false, DomyslneStylePol},
        {"odczyt i zapis niemozliwe", true, true, true, true, DomyslneStylePol},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        magazyn.wartosci.clear();
        if (p.zapisane)
            zapisz(Wlasne);
        magazyn.bladZapisu = p.bladZapisu;
        magazyn.bladOdczytu = p.bladOdczytu;
        okna.komunikaty.clear();
        // Start-up loads the styles and reports the failure at most once;
        // the field dialog made after it comes up with them.
        wczytajStylePol(stylePol);
        auto *d = new DialogPolaLiczb(wagi, stylePol);
        // Checked after the dialog is built, so a second report made by the dialog also fails the
        // check.
        EXPECT_EQ(okna.komunikaty.size(), p.zgloszenie ? 1u : 0u);
        if (!okna.komunikaty.empty()) {
            EXPECT_EQ(okna.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
            EXPECT_FALSE(okna.komunikaty[0].tekst.isEmpty());
        }
        oczekujStylow(p.style);
        delete d;
    }
    magazyn.bladZapisu = magazyn.bladOdczytu = false;
}

// Style 2's empty PKolor needs its default written, and that write fails. The read returns an
// error text, yet the other stored values are kept and only that field takes its default.
TEST_F(StylePolFixture, EmptyValueThatCannotBeWrittenKeepsTheOtherStoredStyles)
{
    zapisz(Wlasne);
    magazyn.ustaw(2, "PKolor", QString());
    magazyn.bladZapisu = true;
    EXPECT_FALSE(stylePol.wczytaj().isEmpty());
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
    oczekiwane[2].PKolor = DomyslneStylePol[2].PKolor;
    oczekujStylow(oczekiwane);
}

} // namespace
