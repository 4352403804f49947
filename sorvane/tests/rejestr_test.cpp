// The settings store: key rules of the INI store in the user's config
// folder, its failures, and a replacement store.
#include "kodowanie.h"
#include "rejestr.h"
#include "style_pol.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a config folder of its own.
class MagazynIniTest : public ::testing::Test
{
protected:
    // The per-test config folder, deleted with the fixture.
    QTemporaryDir folder;
    // The caller's XDG_CONFIG_HOME, put back in TearDown so later tests see their own environment.
    QByteArray poprzedni;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        poprzedni = qgetenv("XDG_CONFIG_HOME");
        // From here the settings file lies under the temporary folder, as the path test below
        // checks.
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        // No replacement store: every read and write in these tests goes to the INI file.
        ustawMagazyn(nullptr);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", poprzedni); }

    // The settings file's bytes; a missing file and an unreadable one both give the empty array,
    // so they compare equal to an empty file.
    QByteArray zawartosc() const
    {
        QFile f(plikUstawien());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(MagazynIniTest, PlikWFolderzeKonfiguracjiUzytkownika)
{
    // The file is the config folder plus "/Sorva/Sorvane.ini".
    EXPECT_EQ(plikUstawien(), folder.path() + QStringLiteral("/Sorva/Sorvane.ini"));
    EXPECT_FALSE(QFile::exists(plikUstawien()));
    zapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("2,50"));
    EXPECT_TRUE(QFile::exists(plikUstawien())); // the folder is made on the first write
}

TEST_F(MagazynIniTest, KluczeBezWzgleduNaWielkoscLiterISeparator)
{
    struct P
    {
        // A key as written, the same key spelt another way for reading, and the value.
        const char *zapis, *odczyt, *tekst;
    } przypadki[] = {
        {"Software\\Sorva\\StartX", "Software\\Sorva\\startx", "1,5"},
        {"Software\\Sorva\\startx", "SOFTWARE\\SORVA\\STARTX", "2"},
        {"Software\\Sorva\\Styl0\\PKolor", "software/sorva/styl0/pkolor", "12632256"},
        {"Software\\Sorva\\Styl3\\FStyl", "\\Software\\\\Sorva\\Styl3\\FStyl\\", "1"},
        {"Software\\Sorva\\Poziom", "Software\\Sorva\\poziom", "0"},
    };
    // Each case writes and then reads back through the other spelling; the first two cases name
    // one key in different cases, so the second overwrites the first.
    for (const auto &p : przypadki) {
        zapiszRejestr(QString::fromUtf8(p.zapis), QString::fromUtf8(p.tekst));
        EXPECT_EQ(czytajRejestr(QString::fromUtf8(p.odczyt)), QString::fromUtf8(p.tekst)) << p.odczyt;
    }
    // One key, not two: the second write replaced the first.
    EXPECT_EQ(czytajRejestr(QStringLiteral("Software\\Sorva\\StartX")), QStringLiteral("2"));
    // A sub key and its neighbour keep apart.
    EXPECT_TRUE(czytajRejestr(QStringLiteral("Software\\Sorva\\Styl0\\FKolor")).isEmpty());
    // A path that is only the prefix of a stored key has no value of its own.
    EXPECT_TRUE(czytajRejestr(QStringLiteral("Software\\Sorva\\Styl0")).isEmpty());
}

TEST_F(MagazynIniTest, WartosciWracajaJakZapisane)
{
    // Values that INI syntax could misread: commas, separators, comment and section marks, quotes,
    // "@Variant(", backslashes and escapes, line breaks and control characters.
    const char *teksty[] = {"2,50", "2.50", "0", "", " spacja z przodu", "a=b;c#d", "zażółć gęślą jaźń",
        "\"cudzysłów\"", "1,2,3", "@Variant(nie)", "ukośnik \\ i /", "dwa\r\nwiersze", "tab\tu\x01", "koniec \\",
        "[sekcja]", "; nie komentarz", "\\x41",
        // A byte-order mark is a character of the value, wherever it stands.
        "\xEF\xBB\xBFznacznik na początku", "\xEF\xBB\xBF\xEF\xBB\xBF", "w \xEF\xBB\xBF\xC5\x9Brodku"};
    // Numbers the keys Test0, Test1 and so on, so each value gets a key of its own.
    int i = 0;
    for (const char *t : teksty) {
        const QString klucz = QStringLiteral("Software\\Sorva\\Test") + QString::number(i++);
        // Not QString::fromUtf8, which would drop a leading mark.
        const QString tekst = zUtf8(t);
        zapiszRejestr(klucz, tekst);
        EXPECT_EQ(czytajRejestr(klucz), tekst) << t;
    }
    // A key never written reads as the empty text, the second read as well.
    EXPECT_TRUE(czytajRejestr(QStringLiteral("Software\\Sorva\\NigdyNieZapisany")).isEmpty());
    EXPECT_TRUE(czytajRejestr(QStringLiteral("Software\\Sorva\\NigdyNieZapisany")).isEmpty());
}

// A settings file as a user may have edited it: the value each key reads,
// then the file's bytes after one write. The store reads any spelling of a
// key path, changes nothing but the value it writes (or the line it adds),
// and keeps foreign bytes, comments and unknown keys where they were.
TEST_F(MagazynIniTest, PlikUstawienCzytanyIZmienianyTylkoTamGdziePisano)
{
    // A key spelling and the value it must read from the file as the test wrote it.
    struct Odczyt
    {
        const char *klucz, *wartosc;
    };
    // The file's starting bytes, the reads expected from them, one write, and the exact bytes
    // expected after it. The expected bytes show the rules: a new key goes after the last line of
    // its section, relative to the section and in lower case, with the file's own line ending
    // (CRLF in an empty file); a file without the section gets a blank line and a new "[software]"
    // at the end; with a key repeated, the last one is read and changed.
    struct P
    {
        const char *opis;
        QByteArray plik;
        std::vector<Odczyt> odczyty;
        const char *kluczZapisu, *tekstZapisu;
        QByteArray potem;
    } przypadki[] = {
        {"klucz pisany wielkimi literami", "[Software]\r\nSorva\\Cena=3,00\r\n",
            {{"Software\\Sorva\\Cena", "3,00"}, {"software\\sorva\\cena", "3,00"}, {"Software\\Sorva\\Nagroda", ""}},
            "Software\\Sorva\\Cena", "2,50", "[Software]\r\nSorva\\Cena=2,50\r\n"},
        {"nowy klucz w sekcji użytkownika", "[Software]\r\nSorva\\Cena=3,00\r\n", {}, "Software\\Sorva\\Nagroda",
            "1,00", "[Software]\r\nSorva\\Cena=3,00\r\nsorva\\nagroda=1,00\r\n"},
        {"komentarze, obce klucze i bajty zostają",
            "# moje ceny\n[software]\n; stara cena: 2,00\nsorva\\cena=2,50\nsorva\\ZupelnieInne=a, b\n"
            "\xff\xfe\x01 \xc5\x9bmieci\n[Inne]\nklucz=warto\xc5\x9b\xc4\x87\n",
            {{"Software\\Sorva\\Cena", "2,50"}, {"Software\\Sorva\\zupelnieinne", "a, b"}, {"Inne\\Klucz", "wartość"}},
            "Software\\Sorva\\Cena", "3,00",
            "# moje ceny\n[software]\n; stara cena: 2,00\nsorva\\cena=3,00\nsorva\\ZupelnieInne=a, b\n"
            "\xff\xfe\x01 \xc5\x9bmieci\n[Inne]\nklucz=warto\xc5\x9b\xc4\x87\n"},
        {"wartości w cudzysłowie ze starszego pliku", "[software]\nsorva\\cena=\"2,50\"\nsorva\\nagroda=\"1,00\"\n",
            {{"Software\\Sorva\\Cena", "2,50"}, {"Software\\Sorva\\Nagroda", "1,00"}}, "Software\\Sorva\\Nagroda",
            "1,50", "[software]\nsorva\\cena=\"2,50\"\nsorva\\nagroda=1,50\n"},
        {"sekcja o głębszej ścieżce, odstępy wokół =", "[SOFTWARE/Sorva]\r\nCENA = 7 \r\n\r\n; style\r\n[Inne]\r\n",
            {{"Software\\Sorva\\Cena", "7"}}, "Software\\Sorva\\Styl0\\PKolor", "12632256",
            "[SOFTWARE/Sorva]\r\nCENA = 7 \r\nstyl0\\pkolor=12632256\r\n\r\n; style\r\n[Inne]\r\n"},
        {"zapis zostawia odstęp po =", "[software]\nsorva\\cena = 2,50   \n", {{"Software\\Sorva\\Cena", "2,50"}},
            "Software\\Sorva\\Cena", "4", "[software]\nsorva\\cena = 4\n"},
        {"pusty plik", "", {{"Software\\Sorva\\Cena", ""}}, "Software\\Sorva\\Cena", "2,50",
            "[software]\r\nsorva\\cena=2,50\r\n"},
        {"ostatni wiersz bez końca wiersza", "[software]\nsorva\\cena=1", {{"Software\\Sorva\\Cena", "1"}},
            "Software\\Sorva\\Nagroda", "2", "[software]\nsorva\\cena=1\nsorva\\nagroda=2\n"},
        {"tylko obca sekcja: nowa na końcu", "[Inne]\nk=v", {{"Inne\\K", "v"}}, "Software\\Sorva\\Cena", "1",
            "[Inne]\nk=v\n\n[software]\nsorva\\cena=1\n"},
        {"powtórzony klucz: liczy się i zmienia ostatni", "[software]\nsorva\\cena=1\n[Software]\nSorva\\Cena=2\n",
            {{"Software\\Sorva\\Cena", "2"}}, "Software\\Sorva\\Cena", "3",
            "[software]\nsorva\\cena=1\n[Software]\nSorva\\Cena=3\n"},
        {"wartość w Windows-1250", "[software]\nsorva\\cena=2,50 z\xb3\n", {{"Software\\Sorva\\Cena", "2,50 zł"}},
            "Software\\Sorva\\Nagroda", "1", "[software]\nsorva\\cena=2,50 z\xb3\nsorva\\nagroda=1\n"},
        {"tekst, który wymaga cudzysłowu", "", {}, "Software\\Sorva\\Opis", " a \"b\" \\ ",
            "[software]\r\nsorva\\opis=\" a \\\"b\\\" \\\\ \"\r\n"},
        {"klucze przed sekcją i w [General]", "gora=1\n[General]\ntakze=2\n[software]\nsorva\\cena=5\n",
            {{"Gora", "1"}, {"Takze", "2"}, {"Software\\Sorva\\Cena", "5"}}, "Software\\Sorva\\Nagroda", "6",
            "gora=1\n[General]\ntakze=2\n[software]\nsorva\\cena=5\nsorva\\nagroda=6\n"},
        {"znacznik BOM na początku", "\xEF\xBB\xBF[software]\r\nsorva\\cena=9\r\n", {{"Software\\Sorva\\Cena", "9"}},
            "Software\\Sorva\\Cena", "8", "\xEF\xBB\xBF[software]\r\nsorva\\cena=8\r\n"},
        {"= i przecinki należą do wartości", "[software]\nsorva\\a=x=y\nsorva/b=1,2,3\nbez znaku\n=sierota\n",
            {{"Software\\Sorva\\A", "x=y"}, {"Software\\Sorva\\B", "1,2,3"}}, "Software\\Sorva\\B", "2,50",
            "[software]\nsorva\\a=x=y\nsorva/b=2,50\nbez znaku\n=sierota\n"},
    };
    // Made here because the test writes the file itself before the store has had a write that
    // would make the folder.
    QDir().mkpath(folder.path() + QStringLiteral("/Sorva"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        {
            // The file is replaced whole for each case, and closed at the brace before the store
            // reads it.
            QFile f(plikUstawien());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(p.plik);
        }
        // The reads go first, against the user's bytes as they are.
        for (const auto &o : p.odczyty)
            EXPECT_EQ(czytajRejestr(QString::fromUtf8(o.klucz)), QString::fromUtf8(o.wartosc)) << o.klucz;
        // Odd, foreign or duplicated lines must not make the write fail.
        EXPECT_NO_THROW(zapiszRejestr(QString::fromUtf8(p.kluczZapisu), QString::fromUtf8(p.tekstZapisu)));
        // An exact byte comparison: line endings, key spelling, spaces and foreign bytes all
        // count.
        EXPECT_EQ(zawartosc(), p.potem);
        EXPECT_EQ(czytajRejestr(QString::fromUtf8(p.kluczZapisu)), QString::fromUtf8(p.tekstZapisu));
    }
}

TEST_F(MagazynIniTest, WartoscNiebedacaTekstemQtCzytaSieJakZapisana)
{
    QDir().mkpath(folder.path() + QStringLiteral("/Sorva"));
    QFile f(plikUstawien());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "@ByteArray(" is the prefix QSettings gives its own serialised values; the store must hand
    // back the literal text instead.
    f.write("[software]\nsorva\\nagroda=@ByteArray(5)\n");
    f.close();
    EXPECT_EQ(czytajRejestr(QStringLiteral("Software\\Sorva\\Nagroda")), QStringLiteral("@ByteArray(5)"));
}

// A line the reader makes nothing of does not turn successful writes into
// failures: the styles are stored without a message.
TEST_F(MagazynIniTest, NiezrozumialyWierszNieZglaszaBleduZapisu)
{
    // A comment alone, and a file of stray bytes with a lone "[" and a line that is only "=".
    const QByteArray pliki[] = {"# komentarz\n", "\x01\x02\xff\xfe losowe bajty\n[\n=\n"};
    for (const QByteArray &plik : pliki) {
        SCOPED_TRACE(plik.toStdString());
        QDir().mkpath(folder.path() + QStringLiteral("/Sorva"));
        {
            QFile f(plikUstawien());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(plik);
        }
        StylePolLiczb style;
        // An empty text back from the load means no problem was reported.
        EXPECT_EQ(style.wczytaj(), QString());
        // The style 3 colour reads 65535 after the load, and the file still begins with the test's
        // bytes, so whatever the load stored went after them.
        EXPECT_EQ(czytajRejestr(kluczStylu(3, "PKolor")), QStringLiteral("65535"));
        EXPECT_TRUE(zawartosc().startsWith(plik));
    }
}

// A value of megabytes reads back whole; the file around it is untouched.
TEST_F(MagazynIniTest, OgromnaWartosc)
{
    QDir().mkpath(folder.path() + QStringLiteral("/Sorva"));
    // Five mebibytes of the digit 7 as one value.
    const QByteArray duza(5 * 1024 * 1024, '7');
    {
        QFile f(plikUstawien());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[software]\nsorva\\cena=" + duza + "\n");
    }
    // Only the length is compared; the content is checked by the byte comparison after the write.
    EXPECT_EQ(czytajRejestr(QStringLiteral("Software\\Sorva\\Cena")).size(), duza.size());
    zapiszRejestr(QStringLiteral("Software\\Sorva\\Nagroda"), QStringLiteral("1"));
    // The write of another key rewrites the file but leaves the huge value's line as it was and
    // adds the new line after it.
    EXPECT_EQ(zawartosc(), "[software]\nsorva\\cena=" + duza + "\nsorva\\nagroda=1\n");
}

TEST_F(MagazynIniTest, ZapisNieMozliwy)
{
    struct P
    {
        const char *opis;
        // Builds the obstacle inside the config folder it is given.
        std::function<void(const QString &folder)> przygotuj;
    } przypadki[] = {
        {"folder programu jest plikiem",
            [](const QString &f) {
                // Opening for writing creates an empty file named Sorva where the program's folder
                // would be.
                QFile plik(f + QStringLiteral("/Sorva"));
                ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
            }},
        {"w miejscu pliku jest folder",
            [](const QString &f) { ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("/Sorva/Sorvane.ini"))); }},
        {"plik bez prawa zapisu",
            [](const QString &f) {
                QDir().mkpath(f + QStringLiteral("/Sorva"));
                QFile plik(f + QStringLiteral("/Sorva/Sorvane.ini"));
                ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
                plik.write("[software]\nsorva\\cena=\"3,00\"\n");
                plik.close();
                // Read permission only, for owner, group and others; the file holds a quoted old
                // value.
                plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh folder for each case, so one case's obstacle does not carry over to the next;
        // TearDown still restores the caller's variable.
        QTemporaryDir wlasny;
        qputenv("XDG_CONFIG_HOME", wlasny.path().toLocal8Bit());
        p.przygotuj(wlasny.path());
        // The bytes before the write; empty in the first two cases, where there is no file to
        // read.
        const QByteArray przed = zawartosc();
        try {
            zapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("9"));
            // Reached only if the write returned normally.
            ADD_FAILURE() << "zapis nie zgłosił błędu";
        } catch (const BladRejestru &e) {
            // The error message names the key in its normalised form.
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("software/sorva/cena")), -1) << e.what();
        }
        // Nothing was replaced, and reading still works (or gives the empty text).
        EXPECT_EQ(zawartosc(), przed);
        // The failed value must not read back, whatever reading gives otherwise.
        EXPECT_NE(czytajRejestr(QStringLiteral("Software\\Sorva\\Cena")), QStringLiteral("9"));
    }
}

