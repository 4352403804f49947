// The program driven in-process through run() with string streams.
#include "baza.h"
#include "file_calls.h"
#include "pomoc.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <sys/stat.h>

using namespace pomoc;

namespace {

// Result of one in-process run: the status run returns and every byte it wrote to the output
// stream.
struct Wynik
{
    int status;
    std::string wyjscie;
};

// The whole input is given at once; run reads it until choice 0 or its end and has saved the book
// by the time it returns, so the status, output and file are final here.
Wynik uruchom(const fs::path &plik, const std::string &wejscie)
{
    std::istringstream in(wejscie);
    std::ostringstream out;
    int status = rezi::run(in, out, plik);
    return {status, out.str()};
}

// 63 one-byte letters, the most a name or an address keeps; cases append more to see the 64th
// dropped.
const std::string A63(63, 'a');
// Repeats litera n times; with a two-byte letter the result has 2n bytes, so L63 holds 126 bytes
// but 63 letters, which is what the limits count.
std::string powtorz(const std::string &litera, int n)
{
    std::string tekst;
    for (int i = 0; i < n; ++i)
        tekst += litera;
    return tekst;
}
// 63 and 15 two-byte letters.
const std::string L63 = powtorz("ł", 63);
// 15 letters, as many as a telephone keeps.
const std::string Z15 = powtorz("ż", 15);

// ---- the dialogue -----------------------------------------------------------

struct Rozmowa
{
    // Shown in place of the case by PrintTo below when a case fails.
    const char *opis;
    std::optional<std::string> plik; // "rezi.txt" before the run; nullopt: none
    // The answers typed, with their line ends, as run reads them.
    std::string wejscie;
    // The whole expected output: menu(n) shows n free slots out of 256, so it drops by one for
    // each entry held.
    std::string wyjscie;
    // The book's bytes after the run; an empty string still needs the file to exist, since czytaj
    // gives nullopt for a missing one, so even a run that adds nothing writes the book.
    std::string plik_po;
};

// In "add Jan", traced: menu(256) on an empty book, the three prompts, menu(255) with one entry,
// then 0 saves the record as name, address and telephone, each followed by #, ended by CR LF. In
// the 16-digit telephone case 15 digits are kept and the line end left behind is read as a menu
// answer that is no choice, so menu(254) is shown twice.
const Rozmowa ROZMOWY[] = {
    {"fresh start, choice 0", std::nullopt, "0\n", menu(256), ""},
    {"fresh start, end of input", std::nullopt, "", menu(256), ""},
    {"add Jan", std::nullopt, "1\nJan\nPolna 1\n555\n0\n", menu(256) + DODAJ + menu(255), "Jan#Polna 1#555#\r\n"},
    {"next run lists Jan", "Jan#Polna 1#555#\r\n", "3\n0\n", menu(255) + "Jan\tPolna 1\t555\n\n" + menu(255),
        "Jan#Polna 1#555#\r\n"},
    {"empty fields load as empty", "Jan##555#\r\nOla###\r\n", "3\n", menu(254) + "Jan\t\t555\nOla\t\t\n\n" + menu(254),
        "Jan##555#\r\nOla###\r\n"},
    {"line without name and blank line are no entry; the nameless line's slot is filled first",
        "#Polna 1#555#\r\nJan#A#1#\r\n\r\n", "3\n1\nOla\nB\n2\n3\n",
        menu(255) + "Jan\tA\t1\n\n" + menu(255) + DODAJ + menu(254) + "Ola\tB\t2\nJan\tA\t1\n\n" + menu(254),
        "Ola#B#2#\r\nJan#A#1#\r\n"},
    {"empty name adds nothing", std::nullopt, "1\n\nPolna\n555\n3\n0\n",
        menu(256) + DODAJ + menu(256) + "\n" + menu(256), ""},
    {"delete with empty name", "Jan#A#1#\r\n", "2\n\n0\n", menu(255) + USUN + NIE_MA + menu(255), "Jan#A#1#\r\n"},
    {"delete compares case and blanks", "Jan#A#1#\r\n", "2\njan\n2\nJan \n2\n Jan\n0\n",
        menu(255) + USUN + NIE_MA + menu(255) + USUN + NIE_MA + menu(255) + USUN + NIE_MA + menu(255), "Jan#A#1#\r\n"},
    {"delete takes the lowest Jan, add fills that slot", "Jan#A#1#\r\nOla#B#2#\r\nJan#C#3#\r\n",
        "2\nJan\n1\nEwa\nD\n4\n3\n0\n",
        menu(253) + USUN + USUNIETO + menu(254) + DODAJ + menu(253) + "Ewa\tD\t4\nOla\tB\t2\nJan\tC\t3\n\n" + menu(253),
        "Ewa#D#4#\r\nOla#B#2#\r\nJan#C#3#\r\n"},
    {"full book asks nothing", pelny_plik(256), "1\n0\n", menu(0) + PELNA + menu(0), pelny_plik(256)},
    {"70-character name: 63 kept, 64th dropped, rest is the address", std::nullopt,
        "1\n" + A63 + "Xbcdefg\n555\n3\n0\n", menu(256) + DODAJ + menu(255) + A63 + "\tbcdefg\t555\n\n" + menu(255),
        A63 + "#bcdefg#555#\r\n"},
    {"menu answer 31 lists", "Jan#A#1#\r\n", "31\n0\n", menu(255) + "Jan\tA\t1\n\n" + menu(255), "Jan#A#1#\r\n"},
    {"menu answer 1234 adds with an empty name", std::nullopt, "1234\nPolna\n555\n3\n0\n",
        menu(256) + DODAJ + menu(256) + "\n" + menu(256), ""},
    {"other answers show the menu again", std::nullopt, "x\n\n9\n0\n", menu(256) + menu(256) + menu(256) + menu(256),
        ""},
    {"telephone of 15 fits, of 16 leaves its line end for the menu", std::nullopt,
        "1\nA\nB\n123456789012345\n1\nC\nD\n1234567890123456\n3\n0\n",
        menu(256) + DODAJ + menu(255) + DODAJ + menu(254) + menu(254)
            + "A\tB\t123456789012345\nC\tD\t123456789012345\n\n" + menu(254),
        "A#B#123456789012345#\r\nC#D#123456789012345#\r\n"},
    {"name to delete holds 255 characters", std::nullopt, "2\n" + std::string(255, 'x') + "3\n0\n",
        menu(256) + USUN + NIE_MA + menu(256) + menu(256), ""},
    {"end of input inside an add keeps the last line", std::nullopt, "1\nJan", menu(256) + DODAJ + menu(255),
        "Jan###\r\n"},
    // Typed characters the file cannot hold.
    {"typed # and control characters become _", std::nullopt, "1\nA#B\nx\ty\x01z\x7f\n5\r5\r\n3\n0\n",
        menu(256) + DODAJ + menu(255) + "A_B\tx_y_z_\t5_5\n\n" + menu(255), "A_B#x_y_z_#5_5#\r\n"},
    {"answers with CR LF line ends", std::nullopt, "1\r\nJan\r\nPolna 1\r\n555\r\n3\r\n2\r\nJan\r\n0\r\n",
        menu(256) + DODAJ + menu(255) + "Jan\tPolna 1\t555\n\n" + menu(255) + USUN + USUNIETO + menu(256), ""},
    {"CR LF right after a cut answer is its line end", std::nullopt,
        "1\r\n" + A63 + "\r\nA\r\n123456789012345\r\n0\r\n", menu(256) + DODAJ + menu(255),
        A63 + "#A#123456789012345#\r\n"},
    {"the name typed with # deletes its entry", "A_B#x#1#\r\n", "2\nA#B\n0\n", menu(255) + USUN + USUNIETO + menu(256),
        ""},
    {"a name with a TAB from the file is deleted as typed", "Jan\tK#A#1#\r\nOla#B#2#\r\n", "2\nJan\tK\n0\n",
        menu(254) + USUN + USUNIETO + menu(255), "Ola#B#2#\r\n"},
    {"UTF-8 letters are kept", std::nullopt, "1\nŁucja\nŻółta 5\n1\n0\n", menu(256) + DODAJ + menu(255),
        "Łucja#Żółta 5#1#\r\n"},
    // Limits count letters, not bytes, and a cut never splits a letter.
    {"70 two-byte letters: 63 kept, 64th dropped, the rest is the address", std::nullopt,
        "1\n" + L63 + "ŻŹŃŚĆĘ\n555\n3\n0\n", menu(256) + DODAJ + menu(255) + L63 + "\tŹŃŚĆĘ\t555\n\n" + menu(255),
        L63 + "#ŹŃŚĆĘ#555#\r\n"},
    {"a three-byte letter past 62 ASCII characters is kept whole", std::nullopt,
        "1\n" + std::string(62, 'a') + "€€x\n1\n3\n0\n",
        menu(256) + DODAJ + menu(255) + std::string(62, 'a') + "€\tx\t1\n\n" + menu(255),
        std::string(62, 'a') + "€#x#1#\r\n"},
    {"telephone of 15 letters fits", std::nullopt, "1\nA\nB\n" + Z15 + "\n0\n", menu(256) + DODAJ + menu(255),
        "A#B#" + Z15 + "#\r\n"},
};

// GoogleTest finds this overload by argument lookup and prints the case's description instead of
// its bytes in test names and failure messages.
void PrintTo(const Rozmowa &r, std::ostream *os)
{
    *os << r.opis;
}

// Empty fixture: each case gets its data through GetParam.
class Dialog : public testing::TestWithParam<Rozmowa>
{
};

TEST_P(Dialog, OutputAndFile)
{
    const Rozmowa &r = GetParam();
    // A fresh folder per case, removed with all in it when the case ends, so no book carries over
    // between cases.
    Folder folder;
    fs::path plik = folder / "rezi.txt";
    // Without a book the run starts with all 256 slots free, as the fresh-start cases show.
    if (r.plik)
        zapisz(plik, *r.plik);
    Wynik w = uruchom(plik, r.wejscie);
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.wyjscie, r.wyjscie);
    EXPECT_EQ(czytaj(plik), r.plik_po);
}

