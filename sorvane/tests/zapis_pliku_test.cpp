// Writing a file safely (zapis_pliku.h), as a table of cases: every way of
// writing (one call, parts as they come, parts gathered in a buffer, a file
// written by its name and committed) against the faults that must never
// replace the old file: a write past a file size limit, a read-only target
// (before the write or made so before the commit), a commit whose rename
// fails. The tests run as root, so every fault is one that root cannot get
// past: a file size limit, the program's own read-only rule, a folder under
// the target's name. A failed write or commit leaves the old file byte for
// byte and no temporary file; a replaced file keeps its mode.
#include "file_calls.h"
#include "pliki_testowe.h"
#include "zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testy::Zapisz;
using testy::Zawartosc;

const QByteArray Stara = QByteArrayLiteral("stara zawartość\r\n");

// 4000 bytes in 100 lines of 40.
QByteArray nowaZawartosc()
{
    QByteArray bajty;
    for (int i = 0; i < 100; ++i)
        bajty += QByteArray::number(i).rightJustified(38, '.') + "\r\n";
    return bajty;
}

// The file size limit of the limit cases: below the new content's size,
// above the old one's.
constexpr rlim_t Limit = 1000;

enum class Sposob {
    Jeden, // zapiszPlik: one call
    Bez, // ZapisPliku without a buffer: one part, then the commit
    Z, // ZapisPliku with a buffer: a part a line, written out in the commit
    Nazwa, // PlikDoZatwierdzenia: the bytes written by its name, then committed
};

const char *nazwaSposobu(Sposob s)
{
    switch (s) {
    case Sposob::Jeden:
        return "zapiszPlik";
    case Sposob::Bez:
        return "ZapisPliku bez bufora";
    case Sposob::Z:
        return "ZapisPliku z buforem";
    case Sposob::Nazwa:
        return "PlikDoZatwierdzenia";
    }
    return "";
}

enum class Awaria {
    Brak,
    LimitRozmiaru, // RLIMIT_FSIZE below the new content's size, SIGXFSZ ignored
    TylkoDoOdczytu, // the old file has no write permission bit from the start
    TylkoDoOdczytuPrzedZatwierdzeniem, // it loses them between the write and the commit
    FolderPrzedZatwierdzeniem, // a folder takes the target's name before the commit: the rename fails
    BrakFolderu, // the target's folder does not exist
};

struct Przypadek
{
    const char *nazwa;
    Sposob sposob;
    std::optional<mode_t> stary; // the old file's mode; none: no old file
    Awaria awaria;
    bool zapisany; // the new content replaced the old
    std::optional<mode_t> trybPo; // the target's mode afterwards (none: not checked)
    const char *blad = nullptr; // the reason given, when it must be this one
};

mode_t trybPliku(const QString &sciezka)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return static_cast<mode_t>(-1);
    return st.st_mode & 07777;
}