// With a replacement store installed, the store sees the normalised key, and its failures come out
// of the read and write calls as BladRejestru.
TEST(MagazynZastepczy, OdczytIZapisPrzechodzaPrzezNiegoZKluczemZnormalizowanym)
{
    testy::MagazynPamieci magazyn;
    ustawMagazyn(&magazyn);
    // Written with backslashes and capitals, the key reaches the store as
    // "software/sorva/styl1/fkolor".
    zapiszRejestr(QStringLiteral("Software\\Sorva\\Styl1\\FKolor"), QStringLiteral("0"));
    EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/styl1/fkolor")), QStringLiteral("0"));
    // An all-capitals spelling finds the same entry.
    EXPECT_EQ(czytajRejestr(QStringLiteral("SOFTWARE\\SORVA\\STYL1\\FKOLOR")), QStringLiteral("0"));
    magazyn.bladZapisu = true;
    EXPECT_THROW(zapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("1")), BladRejestru);
    magazyn.bladOdczytu = true;
    EXPECT_THROW(czytajRejestr(QStringLiteral("Software\\Sorva\\Cena")), BladRejestru);
    ustawMagazyn(nullptr);
}

// Backslashes become slashes, doubled, leading and trailing separators go, letters are lower-cased
// (Polish ones too), and the empty key stays empty.
TEST(normalizujKlucz, Przypadki)
{
    const std::pair<const char *, const char *> przypadki[] = {
        {"Software\\Sorva\\Cena", "software/sorva/cena"},
        {"\\\\Software\\Sorva\\\\Styl0\\PKolor\\", "software/sorva/styl0/pkolor"},
        {"Software/Sorva/ŻÓŁW", "software/sorva/żółw"},
        {"", ""},
    };
    for (const auto &[wej, wyj] : przypadki)
        EXPECT_EQ(normalizujKlucz(QString::fromUtf8(wej)), QString::fromUtf8(wyj));
}

} // namespace