// One test per element of ROZMOWY, under the prefix Baza.
INSTANTIATE_TEST_SUITE_P(Baza, Dialog, testing::ValuesIn(ROZMOWY));

// ---- loading files edited by other means ------------------------------------

struct Plik
{
    const char *opis;
    std::string plik;
    // Free slots the menu should show after loading, 256 less the entries read.
    int wolne;
    std::string lista; // what "3" shows
    // The loaded book as it is saved back: CR LF line ends, fields cut to their limits and text
    // after the third # left out.
    std::string plik_po;
};

// In "record cut short within its line", traced: "Jan#" gives Jan with empty address and
// telephone, "Ola#B" gives Ola and B, and "Ewa" with no # is no entry, so two entries are held
// (254 free) and only those two are saved. The mixed line ends load four entries, 252 free.
const Plik PLIKI[] = {
    {"long name cut to 63, address not shifted", std::string(70, 'n') + "#Polna#555#\r\nOla#B#2#\r\n", 254,
        std::string(63, 'n') + "\tPolna\t555\nOla\tB\t2\n", std::string(63, 'n') + "#Polna#555#\r\nOla#B#2#\r\n"},
    {"long address cut to 63, long telephone to 15",
        "Jan#" + std::string(80, 'a') + "#12345678901234567890#\r\nOla#B#2#\r\n", 254,
        "Jan\t" + A63 + "\t123456789012345\nOla\tB\t2\n", "Jan#" + A63 + "#123456789012345#\r\nOla#B#2#\r\n"},
    {"LF line ends", "Jan#A#1#\nOla#B#2#\n", 254, "Jan\tA\t1\nOla\tB\t2\n", "Jan#A#1#\r\nOla#B#2#\r\n"},
    {"mixed CR LF, LF and CR", "Jan#A#1#\r\nOla#B#2#\nEwa#C#3#\rIza#D#4#\r\n", 252,
        "Jan\tA\t1\nOla\tB\t2\nEwa\tC\t3\nIza\tD\t4\n", "Jan#A#1#\r\nOla#B#2#\r\nEwa#C#3#\r\nIza#D#4#\r\n"},
    {"last line without line end", "Jan#A#1#\r\nOla#B#2#", 254, "Jan\tA\t1\nOla\tB\t2\n", "Jan#A#1#\r\nOla#B#2#\r\n"},
    {"text after the third # is not the next name", "Jan#A#1#xyz\r\nOla#B#2#\r\n", 254, "Jan\tA\t1\nOla\tB\t2\n",
        "Jan#A#1#\r\nOla#B#2#\r\n"},
    {"record cut short within its line", "Jan#\r\nOla#B\r\nEwa", 254, "Jan\t\t\nOla\tB\t\n", "Jan###\r\nOla#B##\r\n"},
    {"long fields of letters cut to 63 and 15 letters",
        powtorz("ł", 70) + "#" + powtorz("ą", 64) + "#" + powtorz("ż", 16) + "#\r\n", 255,
        L63 + "\t" + powtorz("ą", 63) + "\t" + Z15 + "\n", L63 + "#" + powtorz("ą", 63) + "#" + Z15 + "#\r\n"},
    {"UTF-8 byte order mark", "\xEF\xBB\xBFJan#A#1#\r\n", 255, "Jan\tA\t1\n", "Jan#A#1#\r\n"},
    {"empty file", "", 256, "", ""},
};

