// The coupon print dialog: offsets and orientation from and to the
// settings, the arrows and their steps, the printer's figures, the preview,
// and coupons printed to a PDF file whose marks, read back at a known
// resolution, stand where the coupon geometry puts them.
#include "dialog_wydruku_kuponow.h"
#include "przywracanie.h"
#include "pulpit.h"
#include "wspolne.h"
#include "wydruk.h"
#include "wydruk_wspolne.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A coupon source whose bets each test sets directly. The tests change `zaklady` after the dialog
// is built and expect the next printout to use the new bets.
struct ZrodloTestowe : ZrodloKuponow
{
    // Handed out whole by `zakladyKuponow`. `liczbaZakladow` counts only its `linie`.
    ZakladyKuponow zaklady;
    qsizetype liczbaZakladow() const override { return zaklady.linie.size(); }
    ZakladyKuponow zakladyKuponow() const override { return zaklady; }
};

// Each test gets its own in-memory settings store, a desktop that records messages, file dialogs
// and printer set-ups, a PDF printer, and a dialog built over that printer and the source.
class DialogWydrukuKuponowTest : public ::testing::Test
{
protected:
    // Holds the settings in `wartosci`. The dialog reads them when shown and writes them when
    // closed. `bladOdczytu` and `bladZapisu` make reads or writes fail.
    testy::MagazynPamieci magazyn;
    // Answers the dialog's questions with `plikZapisu`, `plikiDoZapisu` and `odpowiedz`. Records
    // what was shown in `komunikaty` and `dialogiPlikow`.
    testy::PulpitTestowy pulpitTestowy;
    // Default-constructed when the fixture is built, before SetUp runs, so it holds the default
    // locale in force before the test; TearDown restores it.
    QLocale poprzedniaLokalizacja;
    // Receives every PDF the tests write and is removed with the fixture.
    QTemporaryDir folder;
    // Its resolution gives the `dpiX` and `dpiY` that the expected mark rectangles are computed
    // with.
    QPrinter drukarka {QPrinter::HighResolution};
    ZrodloTestowe zrodlo;
    // Kept in a unique_ptr so TearDown can destroy the dialog before the global store and desktop
    // are unset.
    std::unique_ptr<DialogWydrukuKuponow> dialog;

    void SetUp() override
    {
        // Polish locale, so offsets are stored and shown with a decimal comma, as in "2,5".
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // Installed before the dialog is constructed, so the dialog never runs without a store or
        // desktop.
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        // A printer that writes PDF files, with no file chosen yet (as on a
        // system without printers), an A4 page and known margins.
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        // An empty output file name means the first printout has no file to propose.
        drukarka.setOutputFileName(QString());
        drukarka.setPageSize(QPageSize(QPageSize::A4));
        drukarka.setPageOrientation(QPageLayout::Portrait);
        // The margins are left, top, right, bottom in points: half an inch is 12.7 mm and an inch
        // is 25.4 mm, matching Label5 and Label6.
        drukarka.setPageMargins(QMarginsF(36, 72, 36, 72), QPageLayout::Point);
        // With these three figures, the four-line bet lists below make two coupons.
        zrodlo.zaklady.rozmiarZakladu = 3;
        zrodlo.zaklady.losowania = 12;
        zrodlo.zaklady.krotnosc = 2;
        dialog = std::make_unique<DialogWydrukuKuponow>(drukarka, zrodlo);
    }
    void TearDown() override
    {
        // Reset first, so the dialog never outlives the store and desktop it was built against.
        dialog.reset();
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }

    // Looks up a child of the dialog by object name through `testy::Skladnik`.
    template<class T>
    T *skladnik(const char *nazwa) const
    {
        return testy::Skladnik<T>(dialog.get(), nazwa);
    }
    QString tekst(const char *etykieta) const { return skladnik<QLabel>(etykieta)->text(); }
    void kliknij(const char *nazwa) { testy::Kliknij(skladnik<QWidget>(nazwa)); }
    // Stores text under the "software/sorva/" prefix, so numbers must be written the Polish way.
    void ustaw(const char *klucz, const char *tekst)
    {
        magazyn.wartosci[QStringLiteral("software/sorva/") + QLatin1String(klucz)] = QString::fromUtf8(tekst);
    }
    QString zapisane(const char *klucz) const
    {
        return magazyn.wartosci.value(QStringLiteral("software/sorva/") + QLatin1String(klucz));
    }
};

