// The settings store: key rules of the INI store in the user's config
// folder, its failures, and a replacement store.
#include "rejestr.h"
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
    QTemporaryDir folder;
    QByteArray poprzedni;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        poprzedni = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        UstawMagazyn(nullptr);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", poprzedni); }

    QByteArray zawartosc() const
    {
        QFile f(PlikUstawien());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(MagazynIniTest, PlikWFolderzeKonfiguracjiUzytkownika)
{
    EXPECT_EQ(PlikUstawien(), folder.path() + QStringLiteral("/Sorva/Sorvane.ini"));
    EXPECT_FALSE(QFile::exists(PlikUstawien()));
    ZapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("2,50"));
    EXPECT_TRUE(QFile::exists(PlikUstawien())); // the folder is made on the first write
}

TEST_F(MagazynIniTest, KluczeBezWzgleduNaWielkoscLiterISeparator)
{
    struct P
    {
        const char *zapis, *odczyt, *tekst;
    } przypadki[] = {
        {"Software\\Sorva\\StartX", "Software\\Sorva\\startx", "1,5"},
        {"Software\\Sorva\\startx", "SOFTWARE\\SORVA\\STARTX", "2"},
        {"Software\\Sorva\\Styl0\\PKolor", "software/sorva/styl0/pkolor", "12632256"},
        {"Software\\Sorva\\Styl3\\FStyl", "\\Software\\\\Sorva\\Styl3\\FStyl\\", "1"},
        {"Software\\Sorva\\Poziom", "Software\\Sorva\\poziom", "0"},
    };
    for (const auto &p : przypadki) {
        ZapiszRejestr(QString::fromUtf8(p.zapis), QString::fromUtf8(p.tekst));
        EXPECT_EQ(CzytajRejestr(QString::fromUtf8(p.odczyt)), QString::fromUtf8(p.tekst)) << p.odczyt;
    }
    // One key, not two: the second write replaced the first.
    EXPECT_EQ(CzytajRejestr(QStringLiteral("Software\\Sorva\\StartX")), QStringLiteral("2"));
    // A sub key and its neighbour keep apart.
    EXPECT_TRUE(CzytajRejestr(QStringLiteral("Software\\Sorva\\Styl0\\FKolor")).isEmpty());
    EXPECT_TRUE(CzytajRejestr(QStringLiteral("Software\\Sorva\\Styl0")).isEmpty());
}

TEST_F(MagazynIniTest, WartosciWracajaJakZapisane)
{
    const char *teksty[] = {"2,50", "2.50", "0", "", " spacja z przodu", "a=b;c#d", "zażółć gęślą jaźń",
        "\"cudzysłów\"", "1,2,3", "@Variant(nie)", "ukośnik \\ i /"};
    int i = 0;
    for (const char *t : teksty) {
        const QString klucz = QStringLiteral("Software\\Sorva\\Test") + QString::number(i++);
        ZapiszRejestr(klucz, QString::fromUtf8(t));
        EXPECT_EQ(CzytajRejestr(klucz), QString::fromUtf8(t)) << t;
    }
    EXPECT_TRUE(CzytajRejestr(QStringLiteral("Software\\Sorva\\NigdyNieZapisany")).isEmpty());
    EXPECT_TRUE(CzytajRejestr(QStringLiteral("Software\\Sorva\\NigdyNieZapisany")).isEmpty());
}

TEST_F(MagazynIniTest, PlikPoprawianyRecznie)
{
    QDir().mkpath(folder.path() + QStringLiteral("/Sorva"));
    QFile f(PlikUstawien());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[software]\nsorva\\cena=2,50\nsorva\\nagroda=@ByteArray(5)\n");
    f.close();
    // A decimal comma without quotes reads back as written.
    EXPECT_EQ(CzytajRejestr(QStringLiteral("Software\\Sorva\\Cena")), QStringLiteral("2,50"));
    // A value that is not text is an error of the store.
    EXPECT_THROW(CzytajRejestr(QStringLiteral("Software\\Sorva\\Nagroda")), BladRejestru);
}

TEST_F(MagazynIniTest, ZapisNieMozliwy)
{
    struct P
    {
        const char *opis;
        std::function<void(const QString &folder)> przygotuj;
    } przypadki[] = {
        {"folder programu jest plikiem",
            [](const QString &f) {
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
                plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QTemporaryDir wlasny;
        qputenv("XDG_CONFIG_HOME", wlasny.path().toLocal8Bit());
        p.przygotuj(wlasny.path());
        const QByteArray przed = zawartosc();
        try {
            ZapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("9"));
            ADD_FAILURE() << "zapis nie zgłosił błędu";
        } catch (const BladRejestru &e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("software/sorva/cena")), -1) << e.what();
        }
        // Nothing was replaced, and reading still works (or gives the empty text).
        EXPECT_EQ(zawartosc(), przed);
        EXPECT_NE(CzytajRejestr(QStringLiteral("Software\\Sorva\\Cena")), QStringLiteral("9"));
    }
}

TEST(MagazynZastepczy, OdczytIZapisPrzechodzaPrzezNiegoZKluczemZnormalizowanym)
{
    testy::MagazynPamieci magazyn;
    UstawMagazyn(&magazyn);
    ZapiszRejestr(QStringLiteral("Software\\Sorva\\Styl1\\FKolor"), QStringLiteral("0"));
    EXPECT_EQ(magazyn.wartosci.value(QStringLiteral("software/sorva/styl1/fkolor")), QStringLiteral("0"));
    EXPECT_EQ(CzytajRejestr(QStringLiteral("SOFTWARE\\SORVA\\STYL1\\FKOLOR")), QStringLiteral("0"));
    magazyn.bladZapisu = true;
    EXPECT_THROW(ZapiszRejestr(QStringLiteral("Software\\Sorva\\Cena"), QStringLiteral("1")), BladRejestru);
    magazyn.bladOdczytu = true;
    EXPECT_THROW(CzytajRejestr(QStringLiteral("Software\\Sorva\\Cena")), BladRejestru);
    UstawMagazyn(nullptr);
}

TEST(NormalizujKlucz, Przypadki)
{
    const std::pair<const char *, const char *> przypadki[] = {
        {"Software\\Sorva\\Cena", "software/sorva/cena"},
        {"\\\\Software\\Sorva\\\\Styl0\\PKolor\\", "software/sorva/styl0/pkolor"},
        {"Software/Sorva/ŻÓŁW", "software/sorva/żółw"},
        {"", ""},
    };
    for (const auto &[wej, wyj] : przypadki)
        EXPECT_EQ(NormalizujKlucz(QString::fromUtf8(wej)), QString::fromUtf8(wyj));
}

} // namespace