void PrintTo(const Plik &p, std::ostream *os)
{
    *os << p.opis;
}

class Wczytanie : public testing::TestWithParam<Plik>
{
};

// Each case writes the book, lists it once, ends, and compares the listing and what was saved.
TEST_P(Wczytanie, ListsAndSaves)
{
    const Plik &p = GetParam();
    Folder folder;
    fs::path plik = folder / "rezi.txt";
    zapisz(plik, p.plik);
    // 3 lists once and 0 ends, so the output is the menu, the listing, a blank line and the menu
    // again.
    Wynik w = uruchom(plik, "3\n0\n");
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.wyjscie, menu(p.wolne) + p.lista + "\n" + menu(p.wolne));
    EXPECT_EQ(czytaj(plik), p.plik_po);
}

INSTANTIATE_TEST_SUITE_P(Baza, Wczytanie, testing::ValuesIn(PLIKI));

// Records past the 256th are written back unchanged after the entries, also
// when an entry was deleted; a blank line among them is dropped.
TEST(Nadmiar, RecordsPastTheLastSlotAreKept)
{
    // Three records past the full 256: a normal one, a nameless one and one with a 70-letter name;
    // they are expected back byte for byte, with none of the cutting that loaded entries get.
    const std::string poza = "Ktos#Gdzies 7#777#\r\n#bez imienia#1#\r\n" + std::string(70, 'z') + "#x#y#\r\n";
    Folder folder;
    fs::path plik = folder / "rezi.txt";
    // The final lone "\n" is the blank line that the save drops.
    zapisz(plik, pelny_plik(256) + poza + "\n");

    // Deleting Imie0 frees slot 0, so the menu after it shows 1 free slot.
    Wynik w = uruchom(plik, "2\nImie0\n0\n");
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.wyjscie, menu(0) + USUN + USUNIETO + menu(1));
    // pelny_plik(1) is exactly the first record, so the expected book is the 255 remaining entries
    // with no line for the freed slot, then the extra records as written.
    EXPECT_EQ(czytaj(plik), pelny_plik(256).substr(pelny_plik(1).size()) + poza);
}