// Each case seeds the store, moves the offset away from it, hides and re-shows the dialog, and
// expects the showing to replace the dialog's values with the stored ones or with the defaults 0,
// 0 and horizontal.
TEST_F(DialogWydrukuKuponowTest, PokazanieCzytaUstawienia)
{
    struct P
    {
        const char *opis;
        const char *x, *y, *poziom; // nullptr: not stored
        // When true, the store fails to read and the dialog must fall back to its defaults.
        bool bladOdczytu;
        double oczekX, oczekY;
        bool oczekPoziomo;
    } przypadki[] = {
        {"nic nie zapisano", nullptr, nullptr, nullptr, false, 0, 0, true},
        {"przesunięcia i kupon pionowy", "2,5", "1", "0", false, 2.5, 1, false},
        {"kupon poziomy", "0,3", "0", "1", false, 0.3, 0, true},
        {"inny tekst orientacji to poziomo", "0", "0", "tak", false, 0, 0, true},
        {"przesunięcie nie jest liczbą", "abc", "1", "0", false, 0, 0, true},
        {"kropka zamiast przecinka", "1", "2.5", "0", false, 0, 0, true},
        {"magazyn nie do odczytu", "2,5", "1", "0", true, 0, 0, true},
    };
    // The rows show that one unreadable value discards all three. "abc" for x, or "2.5" for y,
    // gives 0, 0 and horizontal even though the other values were valid.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Cleared so a key set by an earlier case cannot reach this one.
        magazyn.wartosci.clear();
        if (p.x)
            ustaw("startx", p.x);
        if (p.y)
            ustaw("starty", p.y);
        if (p.poziom)
            ustaw("poziom", p.poziom);
        magazyn.bladOdczytu = p.bladOdczytu;
        // An offset left from an earlier showing.
        dialog->show();
        // SpeedButton3 moves right one step. The showing must therefore set the defaults actively,
        // not just keep what the dialog held.
        kliknij("SpeedButton3");
        dialog->hide();
        dialog->show();
        EXPECT_DOUBLE_EQ(dialog->przesuniecieX(), p.oczekX);
        EXPECT_DOUBLE_EQ(dialog->przesuniecieY(), p.oczekY);
        EXPECT_EQ(dialog->poziomo(), p.oczekPoziomo);
        EXPECT_EQ(skladnik<QRadioButton>("RadioButton1")->isChecked(), p.oczekPoziomo);
        EXPECT_EQ(skladnik<QRadioButton>("RadioButton2")->isChecked(), !p.oczekPoziomo);
        // Even a failed read produces no message.
        EXPECT_TRUE(pulpitTestowy.komunikaty.empty()); // defaults are taken silently
        // Cleared before the next case, so only this case's showing sees a failing store.
        magazyn.bladOdczytu = false;
        dialog->hide();
    }
    ustaw("startx", "2,5");
    ustaw("starty", "1");
    dialog->show();
    // X shows the stored "2,5". Y, stored as "1", is shown with one decimal as "1,0".
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 2,5 mm"));
    EXPECT_EQ(tekst("Label8"), QStringLiteral("W dół o 1,0 mm"));
}

