// The prices dialog: the edits keep a number at every keystroke, OK stores
// both values as typed, "Anuluj" and Esc change nothing, and the fixed prize
// table.
#include "dialog_cen.h"
#include "kwoty.h"
#include "przywracanie.h"
#include "pulpit.h"
#include "stan_programu.h"
#include "wspolne.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace {

// cena and nagroda are the doubles the dialog writes on OK. The stored texts "2,5" and "1" differ
// from the shown "2,50" and "1,00", so a check can tell stored text from displayed text.
class DialogCenTest : public ::testing::Test
{
protected:
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    // Captured at construction, before SetUp sets the Polish locale; TearDown restores it.
    QLocale poprzedniaLokalizacja;
    double cena = 2.5;
    double nagroda = 1;
    std::unique_ptr<DialogCen> dialog;
    QLineEdit *cenaEdit = nullptr; // Edit1
    QLineEdit *nagrodaEdit = nullptr; // Edit2

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        magazyn.wartosci[QStringLiteral("software/sorva/cena")] = QStringLiteral("2,5");
        magazyn.wartosci[QStringLiteral("software/sorva/nagroda")] = QStringLiteral("1");
        // Made after the store holds both texts, and given the two doubles to overwrite on OK.
        dialog = std::make_unique<DialogCen>(cena, nagroda);
        cenaEdit = testy::Skladnik<QLineEdit>(dialog.get(), "Edit1");
        nagrodaEdit = testy::Skladnik<QLineEdit>(dialog.get(), "Edit2");
    }
    void TearDown() override
    {
        // The dialog is destroyed while the desktop and store are still installed.
        dialog.reset();
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }

    // Ctrl+A selects the whole text, so what is typed next replaces it.
    void zaznaczWszystko(QLineEdit *e) { testy::Klawisz(e, Qt::Key_A, Qt::ControlModifier); }
    // BitBtn1 is the OK button, the dialog's default one.
    void ok() { testy::Kliknij(testy::Skladnik<QPushButton>(dialog.get(), "BitBtn1")); }
};

TEST_F(DialogCenTest, PokazanieWypelniaPolaZCenIStawki)
{
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ceny zakładów i wygrane"));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dialog_ceny"));
    EXPECT_EQ(dialog->property(WlasnoscKontekstuPomocy).toInt(), 10);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(dialog->minimumSize(), QSize(256, 260));
    // The edits show the amounts with two decimals and a comma, not the stored texts.
    EXPECT_EQ(cenaEdit->text(), QStringLiteral("2,50"));
    EXPECT_EQ(nagrodaEdit->text(), QStringLiteral("1,00"));
    EXPECT_EQ(testy::Skladnik<QLabel>(dialog.get(), "Label2")->buddy(), cenaEdit);
    EXPECT_EQ(testy::Skladnik<QLabel>(dialog.get(), "Label1")->buddy(), nagrodaEdit);
    EXPECT_TRUE(testy::Skladnik<QPushButton>(dialog.get(), "BitBtn1")->isDefault());
}