// ---- saving -------------------------------------------------------------------

TEST(Zapis, KeepsTheModeAndLeavesNoTemporaryFile)
{
    Folder folder;
    fs::path plik = folder / "rezi.txt";
    zapisz(plik, "Jan#A#1#\r\n");
    ::chmod(plik.c_str(), 0640);
    Wynik w = uruchom(plik, "1\nOla\nB\n2\n0\n");
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(czytaj(plik), "Jan#A#1#\r\nOla#B#2#\r\n");
    EXPECT_EQ(tryb(plik), 0640u);
    // Only the book is left, so the temporary file the save writes was renamed or removed.
    EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
}

TEST(Zapis, ThroughALinkReplacesTheFileItLeadsTo)
{
    Folder folder;
    fs::create_directory(folder / "dane");
    fs::path prawdziwy = folder / "dane" / "rezi.txt";
    zapisz(prawdziwy, "Jan#A#1#\r\n");
    fs::path plik = folder / "rezi.txt";
    // A relative link, resolved against the folder that holds it.
    fs::create_symlink("dane/rezi.txt", plik);

    Wynik w = uruchom(plik, "1\nOla\nB\n2\n0\n");
    EXPECT_EQ(w.status, 0);
    // The link itself must survive, pointing where it did, while the file it names gets the new
    // contents.
    EXPECT_TRUE(fs::is_symlink(plik));
    EXPECT_EQ(fs::read_symlink(plik), "dane/rezi.txt");
    EXPECT_EQ(czytaj(prawdziwy), "Jan#A#1#\r\nOla#B#2#\r\n");
    EXPECT_EQ(folder.zawartosc(), (std::set<std::string> {"dane", "rezi.txt"}));
    EXPECT_EQ(fs::directory_iterator(folder / "dane")->path().filename(), "rezi.txt");
    // The real file's folder holds one entry, so no temporary file is left beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "dane"), fs::directory_iterator()), 1);
}