TEST_F(DialogWydrukuKuponowTest, ZamkniecieZapisujePrzesunieciaIOrientacje)
{
    dialog->show();
    // 25 steps of the default 0.1 mm give 2.5 mm.
    for (int i = 0; i < 25; ++i)
        kliknij("SpeedButton3"); // right by 0.1 mm
    kliknij("RadioButton4"); // 1 mm steps
    kliknij("SpeedButton5"); // down
    kliknij("RadioButton2"); // vertical
    EXPECT_FALSE(dialog->poziomo());
    // Escape closes the dialog, and closing stores the settings.
    testy::Klawisz(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The binary error of 25 steps of 0.1 does not reach the stored text.
    EXPECT_EQ(zapisane("startx"), QStringLiteral("2,5"));
    // Whole numbers are stored without decimals ("1"), unlike the label's "1,0".
    EXPECT_EQ(zapisane("starty"), QStringLiteral("1"));
    EXPECT_EQ(zapisane("poziom"), QStringLiteral("0"));
    // The next showing reads them back over what the dialog holds.
    dialog->show();
    // SpeedButton4 resets both offsets to 0, so the 2.5 that follows can only have come from the
    // store.
    kliknij("SpeedButton4");
    dialog->hide();
    dialog->show();
    EXPECT_DOUBLE_EQ(dialog->przesuniecieX(), 2.5);
    EXPECT_FALSE(dialog->poziomo());
    kliknij("RadioButton1");
    dialog->close();
    // Choosing horizontal before closing stores "1".
    EXPECT_EQ(zapisane("poziom"), QStringLiteral("1"));

    // A setting that cannot be stored is reported; the dialog closes.
    dialog->show();
    // The write fails. The dialog still closes but shows exactly one message titled "BŁĄD".
    magazyn.bladZapisu = true;
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
}

// Minimised and restored, the dialog keeps the user's offsets, orientation
// and step; closing it then stores those, not the ones read at the showing.
TEST_F(DialogWydrukuKuponowTest, MinimalizacjaIPrzywrocenieZachowujaUstawienia)
{
    ustaw("startx", "1");
    ustaw("starty", "0");
    ustaw("poziom", "1");
    dialog->show();
    for (int i = 0; i < 3; ++i)
        kliknij("SpeedButton3"); // right by 0.1 mm
    kliknij("RadioButton4"); // 1 mm steps
    kliknij("SpeedButton5"); // down
    kliknij("RadioButton2"); // vertical
    // Minimises and restores the dialog at least once. The state that follows must not be reloaded
    // from the store.
    EXPECT_GE(testy::minimalizujIPrzywroc(dialog.get()), 1);
    // Worked through: the stored 1 plus three 0.1 steps is 1.3, and 0 plus one 1 mm step down is
    // 1.
    EXPECT_DOUBLE_EQ(dialog->przesuniecieX(), 1.3);
    EXPECT_DOUBLE_EQ(dialog->przesuniecieY(), 1);
    EXPECT_FALSE(dialog->poziomo());
    EXPECT_TRUE(skladnik<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(skladnik<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 1,3 mm"));
    EXPECT_EQ(tekst("Label8"), QStringLiteral("W dół o 1,0 mm"));
    testy::Klawisz(dialog.get(), Qt::Key_Escape);
    // Stored as changed by the user, not as the "1", "0" and "1" seeded before the showing.
    EXPECT_EQ(zapisane("startx"), QStringLiteral("1,3"));
    EXPECT_EQ(zapisane("starty"), QStringLiteral("1"));
    EXPECT_EQ(zapisane("poziom"), QStringLiteral("0"));
}

TEST_F(DialogWydrukuKuponowTest, StrzalkiIKroki)
{
    dialog->show();
    auto *lewo = skladnik<QToolButton>("SpeedButton1");
    auto *gora = skladnik<QToolButton>("SpeedButton2");
    // At offset 0 the left and up arrows are disabled, so an offset never goes below zero.
    EXPECT_FALSE(lewo->isEnabled());
    EXPECT_FALSE(gora->isEnabled());
    EXPECT_TRUE(skladnik<QToolButton>("SpeedButton3")->isEnabled());
    EXPECT_TRUE(skladnik<QToolButton>("SpeedButton5")->isEnabled());
    kliknij("SpeedButton3");
    EXPECT_TRUE(lewo->isEnabled()); // 0.1 >= 0.1
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 0,1 mm"));
    kliknij("SpeedButton1");
    EXPECT_FALSE(lewo->isEnabled());
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 0,0 mm"));
    // At 0.5 mm the 1 mm step may not go left until the offset reaches 1.
    for (int i = 0; i < 5; ++i)
        kliknij("SpeedButton3");
    EXPECT_TRUE(lewo->isEnabled());
    // Arrow enabling depends on the current step. With the 1 mm step, 0.5 mm is too little to go
    // left.
    kliknij("RadioButton4");
    EXPECT_FALSE(lewo->isEnabled());
    // 0.5 + 1 = 1.5 mm.
    kliknij("SpeedButton3");
    EXPECT_TRUE(lewo->isEnabled());
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 1,5 mm"));
    // Three 1 mm steps down make 3 mm, and one step up leaves 2.0.
    for (int i = 0; i < 3; ++i)
        kliknij("SpeedButton5");
    EXPECT_TRUE(gora->isEnabled());
    kliknij("SpeedButton2");
    EXPECT_EQ(tekst("Label8"), QStringLiteral("W dół o 2,0 mm"));
    // The dot puts both back to 0.
    kliknij("SpeedButton4");
    EXPECT_EQ(dialog->przesuniecieX(), 0);
    EXPECT_EQ(dialog->przesuniecieY(), 0);
    EXPECT_FALSE(lewo->isEnabled());
    EXPECT_FALSE(gora->isEnabled());
    EXPECT_EQ(tekst("Label7"), QStringLiteral("W prawo o 0,0 mm"));
    EXPECT_EQ(tekst("Label8"), QStringLiteral("W dół o 0,0 mm"));
}

TEST_F(DialogWydrukuKuponowTest, ParametryDrukarkiIPodglad)
{
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 "), QStringLiteral("2)=> 4 5 6 "), QStringLiteral("3)=> 7 8 9 "),
        QStringLiteral("4)=> 10 11 12 ")};
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wydruk kuponów"));
    // The dialog carries help context number 6 as a property.
    EXPECT_EQ(dialog->property(WlasnoscKontekstuPomocy).toInt(), 6);
    // Four bet lines give two coupons with the bet figures set in SetUp.
    EXPECT_EQ(dialog->liczbaKuponow(), 2);
    // A4 (595 x 842 points) with margins of half an inch and an inch.
    EXPECT_EQ(tekst("Label1"), QStringLiteral("Wysokość strony= 297,0mm"));
    EXPECT_EQ(tekst("Label2"), QStringLiteral("Szerokość strony= 209,9mm"));
    EXPECT_EQ(tekst("Label3"), QStringLiteral("Wysokość obszaru= 246,2mm"));
    EXPECT_EQ(tekst("Label4"), QStringLiteral("Szerokość obszaru= 184,6mm"));
    EXPECT_EQ(tekst("Label5"), QStringLiteral("Lewy margines= 12,7mm"));
    EXPECT_EQ(tekst("Label6"), QStringLiteral("Górny margines= 25,4mm"));

    // Read once. Each preview below must equal `ulozPodglad` fed the same page, panel size,
    // resolution and offsets.
    const ParametryDrukarki p = czytajParametryDrukarki(drukarka);
    auto *panel = skladnik<QWidget>("Panel4");
    auto *lewa = skladnik<QWidget>("b_left");
    auto *gorna = skladnik<QWidget>("b_top");
    // Clicks add up over the loop: x is 0.1 on the first pass and 0.2 on the second. The
    // expectation reads the offset back from the dialog.
    for (const bool poziomo : {true, false}) {
        SCOPED_TRACE(poziomo ? "poziomo" : "pionowo");
        kliknij(poziomo ? "RadioButton1" : "RadioButton2");
        kliknij("SpeedButton3");
        const UkladPodgladu u
            = ulozPodglad(p.strona, panel->size(), p.dpiX, p.dpiY, dialog->przesuniecieX(), 0, poziomo);
        EXPECT_GT(dialog->skalaPodgladu(), 0);
        EXPECT_DOUBLE_EQ(dialog->skalaPodgladu(), u.skala);
        EXPECT_EQ(skladnik<QWidget>("Shape1")->geometry(), u.strona);
        EXPECT_EQ(skladnik<QWidget>("Shape2")->geometry(), u.kupon);
        // Only the left arrow marker is shown for horizontal, and only the top one for vertical.
        EXPECT_EQ(lewa->isVisible(), poziomo);
        EXPECT_EQ(gorna->isVisible(), !poziomo);
        EXPECT_EQ((poziomo ? lewa : gorna)->geometry(), u.strzalka);
    }
    // The preview follows the panel's size.
    dialog->setFixedSize(dialog->width() + 200, dialog->height() + 100);
    dialog->layout()->activate();
    // `false` because the loop ended on vertical.
    const UkladPodgladu u = ulozPodglad(p.strona, panel->size(), p.dpiX, p.dpiY, dialog->przesuniecieX(), 0, false);
    EXPECT_EQ(skladnik<QWidget>("Shape1")->geometry(), u.strona);

    // "Drukarka" runs the printer set-up through the Pulpit.
    kliknij("BitBtn1");
    // Counts runs of the printer set-up, which the desktop performs.
    EXPECT_EQ(pulpitTestowy.ustawieniaDrukarki, 1);
}

