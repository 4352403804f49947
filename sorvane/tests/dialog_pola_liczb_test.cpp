// The number field dialog: panel layout, appearance by selection and lock,
// clicks by button under the limit, the closing rule on every way out, the
// copy back, the limit on a selection handed in, the weights pop-up and the
// status text.
#include "pola_wspolne.h"

#include "kolory.h"

#include <QFontMetrics>
#include <QMenu>
#include <QStatusBar>
#include <array>
#include <initializer_list>

using namespace testy_pola;

namespace {

// Numbers 1..80 sit at their own index and index 0 is never read. Selections start at 0 and locks
// at 1 (free); the setters chain, so t.wybrane({4, 9}).wybrane({66}, 7) gives bytes 1, 1 and 7,
// and wybraneLiczby returns {4, 9, 66}.
struct Tablice
{
    quint8 wybor[81] = {};
    qint32 blokady[81];
    Tablice()
    {
        for (qint32 &b : blokady)
            b = 1;
    }
    Tablice &wybrane(std::initializer_list<int> liczby, quint8 wartosc = 1)
    {
        for (int n : liczby)
            wybor[n] = wartosc;
        return *this;
    }
    // The default 2 is the locked value; any other value can be passed to test lock values the
    // dialog does not know.
    Tablice &zablokowane(std::initializer_list<int> liczby, qint32 wartosc = 2)
    {
        for (int n : liczby)
            blokady[n] = wartosc;
        return *this;
    }
    // Any non-zero byte counts as selected, so 7 is reported like 1.
    std::vector<int> wybraneLiczby() const
    {
        std::vector<int> w;
        for (int n = 1; n <= 80; ++n)
            if (wybor[n])
                w.push_back(n);
        return w;
    }
};

// The style (0..3) whose colours and font the panel shows; -1 when none.
int stylPanelu(const QLabel *p, const StylePolLiczb &stylePol)
{
    const qint32 tlo = wartoscZKoloru(p->palette().color(QPalette::Window));
    const qint32 pismo = wartoscZKoloru(p->palette().color(QPalette::WindowText));
    // Styles are numbered 2 × locked + selected: 0 free, 1 free and selected, 2 locked, 3 locked
    // and selected. The first style matching all three values wins, so two equal styles would
    // report the lower index.
    for (int s = 0; s < 4; ++s)
        if (stylePol[s].PKolor == tlo && stylePol[s].FKolor == pismo && stylePol[s].FStyl == p->font().bold())
            return s;
    return -1;
}

QString Status(QDialog *d)
{
    // The status text is the first label inside the status bar named Statusik.
    return d->findChild<QStatusBar *>(QStringLiteral("Statusik"))->findChild<QLabel *>()->text();
}

QMenu *Menu(QDialog *d)
{
    return d->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
}

// Whether a right click on the panel opens the weights pop-up (closed again).
bool otwieraMenu(DialogPolaLiczb *d, int n)
{
    // Sends a context-menu request to the panel, then hides the pop-up again so the next check
    // starts with it closed.
    menuKontekstowe(d->panelLiczby(n));
    const bool otwarte = Menu(d)->isVisible();
    Menu(d)->hide();
    return otwarte;
}

class DialogPolaLiczbTest : public PolaFixture
{
protected:
    DialogPolaLiczb *d = nullptr;
    void SetUp() override
    {
        PolaFixture::SetUp();
        d = utworzPole();
    }
    // The arrays are passed by pointer, so what the dialog leaves in them is read from t after the
    // call; the actions run inside the scenario while the dialog is shown, and the title is always
    // "Test".
    void edytuj(Tablice &t, qint32 limit, qint32 tryb, std::function<void(DialogPolaLiczb *)> akcje)
    {
        okna.scenariusz = [akcje](QDialog *dialog) { akcje(static_cast<DialogPolaLiczb *>(dialog)); };
        edytujPola(*d, t.wybor, t.blokady, limit, tryb, QStringLiteral("Test"));
    }
};

// Panel n stands at x = 4 + 22 × ((n − 1) mod 10), y = 4 + 22 × ((n − 1) div 10): for 45, 44 mod
// 10 = 4 and 44 div 10 = 4 give (92, 92); for 71 the row is 7, so y = 158.
TEST_F(DialogPolaLiczbTest, ComponentsAndNumberPanelsStandWhereTheFieldHasThem)
{
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Edycja zakładu"));
    EXPECT_EQ(d->size(), QSize(232, 239));
    EXPECT_EQ(d->findChild<QWidget *>(QStringLiteral("SpeedButton2"))->property("text").toString(),
        QStringLiteral("Wyczyść"));
    EXPECT_EQ(d->findChild<QWidget *>(QStringLiteral("SpeedButton3"))->property("text").toString(),
        QStringLiteral("Kolory pól"));
    EXPECT_EQ(Status(d), QStringLiteral("Brak wyboru"));
    QWidget *panel1 = d->findChild<QWidget *>(QStringLiteral("Panel1"));
    ASSERT_NE(panel1, nullptr);

    // The panels are found as labels with Tag 1; their captions are 1..80.
    QSet<int> liczby;
    // Panels are told apart from other labels by their Tag property 1, and each must lie wholly
    // inside Panel1.
    for (QLabel *p : panel1->findChildren<QLabel *>())
        if (p->property("Tag").toInt() == 1) {
            liczby.insert(p->text().toInt());
            EXPECT_EQ(p->size(), QSize(21, 21));
            EXPECT_TRUE(panel1->rect().contains(p->geometry())) << p->text().toStdString();
        }
    EXPECT_EQ(liczby.size(), 80);
    EXPECT_TRUE(liczby.contains(1) && liczby.contains(80));

    const struct
    {
        int n, x, y;
    } miejsca[] = {
        {1, 4, 4}, {2, 26, 4}, {10, 202, 4}, {11, 4, 26}, {45, 92, 92}, {71, 4, 158}, {79, 180, 158}, {80, 202, 158}};
    for (const auto &m : miejsca) {
        EXPECT_EQ(d->panelLiczby(m.n)->pos(), QPoint(m.x, m.y)) << m.n;
        EXPECT_EQ(d->panelLiczby(m.n)->text(), QString::number(m.n));
    }
}

// A new dialog has limit 8, nothing selected and every number free; its creation also loaded the
// field styles into stylePol.
TEST_F(DialogPolaLiczbTest, CreationStartsEmptyFreeWithLimitEight)
{
    EXPECT_EQ(d->limitWyboru(), 8);
    EXPECT_EQ(d->liczbaWybranych(), 0);
    for (int n = 1; n <= 80; ++n) {
        EXPECT_EQ(d->zaznaczenie(n), 0);
        EXPECT_EQ(d->blokadaPola(n), 1);
    }
    // Creation loaded the field styles.
    EXPECT_EQ(stylePol[3].PKolor, 0x00FFFF);
}

// Each row is selection byte, lock, mode, expected style, enabled, pop-up. Locked numbers are
// disabled, and only mode 3 with a free selected number offers the pop-up and its tooltip; a byte
// of 5 counts as selected like 1.
TEST_F(DialogPolaLiczbTest, AppearanceFollowsSelectionLockAndMode)
{
    const QString podpowiedz
        = QStringLiteral("Prawy przycisk myszy\nw celu edycji stopnia\nprawdopodobieństwa\nwystąpienia w zakładzie");
    const struct
    {
        quint8 wybor;
        qint32 blokada;
        qint32 tryb;
        int styl;
        bool wlaczony;
        bool menu;
    } przypadki[] = {
        {0, 1, 1, 0, true, false},
        {1, 1, 1, 1, true, false},
        {0, 2, 1, 2, false, false},
        {1, 2, 1, 3, false, false},
        {0, 1, 2, 0, true, false},
        {1, 1, 2, 1, true, false},
        {0, 1, 3, 0, true, false},
        {1, 1, 3, 1, true, true},
        {5, 1, 3, 1, true, true},
        {0, 2, 3, 2, false, false},
        {1, 2, 3, 3, false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(testing::Message() << "wybor " << int(p.wybor) << " blokada " << p.blokada << " tryb " << p.tryb);
        Tablice t;
        t.wybor[33] = p.wybor;
        t.blokady[33] = p.blokada;
        // Mode 1 closes only with exactly the limit chosen.
        const qint32 limit = p.tryb == 1 ? (p.wybor ? 1 : 0) : 80;
        edytuj(t, limit, p.tryb, [&](DialogPolaLiczb *dp) {
            QLabel *panel = dp->panelLiczby(33);
            EXPECT_EQ(stylPanelu(panel, stylePol), p.styl);
            EXPECT_EQ(panel->isEnabled(), p.wlaczony);
            EXPECT_EQ(otwieraMenu(dp, 33), p.menu);
            EXPECT_EQ(panel->toolTip(), p.menu ? podpowiedz : QString());
            // A neighbour that is free and unselected stays plain.
            EXPECT_EQ(stylPanelu(dp->panelLiczby(34), stylePol), 0);
            dp->close();
        });
        // The dialog must really have closed, or the scenario's close was refused.
        EXPECT_EQ(okna.niezamkniete, 0);
    }
}

// After the first call, the panels for 10 and 20 keep the look from that call under lock values 0,
// 3, −1 and 7; the count stays 1 of 80, 10 offers no pop-up, a click on 10 changes nothing, and 10
// comes back selected.
TEST_F(DialogPolaLiczbTest, LockValueOtherThanOneOrTwoKeepsLookCountsAndTakesNoClick)
{
    // An earlier call leaves 10 selected free (mode 3) and 20 locked unselected.
    Tablice przed;
    przed.wybrane({10}).zablokowane({20});
    edytuj(przed, 80, 3, [](DialogPolaLiczb *dp) { dp->close(); });

    for (qint32 blokada : {0, 3, -1, 7}) {
        SCOPED_TRACE(blokada);
        Tablice t;
        t.wybrane({10}).zablokowane({10, 20}, blokada);
        edytuj(t, 80, 3, [&](DialogPolaLiczb *dp) {
            EXPECT_EQ(stylPanelu(dp->panelLiczby(10), stylePol), 1);
            EXPECT_TRUE(dp->panelLiczby(10)->isEnabled());
            EXPECT_EQ(stylPanelu(dp->panelLiczby(20), stylePol), 2);
            EXPECT_FALSE(dp->panelLiczby(20)->isEnabled());
            EXPECT_FALSE(otwieraMenu(dp, 10)); // only a free number offers the pop-up
            EXPECT_EQ(Status(dp), QStringLiteral("Wybrano 1 z 80"));
            Kliknij(dp->panelLiczby(10));
            EXPECT_EQ(dp->zaznaczenie(10), 1);
            EXPECT_EQ(Status(dp), QStringLiteral("Wybrano 1 z 80"));
            dp->close();
        });
        EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({10}));
    }
}

// Limit 3 in mode 2, with 40 selected and locked counting as one of the three.
TEST_F(DialogPolaLiczbTest, ClicksByButtonUnderTheLimit)
{
    Tablice t;
    t.wybrane({40}).zablokowane({40, 41});
    edytuj(t, 3, 2, [this](DialogPolaLiczb *dp) {
        EXPECT_EQ(Status(dp), QStringLiteral("Wybrano 1 z 3"));
        const struct
        {
            int n;
            Qt::MouseButton przycisk;
            QEvent::Type typ;
            bool wybrana; // state of n after the click
            const char *status;
        } kroki[] = {
            {5, Qt::LeftButton, QEvent::MouseButtonPress, true, "Wybrano 2 z 3"},
            {6, Qt::MiddleButton, QEvent::MouseButtonPress, true, "Wybrano 3 z 3"},
            // Limit reached: a free unselected number stays unselected, silently.
            {7, Qt::LeftButton, QEvent::MouseButtonPress, false, "Wybrano 3 z 3"},
            // A right click only names the number.
            {5, Qt::RightButton, QEvent::MouseButtonPress, true, "Wybrano 3 z 3"},
            // Unselecting frees one place.
            {5, Qt::LeftButton, QEvent::MouseButtonPress, false, "Wybrano 2 z 3"},
            {7, Qt::LeftButton, QEvent::MouseButtonPress, true, "Wybrano 3 z 3"},
            // The second press of a double click toggles again.
            {7, Qt::LeftButton, QEvent::MouseButtonDblClick, false, "Wybrano 2 z 3"},
            // Locked numbers take no clicks, selected or not.
            {40, Qt::LeftButton, QEvent::MouseButtonPress, true, "Wybrano 2 z 3"},
            {41, Qt::LeftButton, QEvent::MouseButtonPress, false, "Wybrano 2 z 3"},
        };
        for (const auto &k : kroki) {
            SCOPED_TRACE(testing::Message() << k.n << " " << k.przycisk);
            Kliknij(dp->panelLiczby(k.n), k.przycisk, k.typ);
            EXPECT_EQ(dp->zaznaczenie(k.n) != 0, k.wybrana);
            // The expected style is 2 for the locked 40 and 41, plus 1 when the number is selected
            // after the click.
            EXPECT_EQ(stylPanelu(dp->panelLiczby(k.n), stylePol), (k.n >= 40 ? 2 : 0) + (k.wybrana ? 1 : 0));
            EXPECT_EQ(Status(dp), QString::fromUtf8(k.status));
        }
        // Only the right click named a number; the left clicks on 5, 7, 40 and 41 that followed
        // did not change it.
        EXPECT_EQ(dp->wskazanaLiczba(), 5);
        dp->close();
    });
    // 5 and 7 ended unselected, so 6 and the locked 40 come back.
    EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({6, 40}));
    EXPECT_TRUE(okna.komunikaty.empty());
}