QStringList plikiWFolderze(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes `bajty` over `cel` the case's way; `przedZatwierdzeniem` runs
// between the write and the commit. True when it reports the file written;
// `blad` gets the reason otherwise. `poZatwierdzeniu` gets what the target's
// folder holds just after the commit, while the writer still lives;
// `otwarty` whether the writer was opened (its file made).
bool wykonaj(Sposob sposob, const QString &cel, const QByteArray &bajty,
    const std::function<void()> &przedZatwierdzeniem, QString &blad, QStringList *poZatwierdzeniu = nullptr,
    bool *otwarty = nullptr)
{
    const auto otwarcie = [otwarty](bool ok) {
        if (otwarty)
            *otwarty = ok;
        return ok;
    };
    const auto poZapisie = [&] {
        if (poZatwierdzeniu)
            *poZatwierdzeniu = plikiWFolderze(QFileInfo(cel).absolutePath());
    };
    switch (sposob) {
    case Sposob::Jeden:
        przedZatwierdzeniem();
        {
            const bool ok = zapiszPlik(cel, bajty, &blad);
            poZapisie();
            return ok;
        }
    case Sposob::Bez:
    case Sposob::Z: {
        ZapisPliku zapis(cel);
        bool ok = otwarcie(zapis.otworz(sposob == Sposob::Bez ? ZapisPliku::Bufor::Bez : ZapisPliku::Bufor::Z));
        if (ok && sposob == Sposob::Bez) {
            ok = zapis.zapisz(bajty);
        } else if (ok) {
            for (qsizetype od = 0; ok && od < bajty.size(); od += 40)
                ok = zapis.zapisz(QByteArrayView(bajty).sliced(od, std::min<qsizetype>(40, bajty.size() - od)));
        }
        if (ok) {
            przedZatwierdzeniem();
            ok = zapis.zatwierdz();
        }
        poZapisie();
        if (!ok)
            blad = zapis.blad();
        return ok;
    }
    case Sposob::Nazwa: {
        PlikDoZatwierdzenia zapis(cel);
        if (!otwarcie(zapis.utworz())) {
            blad = zapis.blad();
            poZapisie();
            return false;
        }
        // The name is taken from the start, private: no one else can make
        // a file (or a link) under it before the writer opens it.
        EXPECT_TRUE(QFileInfo(zapis.sciezka()).isFile());
        EXPECT_EQ(trybPliku(zapis.sciezka()), mode_t(0600)) << std::oct << trybPliku(zapis.sciezka());
        QFile plik(zapis.sciezka());
        if (!plik.open(QIODevice::WriteOnly) || plik.write(bajty) != bajty.size()) {
            blad = plik.errorString();
            return false;
        }
        plik.close();
        przedZatwierdzeniem();
        const PlikDoZatwierdzenia::Wynik wynik = zapis.zatwierdz();
        poZapisie();
        if (wynik != PlikDoZatwierdzenia::Wynik::Zapisany)
            blad = zapis.blad();
        // The refusal of a read-only target is told apart from a failure.
        if (chronionyPrzedZapisem(cel) != (wynik == PlikDoZatwierdzenia::Wynik::TylkoDoOdczytu))
            blad = QStringLiteral("zły wynik: %1").arg(int(wynik));
        return wynik == PlikDoZatwierdzenia::Wynik::Zapisany;
    }
    }
    return false;
}

std::vector<Przypadek> Przypadki()
{
    using S = Sposob;
    using A = Awaria;
    const char *tylkoDoOdczytu = "plik jest tylko do odczytu";
    std::vector<Przypadek> p;
    for (const S s : {S::Jeden, S::Bez, S::Z, S::Nazwa}) {
        // Written: the mode of the file it replaces stays, also one that the
        // temporary file's own 0600 or the new file's default would change.
        p.push_back({"plik 0600 zostaje 0600", s, 0600, A::Brak, true, 0600});
        p.push_back({"plik 0640 zostaje 0640", s, 0640, A::Brak, true, 0640});
        p.push_back({"plik 0604 zostaje 0604", s, 0604, A::Brak, true, 0604});
        p.push_back(
            {"nowy plik", s, std::nullopt, A::Brak, true, s == S::Nazwa ? std::optional<mode_t>(0644) : std::nullopt});
        // Never replaced: no write permission bit, whoever writes.
        for (const mode_t tryb : {0444, 0400, 0000})
            p.push_back({"plik tylko do odczytu", s, tryb, A::TylkoDoOdczytu, false, tryb, tylkoDoOdczytu});
        p.push_back({"brak folderu", s, std::nullopt, A::BrakFolderu, false, std::nullopt});
        if (s != S::Jeden) {
            p.push_back({"tylko do odczytu przed zatwierdzeniem", s, 0644, A::TylkoDoOdczytuPrzedZatwierdzeniem, false,
                0444, tylkoDoOdczytu});
            p.push_back({"folder w miejscu pliku przed zatwierdzeniem", s, 0644, A::FolderPrzedZatwierdzeniem, false,
                std::nullopt});
        }
        // The file written by its name is checked by its writer (the
        // printout's end-of-file mark), not here.
        if (s != S::Nazwa)
            p.push_back({"zapis ponad limit rozmiaru pliku", s, 0640, A::LimitRozmiaru, false, 0640});
    }
    return p;
}

void PrintTo(const Przypadek &p, std::ostream *os)
{
    *os << nazwaSposobu(p.sposob) << ": " << p.nazwa;
}

class ZapisPlikuTest : public ::testing::TestWithParam<Przypadek>
{
protected:
    QTemporaryDir folder;
};

TEST_P(ZapisPlikuTest, StaryPlikZostajeAlboNowyZastepujeGoCaly)
{
    const Przypadek &p = GetParam();
    ASSERT_TRUE(folder.isValid());
    const QString katalog = p.awaria == Awaria::BrakFolderu ? folder.filePath(QStringLiteral("nie_ma")) : folder.path();
    const QString cel = katalog + QStringLiteral("/plik.txt");
    const QByteArray nowa = nowaZawartosc();
    if (p.stary) {
        Zapisz(cel, Stara);
        ASSERT_EQ(::chmod(QFile::encodeName(cel).constData(), *p.stary), 0);
    }
    const std::function<void()> przedZatwierdzeniem = [&] {
        if (p.awaria == Awaria::TylkoDoOdczytuPrzedZatwierdzeniem) {
            ASSERT_EQ(::chmod(QFile::encodeName(cel).constData(), 0444), 0);
        }
        if (p.awaria == Awaria::FolderPrzedZatwierdzeniem) {
            ASSERT_TRUE(QFile::remove(cel));
            ASSERT_TRUE(QDir().mkpath(cel + QStringLiteral("/w_srodku")));
        }
    };

    // What the folder holds in the end: the target, or nothing.
    const QStringList zostaje = p.zapisany || p.stary || p.awaria == Awaria::FolderPrzedZatwierdzeniem
        ? QStringList {QStringLiteral("plik.txt")}
        : QStringList {};
    bool zapisany = false;
    QString blad;
    QStringList poZatwierdzeniu;
    if (p.awaria == Awaria::LimitRozmiaru) {
        // In a child, so that the limit never reaches the other tests; the
        // signal ignored as the program's start ignores it. The exit code
        // tells the result: 0 failed with a reason, 1 written, 2 failed
        // without a reason, 3 failed leaving a temporary file.
        const pid_t dziecko = fork();
        ASSERT_GE(dziecko, 0);
        if (dziecko == 0) {
            alarm(60); // never left hanging
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = Limit;
            setrlimit(RLIMIT_FSIZE, &limit);
            QString powod;
            QStringList wFolderze;
            const bool ok = wykonaj(
                p.sposob, cel, nowa, [] {}, powod, &wFolderze);
            _exit(ok ? 1 : powod.isEmpty() ? 2 : wFolderze != zostaje ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(dziecko, &status, 0), dziecko);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_NE(WEXITSTATUS(status), 2) << "no reason given";
        EXPECT_NE(WEXITSTATUS(status), 3) << "a temporary file left";
        zapisany = WEXITSTATUS(status) == 1;
    } else {
        bool otwarty = true;
        zapisany = wykonaj(p.sposob, cel, nowa, przedZatwierdzeniem, blad, &poZatwierdzeniu, &otwarty);
        // A file that is read-only from the start is refused when the
        // writer is opened, before any of the work that would be lost.
        if (p.awaria == Awaria::TylkoDoOdczytu && (p.sposob == Sposob::Bez || p.sposob == Sposob::Z)) {
            EXPECT_FALSE(otwarty);
        }
    }

    EXPECT_EQ(zapisany, p.zapisany) << blad.toStdString();
    if (!p.zapisany && p.awaria != Awaria::LimitRozmiaru) {
        EXPECT_FALSE(blad.isEmpty());
    }
    if (p.blad) {
        EXPECT_EQ(blad, QString::fromUtf8(p.blad));
    }
    if (p.awaria == Awaria::FolderPrzedZatwierdzeniem) {
        // The folder that took the name stays as it is.
        EXPECT_TRUE(QFileInfo(cel).isDir());
        EXPECT_EQ(plikiWFolderze(cel), QStringList {QStringLiteral("w_srodku")});
    } else if (p.zapisany) {
        EXPECT_EQ(Zawartosc(cel), nowa);
    } else if (p.stary) {
        EXPECT_EQ(Zawartosc(cel), Stara); // byte for byte
    } else {
        EXPECT_FALSE(QFileInfo::exists(cel));
    }
    if (p.trybPo) {
        EXPECT_EQ(trybPliku(cel), *p.trybPo) << std::oct << trybPliku(cel);
    }
    // No temporary file is left behind, written or not, also while the
    // writer lives on after its commit.
    EXPECT_EQ(plikiWFolderze(folder.path()), zostaje);
    if (p.awaria != Awaria::LimitRozmiaru && p.awaria != Awaria::BrakFolderu) {
        EXPECT_EQ(poZatwierdzeniu, zostaje);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, ZapisPlikuTest, ::testing::ValuesIn(Przypadki()), [](const ::testing::TestParamInfo<Przypadek> &info) {
        std::string nazwa = std::string(nazwaSposobu(info.param.sposob)) + "_" + info.param.nazwa;
        if (info.param.stary)
            nazwa += "_" + std::to_string(*info.param.stary);
        std::string wynik;
        for (const char c : nazwa)
            wynik += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return wynik + "_" + std::to_string(info.index);
    });

// A symbolic link under the target's name: a ZapisPliku follows it and
// replaces the file it points to (the link stays, the file keeps its mode);
// the name of a PlikDoZatwierdzenia is replaced itself, the file the link
// pointed to stays. A link to a read-only file is refused by both.
class ZapisPrzezDowiazanieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Zapisz(plik, Stara);
        ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link(plik, dowiazanie));
    }
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("plik.txt"));
    const QString dowiazanie = folder.filePath(QStringLiteral("dowiazanie.txt"));
};