// The printer set-up that "Drukarka" runs chooses a printer and prints
// nothing: its accept button says so, also with Qt's own texts in Polish
// and once it is shown.
TEST(DialogWyboruDrukarki, PrzyciskMowiZeWybieraDrukarke)
{
    // May give null, which is why removal is guarded at the end.
    QTranslator *tlumacz = wlaczPolskieNapisyQt(qApp);
    QPrinter drukarka(QPrinter::ScreenResolution);
    std::unique_ptr<QPrintDialog> okno = dialogWyboruDrukarki(nullptr, &drukarka);
    okno->show();
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Drukarka"));
    auto *przyciski = okno->findChild<QDialogButtonBox *>();
    ASSERT_NE(przyciski, nullptr);
    ASSERT_NE(przyciski->button(QDialogButtonBox::Ok), nullptr);
    // The accept button reads "&Wybierz" and is the default button.
    EXPECT_EQ(przyciski->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Wybierz"));
    EXPECT_TRUE(przyciski->button(QDialogButtonBox::Ok)->isDefault());
    // Rejected so the printer is left unchanged.
    okno->reject();
    // Removed and deleted so Polish Qt texts do not reach later tests.
    if (tlumacz) {
        QCoreApplication::removeTranslator(tlumacz);
        delete tlumacz;
    }
}

// The marks found on a printed page must be the expected rectangles (printer
// pixels from the printable area's corner), read at `dpi`.
void sprawdzZnaki(const std::vector<QRect> &znalezione, const std::vector<QRect> &oczekiwane, QPoint margines,
    double rozdzielczosc, int dpi)
{
    // Counts must match before each expected mark is searched for.
    ASSERT_EQ(znalezione.size(), oczekiwane.size());
    // Converts printer pixels to pixels of the read-back image. For example, 1200 dpi read at 200
    // scales by 1/6.
    const double skala = dpi / rozdzielczosc;
    for (const QRect &e : oczekiwane) {
        // The expected rectangles count from the printable area, so the margin is added to place
        // them from the page corner.
        const double l = (margines.x() + e.left()) * skala, t = (margines.y() + e.top()) * skala;
        const double r = (margines.x() + e.left() + e.width()) * skala;
        const double b = (margines.y() + e.top() + e.height()) * skala;
        const bool jest = std::any_of(znalezione.begin(), znalezione.end(), [&](const QRect &z) {
            // QRect::right() is left + width − 1, hence the +1. The 1.5-pixel tolerance absorbs
            // rounding in both conversions.
            return std::abs(z.left() - l) <= 1.5 && std::abs(z.top() - t) <= 1.5 && std::abs(z.right() + 1 - r) <= 1.5
                && std::abs(z.bottom() + 1 - b) <= 1.5;
        });
        EXPECT_TRUE(jest) << "brak znaku " << l << "," << t << " - " << r << "," << b;
    }
}

TEST_F(DialogWydrukuKuponowTest, KuponyWPlikuPdfStojaGdzieMowiGeometria)
{
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 30 31 "), QStringLiteral("2)=> 45 60 61 "),
        QStringLiteral("3)=> 2 75 80 "), QStringLiteral("4)=> 5 17 66 ")};
    // Offsets of 2 mm and 3.5 mm with a vertical coupon. The expected marks are computed with the
    // same figures.
    ustaw("startx", "2");
    ustaw("starty", "3,5");
    ustaw("poziom", "0");
    const QString pdf = folder.filePath(QStringLiteral("kupony.pdf"));
    // The file the desktop's save dialog answers with.
    pulpitTestowy.plikZapisu = pdf;
    dialog->show();
    // BitBtn2 is "Drukuj", which prints every coupon.
    kliknij("BitBtn2");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // The file is kept as the proposal of the next printout.
    EXPECT_EQ(drukarka.outputFileName(), pdf);

    const ParametryDrukarki p = czytajParametryDrukarki(drukarka);
    // The marks of each coupon, in the order the pages are printed.
    const auto kupony = kuponyDoDruku(zrodlo.zaklady);
    // Renders the PDF at 200 dpi and gives the mark rectangles found on each page.
    const auto strony = testy_wydruku::znakiZPdf(pdf, 200);
    ASSERT_EQ(strony.size(), 2u); // one page for each coupon
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(testing::Message() << "kupon " << c + 1);
        std::vector<QRect> oczekiwane;
        for (const Kratka &k : kupony[c])
            oczekiwane.push_back(prostokatZnaku(k, 2, 3.5, false, p.dpiX, p.dpiY));
        // Four bets of three numbers on two coupons: the first coupon has 3 × 3 + 4 = 13 marks and
        // the second 3 + 4 = 7.
        EXPECT_EQ(oczekiwane.size(), c == 0 ? 3 * 3 + 4u : 3 + 4u);
        // Uses `dpiX` for both axes as the printer's resolution.
        sprawdzZnaki(strony[c], oczekiwane, p.margines, p.dpiX, 200);
    }
}

