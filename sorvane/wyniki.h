// The results table without windows: the lines of the results file and their
// display form, the table of display lines with the numbers each holds,
// reading a results file (all of it, or the results of a date range),
// deleting a result from the file, the combination search and the last
// occurrences of every number.
//
// A results file holds one result per line: its sequence number, ". ", the
// date "dd.mm.yyyy", a blank and the numbers ascending, joined by ","
// ("17. 05.03.2001 2,7,80"). Its display line has ")=>" in place of the
// first ".", blanks for the commas and one blank at the end
// ("17)=> 05.03.2001 2 7 80 "), so that it holds its numbers by the rule of
// the numbers texts (liczby_tekstu.h) and its position and date hold none.
#pragma once

#include "kodowanie.h"
#include "liczby_tekstu.h"
#include "zaklady.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The display form of a file line: its first "." becomes ")=>" (a line
// without "." gets ")=>" in front), every "," a blank, and one blank is
// appended.
QString postacWyswietlana(QStringView liniaPliku);
// The file line of a display line in the table's form: ")=>" back to ".",
// the trailing blank dropped and the numbers after the date joined by ",".
// postacWyswietlana gives the display line back.
QString liniaPlikuZWyswietlanej(QStringView liniaWyswietlana);

// The display line of a new result numbered `numer`: the number, ")=> " and
// the result as the new-result dialog gives it (the date, then the numbers
// text: "05.03.2001 2 7 80 ").
QString liniaNowegoWyniku(qint64 numer, QStringView wynik);
// The sequence number of a display line: the part before its first ")" read
// as an integer. Throws std::runtime_error naming the text when it is none,
// with what shows nothing in it made visible (poczatekTekstu, formaty.h): a
// byte-order mark left in front of a line by joining two files is seen.
qint64 numerLinii(QStringView linia);
// How many numbers a file line has: one more than its commas.
int liczbaLiczbLinii(QStringView liniaPliku);

// The date of a file line, read by position: it starts two characters after
// the first "." (day, ".", month, ".", four-digit year); nothing when these
// characters are no valid date.
std::optional<QDate> dataLinii(QStringView liniaPliku);
// The date part of a display line: what follows its first ">" cut to its
// first 11 characters and its last one (" 05.03.2001 ").
QString czescDatyLinii(QStringView linia);
// The numbers text of a display line: the line without its number, ")=>",
// the blank and the date (" 2 7 80 ").
QString tekstLiczbLinii(QStringView linia);
// The last-occurrence line of n found in the display line `linia`:
// " 5 -  05.03.2001 ".
QString liniaWystapienia(int n, QStringView linia);
// A combination as the last-occurrence dialog shows it: " 3, 17, 25".
QString tekstKombinacji(const ZbiorLiczb &kombinacja);

// The display lines of the results table, each with the numbers it holds.
// The lines are kept one after another in a single UTF-8 buffer (they are
// dates and numbers, so a byte a character) and turned into text when asked
// for, so that a table takes little more memory than its file.
class TablicaWynikow
{
public:
    qsizetype rozmiar() const { return static_cast<qsizetype>(m_liczby.size()); }
    bool pusta() const { return m_liczby.empty(); }
    QString linia(qsizetype i) const { return zUtf8(bajtyLinii(i)); }
    const ZbiorLiczb &liczby(qsizetype i) const { return m_liczby[static_cast<std::size_t>(i)]; }
    // The numbers of every line, in the order of the lines.
    const std::vector<ZbiorLiczb> &wszystkieLiczby() const { return m_liczby; }
    // Every line, in order (a new list each time).
    QStringList linie() const;

    void dodaj(QStringView linia);
    void usun(qsizetype i);
    void wyczysc();
    // Room for `linii` more lines holding `bajtow` more bytes of UTF-8.
    void rezerwuj(qsizetype linii, qsizetype bajtow = 0);
    // Gives back the room reserved and not used.
    void dopasuj();

    // The first line from `od` on that holds every number of `wzorzec`;
    // -1 when none does.
    qsizetype szukaj(const ZbiorLiczb &wzorzec, qsizetype od) const;

private:
    QByteArrayView bajtyLinii(qsizetype i) const
    {
        const qsizetype od = i == 0 ? 0 : m_konce[static_cast<std::size_t>(i - 1)];
        return QByteArrayView(m_tekst.constData() + od, m_konce[static_cast<std::size_t>(i)] - od);
    }

    QByteArray m_tekst; // every line's UTF-8, one after another
    std::vector<qsizetype> m_konce; // where each line ends in m_tekst
    std::vector<ZbiorLiczb> m_liczby;
};

