// baza, the console address book: up to 256 entries of name, address and
// telephone number, loaded from a text file at start, edited through a numbered
// menu and written back at the end.
//
// File format: one line per entry, name "#" address "#" telephone "#", lines
// ending in CR LF (CR LF, LF and a lone CR are all read as line ends).
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace rezi {

inline constexpr int MAX_WPISOW = 256;

// Sizes of the slots; a slot holds one character less than its size. A
// character is a UTF-8 character, whatever its number of bytes.
inline constexpr std::size_t ROZMIAR_IMIENIA = 64;
inline constexpr std::size_t ROZMIAR_ADRESU = 64;
inline constexpr std::size_t ROZMIAR_TELEFONU = 16;

// Typed in place of "#" and of control characters, which the file cannot hold.
inline constexpr char ZNAK_ZASTEPCZY = '_';

class Baza
{
public:
    // Three parallel tables; a slot is free exactly when its name is empty.
    std::array<std::string, MAX_WPISOW> imiona;
    std::array<std::string, MAX_WPISOW> adresy;
    std::array<std::string, MAX_WPISOW> telefony;
    int liczba_wpisow = 0;

    // Lines of the file after its 256th record, written back unchanged after
    // the entries so that nothing of the file is lost.
    std::vector<std::string> nadmiar;
    // The file exists but could not be read: it must not be replaced.
    bool blad_odczytu = false;

    // Loads the file into empty tables. A missing file gives an empty book; an
    // unreadable one too, and sets blad_odczytu.
    void wczytaj_baze(const std::filesystem::path &plik);
    // Writes the used slots (and nadmiar) through a temporary file in the same
    // folder renamed over the file. False when nothing was replaced: the file
    // is not a regular file, has no write permission bits or is not writable,
    // or any step of the writing failed.
    bool zapisz_baze(const std::filesystem::path &plik) const;

    int policz_wpisy() const;
};

// The whole program: loads `file`, runs the menu on `in`/`out` until "0" or
// the end of the input, saves. Returns the exit status: 1 when saving failed,
// or at once, before the menu, when `file` exists but cannot be read.
int run(std::istream &in, std::ostream &out, const std::filesystem::path &file);

} // namespace rezi