TEST_F(DialogWydrukuKuponowTest, KuponTestowyWPlikuPdf)
{
    const QString pdf = folder.filePath(QStringLiteral("test.pdf"));
    drukarka.setOutputFileName(pdf); // a file chosen in the printer set-up
    pulpitTestowy.plikZapisu = pdf; // still asked for, and proposed
    dialog->show();
    // Button1 prints the test coupon.
    kliknij("Button1");
    ASSERT_EQ(pulpitTestowy.dialogiPlikow.size(), 1u);
    // The file chosen in the printer set-up is offered as the proposal of the save dialog.
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].folder, pdf);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(drukarka.outputFileName(), pdf);
    const ParametryDrukarki p = czytajParametryDrukarki(drukarka);
    std::vector<QRect> oczekiwane;
    for (const Kratka &k : kratkiKuponuTestowego())
        oczekiwane.push_back(prostokatZnaku(k, 0, 0, true, p.dpiX, p.dpiY));
    const auto strony = testy_wydruku::znakiZPdf(pdf, 200);
    ASSERT_EQ(strony.size(), 1u);
    // 273 separate marks must be found on its single page.
    EXPECT_EQ(strony[0].size(), 273u);
    sprawdzZnaki(strony[0], oczekiwane, p.margines, p.dpiX, 200);
}