TEST_F(DialogCenTest, PolaPrzyjmujaTylkoLiczby)
{
    dialog->show();
    // Each case starts from "2,50" with the cursor at the end, types or pastes, and expects the
    // text left once every keystroke the edit refuses has been dropped.
    struct P
    {
        const char *opis;
        std::function<void(QLineEdit *)> pisz;
        const char *tekst;
    } przypadki[] = {
        {"litera na końcu", [](QLineEdit *e) { testy::wpisz(e, QStringLiteral("x")); }, "2,50"},
        {"usunięcie całego tekstu",
            [this](QLineEdit *e) {
                // Removing all the text would leave no number, so the backspace is refused.
                zaznaczWszystko(e);
                testy::Klawisz(e, Qt::Key_Backspace);
            },
            "2,50"},
        {"pół wpisana liczba 2,",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                // A trailing comma is kept, so "2," stands as a number still being typed.
                testy::wpisz(e, QStringLiteral("2,"));
            },
            "2,"},
        {"drugi separator",
            [this](QLineEdit *e) {
                // The second comma is refused, leaving "2,5".
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("2,5,"));
            },
            "2,5"},
        {"kropka zamiast przecinka",
            [this](QLineEdit *e) {
                // The dot is refused and the digits kept, so "3.5" leaves "35".
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("3.5"));
            },
            "35"},
        // Any finite number a double holds is an amount, as the start-up
        // takes it back: a negative amount is a number.
        {"liczba ujemna",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("1"));
                // The minus is typed at the start, in front of the 1, giving "-1"; a minus alone
                // (next case) is refused.
                testy::Klawisz(e, Qt::Key_Home);
                testy::wpisz(e, QStringLiteral("-"));
            },
            "-1"},
        {"sam minus",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("-"));
            },
            "2,50"},
        {"minus 2 000 000",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("2000000"));
                testy::Klawisz(e, Qt::Key_Home);
                testy::wpisz(e, QStringLiteral("-"));
            },
            "-2000000"},
        {"2 000 000",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("2000000"));
            },
            "2000000"},
        {"milion i grosze",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                testy::wpisz(e, QStringLiteral("1000000,5"));
            },
            "1000000,5"},
        {"wpisane inf",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                // Each letter of "inf" is refused, so the text stays "2,50".
                testy::wpisz(e, QStringLiteral("inf"));
            },
            "2,50"},
        {"wklejona liczba poza zakresem double",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                // A paste is taken or refused whole: 1e309 is beyond a double and is refused,
                // while 1e308 (next case) is kept as typed.
                QGuiApplication::clipboard()->setText(QStringLiteral("1e309"));
                testy::Klawisz(e, Qt::Key_V, Qt::ControlModifier);
            },
            "2,50"},
        {"wklejona ogromna liczba",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                QGuiApplication::clipboard()->setText(QStringLiteral("1e308"));
                testy::Klawisz(e, Qt::Key_V, Qt::ControlModifier);
            },
            "1e308"},
        {"wklejona liczba ujemna",
            [this](QLineEdit *e) {
                zaznaczWszystko(e);
                QGuiApplication::clipboard()->setText(QStringLiteral("-1"));
                testy::Klawisz(e, Qt::Key_V, Qt::ControlModifier);
            },
            "-1"},
        {"wklejony tekst",
            [](QLineEdit *e) {
                QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
                testy::Klawisz(e, Qt::Key_V, Qt::ControlModifier);
            },
            "2,50"},
        {"wklejona cyfra",
            [](QLineEdit *e) {
                // With no selection the paste lands at the end: "2,50" + "7" = "2,507".
                QGuiApplication::clipboard()->setText(QStringLiteral("7"));
                testy::Klawisz(e, Qt::Key_V, Qt::ControlModifier);
            },
            "2,507"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (QLineEdit *e : {cenaEdit, nagrodaEdit}) {
            // Both edits are reset to the same text and cursor before each case, so the cases do
            // not depend on one another.
            e->setText(QStringLiteral("2,50"));
            e->setFocus();
            e->end(false);
            p.pisz(e);
            // The edit's name goes into the failure message, telling Edit1 from Edit2.
            EXPECT_EQ(e->text(), QString::fromUtf8(p.tekst)) << qPrintable(e->objectName());
        }
    }
}

TEST_F(DialogCenTest, OkZapisujeTekstJakWpisany)
{
    dialog->show();
    zaznaczWszystko(cenaEdit);
    testy::wpisz(cenaEdit, QStringLiteral("2,"));
    zaznaczWszystko(nagrodaEdit);
    testy::wpisz(nagrodaEdit, QStringLiteral("0,75"));
    ok();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // "2," is taken as 2 while the store keeps the text "2," as typed; the next showing reformats
    // it as "2,00".
    EXPECT_DOUBLE_EQ(cena, 2);
    EXPECT_DOUBLE_EQ(nagroda, 0.75);
    EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/cena")), QStringLiteral("2,"));
    EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/nagroda")), QStringLiteral("0,75"));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // The next showing fills the edits anew.
    dialog->show();
    EXPECT_EQ(cenaEdit->text(), QStringLiteral("2,00"));
    EXPECT_EQ(nagrodaEdit->text(), QStringLiteral("0,75"));
}