// Clear unselects 1, 2, 3 and 60 but keeps the locked 50; the locked 70 was never selected.
TEST_F(DialogPolaLiczbTest, ClearKeepsLockedNumbers)
{
    Tablice t;
    t.wybrane({1, 2, 3, 50, 60}).zablokowane({50, 70});
    edytuj(t, 80, 2, [this](DialogPolaLiczb *dp) {
        dp->findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"))->click();
        EXPECT_EQ(Status(dp), QStringLiteral("Wybrano 1 z 80"));
        EXPECT_EQ(stylPanelu(dp->panelLiczby(50), stylePol), 3);
        EXPECT_EQ(stylPanelu(dp->panelLiczby(1), stylePol), 0);
        dp->close();
    });
    EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({50}));
}

// With limit 3 in mode 1, closing with 0, 1 or 2 chosen is refused each time with the same
// message, so the count grows to n + 1; the third number lets it close, leaving three messages in
// all.
TEST_F(DialogPolaLiczbTest, ModeOneRefusesToCloseUntilCountEqualsLimitOnEveryWayOut)
{
    for (Wyjscie w : {Wyjscie::Przycisk, Wyjscie::Zamkniecie, Wyjscie::Esc}) {
        SCOPED_TRACE(nazwaWyjscia(w));
        okna.komunikaty.clear();
        Tablice t;
        edytuj(t, 3, 1, [&](DialogPolaLiczb *dp) {
            for (int n : {0, 1, 2}) {
                if (n > 0)
                    Kliknij(dp->panelLiczby(10 * n));
                probujZamknac(dp, w);
                EXPECT_TRUE(dp->isVisible()) << n << " chosen";
                ASSERT_EQ(okna.komunikaty.size(), size_t(n + 1));
                EXPECT_EQ(okna.komunikaty.back().tytul, QStringLiteral("Błąd"));
                EXPECT_EQ(okna.komunikaty.back().tekst, QStringLiteral("Za mało wybranych liczb!"));
            }
            Kliknij(dp->panelLiczby(30));
            probujZamknac(dp, w);
            EXPECT_FALSE(dp->isVisible());
        });
        EXPECT_EQ(okna.niezamkniete, 0);
        EXPECT_EQ(okna.komunikaty.size(), 3u);
        EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({10, 20, 30}));
    }
}

