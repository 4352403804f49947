// The simulation dialog as the user drives it: results typed, drawn and
// refused, the check with its hit lines, marks, summary and balance, the hit
// list moved into a file, and an aborted check.
#include "dialog_postepu.h"
#include "dialog_symulacji.h"
#include "okna_pomocnicze.h"
#include "okno_glowne.h"
#include "przywracanie.h"
#include "stan_programu.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SymulacjaOkno : public ::testing::Test, public OknaPomocnicze
{
protected:
    testy::MagazynPamieci magazyn;
    testy::PulpitTestowy pulpitTestowy;
    QLocale poprzedniaLokalizacja;
    QTemporaryDir folder;
    StanProgramu stan;
    std::unique_ptr<OknoGlowne> okno;
    std::unique_ptr<DialogPostepu> oblicz;
    std::unique_ptr<DialogSymulacji> symul;

    DialogPostepu *dialogOblicz() override { return oblicz.get(); }
    DialogPolaLiczb *dialogPola() override { return nullptr; }

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ustawMagazyn(&magazyn);
        ustawPulpit(&pulpitTestowy);
        Postep::ustawOdstep(0);
        okno = std::make_unique<OknoGlowne>(stan, *this);
        oblicz = std::make_unique<DialogPostepu>(&stan.przerwij);
        symul = std::make_unique<DialogSymulacji>(stan, *okno, *this);
        okno->show();
        symul->show();
        stan.nagroda = 2;
        stan.cena = 1;
    }
    void TearDown() override
    {
        symul.reset();
        oblicz.reset();
        okno.reset();
        Postep::ustawOdstep(30);
        ustawPulpit(nullptr);
        ustawMagazyn(nullptr);
        QLocale::setDefault(poprzedniaLokalizacja);
    }

    template<class T>
    T *w(const char *nazwa) const
    {
        return testy::Skladnik<T>(symul.get(), nazwa);
    }
    void rozmiar(int r) { testy::Skladnik<QSpinBox>(okno.get(), "SpinEdit2")->setValue(r); }
    void zaklady(const QStringList &linie)
    {
        auto *lista = testy::Skladnik<QListWidget>(okno.get(), "ListBox1");
        lista->clear();
        lista->addItems(linie);
    }
    // A result typed on the number field.
    void wpiszWynik(std::vector<int> liczby)
    {
        pulpitTestowy.naPolu = [liczby](quint8 *wybor) {
            for (int n : liczby)
                wybor[n] = 1;
        };
        testy::Kliknij(w<QPushButton>("BitBtn4"));
    }
    static QStringList linie(QListWidget *l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t.append(l->item(i)->text());
        return t;
    }
    QStringList komunikaty() const
    {
        QStringList t;
        for (const auto &k : pulpitTestowy.komunikaty)
            t.append(k.tytul + u'|' + k.tekst);
        return t;
    }
};

