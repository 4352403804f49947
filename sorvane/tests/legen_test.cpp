// Field styles in the settings store (defaults, reset on a bad stored colour,
// a store that fails), the legend dialog (edits, "Zatwierdź", drop on close)
// and the colour box with the colour encoding of the stored values.
#include "pola_wspolne.h"

#include "kolory.h"
#include "przywracanie.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace testy_pola;

// Found by GoogleTest beside StylPola.
static void PrintTo(const StylPola &s, std::ostream *os)
{
    *os << "{" << s.PKolor << ", " << s.FKolor << ", " << s.FStyl << "}";
}

namespace {

// Four custom styles, each written to the store before a test reads it. Where the stored defaults
// are checked below, every field here differs from its default, so a fallback to a default shows
// up in the comparison.
const StylPola Wlasne[4] = {
    {0xFFFFFF, 0x800000, true}, {0x008000, 0xFFFFFF, false}, {0x808080, 0x000080, true}, {0xFF00FF, 0x000000, false}};

// Adds helpers that write four styles into the fake store, check the global StylePol against
// expected styles, and check the stored texts against those styles.
class StylePolFixture : public PolaFixture
{
protected:
    // Each style becomes three keys: the colours as decimal text and FStyl as "1" or "0". For
    // example, FKolor 0x800000 of style 0 is written as "8388608".
    void Zapisz(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i) {
            magazyn.ustaw(i, "PKolor", QString::number(style[i].PKolor));
            magazyn.ustaw(i, "FKolor", QString::number(style[i].FKolor));
            magazyn.ustaw(i, "FStyl", style[i].FStyl ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    // Compares the loaded StylePol entries field by field. The style's index goes into the failure
    // message.
    void OczekujStylow(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(StylePol[i], style[i]) << "styl " << i;
    }
    // Checks the store in the same text form that Zapisz writes, so a write-back of wrong values
    // is caught.
    void OczekujZapisanych(const StylPola (&style)[4])
    {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(magazyn.wartosc(i, "PKolor"), QString::number(style[i].PKolor)) << i;
            EXPECT_EQ(magazyn.wartosc(i, "FKolor"), QString::number(style[i].FKolor)) << i;
            EXPECT_EQ(magazyn.wartosc(i, "FStyl"), style[i].FStyl ? QStringLiteral("1") : QStringLiteral("0")) << i;
        }
    }
};

// With an empty store, loading gives no error text, takes the defaults and writes every one of
// them back.
TEST_F(StylePolFixture, FirstRunWritesTheDefaults)
{
    EXPECT_TRUE(wczytajStylePol().isEmpty());
    OczekujStylow(DomyslneStylePol);
    // 12 writes are 4 styles times 3 fields.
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
    // Keys are stored lowercased under one path per style. 12632256 is 0xC0C0C0 written in
    // decimal.
    for (const auto &z : zapisane)
        EXPECT_EQ(magazyn.wartosci.value(QLatin1String(z.klucz)), QLatin1String(z.wartosc)) << z.klucz;
}

TEST_F(StylePolFixture, StoredStylesAreReadAndEmptyValuesGetTheirDefaultAlone)
{
    // An empty value and an absent key must both be treated as empty. Only those two fields take
    // their defaults, while the rest keep the stored styles.
    Zapisz(Wlasne);
    magazyn.ustaw(1, "FKolor", QString());
    // The key is removed outright rather than set to an empty text, so that the absent-key case is
    // covered.
    magazyn.wartosci.remove(normalizujKlucz(kluczStylu(3, "FStyl")));
    EXPECT_TRUE(wczytajStylePol().isEmpty());
    // Only the two repaired fields are written back.
    EXPECT_EQ(magazyn.zapisy, 2);
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
    oczekiwane[1].FKolor = DomyslneStylePol[1].FKolor;
    oczekiwane[3].FStyl = DomyslneStylePol[3].FStyl;
    OczekujStylow(oczekiwane);
    OczekujZapisanych(oczekiwane);
}

TEST_F(StylePolFixture, OnlyTheTextOneIsBold)
{
    // Only the exact text "1" counts as bold; a leading blank, a leading zero, "true" or "2" all
    // read as not bold. Each round first rewrites the defaults so the earlier rounds leave nothing
    // behind.
    for (const char *tekst : {"1", "0", "2", "tak", " 1", "01", "true"}) {
        Zapisz(DomyslneStylePol);
        magazyn.ustaw(0, "FStyl", QLatin1String(tekst));
        wczytajStylePol();
        EXPECT_EQ(StylePol[0].FStyl, QLatin1String(tekst) == QLatin1String("1")) << tekst;
    }
}

// Unlike an empty value, a colour text that is not a number resets all four styles and writes the
// defaults back.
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
        {3, "PKolor", "0x00FF"},
    };
    // The cases cover letters, a fraction, a number past the 32-bit range, one just below it
    // (-2147483649), and a hex prefix, which is not accepted.
    for (const auto &z : zle) {
        SCOPED_TRACE(testing::Message() << z.styl << z.nazwa << "=" << z.tekst);
        Zapisz(Wlasne);
        magazyn.ustaw(z.styl, z.nazwa, QLatin1String(z.tekst));
        EXPECT_TRUE(wczytajStylePol().isEmpty());
        // Also the styles read before the bad value are the defaults.
        OczekujStylow(DomyslneStylePol);
        // The bad text in the store is overwritten by the defaults.
        OczekujZapisanych(DomyslneStylePol);
    }
}