// Any finite amount is stored as typed and taken as a number, negative ones
// and those past a million too; a negative zero is 0 and shows as 0,00 at
// the next showing. What the next showing shows is an amount again (nullptr:
// its digits are not spelt out here).
TEST_F(DialogCenTest, OkPrzyjmujeKazdaSkonczonaKwote)
{
    // Each amount is pasted whole, so the edit's per-keystroke rules do not affect which text
    // reaches OK.
    const struct
    {
        const char *wpisana;
        double kwota;
        const char *pokazana;
    } przypadki[] = {
        {"-1", -1, "-1,00"},
        {"-2,5", -2.5, "-2,50"},
        {"-0,00", 0, "0,00"},
        {"2000000", 2e6, "2000000,00"},
        {"-2000000", -2e6, "-2000000,00"},
        {"1e308", 1e308, nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wpisana);
        dialog->show();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(p.wpisana));
        zaznaczWszystko(cenaEdit);
        testy::Klawisz(cenaEdit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(cenaEdit->text(), QString::fromUtf8(p.wpisana));
        ok();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(cena, p.kwota);
        if (p.kwota == 0) {
            EXPECT_FALSE(std::signbit(cena)); // shown as 0,00, not -0,00
        }
        // The store holds the pasted text itself, "-0,00" included.
        EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/cena")), QString::fromUtf8(p.wpisana));
        dialog->show();
        if (p.pokazana) {
            EXPECT_EQ(cenaEdit->text(), QString::fromUtf8(p.pokazana));
        }
        // Whatever the next showing displays must parse back to the same amount, whether or not
        // its digits are spelt out above.
        const std::optional<double> pokazana = kwotaZTekstu(cenaEdit->text());
        ASSERT_TRUE(pokazana.has_value());
        EXPECT_DOUBLE_EQ(*pokazana, p.kwota);
        // Hidden so that the next show() refills the edits from the values.
        dialog->hide();
    }
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
}

// Minimised and restored, the dialog keeps what was typed; OK then stores it.
TEST_F(DialogCenTest, MinimalizacjaIPrzywrocenieZachowujaWpisane)
{
    dialog->show();
    zaznaczWszystko(cenaEdit);
    testy::wpisz(cenaEdit, QStringLiteral("4,75"));
    zaznaczWszystko(nagrodaEdit);
    testy::wpisz(nagrodaEdit, QStringLiteral("3"));
    EXPECT_GE(testy::minimalizujIPrzywroc(dialog.get()), 1);
    // Restoring brings the maximized state back as well.
    EXPECT_TRUE(dialog->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(cenaEdit->text(), QStringLiteral("4,75"));
    EXPECT_EQ(nagrodaEdit->text(), QStringLiteral("3"));
    ok();
    EXPECT_DOUBLE_EQ(cena, 4.75);
    EXPECT_DOUBLE_EQ(nagroda, 3);
    EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/cena")), QStringLiteral("4,75"));
}

TEST_F(DialogCenTest, AnulujIEscNieZmieniajaNiczego)
{
    // Both ways out are tried: Esc pressed in an edit, and the BitBtn2 button.
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Anuluj");
        dialog->show();
        zaznaczWszystko(cenaEdit);
        testy::wpisz(cenaEdit, QStringLiteral("9"));
        zaznaczWszystko(nagrodaEdit);
        testy::wpisz(nagrodaEdit, QStringLiteral("8"));
        if (esc)
            testy::Klawisz(nagrodaEdit, Qt::Key_Escape);
        else
            testy::Kliknij(testy::Skladnik<QPushButton>(dialog.get(), "BitBtn2"));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_DOUBLE_EQ(cena, 2.5);
        EXPECT_DOUBLE_EQ(nagroda, 1);
        // The store keeps its texts unchanged, not even reformatted.
        EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/cena")), QStringLiteral("2,5"));
        EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/nagroda")), QStringLiteral("1"));
        // Nothing typed in a cancelled showing is seen again.
        dialog->show();
        EXPECT_EQ(cenaEdit->text(), QStringLiteral("2,50"));
        dialog->hide();
    }
}