// Ten chosen at limit 6: one refusal, then unselecting 1..4 leaves 6 and the dialog closes with no
// further message.
TEST_F(DialogPolaLiczbTest, ModeOneWithMoreNumbersThanTheLimitSaysTooMany)
{
    // A 10-number bet edited at bet size 6: too many, until four are
    // unselected.
    for (Wyjscie w : {Wyjscie::Przycisk, Wyjscie::Zamkniecie, Wyjscie::Esc}) {
        SCOPED_TRACE(nazwaWyjscia(w));
        okna.komunikaty.clear();
        Tablice t;
        t.wybrane({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        edytuj(t, 6, 1, [&](DialogPolaLiczb *dp) {
            probujZamknac(dp, w);
            EXPECT_TRUE(dp->isVisible());
            ASSERT_EQ(okna.komunikaty.size(), 1u);
            EXPECT_EQ(okna.komunikaty.back().tytul, QStringLiteral("Błąd"));
            EXPECT_EQ(okna.komunikaty.back().tekst, QStringLiteral("Za dużo wybranych liczb!"));
            for (int n : {1, 2, 3, 4})
                Kliknij(dp->panelLiczby(n));
            probujZamknac(dp, w);
            EXPECT_FALSE(dp->isVisible());
        });
        EXPECT_EQ(okna.komunikaty.size(), 1u);
        EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({5, 6, 7, 8, 9, 10}));
    }
}

// Two modes, three ways out and two counts make twelve runs; each closes with 0 or 2 chosen under
// limit 5 and shows no message.
TEST_F(DialogPolaLiczbTest, ModesTwoAndThreeAlwaysClose)
{
    for (qint32 tryb : {2, 3})
        for (Wyjscie w : {Wyjscie::Przycisk, Wyjscie::Zamkniecie, Wyjscie::Esc})
            for (int ile : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "tryb " << tryb << " " << nazwaWyjscia(w) << " " << ile);
                Tablice t;
                edytuj(t, 5, tryb, [&](DialogPolaLiczb *dp) {
                    for (int n = 1; n <= ile; ++n)
                        Kliknij(dp->panelLiczby(n));
                    probujZamknac(dp, w);
                    EXPECT_FALSE(dp->isVisible());
                });
                EXPECT_EQ(okna.niezamkniete, 0);
                EXPECT_TRUE(okna.komunikaty.empty());
                EXPECT_EQ(int(t.wybraneLiczby().size()), ile);
            }
}