// A number that is no colour (a system colour of the earlier platform, or past
// 0xFFFFFF) is replaced by its own default alone, at start-up and at the
// legend's close; the store keeps it as it was.
TEST_F(StylePolFixture, NumberOutsideTheColoursReplacesOnlyItself)
{
    // Every text here parses as a signed 32-bit number but lies outside 0 to 0xFFFFFF. 16777216 is
    // one past 0xFFFFFF, and the int32 limits are included.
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
    // odczytajStylePol is the read done at the legend's close, and wczytajStylePol is the one done
    // at start. Both paths must treat out-of-range numbers alike.
    for (const bool przyZamknieciu : {false, true}) {
        for (const auto &z : poza) {
            const char *nazwa = z.panel ? "PKolor" : "FKolor";
            SCOPED_TRACE(testing::Message()
                << z.styl << nazwa << "=" << z.tekst << (przyZamknieciu ? " at the close" : " at start"));
            Zapisz(Wlasne);
            magazyn.ustaw(z.styl, nazwa, QLatin1String(z.tekst));
            const int zapisyPrzed = magazyn.zapisy;
            EXPECT_TRUE((przyZamknieciu ? odczytajStylePol() : wczytajStylePol()).isEmpty());
            StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
            if (z.panel)
                oczekiwane[z.styl].PKolor = DomyslneStylePol[z.styl].PKolor;
            else
                oczekiwane[z.styl].FKolor = DomyslneStylePol[z.styl].FKolor;
            OczekujStylow(oczekiwane);
            // No write happens, so the out-of-range text stays stored as it was.
            EXPECT_EQ(magazyn.zapisy, zapisyPrzed);
            EXPECT_EQ(magazyn.wartosc(z.styl, nazwa), QLatin1String(z.tekst));
        }
    }
}

TEST_F(StylePolFixture, FailingStoreIsReportedAndLeavesUsableStyles)
{
    // Each case says whether the store starts with Wlasne, which operations fail, whether one
    // error message is expected, and which styles must result.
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
    // Reading the cases: a full store that cannot be written needs no write, so nothing is
    // reported. A failed read falls back to the defaults and reports only when their write also
    // fails.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Clearing the store and the messages makes each case start alone.
        magazyn.wartosci.clear();
        if (p.zapisane)
            Zapisz(Wlasne);
        magazyn.bladZapisu = p.bladZapisu;
        magazyn.bladOdczytu = p.bladOdczytu;
        okna.komunikaty.clear();
        // The field dialog comes up and reports the failure at most once.
        auto *d = new DialogPolaLiczb(wagi);
        EXPECT_EQ(okna.komunikaty.size(), p.zgloszenie ? 1u : 0u);
        if (!okna.komunikaty.empty()) {
            EXPECT_EQ(okna.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
            EXPECT_FALSE(okna.komunikaty[0].tekst.isEmpty());
        }
        OczekujStylow(p.style);
        delete d;
    }
    // The fake store is made working again after the loop.
    magazyn.bladZapisu = magazyn.bladOdczytu = false;
}