TEST(Zapis, NewFileFollowsTheUmask)
{
    Folder folder;
    fs::path plik = folder / "rezi.txt";
    // umask can only be read by setting it, so it is set to 0 and at once restored.
    mode_t maska = ::umask(0);
    ::umask(maska);
    // No book exists and 0 ends at once, so the save creates it.
    EXPECT_EQ(uruchom(plik, "0\n").status, 0);
    // A new file is expected with mode 0666 cleared by the umask, e.g. 0644 under umask 022.
    EXPECT_EQ(tryb(plik), 0666u & ~maska);
}

// The saved book reaches the disk before it takes the book's name (a crash
// between the two would otherwise leave an empty or cut book); a sync or a
// close of the new file that fails (a disk error, made by the wrapped call)
// is reported, the old book stays and no temporary file is left.
TEST(Zapis, TheNewFileIsSyncedAndClosedBeforeTheRename)
{
    const struct
    {
        const char *opis;
        const char *nieudane; // the call that fails on the new file, or none
    } przypadki[] = {{"saved", nullptr}, {"the sync fails", "fsync"}, {"the close fails", "close"}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Folder folder;
        fs::path plik = folder / "rezi.txt";
        zapisz(plik, "Jan#A#1#\r\n");
        const std::string ksiazka = file_calls::realFolderPath(plik.string());
        // The prefix by which calls on the temporary file are recognised: the book's folder
        // followed by a dot-name beginning with the book's name.
        const std::string tymczasowe = ksiazka.substr(0, ksiazka.rfind('/')) + "/.rezi.txt.";
        std::string nowy; // the temporary file's name
        std::vector<file_calls::Call> wywolania;
        Wynik w;
        {
            file_calls::Recording zapis;
            // The hook sees each call before it runs; it returns 0 for any other path, and for the
            // temporary file it records the name and gives EIO only for the function this case
            // names.
            zapis.before([&](const file_calls::Call &c) {
                if (c.path.rfind(tymczasowe, 0) != 0)
                    return 0;
                nowy = c.path;
                return p.nieudane && c.function == p.nieudane ? EIO : 0;
            });
            w = uruchom(plik, "1\nOla\nB\n2\n0\n");
            // The calls are copied while the recording is still alive.
            wywolania = zapis.calls();
        }
        // ASSERT leaves the whole test, so the later cases are skipped when no call on a temporary
        // file was seen.
        ASSERT_FALSE(nowy.empty()) << "no call on a new file";
        // indexOf gives a call's position in the recorded order, or -1 when there is none, as the
        // checks below use it.
        const long sync = file_calls::indexOf(wywolania, "fsync", nowy);
        const long close = file_calls::indexOf(wywolania, "close", nowy);
        const long rename = file_calls::indexOf(wywolania, "rename", nowy);
        EXPECT_GE(sync, 0) << "never synced";
        EXPECT_GE(close, 0) << "never closed";
        // In all three cases only the book remains: a failed save also removes its temporary file.
        EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
        if (!p.nieudane) {
            EXPECT_EQ(w.status, 0);
            ASSERT_GE(rename, 0);
            // The rename must land on the book's own path.
            EXPECT_EQ(wywolania[std::size_t(rename)].to, ksiazka);
            EXPECT_LT(sync, rename);
            EXPECT_LT(close, rename);
            EXPECT_EQ(czytaj(plik), "Jan#A#1#\r\nOla#B#2#\r\n");
        } else {
            EXPECT_EQ(w.status, 1);
            // Checked first so the substr below never starts past the end of the output.
            ASSERT_GE(w.wyjscie.size(), BLAD_PLIKU.size());
            EXPECT_EQ(w.wyjscie.substr(w.wyjscie.size() - BLAD_PLIKU.size()), BLAD_PLIKU);
            // A failed sync or close must stop the save before the rename, so the old book keeps
            // its bytes.
            EXPECT_EQ(rename, -1);
            EXPECT_EQ(czytaj(plik), "Jan#A#1#\r\n");
        }
    }
}

