// The last-occurrence dialog: its combination, the latest result holding it,
// and the printout of the numbers' dates.
#include "wyniki_wspolne.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QSpinBox>

namespace {

using testy::czytajPlik;

QString T(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The pages of a PDF file: page objects, not the page tree.
int Strony(const QByteArray &pdf)
{
    return int(
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

class DialogWystapienTest : public testy::WynikiFixture
{
protected:
    DialogWystapien *dialog = nullptr;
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
        glowne->findChild<QSpinBox *>(QStringLiteral("SpinEdit2"))->setValue(6);
    }
    void wprowadzKombinacje(const QList<int> &liczby)
    {
        pulpitTestowy.naPolu = [liczby](quint8 *wybor) {
            for (int n : liczby)
                wybor[n] = 1;
        };
        wprowadz->click();
    }
};

TEST_F(DialogWystapienTest, WygladPoUtworzeniu)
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

TEST_F(DialogWystapienTest, KombinacjaINajnowszyWynik)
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
        pulpitTestowy.komunikaty.clear();
        wprowadzKombinacje(p.liczby);
        EXPECT_EQ(kombinacja->text(), T(p.tekst));
        ASSERT_TRUE(szukaj->isEnabled());
        szukaj->click();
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

TEST_F(DialogWystapienTest, PrzerwaneSzukanie)
{
    otworzWyniki({{3}, {4}, {5}});
    wprowadzKombinacje({3});
    szukaj->click();
    ASSERT_EQ(wynik->text(), T(" 01.03.2001 "));
    przerwijPrzyPierwszymKroku();
    szukaj->click();
    EXPECT_EQ(wynik->text(), T("Nie obliczono"));
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(stan->Przerwij, 0);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(DialogWystapienTest, WydrukPoUstawieniuDrukarki)
{
    QStringList linie;
    for (int n = 1; n <= 80; ++n)
        linie.append(n % 10 == 0 ? QString() : T(" %1 -  05.03.2001 ").arg(n));
    dialog->ustawWystapienia(linie);

    // The printer set-up cancelled: nothing printed.
    wydruk->click();
    EXPECT_EQ(pulpitTestowy.ustawieniaDrukarki, 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // A PDF file chosen in the set-up: all 80 lines, empty ones included, on
    // pages of the program's printer.
    const QString pdf = sciezka("wydruk.pdf");
    pulpitTestowy.naDrukarce = [pdf](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    };
    pulpitTestowy.plikZapisu = pdf; // asked for at printing, the set-up's file proposed
    wydruk->click();
    EXPECT_EQ(pulpitTestowy.ustawieniaDrukarki, 2);
    EXPECT_EQ(pulpitTestowy.dialogiPlikow.back().folder, pdf);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    const QByteArray bajty = czytajPlik(pdf);
    EXPECT_TRUE(bajty.startsWith("%PDF"));
    EXPECT_EQ(Strony(bajty), 2);

    // PDF output with no file named (the system has no printer): the file is
    // asked for, with the question before an existing one is replaced.
    pulpitTestowy.naDrukarce = [](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString());
    };
    const QString stary = plik("stary.pdf", "stary");
    pulpitTestowy.plikiDoZapisu = {stary};
    pulpitTestowy.odpowiedzi = {QMessageBox::No};
    wydruk->click();
    EXPECT_EQ(czytajPlik(stary), QByteArray("stary"));
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
    pulpitTestowy.plikiDoZapisu = {stary};
    pulpitTestowy.odpowiedzi = {QMessageBox::Yes};
    wydruk->click();
    EXPECT_TRUE(czytajPlik(stary).startsWith("%PDF"));
}

} // namespace
