// Test helpers: a scratch folder and the fixed texts of the dialogue.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>

namespace pomoc {

namespace fs = std::filesystem;

// A fresh folder from mkdtemp, removed with everything in it.
class Folder
{
public:
    Folder()
    {
        std::string wzor = (fs::temp_directory_path() / "rezi-test-XXXXXX").string();
        if (::mkdtemp(wzor.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        sciezka = wzor;
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(sciezka, ec);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    fs::path operator/(const std::string &nazwa) const { return sciezka / nazwa; }

    // Names of everything in the folder (to see that no temporary file is left).
    std::set<std::string> zawartosc() const
    {
        std::set<std::string> nazwy;
        for (const auto &wpis : fs::directory_iterator(sciezka))
            nazwy.insert(wpis.path().filename().string());
        return nazwy;
    }

    fs::path sciezka;
};

inline void zapisz(const fs::path &plik, const std::string &tekst)
{
    std::ofstream f(plik, std::ios::binary);
    f << tekst;
}

// The file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> czytaj(const fs::path &plik)
{
    std::FILE *f = std::fopen(plik.c_str(), "rb");
    if (f == nullptr)
        return std::nullopt;
    std::string tekst;
    char bufor[4096];
    for (std::size_t n; (n = std::fread(bufor, 1, sizeof bufor, f)) > 0;)
        tekst.append(bufor, n);
    bool blad = std::ferror(f) != 0;
    std::fclose(f);
    if (blad)
        return std::nullopt;
    return tekst;
}

inline unsigned tryb(const fs::path &plik)
{
    struct stat st;
    if (::lstat(plik.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

inline std::string menu(int wolne)
{
    return "Prosta baza teleadresowa.\n"
           "Wolnych wpisow: "
        + std::to_string(wolne)
        + "\n"
          "\n"
          "1. Dodaj nowy wpis\n"
          "2. Usun istniejacy wpis\n"
          "3. Pokaz zawartosc bazy\n"
          "0. Koniec pracy\n"
          "\n"
          "? ";
}

inline const std::string DODAJ = "Podaj imie: Podaj adres: Podaj numer telefonu: ";
inline const std::string USUN = "Usuwanie - podaj imie: ";
inline const std::string USUNIETO = "Usunieto wpis!\n";
inline const std::string NIE_MA = "Nie znaleziono takiego wpisu!\n";
inline const std::string PELNA = "Brak wolnych wpisow!!!\n";
inline const std::string BLAD_PLIKU = "Wystapil blad pliku!\n";
// Said at start, in place of the menu, of a rezi.txt that cannot be read.
inline const std::string NIECZYTELNY = "Nie mozna odczytac pliku rezi.txt!\nPlik pozostaje bez zmian.\n";

// A file of `n` entries "Imie<i>#Adres <i>#<i>#".
inline std::string pelny_plik(int n)
{
    std::string tekst;
    for (int i = 0; i < n; ++i)
        tekst += "Imie" + std::to_string(i) + "#Adres " + std::to_string(i) + "#" + std::to_string(i) + "#\r\n";
    return tekst;
}

} // namespace pomoc