TEST_F(ZapisPrzezDowiazanieTest, ZapisPlikuZastepujePlikDowiazania)
{
    for (const Sposob s : {Sposob::Jeden, Sposob::Bez, Sposob::Z}) {
        SCOPED_TRACE(nazwaSposobu(s));
        QString blad;
        EXPECT_TRUE(wykonaj(
            s, dowiazanie, nowaZawartosc(), [] {}, blad))
            << blad.toStdString();
        EXPECT_TRUE(QFileInfo(dowiazanie).isSymLink());
        EXPECT_EQ(Zawartosc(plik), nowaZawartosc());
        EXPECT_EQ(trybPliku(plik), mode_t(0640));
        EXPECT_EQ(plikiWFolderze(folder.path()),
            (QStringList {QStringLiteral("dowiazanie.txt"), QStringLiteral("plik.txt")}));
        Zapisz(plik, Stara);
    }
}

TEST_F(ZapisPrzezDowiazanieTest, PlikDoZatwierdzeniaZastepujeSamaNazwe)
{
    QString blad;
    EXPECT_TRUE(wykonaj(
        Sposob::Nazwa, dowiazanie, nowaZawartosc(), [] {}, blad))
        << blad.toStdString();
    EXPECT_FALSE(QFileInfo(dowiazanie).isSymLink());
    EXPECT_EQ(Zawartosc(dowiazanie), nowaZawartosc());
    EXPECT_EQ(trybPliku(dowiazanie), mode_t(0640));
    EXPECT_EQ(Zawartosc(plik), Stara);
}