TEST_F(StylePolFixture, EmptyValueThatCannotBeWrittenKeepsTheOtherStoredStyles)
{
    // An empty value that cannot be written back gives an error text, yet unlike the empty-store
    // case, the other stored styles are kept and only that field takes its default.
    Zapisz(Wlasne);
    magazyn.ustaw(2, "PKolor", QString());
    magazyn.bladZapisu = true;
    EXPECT_FALSE(wczytajStylePol().isEmpty());
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
    oczekiwane[2].PKolor = DomyslneStylePol[2].PKolor;
    OczekujStylow(oczekiwane);
}

// The legend dialog driven as the user would, each time opened from scratch.
class Legenda : public StylePolFixture
{
protected:
    // This points into the dialog owned by legenda.
    DialogOznaczen *l = nullptr;
    // The styles are stored and loaded before the dialog is built, so it opens on Wlasne.
    void SetUp() override
    {
        StylePolFixture::SetUp();
        Zapisz(Wlasne);
        wczytajStylePol();
        legenda = std::make_unique<DialogOznaczen>();
        l = legenda.get();
    }
    template<class T>
    T *Skladnik(const char *nazwa)
    {
        // Widgets are found by object name. A missing one is recorded as a failure naming it.
        T *w = l->findChild<T *>(QLatin1String(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }
    // Judging by the tests, the box colour is PKolor and the font colour is FKolor.
    KolorCombo *Boks() { return Skladnik<KolorCombo>("ColorComboBox1"); }
    KolorCombo *Czcionka() { return Skladnik<KolorCombo>("ColorComboBox2"); }
    QCheckBox *Pogrubienie() { return Skladnik<QCheckBox>("CheckBox1"); }
    QComboBox *Lista() { return Skladnik<QComboBox>("ComboBox1"); }
    // Reads the style the sample label shows: Window colour as PKolor, WindowText as FKolor, and
    // bold font as FStyl.
    StylPola Przyklad()
    {
        QLabel *p = Skladnik<QLabel>("Panel1");
        return {wartoscZKoloru(p->palette().color(QPalette::Window)),
            wartoscZKoloru(p->palette().color(QPalette::WindowText)), p->font().bold()};
    }
    // This goes through indeksKoloru, so only colours from the standard list can be chosen this
    // way.
    void Wybierz(KolorCombo *k, qint32 kolor) { k->setCurrentIndex(indeksKoloru(kolor)); } // as the user does
    // SpeedButton2 carries the "Z&atwierdź" caption.
    void Zatwierdz() { Skladnik<QAbstractButton>("SpeedButton2")->click(); }
};

TEST_F(Legenda, ComponentsCarryTheirTexts)
{
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Oznaczenia liczb"));
    EXPECT_EQ(l->height(), 219);
    // Only the height is fixed; the width may grow to fit the caption.
    EXPECT_GE(l->width(), 194); // wider where the caption needs it
    const QStringList nazwy = {QStringLiteral("Liczba niewybrana"), QStringLiteral("Liczba wybrana"),
        QStringLiteral("Liczba niewybrana - zablokowana"), QStringLiteral("Liczba wybrana - zablokowana")};
    ASSERT_EQ(Lista()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Lista()->itemText(i), nazwy[i]);
    EXPECT_FALSE(Lista()->isEditable());
    EXPECT_EQ(Skladnik<QAbstractButton>("SpeedButton1")->text(), QStringLiteral("&Koniec"));
    EXPECT_EQ(Skladnik<QAbstractButton>("SpeedButton1")->toolTip(), QStringLiteral("Zamknięcie okna"));
    EXPECT_EQ(Skladnik<QAbstractButton>("SpeedButton2")->text(), QStringLiteral("Z&atwierdź"));
    EXPECT_EQ(Skladnik<QAbstractButton>("SpeedButton2")->toolTip(), QStringLiteral("Zapisanie zmian"));
    EXPECT_EQ(Pogrubienie()->text(), QStringLiteral("Wytłuszczenie"));
    EXPECT_EQ(Skladnik<QGroupBox>("GroupBox2")->title(), QStringLiteral(" Boks "));
    EXPECT_EQ(Skladnik<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Czcionka"));
    EXPECT_EQ(Skladnik<QLabel>("Panel1")->text(), QStringLiteral("Przykład"));
    EXPECT_EQ(Skladnik<QLabel>("Panel1")->size(), QSize(185, 33));
}

TEST_F(Legenda, EditsShowAtOnceAndFollowTheChosenStyle)
{
    // The list is moved before showing to prove that showing resets it.
    Lista()->setCurrentIndex(2);
    l->show();
    // Opening always starts at the first style.
    EXPECT_EQ(Lista()->currentIndex(), 0);
    EXPECT_EQ(Boks()->kolor(), Wlasne[0].PKolor);
    EXPECT_EQ(Czcionka()->kolor(), Wlasne[0].FKolor);
    EXPECT_EQ(Pogrubienie()->isChecked(), Wlasne[0].FStyl);
    EXPECT_EQ(Przyklad(), Wlasne[0]);

    Wybierz(Boks(), 0x0000FF);
    // Edits reach StylePol at once, without confirming.
    EXPECT_EQ(StylePol[0].PKolor, 0x0000FF);
    Wybierz(Czcionka(), 0x00FF00);
    Pogrubienie()->click();
    const StylPola zmieniony {0x0000FF, 0x00FF00, !Wlasne[0].FStyl};
    EXPECT_EQ(StylePol[0], zmieniony);
    EXPECT_EQ(Przyklad(), zmieniony);

    // Returning to style 0 last shows that its unconfirmed edits survive switching between styles.
    for (int i : {3, 1, 0}) {
        Lista()->setCurrentIndex(i);
        const StylPola &s = i == 0 ? zmieniony : Wlasne[i];
        EXPECT_EQ(Boks()->kolor(), s.PKolor) << i;
        EXPECT_EQ(Czcionka()->kolor(), s.FKolor) << i;
        EXPECT_EQ(Pogrubienie()->isChecked(), s.FStyl) << i;
        EXPECT_EQ(Przyklad(), s) << i;
        EXPECT_EQ(StylePol[i], s) << i; // showing a style changes nothing
    }
    l->close();
}

TEST_F(Legenda, ConfirmStoresAndClosingDropsWhatWasNotStored)
{
    // Each way out runs on a fresh store and freshly loaded styles, so the earlier round's
    // confirmed change does not carry over.
    for (Wyjscie w : {Wyjscie::Przycisk, Wyjscie::Zamkniecie, Wyjscie::Esc}) {
        SCOPED_TRACE(NazwaWyjscia(w));
        Zapisz(Wlasne);
        wczytajStylePol();
        l->show();
        Lista()->setCurrentIndex(1);
        Wybierz(Boks(), 0xFFFF00);
        // Only style 1's box colour is stored here. The font colour and the bold change made
        // afterwards must be dropped at close.
        Zatwierdz();
        EXPECT_TRUE(l->isVisible()); // stays open
        Wybierz(Czcionka(), 0x800080); // not confirmed
        Lista()->setCurrentIndex(3);
        Pogrubienie()->click(); // not confirmed
        ProbujZamknac(l, w);
        EXPECT_FALSE(l->isVisible());

        StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
        oczekiwane[1].PKolor = 0xFFFF00;
        OczekujStylow(oczekiwane);
        OczekujZapisanych(oczekiwane);
    }
    // Over all three exits, nothing is reported.
    EXPECT_TRUE(okna.komunikaty.empty());
}

// Minimised and restored, the legend stays at the style being edited with its
// edits; only a showing by the program starts at the first style.
TEST_F(Legenda, MinimiseAndRestoreKeepTheStyleAndItsEdits)
{
    l->show();
    Lista()->setCurrentIndex(2);
    Wybierz(Boks(), 0x0000FF);
    Pogrubienie()->click();
    const StylPola zmieniony {0x0000FF, Wlasne[2].FKolor, !Wlasne[2].FStyl};
    EXPECT_GE(testy::MinimalizujIPrzywroc(l), 1);
    EXPECT_EQ(Lista()->currentIndex(), 2);
    EXPECT_EQ(Boks()->kolor(), 0x0000FF);
    EXPECT_EQ(Pogrubienie()->isChecked(), zmieniony.FStyl);
    EXPECT_EQ(StylePol[2], zmieniony);
    EXPECT_EQ(Przyklad(), zmieniony);
    // Edits kept across minimise and restore are stored like any other edits.
    Zatwierdz();
    l->close();
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], zmieniony, Wlasne[3]};
    OczekujZapisanych(oczekiwane);
    // A fresh show by the program starts again at the first style.
    l->show();
    EXPECT_EQ(Lista()->currentIndex(), 0);
    l->close();
}

TEST_F(Legenda, ColourOutsideTheSixteenStaysUntilAnotherIsChosen)
{
    // 0x123456 is not one of the sixteen box colours.
    StylePol[1].PKolor = 0x123456;
    l->show();
    EXPECT_EQ(Boks()->kolor(), Wlasne[0].PKolor);
    Lista()->setCurrentIndex(1);
    // The box keeps showing style 0's white, while the style and the sample keep 0x123456 until
    // another colour is chosen.
    EXPECT_EQ(Boks()->kolor(), Wlasne[0].PKolor); // previous choice shown
    EXPECT_EQ(StylePol[1].PKolor, 0x123456);
    EXPECT_EQ(Przyklad().PKolor, 0x123456);
    Wybierz(Boks(), 0xC0C0C0);
    EXPECT_EQ(StylePol[1].PKolor, 0xC0C0C0);
    l->close();
}

// When the write fails on confirm, one error is shown and the dialog stays open. Closing then
// drops the unsaved 0x000080, since the store still holds Wlasne.
TEST_F(Legenda, StoreFailureOnConfirmIsReportedAndTheDialogStays)
{
    l->show();
    Wybierz(Boks(), 0x000080);
    magazyn.bladZapisu = true;
    Zatwierdz();
    ASSERT_EQ(okna.komunikaty.size(), 1u);
    EXPECT_EQ(okna.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
    EXPECT_TRUE(l->isVisible());
    magazyn.bladZapisu = false;
    l->close();
    OczekujStylow(Wlasne);
}

// The close re-reads the store. A non-number colour found there resets every style and writes the
// defaults back.
TEST_F(Legenda, BadColourStoredWhileOpenFallsBackToTheDefaultsAtClose)
{
    l->show();
    magazyn.ustaw(2, "FKolor", QStringLiteral("zielony"));
    l->close();
    OczekujStylow(DomyslneStylePol);
    OczekujZapisanych(DomyslneStylePol);
}

// The low byte is red and the high byte is blue. For example, 0x123456 gives red 0x56, green 0x34
// and blue 0x12.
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
    // Every standard colour must survive a round trip through QColor.
    for (const KolorStandardowy &k : KoloryStandardowe)
        EXPECT_EQ(wartoscZKoloru(kolorZWartosci(k.wartosc)), k.wartosc);
    // Named standard colours land where Qt has them.
    EXPECT_EQ(kolorZWartosci(KoloryStandardowe[indeksKoloru(0x008080)].wartosc), QColor(128, 128, 0)); // oliwkowy
    EXPECT_EQ(QString::fromUtf16(KoloryStandardowe[indeksKoloru(0x00FFFF)].nazwa), QStringLiteral("żółty"));
}

// Setting a colour from outside the sixteen (0x123456, or -1) keeps the current choice and emits
// no signal. Setting any listed colour signals, even the one already chosen.
TEST(Kolory, BoxSelectsOnlyTheSixteenAndSignalsEachSetting)
{
    KolorCombo k;
    ASSERT_EQ(k.count(), 16);
    EXPECT_EQ(k.itemText(0), QStringLiteral("czarny"));
    EXPECT_EQ(k.itemText(15), QStringLiteral("biały"));
    int zmiany = 0;
    QObject::connect(&k, &KolorCombo::zmiana, [&zmiany]() { ++zmiany; });
    // Each step gives the colour set, the colour the box reports afterwards, and the number of
    // zmiana signals expected.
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
    // A change of index, as the user makes it, also signals. Index 3 holds 0x008080.
    k.setCurrentIndex(3); // the user's choice
    EXPECT_EQ(k.kolor(), 0x008080);
    EXPECT_EQ(zmiany, 1);
}

} // namespace