const std::vector<int> Wynik {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// Every button and choice shows its whole caption at the dialog's first size.
TEST_F(SymulacjaOkno, NapisyPrzyciskowCale)
{
    EXPECT_EQ(testy::przycietePrzyciski(symul.get()), QStringList());
}

TEST_F(SymulacjaOkno, BilansIZnakiWedlugRozmiaruZakladu)
{
    // One result, one bet of 10 numbers: with 5 hits the factor 2 gives
    // W = 2 x 1 x 2 x 1 = 4 and the cost 1; with 3 hits the mark follows the
    // bet size set now, not the bet's own size.
    struct Przypadek
    {
        int rozmiar;
        QString zaklad;
        QString trafiony, podsumowanie, bilans;
    } przypadki[] = {
        {10, QStringLiteral("1)=> 1 2 3 4 5 6 7 8 9 10 "), QStringLiteral("X [ 5* ] 1)=> 1 2 3 4 5 6 7 8 9 10 "),
            QStringLiteral("X Liczba trafien 5 wyniosła: 1"), QStringLiteral("3,00")},
        {10, QStringLiteral("1)=> 3 4 5 6 7 8 9 10 11 12 "), QStringLiteral("[ 3* ] 1)=> 3 4 5 6 7 8 9 10 11 12 "),
            QStringLiteral("Liczba trafien 3 wyniosła: 1"), QStringLiteral("-1,00")},
        {6, QStringLiteral("1)=> 3 4 5 6 7 8 "), QStringLiteral("X [ 3* ] 1)=> 3 4 5 6 7 8 "),
            QStringLiteral("X Liczba trafien 3 wyniosła: 1"), QStringLiteral("1,00")},
        {10, QStringLiteral("1)=> 3 4 5 6 7 8 "), QStringLiteral("[ 3* ] 1)=> 3 4 5 6 7 8 "),
            QStringLiteral("Liczba trafien 3 wyniosła: 1"), QStringLiteral("-1,00")},
    };
    for (const Przypadek &p : przypadki) {
        rozmiar(p.rozmiar);
        zaklady({p.zaklad});
        testy::Kliknij(w<QPushButton>("BitBtn1"));
        wpiszWynik(Wynik);
        ASSERT_TRUE(w<QPushButton>("BitBtn3")->isEnabled());
        testy::Kliknij(w<QPushButton>("BitBtn3"));
        EXPECT_EQ(linie(w<QListWidget>("ListBox2")), QStringList {p.trafiony}) << p.rozmiar;
        EXPECT_EQ(linie(w<QListWidget>("ListBox1")), QStringList {p.podsumowanie});
        EXPECT_EQ(w<QLabel>("Panel3")->text(), QStringLiteral("Szacowany bilans pieniężny zakładów = ") + p.bilans);
    }
    EXPECT_TRUE(pulpitTestowy.komunikaty.empty());
    EXPECT_EQ(pulpitTestowy.pola.back().limit, 20);
    EXPECT_EQ(pulpitTestowy.pola.back().tryb, 1);
    EXPECT_EQ(pulpitTestowy.pola.back().tytul, QStringLiteral("Symulacja"));
}

TEST_F(SymulacjaOkno, WynikiOdrzucane)
{
    // A typed duplicate is refused; with bet size 1 there are 80 results at
    // most: drawing stops there silently, the next press is refused.
    rozmiar(1);
    wpiszWynik(Wynik);
    wpiszWynik(Wynik);
    EXPECT_EQ(w<QListWidget>("ListBox3")->count(), 1);
    EXPECT_EQ(komunikaty(), QStringList {QStringLiteral("BŁĄD|Już jest taki wynik")});

    testy::Kliknij(w<QRadioButton>("RadioButton2"));
    ASSERT_TRUE(w<QSpinBox>("SpinEdit2")->isEnabled());
    w<QSpinBox>("SpinEdit2")->setValue(49);
    testy::Kliknij(w<QPushButton>("BitBtn4"));
    testy::Kliknij(w<QPushButton>("BitBtn4"));
    const QStringList wyniki = linie(w<QListWidget>("ListBox3"));
    EXPECT_EQ(wyniki.size(), 80);
    EXPECT_EQ(QSet<QString>(wyniki.begin(), wyniki.end()).size(), 80);
    EXPECT_EQ(pulpitTestowy.komunikaty.size(), 1u);
    testy::Kliknij(w<QPushButton>("BitBtn4"));
    EXPECT_EQ(w<QListWidget>("ListBox3")->count(), 80);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("BŁĄD|Nie ma więcej kombinacji"));

    // Delete with no line selected deletes nothing; deleting the last line
    // disables the check.
    testy::Kliknij(w<QPushButton>("BitBtn1"));
    EXPECT_FALSE(w<QPushButton>("BitBtn3")->isEnabled());
    testy::Kliknij(w<QRadioButton>("RadioButton1"));
    wpiszWynik(Wynik);
    auto *lista = w<QListWidget>("ListBox3");
    lista->clearSelection();
    testy::Klawisz(lista, Qt::Key_Delete);
    EXPECT_EQ(lista->count(), 1);
    lista->item(0)->setSelected(true);
    testy::Klawisz(lista, Qt::Key_Delete);
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(w<QPushButton>("BitBtn3")->isEnabled());
}

TEST_F(SymulacjaOkno, PrzepelnienieListyDoPlikuWKolejnosci)
{
    rozmiar(3);
    QStringList bety;
    for (int i = 1; i <= 5; ++i)
        bety.append(QString::number(i) + QStringLiteral(")=> 1 2 ") + QString::number(40 + i) + u' ');
    zaklady(bety);
    wpiszWynik(Wynik);
    std::vector<int> drugi = Wynik;
    drugi[5] = 60; // another result, hitting 1 and 2 too
    wpiszWynik(drugi);
    symul->ustawPojemnoscListy(3);
    const QString plik = folder.filePath(QStringLiteral("trafione.txt"));
    pulpitTestowy.plikZapisu = plik;
    testy::Kliknij(w<QPushButton>("BitBtn3"));

    QStringList oczekiwane;
    for (int r = 0; r < 2; ++r)
        for (const QString &b : bety)
            oczekiwane.append(QStringLiteral("X [ 2* ] ") + b);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), (oczekiwane.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(w<QListWidget>("ListBox2")->count(), 0);
    EXPECT_EQ(komunikaty(),
        QStringList {QStringLiteral("UWAGA|Za duża liczba zapisów do listy \"Trafione zakłady\". Zapisy zostaną "
                                    "dokonane do pliku tekstowego.")});
    EXPECT_EQ(linie(w<QListWidget>("ListBox1")), QStringList {QStringLiteral("X Liczba trafien 2 wyniosła: 10")});

    // Cancelled: no hit lines for this check, the summary still complete.
    pulpitTestowy.plikZapisu.clear();
    testy::Kliknij(w<QPushButton>("BitBtn3"));
    EXPECT_EQ(w<QListWidget>("ListBox2")->count(), 0);
    EXPECT_EQ(linie(w<QListWidget>("ListBox1")), QStringList {QStringLiteral("X Liczba trafien 2 wyniosła: 10")});
}