TEST_F(ZapisPrzezDowiazanieTest, DowiazanieDoPlikuTylkoDoOdczytuJestOdrzucone)
{
    ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0444), 0);
    for (const Sposob s : {Sposob::Jeden, Sposob::Bez, Sposob::Z, Sposob::Nazwa}) {
        SCOPED_TRACE(nazwaSposobu(s));
        QString blad;
        EXPECT_FALSE(wykonaj(
            s, dowiazanie, nowaZawartosc(), [] {}, blad));
        EXPECT_EQ(blad, QStringLiteral("plik jest tylko do odczytu"));
        EXPECT_TRUE(QFileInfo(dowiazanie).isSymLink());
        EXPECT_EQ(Zawartosc(plik), Stara);
        EXPECT_EQ(plikiWFolderze(folder.path()),
            (QStringList {QStringLiteral("dowiazanie.txt"), QStringLiteral("plik.txt")}));
    }
}

// A file written by its name reaches the disk before it takes the target's
// name (a crash between the two would otherwise leave an empty or cut
// file there); when it cannot be synced (a disk error, made by the wrapped
// call), the old file stays and the temporary file is gone.
TEST(PlikDoZatwierdzeniaNaDysku, SynchronizowanyPrzedZmianaNazwy)
{
    for (const bool awaria : {false, true}) {
        SCOPED_TRACE(awaria ? "synchronizacja się nie udaje" : "zapisany");
        QTemporaryDir folder;
        const QString cel = folder.filePath(QStringLiteral("wydruk.pdf"));
        Zapisz(cel, Stara);
        PlikDoZatwierdzenia zapis(cel);
        ASSERT_TRUE(zapis.utworz()) << zapis.blad().toStdString();
        Zapisz(zapis.sciezka(), nowaZawartosc());
        const std::string tymczasowy = file_calls::realFolderPath(zapis.sciezka().toStdString());
        const std::string docelowy = file_calls::realFolderPath(cel.toStdString());
        std::vector<file_calls::Call> wywolania;
        PlikDoZatwierdzenia::Wynik wynik;
        {
            file_calls::Recording zapisywanie;
            zapisywanie.before([&](const file_calls::Call &c) {
                return awaria && c.function == "fsync" && c.path == tymczasowy ? EIO : 0;
            });
            wynik = zapis.zatwierdz();
            wywolania = zapisywanie.calls();
        }
        const long synchronizacja = file_calls::indexOf(wywolania, "fsync", tymczasowy);
        EXPECT_GE(synchronizacja, 0) << "nie zsynchronizowany";
        if (awaria) {
            EXPECT_EQ(wynik, PlikDoZatwierdzenia::Wynik::Blad);
            EXPECT_EQ(zapis.blad(), QString::fromLocal8Bit(std::strerror(EIO)));
            EXPECT_EQ(file_calls::indexOf(wywolania, "rename", tymczasowy), -1);
            EXPECT_EQ(Zawartosc(cel), Stara);
        } else {
            ASSERT_EQ(wynik, PlikDoZatwierdzenia::Wynik::Zapisany) << zapis.blad().toStdString();
            const long zmiana = file_calls::indexOf(wywolania, "rename", tymczasowy);
            ASSERT_GE(zmiana, 0);
            EXPECT_EQ(wywolania[std::size_t(zmiana)].to, docelowy);
            EXPECT_LT(synchronizacja, zmiana);
            EXPECT_EQ(Zawartosc(cel), nowaZawartosc());
        }
        EXPECT_EQ(plikiWFolderze(folder.path()), QStringList {QStringLiteral("wydruk.pdf")});
    }
}

TEST(ChronionyPrzedZapisem, TylkoPlikBezBitowZapisu)
{
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("plik.txt"));
    EXPECT_FALSE(chronionyPrzedZapisem(plik)); // none there
    Zapisz(plik, Stara);
    for (const mode_t tryb : {0644, 0600, 0200, 0020, 0002}) {
        ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), tryb), 0);
        EXPECT_FALSE(chronionyPrzedZapisem(plik)) << std::oct << tryb;
    }
    for (const mode_t tryb : {0444, 0400, 0555, 0000}) {
        ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), tryb), 0);
        EXPECT_TRUE(chronionyPrzedZapisem(plik)) << std::oct << tryb;
    }
}

} // namespace