TEST_F(DialogCenTest, NieudanyZapisUstawieniaJestZgloszony)
{
    dialog->show();
    zaznaczWszystko(cenaEdit);
    testy::wpisz(cenaEdit, QStringLiteral("4"));
    // From here on, every write to the store fails.
    magazyn.bladZapisu = true;
    ok();
    // Reported once for both settings; the values are taken and the dialog
    // closes all the same.
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QStringLiteral("software/sorva/cena")));
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QStringLiteral("software/sorva/nagroda")));
    EXPECT_DOUBLE_EQ(cena, 4);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DialogCenTest, TabelaWygranych)
{
    // The cells as the program's table of prize factors gives them: "X "
    // and the factor in groups of three digits, empty where there is no prize.
    const StanProgramu stan;
    // czynniki[v][h] is the factor for v numbers bet and h hits, taken from a default
    // StanProgramu.
    const auto &czynniki = stan.wygrane;
    int wypelnione = 0;
    for (int v = 1; v <= 10; ++v)
        for (int h = 1; h <= 10; ++h) {
            const QString nazwa = QStringLiteral("Komorka%1_%2").arg(v).arg(h);
            const QLabel *k = testy::Skladnik<QLabel>(dialog.get(), nazwa.toUtf8().constData());
            QString oczekiwany;
            if (czynniki[v][h]) {
                QString cyfry = QString::number(czynniki[v][h]);
                // Spaces go in every three digits from the right: 100000 (6 digits) gets one at 3,
                // giving "100 000"; 12345 gets one at 2, giving "12 345".
                for (qsizetype i = cyfry.size() - 3; i > 0; i -= 3)
                    cyfry.insert(i, QLatin1Char(' '));
                oczekiwany = QStringLiteral("X ") + cyfry;
                ++wypelnione;
            }
            EXPECT_EQ(k->text(), oczekiwany) << v << " " << h;
            // Columns 10..1 from the left, rows 10..1 from the top.
            EXPECT_EQ(k->geometry(), QRect(88 + 72 * (10 - v), 62 + 28 * (10 - h), 71, 27)) << v << " " << h;
        }
    EXPECT_EQ(wypelnione, 37);
    EXPECT_EQ(testy::Skladnik<QLabel>(dialog.get(), "Komorka10_10")->text(), QStringLiteral("X 100 000"));
    const QLabel *naglowek = testy::Skladnik<QLabel>(dialog.get(), "PanelTypowane");
    EXPECT_EQ(naglowek->text(), QStringLiteral("Ilość typowanych liczb"));
    EXPECT_TRUE(naglowek->font().bold());
    EXPECT_EQ(naglowek->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(testy::Skladnik<QLabel>(dialog.get(), "PanelTrafienia")->text(), QStringLiteral("Ilość trafień"));
}

} // namespace

// The labels are compared whole, so an '&' access-key marker in either text would fail the check.
TEST_F(DialogCenTest, NapisyBezKlawiszyDostepu)
{
    const struct
    {
        const char *nazwa;
        const char *napis;
    } napisy[] = {
        {"Label2", "Stawka opłaty:"},
        {"Label1", "Stawka wygranej:"},
    };
    for (const auto &n : napisy)
        EXPECT_EQ(testy::Skladnik<QLabel>(dialog.get(), n.nazwa)->text(), QString::fromUtf8(n.napis)) << n.nazwa;
}