TEST_F(DialogWydrukuKuponowTest, BezZakladowIBezPlikuNicNieJestDrukowane)
{
    const QString pdf = folder.filePath(QStringLiteral("nic.pdf"));
    pulpitTestowy.plikZapisu = pdf;
    dialog->show();
    // An empty list prints nothing, asks nothing and shows nothing.
    kliknij("BitBtn2");
    // No bets: no file dialog answer is used and nothing is written.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // No file name given: nothing printed.
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 ")};
    // An empty answer stands for a cancelled save dialog, so neither printout writes anything.
    pulpitTestowy.plikZapisu.clear();
    kliknij("BitBtn2");
    kliknij("Button1");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // A file that exists is replaced only when the user agrees.
    QFile stary(pdf);
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stary");
    stary.close();
    pulpitTestowy.plikZapisu = pdf;
    // The file exists, so the user is asked. `odpowiedz` has not been set to Yes, so the 5-byte
    // "stary" stays.
    kliknij("BitBtn2");
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("UWAGA"));
    EXPECT_EQ(QFileInfo(pdf).size(), 5);
    pulpitTestowy.odpowiedz = QMessageBox::Yes;
    kliknij("BitBtn2");
    // After Yes, the printout replaces the old file.
    EXPECT_GT(QFileInfo(pdf).size(), 5);
}