TEST_F(SymulacjaOkno, PlikTrafionychZastepowanyZaZgoda)
{
    // Two hit lines against a list that takes one: the file chosen already
    // exists. It is replaced only after "Yes", and never when read-only.
    rozmiar(3);
    const QStringList bety {QStringLiteral("1)=> 1 2 41 "), QStringLiteral("2)=> 1 2 42 ")};
    zaklady(bety);
    wpiszWynik(Wynik);
    symul->ustawPojemnoscListy(1);
    const QByteArray stary = "stary\r\n";
    const QByteArray nowy = "X [ 2* ] 1)=> 1 2 41 \r\nX [ 2* ] 2)=> 1 2 42 \r\n";
    const struct
    {
        const char *opis;
        QMessageBox::StandardButton odpowiedz;
        bool tylkoDoOdczytu;
        QByteArray zawartosc;
        qsizetype liniiNaLiscie; // hit lines left in "Trafione zakłady"
        qsizetype komunikatow;
    } przypadki[] = {
        {"not to be replaced", QMessageBox::No, false, stary, 0, 2},
        {"replaced", QMessageBox::Yes, false, nowy, 0, 2},
        // The check ends there, keeping its hit lines in the list.
        {"read-only", QMessageBox::Yes, true, stary, 1, 3},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = folder.filePath(QString::fromUtf8(p.opis) + QStringLiteral(".txt"));
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(stary);
        }
        if (p.tylkoDoOdczytu)
            QFile::setPermissions(plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        pulpitTestowy.komunikaty.clear();
        pulpitTestowy.plikZapisu = plik;
        pulpitTestowy.odpowiedz = p.odpowiedz;
        testy::Kliknij(w<QPushButton>("BitBtn3"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), p.zawartosc);
        EXPECT_EQ(w<QListWidget>("ListBox2")->count(), p.liniiNaLiscie);
        EXPECT_EQ(qsizetype(pulpitTestowy.komunikaty.size()), p.komunikatow);
        EXPECT_TRUE(symul->isEnabled());
        if (p.tylkoDoOdczytu) {
            EXPECT_EQ(pulpitTestowy.komunikaty.back().tytul, QStringLiteral("BŁĄD"));
        } else {
            EXPECT_EQ(
                linie(w<QListWidget>("ListBox1")), QStringList {QStringLiteral("X Liczba trafien 2 wyniosła: 2")});
        }
    }
}

TEST_F(SymulacjaOkno, PrzerwanieCzysciListyZostawiaBilans)
{
    rozmiar(10);
    zaklady({QStringLiteral("1)=> 1 2 3 4 5 6 7 8 9 10 ")});
    wpiszWynik(Wynik);
    testy::Kliknij(w<QPushButton>("BitBtn3"));
    const QString bilans = w<QLabel>("Panel3")->text();
    ASSERT_FALSE(bilans.isEmpty());
    stan.przerwij = 1;
    testy::Kliknij(w<QPushButton>("BitBtn3"));
    EXPECT_EQ(stan.przerwij, 0);
    EXPECT_EQ(w<QListWidget>("ListBox1")->count(), 0);
    EXPECT_EQ(w<QListWidget>("ListBox2")->count(), 0);
    EXPECT_EQ(w<QLabel>("Panel3")->text(), bilans);
    EXPECT_TRUE(symul->isEnabled());
}

