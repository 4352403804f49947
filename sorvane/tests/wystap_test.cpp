// The last-occurrence dialog: its combination, the latest result holding it,
// and the printout of the numbers' dates.
#include "wydruk_tekstu.h"
#include "wyniki_wspolne.h"

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

namespace {

using testy::CzytajPlik;

// Turns a UTF-8 literal into a QString, so the expected texts with Polish letters compare equal to
// the widgets' texts.
QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The pages of a PDF file: page objects, not the page tree.
int Strony(const QByteArray &pdf)
{
    // Counts "/Type /Page" only when a newline, blank, slash or '>' follows it. This leaves out
    // "/Type /Pages" of the page tree, whose next character is 's', so a two-page file counts 2
    // and not 3.
    return int(
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

// Runs on the shared results fixture and adds the last-occurrence dialog and its controls, each
// looked up by its object name.
class WystapTest : public testy::WynikiFixture
{
protected:
    Tdialog_wystap *dialog = nullptr;
    QLabel *kombinacja = nullptr; // Label1
    QLabel *wynik = nullptr; // Panel1
    QPushButton *wprowadz = nullptr; // Button1
    QPushButton *szukaj = nullptr; // Button2
    QPushButton *wydruk = nullptr; // Button3

    void SetUp() override
    {
        WynikiFixture::SetUp();
        dialog = okna->dialogWystap();
        kombinacja = testy::Skladnik<QLabel>(dialog, "Label1");
        wynik = testy::Skladnik<QLabel>(dialog, "Panel1");
        wprowadz = testy::Skladnik<QPushButton>(dialog, "Button1");
        szukaj = testy::Skladnik<QPushButton>(dialog, "Button2");
        wydruk = testy::Skladnik<QPushButton>(dialog, "Button3");
        // The main window's SpinEdit2 is set to 6. The combination test expects every field the
        // dialog opens to carry 6 as its limit.
        glowne->findChild<QSpinBox *>(QStringLiteral("SpinEdit2"))->setValue(6);
    }
    void wprowadzKombinacje(const QList<int> &liczby)
    {
        // The field callback only sets the listed numbers to 1 and touches no others. It relies on
        // the field coming in cleared, which the combination test checks. An empty list chooses
        // nothing.
        pulpitTestowy.naPolu = [liczby](quint8 *wybor) {
            for (int n : liczby)
                wybor[n] = 1;
        };
        wprowadz->click();
    }
};

TEST_F(WystapTest, WygladPoUtworzeniu)
{
    EXPECT_EQ(dialog->windowTitle(), T("Ostatnie wystąpienia liczb i kombinacji"));
    EXPECT_EQ(wynik->text(), T("Nie obliczono"));
    EXPECT_TRUE(kombinacja->text().isEmpty());
    EXPECT_FALSE(szukaj->isEnabled());
    EXPECT_EQ(wprowadz->text(), T("Wprowadź &kombinację"));
    EXPECT_EQ(szukaj->text(), T("&Szukaj ostatniego wystąpienia"));
    EXPECT_EQ(wydruk->text(), T("Wy&druk tablicy"));
    EXPECT_EQ(testy::Skladnik<QGroupBox>(dialog, "GroupBox1")->title(), T(" Ostatnie wystąpienia liczb "));
    EXPECT_EQ(testy::Skladnik<QGroupBox>(dialog, "GroupBox4")->title(), T(" Ostatnie wystąpienie "));
}

TEST_F(WystapTest, KombinacjaINajnowszyWynik)
{
    otworzWyniki({{3, 17, 25}, {3, 18}, {1, 17}, {3, 25}});
    const struct
    {
        const char *opis;
        QList<int> liczby;
        const char *tekst;
        const char *data; // nullptr: not found
    } przypadki[] = {
        {"trzy liczby tylko w pierwszym", {25, 3, 17}, " 3, 17, 25", " 01.03.2001 "},
        {"jedna", {17}, " 17", " 03.03.2001 "},
        {"dwie w ostatnim", {3, 25}, " 3, 25", " 04.03.2001 "},
        {"nigdzie", {2, 3}, " 2, 3", nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Cleared for each case, so the message check sees only this search's messages.
        pulpitTestowy.komunikaty.clear();
        wprowadzKombinacje(p.liczby);
        EXPECT_EQ(kombinacja->text(), T(p.tekst));
        ASSERT_TRUE(szukaj->isEnabled());
        szukaj->click();
        // When no result holds the combination, the result stays "Nie obliczono" and the one
        // message "Nie znaleziono." is shown.
        EXPECT_EQ(wynik->text(), p.data ? T(p.data) : T("Nie obliczono"));
        EXPECT_EQ(pulpitTestowy.teksty(), p.data ? QStringList() : QStringList({T("Nie znaleziono.")}));
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_FALSE(okna->dialogOblicz()->isVisible());
    }
    // The field: cleared every time, the bet size as the limit, up to it.
    for (const auto &p : pulpitTestowy.pola) {
        EXPECT_TRUE(p.wybrane.isEmpty());
        EXPECT_EQ(p.limit, 6);
        EXPECT_EQ(p.tryb, 2);
        EXPECT_EQ(p.tytul, T("Szukaj kombinacji"));
    }
    // None chosen: no combination, nothing to search.
    wprowadzKombinacje({});
    EXPECT_TRUE(kombinacja->text().isEmpty());
    EXPECT_FALSE(szukaj->isEnabled());
}

TEST_F(WystapTest, PrzerwaneSzukanie)
{
    otworzWyniki({{3}, {4}, {5}});
    wprowadzKombinacje({3});
    szukaj->click();
    ASSERT_EQ(wynik->text(), T(" 01.03.2001 "));
    // The abort click is queued for when events run, which is during the second search's progress.
    przerwijPrzyPierwszymKroku();
    szukaj->click();
    // An aborted search drops the earlier date and shows no message. The main window's Przerwij is
    // back at 0, so later searches can run.
    EXPECT_EQ(wynik->text(), T("Nie obliczono"));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(glowne->Przerwij, 0);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(WystapTest, WydrukDoPdf)
{
    QStringList linie;
    // Every tenth line is empty (10, 20 … 80), so empty lines must still take their place on the
    // page.
    for (int n = 1; n <= 80; ++n)
        linie.append(n % 10 == 0 ? QString() : T(" %1 -  05.03.2001 ").arg(n));
    dialog->UstawWystapienia(linie);
    const QString pdf = sciezka("wydruk.pdf");
    // The printer callback sends the printout to a PDF in the scratch folder instead of to a
    // device.
    pulpitTestowy.naDrukarce = [pdf](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    wydruk->click();
    EXPECT_EQ(pulpitTestowy.drukarki, 1);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    const QByteArray bajty = CzytajPlik(pdf);
    EXPECT_TRUE(bajty.startsWith("%PDF"));
    // All 80 lines, empty ones included, at the device's lines per page.
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    QPrinter wzor;
    QPdfWriter miara(&bufor);
    miara.setPageLayout(wzor.pageLayout());
    miara.setResolution(wzor.resolution());
    const int naStronie = LiniiNaStronie(miara);
    EXPECT_EQ(Strony(bajty), (80 + naStronie - 1) / naStronie);
    // The printout leaves no file beside the PDF.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({T("wydruk.pdf")}));

    // Cancelled: nothing printed. A file that may not be replaced: the
    // error's text, the old file kept.
    pulpitTestowy.naDrukarce = nullptr;
    // Removed first, so its absence after the cancelled print shows that nothing was written.
    QFile::remove(pdf);
    wydruk->click();
    EXPECT_FALSE(QFile::exists(pdf));
    const QString chroniony = plik("chroniony.pdf", "stary");
    // Readable by the owner only, so opening it for writing fails.
    QFile::setPermissions(chroniony, QFileDevice::ReadOwner);
    pulpitTestowy.naDrukarce = [chroniony](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chroniony);
    };
    wydruk->click();
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_TRUE(pulpitTestowy.komunikaty[0].tekst.contains(T("chroniony.pdf")));
    EXPECT_EQ(CzytajPlik(chroniony), QByteArray("stary"));
}

TEST_F(WystapTest, BezDrukarkiPlikPdfPoPytaniu)
{
    // With a printer present, the desktop's set-up would show the print dialog, which no scenario
    // answers.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this system has a printer: the print dialog would be shown";
    // The desktop's own print set-up: with no printer, a PDF file chosen in
    // the save dialog, which asks before an existing one is replaced.
    const QString stary = plik("stary.pdf", "stary");
    // The save dialog first gives the existing file. The answer No to the replace question makes
    // it ask again, and it then gives nowy.pdf.
    pulpitTestowy.plikiDoZapisu = {stary, sciezka("nowy.pdf")};
    pulpitTestowy.odpowiedzi = {QMessageBox::No};
    QPrinter drukarka;
    // Calls the base Pulpit's own set-up, not the test override, with no parent window.
    ASSERT_TRUE(pulpitTestowy.Pulpit::ustawDrukarke(nullptr, drukarka));
    EXPECT_EQ(drukarka.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(drukarka.outputFileName(), sciezka("nowy.pdf"));
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].filtr, T("PDF (*.pdf)"));
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].rozszerzenie, T("pdf"));
    // Cancelled: no printout.
    EXPECT_FALSE(pulpitTestowy.Pulpit::ustawDrukarke(nullptr, drukarka));
}

// Every third line, from the first, is empty. For 0 lines one page is still expected. With 60
// lines a page, 250 lines give (250 + 59) / 60 = 5 pages.
TEST(WydrukTekstu, StronyPoLiniach)
{
    for (int linii : {0, 1, 79, 250}) {
        QBuffer bufor;
        bufor.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&bufor);
            QStringList l;
            for (int i = 0; i < linii; ++i)
                l.append(i % 3 ? T("linia %1").arg(i) : QString());
            const int naStronie = LiniiNaStronie(pdf);
            // A real page holds well over 20 lines, so a count this low means the measure is
            // broken.
            ASSERT_GT(naStronie, 20);
            DrukujLinie(pdf, l);
            bufor.close();
            EXPECT_EQ(Strony(bufor.data()), std::max(1, (linii + naStronie - 1) / naStronie)) << linii;
        }
    }
}

} // namespace