TEST_F(DialogWydrukuKuponowTest, BladDrukarkiJestZgloszony)
{
    // A file that cannot be written: the failure is reported, the dialog
    // stays.
    pulpitTestowy.plikZapisu = folder.filePath(QStringLiteral("brak/kupon.pdf"));
    // One bet, so the printout is really attempted.
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 ")};
    dialog->show();
    kliknij("BitBtn2");
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("BŁĄD"));
    // The error names the file that could not be written.
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QStringLiteral("kupon.pdf")));
    EXPECT_TRUE(dialog->isVisible());
}

// The files of the test's folder, hidden ones (a temporary file of the
// printout) included.
QStringList PlikiWFolderze(const QTemporaryDir &folder)
{
    // Hidden and system files are included, so any temporary file left by a printout is seen.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray Bajty(const QString &sciezka)
{
    QFile f(sciezka);
    // An unreadable file gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(DialogWydrukuKuponowTest, NieudanyWydrukJestZgloszonyAStaryPlikZostajeCaly)
{
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 "), QStringLiteral("2)=> 4 5 6 "), QStringLiteral("3)=> 7 8 9 "),
        QStringLiteral("4)=> 10 11 12 ")};
    const QString pdf = folder.filePath(QStringLiteral("stary.pdf"));
    const QByteArray stary("%PDF-1.4\n% stary wydruk, trzy strony\n%%EOF\n");
    dialog->show();
    // Each listed failure is injected by `wydrukujZAwaria` while the click runs.
    for (const auto &p : testy_wydruku::awarieWydruku(pdf)) {
        SCOPED_TRACE(p.opis);
        {
            // The old file is rewritten before each case, so every failure meets the same bytes.
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(stary);
        }
        // Both the coupon printout and the test printout must behave the same.
        for (const char *przycisk : {"BitBtn2", "Button1"}) {
            SCOPED_TRACE(przycisk);
            pulpitTestowy.komunikaty.clear();
            pulpitTestowy.plikZapisu = pdf;
            pulpitTestowy.odpowiedz = QMessageBox::Yes; // replace it
            testy_wydruku::wydrukujZAwaria(p, [&] { kliknij(przycisk); });
            // First the question about replacing the file, then the error.
            ASSERT_EQ(pulpitTestowy.komunikaty.size(), 2u);
            EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("UWAGA"));
            EXPECT_EQ(pulpitTestowy.komunikaty[1].tytul, QStringLiteral("BŁĄD"));
            EXPECT_TRUE(pulpitTestowy.komunikaty[1].tekst.contains(p.tekst))
                << qPrintable(pulpitTestowy.komunikaty[1].tekst);
            EXPECT_TRUE(pulpitTestowy.komunikaty[1].tekst.contains(pdf));
            // The old file is byte for byte as it was, and no temporary file remains beside it.
            EXPECT_EQ(Bajty(pdf), stary);
            EXPECT_EQ(PlikiWFolderze(folder), QStringList {QStringLiteral("stary.pdf")});
            EXPECT_TRUE(dialog->isVisible());
        }
    }

    // The printouts after the failed ones print their pages: two coupons,
    // then the test coupon, each into its file.
    pulpitTestowy.komunikaty.clear();
    kliknij("BitBtn2");
    // Only the replace question appears. The injected failures no longer apply.
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u); // the question only
    // Read at 50 dpi, because only the page count matters here.
    EXPECT_EQ(testy_wydruku::znakiZPdf(pdf, 50).size(), 2u);
    const QString test = folder.filePath(QStringLiteral("test.pdf"));
    pulpitTestowy.plikZapisu = test;
    kliknij("Button1");
    const auto strony = testy_wydruku::znakiZPdf(test, 200);
    ASSERT_EQ(strony.size(), 1u);
    EXPECT_EQ(strony[0].size(), 273u);
    EXPECT_EQ(PlikiWFolderze(folder), QStringList({QStringLiteral("stary.pdf"), QStringLiteral("test.pdf")}));
}

