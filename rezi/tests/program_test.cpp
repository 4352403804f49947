// The built program run as a user runs it: in its own folder, answers piped in,
// output read from a pipe, exit status from the shell.
#include "pomoc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pomoc;

namespace {

struct Przebieg
{
    int status;
    std::string wyjscie;
};

// Runs baza in `folder` with `wejscie` on its standard input; `ustawienia` are
// shell commands run first in the same shell (limits, signal dispositions).
Przebieg uruchom_program(const Folder &folder, const std::string &wejscie, const std::string &ustawienia = "")
{
    Folder wejscia;
    zapisz(wejscia / "wejscie.txt", wejscie);
    std::string polecenie = "cd '" + folder.sciezka.string() + "' && " + ustawienia + "cat '"
        + (wejscia / "wejscie.txt").string() + "' | '" BAZA_EXE "'";
    FILE *potok = ::popen(polecenie.c_str(), "r");
    if (potok == nullptr)
        return {-1, ""};
    std::string wyjscie;
    char bufor[4096];
    for (std::size_t n; (n = std::fread(bufor, 1, sizeof bufor, potok)) > 0;)
        wyjscie.append(bufor, n);
    int stan = ::pclose(potok);
    return {WIFEXITED(stan) ? WEXITSTATUS(stan) : -1, wyjscie};
}

TEST(Program, DialogueThroughAPipeEndsWithTheInput)
{
    const std::string a63(63, 'a');
    Folder folder;
    Przebieg p = uruchom_program(folder,
        "1\nJan\nPolna 1\n555\n"
        "31\n"
        "1234\nPolna\n555\n"
        "1\n"
            + a63 + "Xbcdefg\n777\n"
            + "3\n"
              "2\njan\n");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.wyjscie,
        menu(256) + DODAJ + menu(255) + "Jan\tPolna 1\t555\n\n" + menu(255) + DODAJ + menu(255) + DODAJ + menu(254)
            + "Jan\tPolna 1\t555\n" + a63 + "\tbcdefg\t777\n\n" + menu(254) + USUN + NIE_MA + menu(254));
    EXPECT_EQ(czytaj(folder / "rezi.txt"), "Jan#Polna 1#555#\r\n" + a63 + "#bcdefg#777#\r\n");
    EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
}

TEST(Program, FailedSaveExitsWithStatusOneAndKeepsTheFile)
{
    struct Przypadek
    {
        const char *opis;
        std::string ustawienia;
        unsigned tryb;
    };
    // The second case lets the writing itself fail part-way: the file size
    // limit holds for root too. The shell leaves the signal as it is, so the
    // program itself must keep the signal from ending it.
    const Przypadek przypadki[] = {
        {"read-only rezi.txt", "", 0444},
        {"write error in the middle of the file", "ulimit -f 1 && ", 0644},
    };
    const std::string stary = pelny_plik(40); // more than the 512 bytes the limit allows
    for (const Przypadek &c : przypadki) {
        SCOPED_TRACE(c.opis);
        Folder folder;
        fs::path plik = folder / "rezi.txt";
        zapisz(plik, stary);
        ::chmod(plik.c_str(), c.tryb);

        Przebieg p = uruchom_program(folder, "1\nNowy\nX\n1\n", c.ustawienia);
        EXPECT_EQ(p.status, 1);
        EXPECT_EQ(p.wyjscie, menu(216) + DODAJ + menu(215) + BLAD_PLIKU);
        EXPECT_EQ(czytaj(plik), stary);
        EXPECT_EQ(tryb(plik), c.tryb);
        EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
    }
}

// A book with a NUL byte cannot be read: the program says so at start,
// before it asks anything, so no entry is typed into a run that could not be
// saved; the file stays byte for byte.
TEST(Program, UnreadableBookIsSaidAtStartAndLeftAlone)
{
    Folder folder;
    const std::string stary("Jan#A#1#\r\nOla#B\0#2#\r\n", 21);
    zapisz(folder / "rezi.txt", stary);
    Przebieg p = uruchom_program(folder, "1\nEwa\nLipowa 2\n777\n0\n");
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.wyjscie, NIECZYTELNY);
    EXPECT_EQ(czytaj(folder / "rezi.txt"), stary);
    EXPECT_EQ(folder.zawartosc(), std::set<std::string> {"rezi.txt"});
}

// The output goes into a pipe whose reader has already gone, as when the
// output is piped into a program that ends early. The signal is set to its
// default in the child, whatever the test runner does with it.
TEST(Program, OutputReaderGoneStillSavesTheBook)
{
    Folder folder;
    Folder wejscia;
    zapisz(wejscia / "wejscie.txt", "1\nJan\nPolna 1\n555\n0\n");
    int wejscie = ::open((wejscia / "wejscie.txt").c_str(), O_RDONLY);
    ASSERT_GE(wejscie, 0);
    int potok[2];
    ASSERT_EQ(::pipe(potok), 0);
    ::close(potok[0]);

    pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        if (::chdir(folder.sciezka.c_str()) != 0 || ::dup2(wejscie, 0) < 0 || ::dup2(potok[1], 1) < 0)
            ::_exit(127);
        ::execl(BAZA_EXE, BAZA_EXE, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(potok[1]);
    ::close(wejscie);
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFEXITED(stan)) << "ended by signal " << WTERMSIG(stan);
    EXPECT_EQ(WEXITSTATUS(stan), 0);
    EXPECT_EQ(czytaj(folder / "rezi.txt"), "Jan#Polna 1#555#\r\n");
}

} // namespace
