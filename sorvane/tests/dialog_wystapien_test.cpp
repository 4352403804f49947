// The last-occurrence dialog: its combination, the latest result holding it,
// and the printout of the numbers' dates.
#include "wydruk.h"
#include "wydruk_wspolne.h"
#include "wyniki_wspolne.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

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
    EXPECT_EQ(stan->przerwij, 0);
    EXPECT_TRUE(dialog->isEnabled());
}

// "Wydruk tablicy" goes straight to the program's printer, here one that
// writes PDF files: one question names the file (the last printout's
// proposed, replacing an existing file asked once), and that file, and no
// other, is written.
TEST_F(DialogWystapienTest, WydrukDoPlikuNazwanegoJednymPytaniem)
{
    QStringList linie;
    for (int n = 1; n <= 80; ++n)
        linie.append(n % 10 == 0 ? QString() : T(" %1 -  05.03.2001 ").arg(n));
    dialog->ustawWystapienia(linie);
    const QByteArray stary("%PDF-1.4\n% stary wydruk\n%%EOF\n");
    const QString poprzedni = plik("poprzedni.pdf", stary);
    okna->drukarka()->setOutputFormat(QPrinter::PdfFormat);
    okna->drukarka()->setOutputFileName(poprzedni);
    const auto wydrukuj = [this](const QString &nazwany) {
        pulpitTestowy.komunikaty.clear();
        pulpitTestowy.dialogiPlikow.clear();
        pulpitTestowy.plikZapisu = nazwany;
        QTest::mouseClick(wydruk, Qt::LeftButton);
        EXPECT_EQ(pulpitTestowy.ustawieniaDrukarki, 0); // no printer set-up
        EXPECT_EQ(pulpitTestowy.dialogiPlikow.size(), 1u);
        return pulpitTestowy.dialogiPlikow.size() == 1u;
    };

    // No file named: nothing written.
    ASSERT_TRUE(wydrukuj(QString()));
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].folder, poprzedni);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {T("poprzedni.pdf")});

    // A new file named: all 80 lines, empty ones included, on two pages of
    // it; the proposed file is left as it was.
    const QString pdf = sciezka("wystapienia.pdf");
    ASSERT_TRUE(wydrukuj(pdf));
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].folder, poprzedni);
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(czytajPlik(poprzedni), stary);
    const QByteArray bajty = czytajPlik(pdf);
    EXPECT_TRUE(bajty.startsWith("%PDF"));
    EXPECT_EQ(Strony(bajty), 2);
    // (Read back, the empty lines and the blanks around each are lost.)
    QStringList wydrukowane;
    for (const QStringList &strona : testy_wydruku::tekstZPdf(pdf))
        for (const QString &l : strona)
            wydrukowane.append(l.simplified());
    QStringList oczekiwane;
    for (const QString &l : linie)
        if (!l.isEmpty())
            oczekiwane.append(l.simplified());
    EXPECT_EQ(wydrukowane, oczekiwane);

    // An existing file: asked once whether to replace it; "Nie" leaves it.
    pulpitTestowy.odpowiedz = QMessageBox::No;
    ASSERT_TRUE(wydrukuj(poprzedni));
    EXPECT_EQ(pulpitTestowy.dialogiPlikow[0].folder, pdf); // the last printout's file
    ASSERT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
    EXPECT_EQ(czytajPlik(poprzedni), stary);

    // A printout that fails over it is reported and leaves it byte for byte.
    pulpitTestowy.odpowiedz = QMessageBox::Yes;
    for (const auto &p : testy_wydruku::awarieWydruku(poprzedni)) {
        SCOPED_TRACE(p.opis);
        testy_wydruku::wydrukujZAwaria(p, [&] { EXPECT_TRUE(wydrukuj(poprzedni)); });
        ASSERT_EQ(pulpitTestowy.komunikaty.size(), 2u);
        EXPECT_EQ(pulpitTestowy.komunikaty[0].tytul, T("UWAGA"));
        EXPECT_EQ(pulpitTestowy.komunikaty[1].tytul, T("BŁĄD"));
        EXPECT_TRUE(pulpitTestowy.komunikaty[1].tekst.contains(p.tekst));
        EXPECT_EQ(czytajPlik(poprzedni), stary);
    }

    // "Tak" and a good printout: the file named is replaced by the printout.
    ASSERT_TRUE(wydrukuj(poprzedni));
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    EXPECT_TRUE(czytajPlik(poprzedni).startsWith("%PDF"));
    EXPECT_EQ(Strony(czytajPlik(poprzedni)), 2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList {T("poprzedni.pdf"), T("wystapienia.pdf")}));
}

} // namespace