TEST_F(DialogWydrukuKuponowTest, KazdyWydrukPytaOSwojPlik)
{
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 ")};
    const QString a = folder.filePath(QStringLiteral("a.pdf"));
    const QString b = folder.filePath(QStringLiteral("b.pdf"));
    dialog->show();
    // Answers for three save dialogs in turn: a, b, then a again.
    pulpitTestowy.plikiDoZapisu = {a, b, a};
    // Any question about replacing a file is answered No.
    pulpitTestowy.odpowiedz = QMessageBox::No;
    kliknij("BitBtn2");
    const QByteArray wydrukA = Bajty(a);
    ASSERT_TRUE(wydrukA.startsWith("%PDF"));
    // The second printout asks again, proposing the first one's file.
    kliknij("Button1");
    ASSERT_EQ(pulpitTestowy.dialogiPlikow.size(), 2u);
    // The first dialog has nothing to propose, since the printer's file name was emptied in SetUp.
    EXPECT_TRUE(pulpitTestowy.dialogiPlikow[0].folder.isEmpty());
    // The second dialog proposes the file of the first printout.
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[1].folder, a);
    EXPECT_TRUE(Bajty(b).startsWith("%PDF"));
    EXPECT_EQ(Bajty(a), wydrukA);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    // The third picks the first file again: asked before it is replaced,
    // "No" leaves it.
    kliknij("BitBtn2");
    ASSERT_EQ(pulpitTestowy.dialogiPlikow.size(), 3u);
    // The third dialog proposes b. The answer a exists, so the user is asked, and No leaves it
    // untouched.
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[2].folder, b);
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, QStringLiteral("UWAGA"));
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(QStringLiteral("a.pdf")));
    EXPECT_EQ(Bajty(a), wydrukA);
}

TEST_F(DialogWydrukuKuponowTest, NapisyPrzyciskowBezKlawiszyDostepu)
{
    const struct
    {
        const char *nazwa;
        const char *napis;
    } przyciski[] = {
        {"Button1", "Drukuj test"},
        {"BitBtn1", "Drukarka"},
        {"BitBtn2", "Drukuj"},
        {"RadioButton1", "Pozioma"},
        {"RadioButton2", "Pionowa"},
        {"RadioButton3", "przesuwanie o 0,1 mm"},
        {"RadioButton4", "przesuwanie o 1 mm"},
    };
    // None of the button texts has an "&" access key. RadioButton3 shows its step with a decimal
    // comma.
    for (const auto &p : przyciski)
        EXPECT_EQ(skladnik<QAbstractButton>(p.nazwa)->text(), QString::fromUtf8(p.napis)) << p.nazwa;
}

// A PDF printed over an old one takes the old one's permissions.
TEST_F(DialogWydrukuKuponowTest, ZastapionyPdfZachowujeUprawnienia)
{
    zrodlo.zaklady.linie = {QStringLiteral("1)=> 1 2 3 ")};
    const QString pdf = folder.filePath(QStringLiteral("stary.pdf"));
    dialog->show();
    // Two permission modes, each applied to a fresh 15-byte placeholder.
    for (const mode_t tryb : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(tryb);
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n%%EOF\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), tryb), 0);
        for (const char *przycisk : {"BitBtn2", "Button1"}) {
            SCOPED_TRACE(przycisk);
            pulpitTestowy.plikZapisu = pdf;
            pulpitTestowy.odpowiedz = QMessageBox::Yes;
            kliknij(przycisk);
            // More than 100 bytes shows the printout really replaced the placeholder.
            EXPECT_TRUE(Bajty(pdf).size() > 100);
            struct stat st
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &st), 0);
            // Only the permission bits are compared. They must equal the mode set before the
            // printout.
            EXPECT_EQ(st.st_mode & 07777, tryb);
        }
    }
    // Replacing the file left no temporary or extra file in the folder.
    EXPECT_EQ(PlikiWFolderze(folder), QStringList {QStringLiteral("stary.pdf")});
}

} // namespace
