#include "baza.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace rezi {

namespace fs = std::filesystem;

namespace {

// Answer limits: an answer keeps at most one character less.
constexpr std::size_t ROZMIAR_WYBORU = 4;
constexpr std::size_t ROZMIAR_USUWANEGO = 256;

// ---- file -----------------------------------------------------------------

// Splits at CR LF, LF and a lone CR; a last line without line end counts too.
std::vector<std::string_view> podziel_na_linie(std::string_view tekst)
{
    std::vector<std::string_view> linie;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        if (tekst[i] != '\n' && tekst[i] != '\r')
            continue;
        linie.push_back(tekst.substr(poczatek, i - poczatek));
        if (tekst[i] == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n')
            ++i;
        poczatek = i + 1;
    }
    if (poczatek < tekst.size())
        linie.push_back(tekst.substr(poczatek));
    return linie;
}

// ---- characters -----------------------------------------------------------

// Limits count characters, not bytes: a UTF-8 letter is one character, as it
// was in the single-byte code pages of the earlier Windows version, and a cut
// never splits one (the file would hold a broken byte). A byte that starts no
// valid sequence counts as a character of its own.

// How many continuation bytes the byte `b` announces.
std::size_t dalsze_bajty(unsigned char b)
{
    if (b >= 0xc2 && b <= 0xdf)
        return 1;
    if (b >= 0xe0 && b <= 0xef)
        return 2;
    if (b >= 0xf0 && b <= 0xf4)
        return 3;
    return 0;
}

bool bajt_dalszy(int b)
{
    return b >= 0x80 && b <= 0xbf;
}

// The byte length of the first `znaki` characters of `tekst`.
std::size_t dlugosc_znakow(std::string_view tekst, std::size_t znaki)
{
    std::size_t pos = 0;
    for (; znaki > 0 && pos < tekst.size(); --znaki) {
        std::size_t dalsze = dalsze_bajty(static_cast<unsigned char>(tekst[pos++]));
        for (; dalsze > 0 && pos < tekst.size() && bajt_dalszy(static_cast<unsigned char>(tekst[pos])); --dalsze)
            ++pos;
    }
    return pos;
}

// The field from `pos` to the next "#" (or the end of the line), cut to the
// slot; `pos` moves past the "#", so a long field never spills into the next.
std::string nastepne_pole(std::string_view linia, std::size_t &pos, std::size_t rozmiar)
{
    std::size_t koniec = std::min(linia.find('#', pos), linia.size());
    std::string_view pole = linia.substr(pos, koniec - pos);
    pos = std::min(koniec + 1, linia.size());
    return std::string(pole.substr(0, dlugosc_znakow(pole, rozmiar - 1)));
}

// Reads the whole file. Sets `brak` when there is no such file; false when it
// exists but cannot be read.
bool czytaj_plik(const fs::path &plik, std::string &tekst, bool &brak)
{
    brak = false;
    // Not blocking, so that a FIFO in its place does not hang the start.
    int fd = ::open(plik.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        brak = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    // Only a regular file is a book: a device such as /dev/zero never ends,
    // and saving would not replace it anyway.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char bufor[8192];
    for (;;) {
        ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        tekst.append(bufor, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool zapisz_wszystko(int fd, std::string_view tekst)
{
    while (!tekst.empty()) {
        ssize_t n = ::write(fd, tekst.data(), tekst.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        tekst.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes `tekst` to a new file in the folder of `plik` and renames it over
// `plik`; on any failure the temporary file is removed and `plik` stays as it
// was.
bool zapisz_przez_plik_tymczasowy(const fs::path &plik, std::string_view tekst)
{
    // A link to the book is kept and the file it leads to is replaced, as
    // writing to the link would do: renaming over the link itself would leave
    // the file behind it without the changes.
    fs::path cel = plik;
    std::error_code ec;
    if (fs::is_symlink(plik, ec)) {
        fs::path prawdziwy = fs::canonical(plik, ec);
        if (!ec)
            cel = prawdziwy;
    }
    mode_t tryb;
    struct stat st;
    if (::stat(cel.c_str(), &st) == 0) {
        // The permission bits are checked here because root would pass access().
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(cel.c_str(), W_OK) != 0)
            return false;
        tryb = st.st_mode & 0777;
    } else if (errno == ENOENT) {
        mode_t maska = ::umask(0);
        ::umask(maska);
        tryb = 0666 & ~maska;
    } else {
        return false;
    }

    fs::path folder = cel.parent_path();
    if (folder.empty())
        folder = ".";
    std::string tymczasowy = (folder / ("." + cel.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tymczasowy.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, tryb) == 0 && zapisz_wszystko(fd, tekst) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tymczasowy.c_str(), cel.c_str()) == 0;
    if (!ok)
        ::unlink(tymczasowy.c_str());
    return ok;
}

// ---- console --------------------------------------------------------------

// Takes the continuation bytes of the character that the byte `c` starts,
// adding them to `tekst` unless it is null.
void reszta_znaku(std::istream &in, int c, std::string *tekst)
{
    if (c == std::istream::traits_type::eof())
        return;
    for (std::size_t dalsze = dalsze_bajty(static_cast<unsigned char>(c)); dalsze > 0 && bajt_dalszy(in.peek());
         --dalsze) {
        int b = in.get();
        if (tekst != nullptr)
            tekst->push_back(static_cast<char>(b));
    }
}

struct Odpowiedz
{
    std::string tekst;
    bool koniec_wejscia = false; // nothing could be read any more
};

// Takes the characters of the input line up to its line end (LF, or CR LF
// from a Windows pipe), at most limit - 1 of them, then reads and drops one
// more character: the line end when the line fitted, else the limit-th
// character, and the rest of the line stays for the next question.
Odpowiedz wczytaj_odpowiedz(std::istream &in, std::size_t limit)
{
    Odpowiedz odp;
    for (std::size_t znaki = 0; znaki + 1 < limit; ++znaki) {
        int c = in.get();
        if (c == std::istream::traits_type::eof()) {
            odp.koniec_wejscia = odp.tekst.empty();
            return odp;
        }
        if (c == '\n' || (c == '\r' && in.peek() == '\n')) {
            if (c == '\r')
                in.get();
            return odp;
        }
        odp.tekst.push_back(static_cast<char>(c));
        reszta_znaku(in, c, &odp.tekst);
    }
    // A CR LF line end counts as one character here, as the LF alone would.
    int c = in.get();
    if (c == '\r' && in.peek() == '\n')
        in.get();
    reszta_znaku(in, c, nullptr);
    return odp;
}

// A typed field must not break the file: "#" and control characters become
// ZNAK_ZASTEPCZY.
std::string oczysc_pole(std::string tekst)
{
    for (char &c : tekst) {
        auto u = static_cast<unsigned char>(c);
        if (c == '#' || u < 0x20 || u == 0x7f)
            c = ZNAK_ZASTEPCZY;
    }
    return tekst;
}

void wypisz_linie(std::ostream &out, std::string_view tekst)
{
    out << tekst << '\n';
    out.flush();
}

void wypisz_zachete(std::ostream &out, std::string_view tekst)
{
    out << tekst;
    out.flush();
}

void pokaz_menu(std::ostream &out, int wolne)
{
    wypisz_linie(out, "Prosta baza teleadresowa.");
    wypisz_linie(out, "Wolnych wpisow: " + std::to_string(wolne));
    wypisz_linie(out, "");
    wypisz_linie(out, "1. Dodaj nowy wpis");
    wypisz_linie(out, "2. Usun istniejacy wpis");
    wypisz_linie(out, "3. Pokaz zawartosc bazy");
    wypisz_linie(out, "0. Koniec pracy");
    wypisz_linie(out, "");
    wypisz_zachete(out, "? ");
}

void dodaj(Baza &baza, std::istream &in, std::ostream &out)
{
    if (baza.liczba_wpisow >= MAX_WPISOW) {
        wypisz_linie(out, "Brak wolnych wpisow!!!");
        return;
    }
    auto wolny = std::find_if(baza.imiona.begin(), baza.imiona.end(), [](const auto &s) { return s.empty(); });
    auto i = static_cast<std::size_t>(wolny - baza.imiona.begin());
    wypisz_zachete(out, "Podaj imie: ");
    std::string imie = oczysc_pole(wczytaj_odpowiedz(in, ROZMIAR_IMIENIA).tekst);
    wypisz_zachete(out, "Podaj adres: ");
    std::string adres = oczysc_pole(wczytaj_odpowiedz(in, ROZMIAR_ADRESU).tekst);
    wypisz_zachete(out, "Podaj numer telefonu: ");
    std::string telefon = oczysc_pole(wczytaj_odpowiedz(in, ROZMIAR_TELEFONU).tekst);
    if (imie.empty())
        return; // the slot stays free
    baza.imiona[i] = std::move(imie);
    baza.adresy[i] = std::move(adres);
    baza.telefony[i] = std::move(telefon);
    ++baza.liczba_wpisow;
}

void usun(Baza &baza, std::istream &in, std::ostream &out)
{
    wypisz_zachete(out, "Usuwanie - podaj imie: ");
    // A name as typed matches, and so does its cleaned form, which the name
    // typed when adding was stored as; a name loaded from a file edited by
    // other means may still hold a TAB and is found as typed.
    std::string imie = wczytaj_odpowiedz(in, ROZMIAR_USUWANEGO).tekst;
    std::string oczyszczone = oczysc_pole(imie);
    auto trafiony = imie.empty() ? baza.imiona.end()
                                 : std::find_if(baza.imiona.begin(), baza.imiona.end(),
                                     [&](const std::string &s) { return s == imie || s == oczyszczone; });
    if (trafiony == baza.imiona.end()) {
        wypisz_linie(out, "Nie znaleziono takiego wpisu!");
        return;
    }
    auto i = static_cast<std::size_t>(trafiony - baza.imiona.begin());
    baza.imiona[i].clear();
    baza.adresy[i].clear();
    baza.telefony[i].clear();
    --baza.liczba_wpisow;
    wypisz_linie(out, "Usunieto wpis!");
}

void pokaz(const Baza &baza, std::ostream &out)
{
    for (std::size_t i = 0; i < MAX_WPISOW; ++i) {
        if (!baza.imiona[i].empty())
            wypisz_linie(out, baza.imiona[i] + '\t' + baza.adresy[i] + '\t' + baza.telefony[i]);
    }
    wypisz_linie(out, "");
}

} // namespace

void Baza::wczytaj_baze(const fs::path &plik)
{
    std::string tekst;
    bool brak = false;
    if (!czytaj_plik(plik, tekst, brak)) {
        blad_odczytu = !brak;
        return;
    }
    // No text of this format holds a zero byte: such a file (UTF-16 text from
    // a Windows editor, a binary file) is not ours to read, nor to overwrite.
    if (tekst.find('\0') != std::string::npos) {
        blad_odczytu = true;
        return;
    }
    // The UTF-8 mark that Windows editors put before the text is no part of
    // the first name.
    if (tekst.starts_with("\xEF\xBB\xBF"))
        tekst.erase(0, 3);
    // Each line holding a "#" is a record and takes the next slot, even when
    // its name is empty (the slot then stays free). Lines without "#" (blank
    // lines, stray text) are no record.
    std::size_t rekordy = 0;
    for (std::string_view linia : podziel_na_linie(tekst)) {
        if (rekordy == MAX_WPISOW) {
            if (!linia.empty())
                nadmiar.emplace_back(linia);
            continue;
        }
        if (linia.find('#') == std::string_view::npos)
            continue;
        std::size_t i = rekordy++;
        std::size_t pos = 0;
        std::string imie = nastepne_pole(linia, pos, ROZMIAR_IMIENIA);
        std::string adres = nastepne_pole(linia, pos, ROZMIAR_ADRESU);
        std::string telefon = nastepne_pole(linia, pos, ROZMIAR_TELEFONU);
        if (imie.empty())
            continue;
        imiona[i] = std::move(imie);
        adresy[i] = std::move(adres);
        telefony[i] = std::move(telefon);
    }
}

bool Baza::zapisz_baze(const fs::path &plik) const
{
    // What could not be read must not be overwritten.
    if (blad_odczytu)
        return false;
    std::string tekst;
    for (std::size_t i = 0; i < MAX_WPISOW; ++i) {
        if (!imiona[i].empty())
            tekst += imiona[i] + '#' + adresy[i] + '#' + telefony[i] + "#\r\n";
    }
    for (const std::string &linia : nadmiar)
        tekst += linia + "\r\n";
    return zapisz_przez_plik_tymczasowy(plik, tekst);
}

int Baza::policz_wpisy() const
{
    return static_cast<int>(std::count_if(imiona.begin(), imiona.end(), [](const auto &s) { return !s.empty(); }));
}

int run(std::istream &in, std::ostream &out, const fs::path &file)
{
    Baza baza;
    baza.wczytaj_baze(file);
    // A book that exists but cannot be read could not be saved either (that
    // would wipe the entries never loaded): said before anything is typed
    // into a run that would be lost, and the file is left as it is.
    if (baza.blad_odczytu) {
        wypisz_linie(out, "Nie mozna odczytac pliku " + file.filename().string() + "!");
        wypisz_linie(out, "Plik pozostaje bez zmian.");
        return 1;
    }
    baza.liczba_wpisow = baza.policz_wpisy();
    for (bool dalej = true; dalej;) {
        pokaz_menu(out, MAX_WPISOW - baza.liczba_wpisow);
        Odpowiedz wybor = wczytaj_odpowiedz(in, ROZMIAR_WYBORU);
        if (wybor.koniec_wejscia)
            break;
        switch (wybor.tekst.empty() ? '\0' : wybor.tekst[0]) {
        case '1':
            dodaj(baza, in, out);
            break;
        case '2':
            usun(baza, in, out);
            break;
        case '3':
            pokaz(baza, out);
            break;
        case '0':
            dalej = false;
            break;
        default:
            break;
        }
    }
    if (!baza.zapisz_baze(file)) {
        wypisz_linie(out, "Wystapil blad pliku!");
        return 1;
    }
    return 0;
}

} // namespace rezi