// The click on 4 unselects it and the click on 12 adds it; 9 and the locked 66 are not touched, so
// 66 keeps its byte 7 while 12 gets 1, and no lock value changes.
TEST_F(DialogPolaLiczbTest, SelectionComesBackAndLocksStayUntouched)
{
    Tablice t;
    t.wybrane({4, 9}).wybrane({66}, 7).zablokowane({66, 67});
    const Tablice przed = t;
    edytuj(t, 10, 2, [](DialogPolaLiczb *dp) {
        EXPECT_EQ(dp->windowTitle(), QStringLiteral("Test"));
        Kliknij(dp->panelLiczby(4));
        Kliknij(dp->panelLiczby(12));
        dp->close();
    });
    EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({9, 12, 66}));
    EXPECT_EQ(t.wybor[66], 7); // an untouched selection keeps its byte
    EXPECT_EQ(t.wybor[12], 1);
    EXPECT_TRUE(std::equal(std::begin(t.blokady), std::end(t.blokady), std::begin(przed.blokady)));
}

// The exception escapes edytuj, yet t already holds the state at the throw: 2 selected and 1
// unselected.
TEST_F(DialogPolaLiczbTest, SelectionComesBackWhenTheModalRunFails)
{
    Tablice t;
    t.wybrane({1});
    EXPECT_THROW(edytuj(t, 5, 1,
                     [](DialogPolaLiczb *dp) {
                         Kliknij(dp->panelLiczby(2));
                         Kliknij(dp->panelLiczby(1));
                         throw std::runtime_error("przerwane");
                     }),
        std::runtime_error);
    EXPECT_EQ(t.wybraneLiczby(), std::vector<int>({2}));
}

