// Opening a results file as "Otwórz plik" of the results table does
// (wczytajWyniki: the lines in their display form and the numbers of each),
// for files of 20,000, 200,000 and 400,000 draws of 20 numbers from 1..80.
//
// Time: the median of several opens in one process, one after another, as
// a user opens files; divided by the draws it shows whether the cost grows
// linearly (the last column is the time per draw against the smallest
// file's, target: about 1). Peak memory: each open once more in a child
// process, whose peak resident size less its size before the open is the
// memory the open took at its worst, held table included (the child hands
// back the free memory the parent's allocator kept and sets its high-water
// mark back first, so that neither hides nor adds to it); target: within 3
// times the file size.
//
//   bench_sorvane_otwarcie [opens]        (default 7)
#include "wyniki.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A results file of `ile` draws, one a day, of 20 numbers from 1..80.
bool ZapiszPlik(const QString &sciezka, int ile)
{
    QRandomGenerator los(20240601u);
    QByteArray bajty;
    QDate data(1900, 1, 1);
    for (int i = 1; i <= ile; ++i, data = data.addDays(1)) {
        ZbiorLiczb z;
        while (z.liczba() < 20)
            z.dodaj(1 + static_cast<int>(los.bounded(80)));
        bajty += QByteArray::number(i) + ". " + data.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + ' ';
        bool pierwsza = true;
        for (int n : liczbyZbioru(z)) {
            if (!pierwsza)
                bajty += ',';
            bajty += QByteArray::number(n);
            pierwsza = false;
        }
        bajty += "\r\n";
    }
    QFile f(sciezka);
    return f.open(QIODevice::WriteOnly) && f.write(bajty) == bajty.size();
}

// Resident size now, in KiB.
long rozmiarTeraz()
{
    long strony = 0, rezydentne = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const int n = std::fscanf(f, "%ld %ld", &strony, &rezydentne);
    std::fclose(f);
    return n == 2 ? rezydentne * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Peak resident size since the last reset, in KiB (VmHWM).
long szczytTeraz()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char linia[256];
    long kib = -1;
    while (std::fgets(linia, sizeof linia, f))
        if (std::sscanf(linia, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

// The peak memory of one open in a child process, in KiB; -1 on failure.
long szczytOtwarcia(const QString &sciezka, qsizetype linii)
{
    int potok[2];
    if (pipe(potok) != 0)
        return -1;
    const pid_t dziecko = fork();
    if (dziecko < 0)
        return -1;
    if (dziecko == 0) {
        close(potok[0]);
        // freeWindow memory the parent's allocator kept would let the open grow
        // without growing the resident size: hand it back first.
        malloc_trim(0);
        // The child starts with the parent's high-water mark: set it back.
        FILE *zeruj = std::fopen("/proc/self/clear_refs", "w");
        const bool wyzerowane = zeruj && std::fputs("5", zeruj) >= 0;
        if (zeruj)
            std::fclose(zeruj);
        const long przed = rozmiarTeraz();
        const std::optional<OdczytWynikow> odczyt = wczytajWyniki(sciezka);
        const long szczyt = szczytTeraz();
        long wynik = wyzerowane && odczyt && odczyt->tablica.rozmiar() == linii && przed >= 0 && szczyt >= 0
            ? szczyt - przed
            : -1;
        if (write(potok[1], &wynik, sizeof wynik) != sizeof wynik)
            _exit(1);
        _exit(0);
    }
    close(potok[1]);
    long wynik = -1;
    if (read(potok[0], &wynik, sizeof wynik) != sizeof wynik)
        wynik = -1;
    close(potok[0]);
    int status = 0;
    waitpid(dziecko, &status, 0);
    return wynik;
}

} // namespace

int main(int argc, char **argv)
{
    const int otwarc = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::printf("Opening a results file (median of %d opens in one process; peak in a child process):\n\n", otwarc);
    std::printf(
        "  %8s %10s %10s %12s %10s %10s\n", "draws", "file MiB", "open ms", "us per draw", "linear", "peak/file");
    double pierwszyNaLosowanie = 0;
    bool wCelu = true;
    for (const int ile : {20000, 200000, 400000}) {
        const QString sciezka = folder.filePath(QStringLiteral("wyniki%1.txt").arg(ile));
        if (!ZapiszPlik(sciezka, ile))
            return 1;
        const double rozmiar = static_cast<double>(QFile(sciezka).size());
        std::vector<double> czasy;
        for (int i = 0; i < otwarc; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const std::optional<OdczytWynikow> odczyt = wczytajWyniki(sciezka);
            czasy.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!odczyt || odczyt->tablica.rozmiar() != ile)
                return 1;
        }
        std::sort(czasy.begin(), czasy.end());
        const double ms = czasy[czasy.size() / 2];
        const double naLosowanie = ms * 1000.0 / ile;
        if (pierwszyNaLosowanie == 0)
            pierwszyNaLosowanie = naLosowanie;
        const long szczyt = szczytOtwarcia(sciezka, ile);
        const double stosunek = szczyt < 0 ? -1 : szczyt * 1024.0 / rozmiar;
        wCelu = wCelu && stosunek >= 0 && stosunek <= 3.0;
        std::printf("  %8d %10.1f %10.1f %12.3f %10.2f %10.2f\n", ile, rozmiar / 1048576.0, ms, naLosowanie,
            naLosowanie / pierwszyNaLosowanie, stosunek);
    }
    std::printf("\nPeak memory within 3 times the file size: %s\n", wCelu ? "yes" : "NO");
    return 0;
}
