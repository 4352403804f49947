// The legend dialog: edits, "Zatwierdź", drop on close.
#include "style_pol_wspolne.h"

#include "kolory.h"
#include "przywracanie.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace testy_pola;

namespace {

// The legend dialog driven as the user would, each time opened from scratch.
class Legenda : public StylePolFixture
{
protected:
    // Points at the dialog owned by legenda, so it stays valid for the whole test.
    DialogOznaczen *l = nullptr;
    void SetUp() override
    {
        // Order matters: the base setup first, then the custom styles are stored and loaded, so
        // the dialog built last starts from Wlasne rather than from the defaults.
        StylePolFixture::SetUp();
        zapisz(Wlasne);
        stylePol.wczytaj();
        legenda = std::make_unique<DialogOznaczen>(stylePol);
        l = legenda.get();
    }
    // A widget missing under the given object name fails the test with that name in the message.
    template<class T>
    T *skladnik(const char *nazwa)
    {
        T *w = l->findChild<T *>(QLatin1String(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }
    KolorCombo *boks() { return skladnik<KolorCombo>("ColorComboBox1"); }
    KolorCombo *czcionka() { return skladnik<KolorCombo>("ColorComboBox2"); }
    QCheckBox *pogrubienie() { return skladnik<QCheckBox>("CheckBox1"); }
    QComboBox *lista() { return skladnik<QComboBox>("ComboBox1"); }
    // Reads the sample panel's background, text colour and boldness back into a StylPola so it can
    // be compared with a style as a whole.
    StylPola przyklad()
    {
        QLabel *p = skladnik<QLabel>("Panel1");
        return {wartoscZKoloru(p->palette().color(QPalette::Window)),
            wartoscZKoloru(p->palette().color(QPalette::WindowText)), p->font().bold()};
    }
    // Changing the index fires the same change a user's pick does, so the style in stylePol
    // changes at once.
    void wybierz(KolorCombo *k, qint32 kolor) { k->setCurrentIndex(indeksKoloru(kolor)); } // as the user does
    // SpeedButton2 is "Zatwierdź", which stores the styles and leaves the dialog open.
    void zatwierdz() { skladnik<QAbstractButton>("SpeedButton2")->click(); }
};

TEST_F(Legenda, ComponentsCarryTheirTexts)
{
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Oznaczenia liczb"));
    EXPECT_EQ(l->height(), 219);
    // Only a lower bound: the caption may need a wider window.
    EXPECT_GE(l->width(), 194); // wider where the caption needs it
    const QStringList nazwy = {QStringLiteral("Liczba niewybrana"), QStringLiteral("Liczba wybrana"),
        QStringLiteral("Liczba niewybrana - zablokowana"), QStringLiteral("Liczba wybrana - zablokowana")};
    ASSERT_EQ(lista()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lista()->itemText(i), nazwy[i]);
    EXPECT_FALSE(lista()->isEditable());
    EXPECT_EQ(skladnik<QAbstractButton>("SpeedButton1")->text(), QStringLiteral("&Koniec"));
    EXPECT_EQ(skladnik<QAbstractButton>("SpeedButton1")->toolTip(), QStringLiteral("Zamknięcie okna"));
    EXPECT_EQ(skladnik<QAbstractButton>("SpeedButton2")->text(), QStringLiteral("Z&atwierdź"));
    EXPECT_EQ(skladnik<QAbstractButton>("SpeedButton2")->toolTip(), QStringLiteral("Zapisanie zmian"));
    EXPECT_EQ(pogrubienie()->text(), QStringLiteral("Wytłuszczenie"));
    EXPECT_EQ(skladnik<QGroupBox>("GroupBox2")->title(), QStringLiteral(" Boks "));
    EXPECT_EQ(skladnik<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Czcionka"));
    EXPECT_EQ(skladnik<QLabel>("Panel1")->text(), QStringLiteral("Przykład"));
    EXPECT_EQ(skladnik<QLabel>("Panel1")->size(), QSize(185, 33));
}

// The list is set to 2 before showing, yet a showing by the program resets it to the first style.
TEST_F(Legenda, EditsShowAtOnceAndFollowTheChosenStyle)
{
    lista()->setCurrentIndex(2);
    l->show();
    // Opening always starts at the first style.
    EXPECT_EQ(lista()->currentIndex(), 0);
    EXPECT_EQ(boks()->kolor(), Wlasne[0].PKolor);
    EXPECT_EQ(czcionka()->kolor(), Wlasne[0].FKolor);
    EXPECT_EQ(pogrubienie()->isChecked(), Wlasne[0].FStyl);
    EXPECT_EQ(przyklad(), Wlasne[0]);

    // Edits reach stylePol and the sample straight away, before any confirm.
    wybierz(boks(), 0x0000FF);
    EXPECT_EQ(stylePol[0].PKolor, 0x0000FF);
    wybierz(czcionka(), 0x00FF00);
    pogrubienie()->click();
    const StylPola zmieniony {0x0000FF, 0x00FF00, !Wlasne[0].FStyl};
    EXPECT_EQ(stylePol[0], zmieniony);
    EXPECT_EQ(przyklad(), zmieniony);

    // Walking through styles 3, 1 and 0 shows each one's values; style 0 shows its edits because
    // they stay in stylePol, and merely showing a style writes nothing.
    for (int i : {3, 1, 0}) {
        lista()->setCurrentIndex(i);
        const StylPola &s = i == 0 ? zmieniony : Wlasne[i];
        EXPECT_EQ(boks()->kolor(), s.PKolor) << i;
        EXPECT_EQ(czcionka()->kolor(), s.FKolor) << i;
        EXPECT_EQ(pogrubienie()->isChecked(), s.FStyl) << i;
        EXPECT_EQ(przyklad(), s) << i;
        EXPECT_EQ(stylePol[i], s) << i; // showing a style changes nothing
    }
    l->close();
}

// In each round the confirmed box colour of style 1 is kept, while the later font colour and the
// bold on style 3 are dropped at close, both in memory and in the store; no message is shown on
// any way out.
TEST_F(Legenda, ConfirmStoresAndClosingDropsWhatWasNotStored)
{
    for (Wyjscie w : {Wyjscie::Przycisk, Wyjscie::Zamkniecie, Wyjscie::Esc}) {
        SCOPED_TRACE(nazwaWyjscia(w));
        // Each round restores and reloads Wlasne because the previous round's confirm stored a
        // change.
        zapisz(Wlasne);
        stylePol.wczytaj();
        l->show();
        lista()->setCurrentIndex(1);
        wybierz(boks(), 0xFFFF00);
        zatwierdz();
        EXPECT_TRUE(l->isVisible()); // stays open
        wybierz(czcionka(), 0x800080); // not confirmed
        lista()->setCurrentIndex(3);
        pogrubienie()->click(); // not confirmed
        probujZamknac(l, w);
        EXPECT_FALSE(l->isVisible());

        StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], Wlasne[2], Wlasne[3]};
        oczekiwane[1].PKolor = 0xFFFF00;
        oczekujStylow(oczekiwane);
        oczekujZapisanych(oczekiwane);
    }
    EXPECT_TRUE(okna.komunikaty.empty());
}

// Minimised and restored, the legend stays at the style being edited with its
// edits; only a showing by the program starts at the first style.
TEST_F(Legenda, MinimiseAndRestoreKeepTheStyleAndItsEdits)
{
    l->show();
    lista()->setCurrentIndex(2);
    wybierz(boks(), 0x0000FF);
    pogrubienie()->click();
    const StylPola zmieniony {0x0000FF, Wlasne[2].FKolor, !Wlasne[2].FStyl};
    EXPECT_GE(testy::minimalizujIPrzywroc(l), 1);
    EXPECT_EQ(lista()->currentIndex(), 2);
    EXPECT_EQ(boks()->kolor(), 0x0000FF);
    EXPECT_EQ(pogrubienie()->isChecked(), zmieniony.FStyl);
    EXPECT_EQ(stylePol[2], zmieniony);
    EXPECT_EQ(przyklad(), zmieniony);
    zatwierdz();
    l->close();
    StylPola oczekiwane[4] = {Wlasne[0], Wlasne[1], zmieniony, Wlasne[3]};
    oczekujZapisanych(oczekiwane);
    l->show();
    EXPECT_EQ(lista()->currentIndex(), 0);
    l->close();
}

TEST_F(Legenda, ColourOutsideTheSixteenStaysUntilAnotherIsChosen)
{
    // 0x123456 is not one of the combo's sixteen colours, so the combo keeps its previous pick
    // while the style and the sample keep 0x123456 until a listed colour is chosen.
    stylePol[1].PKolor = 0x123456;
    l->show();
    EXPECT_EQ(boks()->kolor(), Wlasne[0].PKolor);
    lista()->setCurrentIndex(1);
    EXPECT_EQ(boks()->kolor(), Wlasne[0].PKolor); // previous choice shown
    EXPECT_EQ(stylePol[1].PKolor, 0x123456);
    EXPECT_EQ(przyklad().PKolor, 0x123456);
    wybierz(boks(), 0xC0C0C0);
    EXPECT_EQ(stylePol[1].PKolor, 0xC0C0C0);
    l->close();
}

// A failed store on confirm shows one message titled "BŁĄD" and leaves the dialog open; the close
// that follows drops the unstored change, so the styles are Wlasne again.
TEST_F(Legenda, StoreFailureOnConfirmIsReportedAndTheDialogStays)
{
    l->show();
    wybierz(boks(), 0x000080);
    magazyn.bladZapisu = true;
    zatwierdz();
    ASSERT_EQ(okna.komunikaty.size(), 1u);
    EXPECT_EQ(okna.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
    EXPECT_TRUE(l->isVisible());
    magazyn.bladZapisu = false;
    l->close();
    oczekujStylow(Wlasne);
}

TEST_F(Legenda, BadColourStoredWhileOpenFallsBackToTheDefaultsAtClose)
{
    l->show();
    // A value that is not a colour, written to the store while the dialog is open, makes the
    // reload at close fall back to the default styles, in memory and in the store.
    magazyn.ustaw(2, "FKolor", QStringLiteral("zielony"));
    l->close();
    oczekujStylow(DomyslneStylePol);
    oczekujZapisanych(DomyslneStylePol);
}

} // namespace