// A selection handed in above the limit (favourites chosen at a larger bet
// size, a bet made with one) is shown unchanged; while the count stands at
// or above the limit a click can only unselect; what comes back is what the
// user left. In `klikniecia`, 0 is an attempt to close with the button.
TEST_F(DialogPolaLiczbTest, SelectionAboveTheLimitIsShownUnchangedAndClicksOnlyUnselect)
{
    // The third case: unselecting 23 and 7 drops the count to 1, under limit 2, so 5 can then be
    // chosen, giving {5, 80}. The last case: close refused at 8 (message 1), 14 unselected leaves
    // 7, close refused again (message 2), 16 unselected leaves 6, and the close succeeds.
    const struct
    {
        const char *opis;
        qint32 tryb, limit;
        std::vector<int> wybrane;
        std::vector<int> klikniecia;
        std::vector<int> wynik;
        size_t komunikaty;
    } przypadki[] = {
        {"ulubione nietknięte", 3, 2, {7, 23, 80}, {}, {7, 23, 80}, 0},
        {"wolna liczba się nie wybiera, wybrana odznacza", 3, 2, {7, 23, 80}, {5, 23, 5}, {7, 80}, 0},
        {"wybór znów możliwy dopiero pod limitem", 3, 2, {7, 23, 80}, {23, 7, 5}, {5, 80}, 0},
        {"zakład z 8 liczb przy 6: zamknięcie dopiero przy 6", 1, 6, {2, 4, 6, 8, 10, 12, 14, 16}, {0, 14, 0, 16, 0},
            {2, 4, 6, 8, 10, 12}, 2},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        okna.komunikaty.clear();
        Tablice t;
        for (int n : p.wybrane)
            t.wybor[n] = 1;
        edytuj(t, p.limit, p.tryb, [&](DialogPolaLiczb *dp) {
            EXPECT_EQ(Status(dp), QStringLiteral("Wybrano %1 z %2").arg(p.wybrane.size()).arg(p.limit));
            for (int n : p.wybrane)
                EXPECT_EQ(stylPanelu(dp->panelLiczby(n), stylePol), 1) << n;
            // At or above the limit a click on a free unselected number is ignored: in the second
            // case 5 stays off before and after 23 is unselected, because the count is still at
            // the limit 2.
            for (int n : p.klikniecia) {
                if (n == 0)
                    probujZamknac(dp, Wyjscie::Przycisk);
                else
                    Kliknij(dp->panelLiczby(n));
            }
            // The final exit uses the button in mode 1, where closing has a rule, and Escape
            // otherwise.
            probujZamknac(dp, p.tryb == 1 ? Wyjscie::Przycisk : Wyjscie::Esc);
            EXPECT_FALSE(dp->isVisible());
        });
        EXPECT_EQ(okna.niezamkniete, 0);
        EXPECT_EQ(okna.komunikaty.size(), p.komunikaty);
        EXPECT_EQ(t.wybraneLiczby(), p.wynik);
    }
}