// Minimising and restoring the dialog keeps the results, the hit lines, the
// summary, the balance and the choices; a showing by the program starts anew.
TEST_F(SymulacjaOkno, MinimalizacjaIPrzywrocenieZachowujaPrace)
{
    rozmiar(6);
    zaklady({QStringLiteral("1)=> 1 2 3 4 5 21 "), QStringLiteral("2)=> 1 2 3 50 51 52 ")});
    wpiszWynik(Wynik);
    w<QSpinBox>("SpinEdit1")->setValue(3);
    testy::Kliknij(w<QPushButton>("BitBtn3"));
    testy::Kliknij(w<QRadioButton>("RadioButton2"));
    w<QSpinBox>("SpinEdit2")->setValue(7);
    const QStringList wyniki = linie(w<QListWidget>("ListBox3"));
    const QStringList trafione = linie(w<QListWidget>("ListBox2"));
    const QStringList podsumowanie = linie(w<QListWidget>("ListBox1"));
    const QString bilans = w<QLabel>("Panel3")->text();
    ASSERT_EQ(wyniki.size(), 1);
    ASSERT_EQ(trafione.size(), 2);
    ASSERT_EQ(podsumowanie.size(), 2);
    ASSERT_FALSE(bilans.isEmpty());

    EXPECT_GE(testy::minimalizujIPrzywroc(symul.get()), 1);
    EXPECT_TRUE(symul->isVisible());
    EXPECT_EQ(linie(w<QListWidget>("ListBox3")), wyniki);
    EXPECT_EQ(linie(w<QListWidget>("ListBox2")), trafione);
    EXPECT_EQ(linie(w<QListWidget>("ListBox1")), podsumowanie);
    EXPECT_EQ(w<QLabel>("Panel3")->text(), bilans);
    EXPECT_TRUE(w<QPushButton>("BitBtn3")->isEnabled());
    EXPECT_TRUE(w<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(w<QSpinBox>("SpinEdit2")->isEnabled());
    EXPECT_EQ(w<QSpinBox>("SpinEdit2")->value(), 7);
    EXPECT_EQ(w<QSpinBox>("SpinEdit1")->value(), 3);

    // Shown again by the program: every showing starts with empty lists.
    symul->hide();
    symul->show();
    EXPECT_EQ(w<QListWidget>("ListBox3")->count(), 0);
    EXPECT_EQ(w<QListWidget>("ListBox2")->count(), 0);
    EXPECT_EQ(w<QListWidget>("ListBox1")->count(), 0);
    EXPECT_TRUE(w<QLabel>("Panel3")->text().isEmpty());
    EXPECT_FALSE(w<QPushButton>("BitBtn3")->isEnabled());
}

// Each line of the summary and of the hit list is as wide as its text, the
// widest one too, wherever it stands, so it can be read whole (through the
// scroll bar in the narrow summary column).
TEST_F(SymulacjaOkno, LiniePodsumowaniaITrafionychCale)
{
    rozmiar(6);
    QStringList bety;
    for (int i = 1; i <= 1144; ++i)
        bety.append(QString::number(i) + QStringLiteral(")=> 1 2 3 4 5 21 "));
    // The widest hit line stands in the middle: a bet of 16 numbers.
    bety[499] = QStringLiteral("500)=> 1 2 3 4 5 21 70 71 72 73 74 75 76 77 78 79 ");
    bety.append(QStringLiteral("1145)=> 1 2 3 4 50 51 "));
    bety.append(QStringLiteral("1146)=> 1 2 3 50 51 52 "));
    zaklady(bety);
    wpiszWynik(Wynik);
    w<QSpinBox>("SpinEdit1")->setValue(3);
    testy::Kliknij(w<QPushButton>("BitBtn3"));
    auto *podsumowanie = w<QListWidget>("ListBox1");
    auto *trafione = w<QListWidget>("ListBox2");
    ASSERT_EQ(linie(podsumowanie),
        QStringList({QStringLiteral("X Liczba trafien 6 wyniosła: 1144"),
            QStringLiteral("X Liczba trafien 4 wyniosła: 1"), QStringLiteral("X Liczba trafien 3 wyniosła: 1")}));
    ASSERT_EQ(trafione->count(), 1146);
    EXPECT_EQ(
        trafione->item(499)->text(), QStringLiteral("X [ 6* ] 500)=> 1 2 3 4 5 21 70 71 72 73 74 75 76 77 78 79 "));
    for (QListWidget *lista : {podsumowanie, trafione}) {
        for (int i : {0, 1, 499, lista->count() - 1}) {
            if (i >= lista->count())
                continue;
            const QListWidgetItem *pozycja = lista->item(i);
            SCOPED_TRACE(qPrintable(pozycja->text()));
            EXPECT_GE(lista->visualItemRect(pozycja).width(), lista->fontMetrics().horizontalAdvance(pozycja->text()));
        }
    }
    // The summary column widens to its widest line: every count is read
    // whole with the scroll bar at its start, the dialog as wide as the
    // column needs.
    QCoreApplication::processEvents();
    EXPECT_EQ(podsumowanie->horizontalScrollBar()->value(), 0);
    for (int i = 0; i < podsumowanie->count(); ++i) {
        const QListWidgetItem *pozycja = podsumowanie->item(i);
        SCOPED_TRACE(qPrintable(pozycja->text()));
        const QRect r = podsumowanie->visualItemRect(pozycja);
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.left() + podsumowanie->fontMetrics().horizontalAdvance(pozycja->text()),
            podsumowanie->viewport()->width());
        EXPECT_LT(r.right(), podsumowanie->viewport()->width());
    }
    EXPECT_FALSE(podsumowanie->horizontalScrollBar()->isVisible());
}

} // namespace