// Something made at the book's name, and how to see that it is still there.
struct CosNaMiejscu
{
    const char *opis;
    // Makes the thing at the given path.
    void (*przygotuj)(const fs::path &);
    // Tells from a status whether the thing is still of its kind.
    bool (*rodzaj)(fs::file_status);

    // Makes it at the book's name in the folder; that name.
    fs::path postaw(const Folder &folder) const
    {
        fs::path plik = folder / "rezi.txt";
        przygotuj(plik);
        return plik;
    }
    // symlink_status looks at the name itself, so a link counts as a link and is not followed to
    // its target.
    bool jest(const fs::path &plik) const { return rodzaj(fs::symlink_status(plik)); }
};

// Shared by the save test and the start test below.
const CosNaMiejscu FIFO = {
    "a FIFO", [](const fs::path &p) { ::mkfifo(p.c_str(), 0644); }, [](fs::file_status s) { return fs::is_fifo(s); }};

// What stands at the book's name when it is saved and is no file to
// replace: the save is refused and it stays as it was (a pipe too, which the
// start refuses to read, and which could appear after it).
TEST(Zapis, WhatIsNoWritableFileIsNotReplaced)
{
    const CosNaMiejscu przypadki[] = {
        FIFO,
        {"a folder", [](const fs::path &p) { fs::create_directory(p); },
            [](fs::file_status s) { return fs::is_directory(s); }},
        {"a read-only file",
            [](const fs::path &p) {
                zapisz(p, "Jan#A#1#\r\n");
                ::chmod(p.c_str(), 0444);
            },
            [](fs::file_status s) { return fs::is_regular_file(s); }},
    };
    for (const CosNaMiejscu &c : przypadki) {
        SCOPED_TRACE(c.opis);
        Folder folder;
        const fs::path plik = c.postaw(folder);
        ASSERT_TRUE(c.jest(plik));
        // tryb uses lstat, so this is the mode of the thing at the name, read before the save.
        const unsigned przed = tryb(plik);
        // The book is filled by hand and saved directly, without run, which stops at the start on
        // a FIFO; slot 0 holds one entry and liczba_wpisow counts it.
        rezi::Baza baza;
        baza.imiona[0] = "Ola";
        baza.adresy[0] = "B";
        baza.telefony[0] = "2";
        baza.liczba_wpisow = 1;
        // The save is refused and says so by returning false.
        EXPECT_FALSE(baza.zapisz_baze(plik));
        EXPECT_TRUE(c.jest(plik));
        EXPECT_EQ(tryb(plik), przed);
        EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
    }
}

// Each way the file cannot be replaced, made real for root too: the old file
// (or whatever stands at its place) stays as it was and nothing is left over.
// A file that cannot be read is said at start, before anything is asked;
// one that can be read but not replaced is reported at the end.
struct Blad
{
    // Shown by PrintTo for the case.
    const char *opis;
    // Prepares the folder and returns the path given to the program.
    fs::path (*przygotuj)(const Folder &);
    // True when the start must refuse the file: the whole output is then NIECZYTELNY and nothing
    // is asked.
    bool nieczytelny = false;
};

const std::string STARY = "Stary#Wpis#1#\r\n";

// A book holding STARY whose permission bits are set to tryb.
fs::path tylko_do_odczytu(const Folder &f, unsigned tryb)
{
    zapisz(f / "rezi.txt", STARY);
    ::chmod((f / "rezi.txt").c_str(), tryb);
    return f / "rezi.txt";
}