// The checked item's name follows the weight: 50 marks N501, and triggering N751 sets 75. The
// weight 33 has no item, so opening on 6 keeps the marks from the previous opening, and
// unselecting 7 takes its pop-up and tooltip away.
TEST_F(DialogPolaLiczbTest, WeightsPopupShowsAndSetsTheWeightOfTheNamedNumber)
{
    QMenu *menu = Menu(d);
    const auto zaznaczona = [menu]() {
        QStringList z;
        for (QAction *a : menu->actions())
            if (a->isChecked())
                z << a->objectName();
        return z.join(QLatin1Char(','));
    };
    wagi[5] = 50;
    wagi[6] = 33; // from a bet file: no item of its own
    wagi[7] = 25;
    Tablice t;
    t.wybrane({5, 6, 7});
    edytuj(t, 10, 3, [&](DialogPolaLiczb *dp) {
        Kliknij(dp->panelLiczby(5), Qt::RightButton);
        menuKontekstowe(dp->panelLiczby(5));
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(zaznaczona(), QStringLiteral("N501"));
        dp->findChild<QAction *>(QStringLiteral("N751"))->trigger();
        menu->hide();
        EXPECT_EQ(wagi[5], 75);
        EXPECT_EQ(zaznaczona(), QStringLiteral("N751"));

        // A weight without an item keeps the marks of the previous opening.
        Kliknij(dp->panelLiczby(6), Qt::RightButton);
        menuKontekstowe(dp->panelLiczby(6));
        EXPECT_EQ(zaznaczona(), QStringLiteral("N751"));
        menu->hide();
        EXPECT_EQ(wagi[6], 33);

        Kliknij(dp->panelLiczby(7), Qt::RightButton);
        menuKontekstowe(dp->panelLiczby(7));
        EXPECT_EQ(zaznaczona(), QStringLiteral("N251"));
        dp->findChild<QAction *>(QStringLiteral("N1001"))->trigger();
        menu->hide();
        EXPECT_EQ(wagi[7], 100);

        // Unselecting removes the pop-up.
        Kliknij(dp->panelLiczby(7));
        EXPECT_FALSE(otwieraMenu(dp, 7));
        EXPECT_TRUE(dp->panelLiczby(7)->toolTip().isEmpty());
        dp->close();
    });
    // The weight set stays, also after closing; nothing else changed.
    EXPECT_EQ(wagi[5], 75);
    EXPECT_EQ(wagi[7], 100);
    // wagi has 81 entries; only 5 (75) and 6 (33) differ from 100, so every other entry, index 0
    // included, holds 100.
    EXPECT_EQ(std::count(std::begin(wagi), std::end(wagi), 100), 81 - 2);

    // In the next call in mode 2 no panel offers the pop-up any more.
    edytuj(t, 10, 2, [](DialogPolaLiczb *dp) {
        EXPECT_FALSE(otwieraMenu(dp, 5));
        EXPECT_TRUE(dp->panelLiczby(5)->toolTip().isEmpty());
        dp->close();
    });
}