// The largest results file read (about 800,000 draws); a larger one is
// refused before anything is allocated for it.
inline constexpr qint64 NajwiecejBajtowPlikuWynikow = 64 * 1024 * 1024;

// A results file read in full: every line in its display form, and how many
// numbers its last line has (0 for a file without lines; at most the 80 of
// the field).
struct OdczytWynikow
{
    TablicaWynikow tablica;
    int rozmiarOstatniego = 0;
};
// Nothing when the file cannot be read.
std::optional<OdczytWynikow> wczytajWyniki(const QString &sciezka);
// The results of the file dated from `od` to `do_`, both days included, in
// their display form. Nothing when the file cannot be read or a line's date
// is no valid date.
std::optional<TablicaWynikow> wczytajWynikiZPrzedzialu(const QString &sciezka, const QDate &od, const QDate &do_);

// Called at the start of every step of a long computation with the count of
// steps done; false stops the computation.
using KrokPostepu = std::function<bool(qint64 zrobione)>;

// Adds the file line of a result at the end of an existing results file;
// false when the file cannot be read or replaced (it is then as it was).
// The file is written anew, in UTF-8 with CR LF, and a byte-order mark that
// started it still does (as after a deletion).
bool dopiszWynik(const QString &sciezka, const QString &liniaPliku);
// Copies the results file `zrodlo` byte for byte (its line ends kept) under
// the name `cel`; false when it
// cannot be read or `cel` cannot be replaced (`cel` is then as it was).
bool kopiujPlikWynikow(const QString &zrodlo, const QString &cel);

enum class WynikUsuwania { usunieto, NieZnaleziono, Przerwano, Blad };
// Drops from the results file every line whose display form is `wybrana`;
// one step per file line, as the file is read. While the new file is
// written, `dalej` (when given) is asked before each line it writes and
// before its rename whether to go on. The file is replaced through a temporary file in
// its folder (zapis_pliku.h): stopped, failed or holding no such line
// (NieZnaleziono), it stays byte for byte as it was. A byte-order mark that
// started the file starts it again: other programs may look for it.
WynikUsuwania usunWynikZPliku(
    const QString &sciezka, QStringView wybrana, const KrokPostepu &krok, const std::function<bool()> &dalej = {});

// The last-occurrence lines of the numbers of `nowe`, taken from the display
// line `linia`, into their entries (n - 1) of `wystapienia`.
void wpiszWystapienia(std::array<QString, 80> &wystapienia, const ZbiorLiczb &nowe, QStringView linia);

// The last-occurrence line of every number 1..80 (entry n - 1), taken from
// the latest line of the table that holds it; empty for a number no line
// holds. One step per line, from the last to the first, until every number
// is found (the earlier lines could change nothing); nothing when stopped.
// `krok` is called as a KrokPostepu; the loops are templates so that a step
// costs no more than the progress's own test.
template<class Krok>
std::optional<std::array<QString, 80>> ostatnieWystapienia(const TablicaWynikow &tablica, Krok &&krok)
{
    std::array<QString, 80> wystapienia;
    // The numbers not found yet; each line adds those of them it holds.
    ZbiorLiczb brak {~quint64(0), 0xFFFF};
    qint64 zrobione = 0;
    for (qsizetype i = tablica.rozmiar() - 1; i >= 0 && (brak.dolne | brak.gorne) != 0; --i, ++zrobione) {
        if (!krok(zrobione))
            return std::nullopt;
        const ZbiorLiczb &z = tablica.liczby(i);
        const ZbiorLiczb nowe {z.dolne & brak.dolne, z.gorne & brak.gorne};
        if ((nowe.dolne | nowe.gorne) == 0)
            continue;
        brak.dolne &= ~nowe.dolne;
        brak.gorne &= ~nowe.gorne;
        wpiszWystapienia(wystapienia, nowe, tablica.linia(i));
    }
    return wystapienia;
}

// The latest line that holds every number of `kombinacja`, testing from the
// last line up, one step per line tested; -1 when none does, nothing when
// stopped.
template<class Krok>
std::optional<qsizetype> ostatniaZKombinacja(const TablicaWynikow &tablica, const ZbiorLiczb &kombinacja, Krok &&krok)
{
    qint64 zrobione = 0;
    for (qsizetype i = tablica.rozmiar() - 1; i >= 0; --i, ++zrobione) {
        if (!krok(zrobione))
            return std::nullopt;
        if (zawieraWszystkie(tablica.liczby(i), kombinacja))
            return i;
    }
    return -1;
}