const Blad BLEDY[] = {
    {"read-only 0444", [](const Folder &f) { return tylko_do_odczytu(f, 0444); }},
    {"read-only 0555", [](const Folder &f) { return tylko_do_odczytu(f, 0555); }},
    {"read-only 0400", [](const Folder &f) { return tylko_do_odczytu(f, 0400); }},
    {"a directory in its place",
        [](const Folder &f) {
            fs::create_directory(f / "rezi.txt");
            return f / "rezi.txt";
        },
        true},
    {"its folder is a regular file",
        [](const Folder &f) {
            zapisz(f / "plik", STARY);
            return f / "plik" / "rezi.txt";
        }},
    {"UTF-16 text",
        [](const Folder &f) {
            // The length is given so the embedded NUL bytes are kept; built from the bare literal
            // the string would end at the first NUL.
            zapisz(f / "rezi.txt", std::string("\xFF\xFEJ\0a\0n\0#\0A\0#\0\x31\0#\0\r\0\n\0", 22));
            return f / "rezi.txt";
        },
        true},
    {"one NUL byte in a record",
        [](const Folder &f) {
            // 21 bytes with one NUL inside the second record; the given length keeps the bytes
            // after it.
            zapisz(f / "rezi.txt", std::string("Jan#A#1#\r\nOla#B\0#2#\r\n", 21));
            return f / "rezi.txt";
        },
        true},
    // Root reads this link's target too, and the read fails all the same.
    {"it cannot be read (so it was never loaded)",
        [](const Folder &f) {
            fs::create_symlink("/proc/self/mem", f / "rezi.txt");
            return f / "rezi.txt";
        },
        true},
};

void PrintTo(const Blad &b, std::ostream *os)
{
    *os << b.opis;
}

class NieudanyZapis : public testing::TestWithParam<Blad>
{
};

TEST_P(NieudanyZapis, ReportsAndChangesNothing)
{
    Folder folder;
    // The prepared path, which need not lie in the folder itself, as when a regular file stands
    // where its folder should be.
    fs::path plik = GetParam().przygotuj(folder);
    // Taken before the run so that any change the run makes to the folder, the file or its mode
    // shows.
    auto przed = folder.zawartosc();
    auto tresc = czytaj(plik);
    auto tryb_przed = tryb(plik);

    // One entry is offered; a run that gets past the start tries to save it at 0.
    Wynik w = uruchom(plik, "1\nNowy\nX\n1\n0\n");
    EXPECT_EQ(w.status, 1);
    if (GetParam().nieczytelny) {
        EXPECT_EQ(w.wyjscie, NIECZYTELNY);
    } else {
        // Checked first so substr never starts past the end of the output.
        ASSERT_GE(w.wyjscie.size(), BLAD_PLIKU.size());
        EXPECT_EQ(w.wyjscie.substr(w.wyjscie.size() - BLAD_PLIKU.size()), BLAD_PLIKU);
    }
    EXPECT_EQ(folder.zawartosc(), przed);
    EXPECT_EQ(czytaj(plik), tresc);
    EXPECT_EQ(tryb(plik), tryb_przed);
}

// One test per element of BLEDY.
INSTANTIATE_TEST_SUITE_P(Baza, NieudanyZapis, testing::ValuesIn(BLEDY));

// Things in the file's place that are no file, whose reading would never end:
// the start says so and ends, and the thing stays as it was.
TEST(NieudanyZapis, NoRegularFileIsReadOrReplaced)
{
    const CosNaMiejscu przypadki[] = {
        FIFO,
        {"a link to /dev/zero", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
            [](fs::file_status s) { return fs::is_symlink(s); }},
    };
    for (const CosNaMiejscu &c : przypadki) {
        SCOPED_TRACE(c.opis);
        Folder folder;
        const fs::path plik = c.postaw(folder);
        ASSERT_TRUE(c.jest(plik));

        Wynik w = uruchom(plik, "1\nNowy\nX\n1\n0\n");
        EXPECT_EQ(w.status, 1);
        EXPECT_EQ(w.wyjscie, NIECZYTELNY);
        EXPECT_TRUE(c.jest(plik));
        EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
    }
}

} // namespace