// Room a title bar needs for a caption at the default font: the caption in
// bold, a window icon and three buttons beside it.
int potrzebnaSzerokosc(const QString &tytul)
{
    QFont f = QApplication::font();
    f.setBold(true);
    // The extra 100 pixels make room for the icon and the buttons: a caption 200 pixels wide in
    // bold needs a window at least 300 wide.
    return QFontMetrics(f).horizontalAdvance(tytul) + 100;
}

// Every caption the program gives the field dialog shows whole; the title
// bar offers the close button only, and the field stays inside the dialog.
// The legend dialog's caption likewise.
TEST_F(DialogPolaLiczbTest, CaptionsShowWholeAndTheFieldStaysInside)
{
    const char *tytuly[] = {"Liczby biorące udział w zakładach", "Liczby ulubione", "Edycja zakładu", "Nowy wynik",
        "Szukaj kombinacji", "Symulacja"};
    for (const char *tytul : tytuly) {
        SCOPED_TRACE(tytul);
        Tablice t;
        // Each caption the program uses must fit, the height stays 239, the field stays inside the
        // dialog and the status bar spans the full width.
        okna.scenariusz = [&](QDialog *dialog) {
            EXPECT_GE(dialog->width(), potrzebnaSzerokosc(QString::fromUtf8(tytul)));
            EXPECT_EQ(dialog->height(), 239);
            const QWidget *pole = dialog->findChild<QWidget *>(QStringLiteral("Panel1"));
            EXPECT_TRUE(dialog->rect().contains(pole->geometry()));
            EXPECT_EQ(dialog->findChild<QStatusBar *>(QStringLiteral("Statusik"))->width(), dialog->width());
            dialog->close();
        };
        edytujPola(*d, t.wybor, t.blokady, 80, 2, QString::fromUtf8(tytul));
    }
    // This local array hides the fixture's okna for the rest of the test, so okna below means
    // these two dialogs.
    const std::pair<QDialog *, QString> okna[] = {{d, d->windowTitle()}, {legenda.get(), legenda->windowTitle()}};
    EXPECT_EQ(okna[1].second, QStringLiteral("Oznaczenia liczb"));
    for (const auto &[okno, tytul] : okna) {
        EXPECT_GE(okno->width(), potrzebnaSzerokosc(tytul));
        EXPECT_TRUE(okno->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_TRUE(okno->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(okno->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Only direct children that are not windows are checked; a pop-up such as the weights menu
        // is a window of its own.
        for (const QWidget *w : okno->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow()) {
                EXPECT_TRUE(okno->rect().contains(w->geometry())) << qPrintable(w->objectName());
            }
    }
}

// The status is already set when the dialog first shows, and locked selected numbers count towards
// it: 5 and 17 are locked yet give 3 of 80.
TEST_F(DialogPolaLiczbTest, StatusTextStandsFromTheFirstShowing)
{
    const struct
    {
        std::initializer_list<int> wybrane;
        std::initializer_list<int> zablokowane;
        qint32 limit;
        const char *status;
    } przypadki[] = {
        {{}, {}, 80, "Wybrano 0 z 80"},
        {{1, 2, 3}, {}, 10, "Wybrano 3 z 10"},
        // A favourite locked in the participating numbers dialog is counted.
        {{5, 17, 30}, {5, 17}, 80, "Wybrano 3 z 80"},
    };
    for (const auto &p : przypadki) {
        Tablice t;
        t.wybrane(p.wybrane).zablokowane(p.zablokowane);
        QString przyPokazaniu;
        okna.scenariusz = [&](QDialog *dialog) {
            przyPokazaniu = Status(dialog);
            dialog->close();
        };
        edytujPola(*d, t.wybor, t.blokady, p.limit, 2, QStringLiteral("Liczby biorące udział w zakładach"));
        EXPECT_EQ(przyPokazaniu, QString::fromUtf8(p.status));
    }
}

TEST_F(DialogPolaLiczbTest, LegendButtonRepaintsWithTheConfirmedStylesOnly)
{
    const qint32 czerwony = 0x0000FF, zielony = 0x008000;
    for (bool zatwierdz : {false, true}) {
        SCOPED_TRACE(zatwierdz);
        Tablice t;
        qint32 tlo = -1;
        edytuj(t, 80, 2, [&](DialogPolaLiczb *dp) {
            // Replaces the scenario while the field dialog is still running, so the legend opened
            // by SpeedButton3 is driven by this one.
            okna.scenariusz = [&](QDialog *legenda) {
                auto *kolor = legenda->findChild<QComboBox *>(QStringLiteral("ColorComboBox1"));
                kolor->setCurrentIndex(indeksKoloru(zatwierdz ? czerwony : zielony));
                if (zatwierdz)
                    legenda->findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"))->click();
                legenda->close();
            };
            dp->findChild<QAbstractButton *>(QStringLiteral("SpeedButton3"))->click();
            tlo = wartoscZKoloru(dp->panelLiczby(1)->palette().color(QPalette::Window));
            dp->close();
        });
        // Only a confirmed colour repaints panel 1's background; an unconfirmed pick leaves the
        // earlier background, 0xC0C0C0.
        EXPECT_EQ(tlo, zatwierdz ? czerwony : 0xC0C0C0);
    }
}

} // namespace
