/*
 * Converts results-file lines to and from their display form, reads their sequence number, date
 * and numbers by position, and keeps a compact table of display lines. The readers stream a file
 * line by line through czytajLiniePoKolei, turning each line into its display form in one reused
 * QString and appending it to a TablicaWynikow. The table keeps three parallel sequences that
 * dodaj and usun keep the same length: each line's bytes in m_tekst, its end offset in m_konce and
 * its number set in m_liczby. Writes go through czytajLinie and zapiszLinie and carry a leading
 * byte-order mark over.
 */
#include "wyniki.h"

#include "formaty.h"
#include "liczby_tekstu.h"
#include "pliki_tekstowe.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The display form of a file line into `wynik`, whose memory is used again.
void wpiszPostacWyswietlana(QStringView liniaPliku, QString &wynik)
{
    const qsizetype kropka = liniaPliku.indexOf(u'.');
    wynik.resize(0);
    // The display line is the file line plus 3 (")=>" less the replaced "." plus the final blank),
    // or plus 4 when there is no "." to replace.
    wynik.reserve(liniaPliku.size() + (kropka < 0 ? 4 : 3));
    if (kropka < 0) {
        wynik.append(QLatin1String(")=>"));
        wynik.append(liniaPliku);
    } else {
        wynik.append(liniaPliku.left(kropka));
        wynik.append(QLatin1String(")=>"));
        wynik.append(liniaPliku.sliced(kropka + 1));
    }
    // Example: "17. 05.03.2001 2,7,80" has its "." at 2 and becomes "17)=> 05.03.2001 2 7 80 "; a
    // comma before the first "." would become a blank too.
    wynik.replace(u',', u' ');
    wynik.append(u' ');
}

} // namespace

QString postacWyswietlana(QStringView liniaPliku)
{
    QString wynik;
    wpiszPostacWyswietlana(liniaPliku, wynik);
    return wynik;
}

QString liniaPlikuZWyswietlanej(QStringView liniaWyswietlana)
{
    QStringView l = liniaWyswietlana;
    // Only the one blank that postacWyswietlana appends is dropped.
    if (l.endsWith(u' '))
        l.chop(1);
    const qsizetype znak = l.indexOf(u")=>");
    QString wynik;
    wynik.reserve(l.size());
    // Without ")=>" the text comes back unchanged apart from that blank.
    if (znak < 0) {
        wynik.append(l);
        return wynik;
    }
    wynik.append(l.left(znak));
    wynik.append(u'.');
    // ". ", the date, then the numbers, which are joined by commas.
    const qsizetype poczatek = wynik.size();
    wynik.append(l.sliced(znak + 3));
    // The search starts one past the blank before the date, so it finds the blank after the date.
    // Example: "17." plus " 05.03.2001 2 7 80" has that blank at 14, and only the blanks after it
    // become commas, giving "17. 05.03.2001 2,7,80".
    const qsizetype poDacie = wynik.indexOf(u' ', poczatek + 1);
    if (poDacie >= 0)
        for (qsizetype i = poDacie + 1; i < wynik.size(); ++i)
            if (wynik[i] == u' ')
                wynik[i] = u',';
    return wynik;
}

QString liniaNowegoWyniku(qint64 numer, QStringView wynik)
{
    QString linia = QString::number(numer) + QStringLiteral(")=> ");
    linia.append(wynik);
    return linia;
}

qint64 numerLinii(QStringView linia)
{
    const qsizetype nawias = linia.indexOf(u')');
    // A line without ")" is read whole.
    const QStringView tekst = nawias < 0 ? linia : linia.left(nawias);
    bool dobra = false;
    const qint64 numer = tekst.toLongLong(&dobra);
    if (!dobra)
        throw std::runtime_error(QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.")
                                     .arg(poczatekTekstu(tekst.toString()))
                                     .toStdString());
    return numer;
}

int liczbaLiczbLinii(QStringView liniaPliku)
{
    // An empty line counts as one number as well.
    return 1 + static_cast<int>(liniaPliku.count(u','));
}

namespace {

// A field of a date: at least one character, digits only.
std::optional<int> poleDaty(QStringView linia, qsizetype od, qsizetype ile)
{
    // A field starting past the end is missing; one cut short by the end is read from what is
    // left, so a line ending in "5" reads day 5.
    if (od >= linia.size())
        return std::nullopt;
    const QStringView pole = linia.sliced(od, std::min(ile, linia.size() - od));
    int wartosc = 0;
    for (const QChar c : pole) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wartosc = wartosc * 10 + (c.unicode() - u'0');
    }
    return wartosc;
}

} // namespace

std::optional<QDate> dataLinii(QStringView liniaPliku)
{
    // For "17. 05.03.2001" the "." is at 2, so the day is read at 4, the month at 7 and the year
    // at 10. Without any "." the start is 1.
    const qsizetype start = liniaPliku.indexOf(u'.') + 2;
    const std::optional<int> dzien = poleDaty(liniaPliku, start, 2);
    const std::optional<int> miesiac = poleDaty(liniaPliku, start + 3, 2);
    const std::optional<int> rok = poleDaty(liniaPliku, start + 6, 4);
    // A year below 1 is refused here, and QDate refuses impossible days such as 31.02.
    if (!dzien || !miesiac || !rok || *rok < 1)
        return std::nullopt;
    const QDate data(*rok, *miesiac, *dzien);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QString czescDatyLinii(QStringView linia)
{
    // Without ">", indexOf gives -1 and the whole line is taken.
    const QStringView reszta = linia.sliced(linia.indexOf(u'>') + 1);
    QString czesc;
    if (reszta.isEmpty())
        return czesc;
    czesc.reserve(12);
    czesc.append(reszta.left(11));
    czesc.append(reszta.right(1));
    return czesc;
}

QString tekstLiczbLinii(QStringView linia)
{
    // Adding 12 skips ">", the blank and the ten-character date. In "17)=> 05.03.2001 2 7 80 " the
    // ">" is at 4, so od = 16 and the result is " 2 7 80 ".
    const qsizetype od = linia.indexOf(u'>') + 12;
    return od >= linia.size() ? QString() : linia.sliced(od).toString();
}

namespace {

QString wystapienieZDaty(int n, const QString &czescDaty)
{
    // Built in place: the 80 lines cost next to nothing beside the loop.
    QString linia;
    linia.reserve(6 + czescDaty.size());
    linia.append(QLatin1Char(' '));
    // Numbers below 10 get one digit and larger ones two.
    if (n >= 10)
        linia.append(QLatin1Char(char('0' + n / 10)));
    linia.append(QLatin1Char(char('0' + n % 10)));
    linia.append(QLatin1String(" - "));
    linia.append(czescDaty);
    return linia;
}

} // namespace

QString liniaWystapienia(int n, QStringView linia)
{
    return wystapienieZDaty(n, czescDatyLinii(linia));
}

QString tekstKombinacji(const ZbiorLiczb &kombinacja)
{
    QString tekst;
    for (const int n : liczbyZbioru(kombinacja)) {
        if (!tekst.isEmpty())
            tekst += QLatin1Char(',');
        // Every number gets a blank in front and all but the first a comma, so {3, 17, 25} gives "
        // 3, 17, 25".
        tekst += QLatin1Char(' ') + QString::number(n);
    }
    return tekst;
}

QStringList TablicaWynikow::linie() const
{
    QStringList wynik;
    wynik.reserve(rozmiar());
    for (qsizetype i = 0; i < rozmiar(); ++i)
        wynik.append(linia(i));
    return wynik;
}

void TablicaWynikow::dodaj(QStringView linia)
{
    // The number set is pushed first; the end offset pushed last keeps m_konce and m_liczby the
    // same length.
    m_liczby.push_back(liczbyTekstu(linia));
    // Lines are ASCII as a rule: their characters are copied as bytes, and
    // only a line with others is encoded.
    const qsizetype przed = m_tekst.size();
    m_tekst.resize(przed + linia.size());
    char *cel = m_tekst.data() + przed;
    bool ascii = true;
    for (const QChar c : linia) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
        *cel++ = static_cast<char>(c.unicode());
    }
    // The loop already wrote one byte per character up to the first non-ASCII one; those bytes are
    // cut off again and the whole line goes in as UTF-8.
    if (!ascii) {
        m_tekst.resize(przed);
        m_tekst.append(linia.toUtf8());
    }
    m_konce.push_back(m_tekst.size());
}

void TablicaWynikow::usun(qsizetype i)
{
    const auto k = static_cast<std::size_t>(i);
    // i must be a valid index; nothing checks it.
    const qsizetype od = i == 0 ? 0 : m_konce[k - 1];
    const qsizetype dlugosc = m_konce[k] - od;
    m_tekst.remove(od, dlugosc);
    for (std::size_t j = k + 1; j < m_konce.size(); ++j)
        m_konce[j] -= dlugosc;
    m_konce.erase(m_konce.begin() + i);
    m_liczby.erase(m_liczby.begin() + i);
}

void TablicaWynikow::wyczysc()
{
    m_tekst.clear();
    m_konce.clear();
    m_liczby.clear();
}

void TablicaWynikow::rezerwuj(qsizetype linii, qsizetype bajtow)
{
    // The room asked for is counted beyond the current size, not the current capacity.
    m_tekst.reserve(m_tekst.size() + bajtow);
    m_konce.reserve(m_konce.size() + static_cast<std::size_t>(linii));
    m_liczby.reserve(m_liczby.size() + static_cast<std::size_t>(linii));
}

void TablicaWynikow::dopasuj()
{
    m_tekst.squeeze();
    m_konce.shrink_to_fit();
    m_liczby.shrink_to_fit();
}

qsizetype TablicaWynikow::szukaj(const ZbiorLiczb &wzorzec, qsizetype od) const
{
    for (qsizetype i = std::max<qsizetype>(od, 0); i < rozmiar(); ++i)
        if (zawieraWszystkie(liczby(i), wzorzec))
            return i;
    return -1;
}

namespace {

// The room the display lines of a file take at most: a line's first "."
// becomes ")=>" (or ")=>" comes in front) and a blank is appended.
qsizetype bajtowWyswietlanych(qsizetype linii, qint64 bajtowTekstu)
{
    // Four per line covers the longest growth, that of a line without ".", since the added
    // characters are ASCII and take a byte each.
    return static_cast<qsizetype>(bajtowTekstu) + 4 * linii;
}

} // namespace

std::optional<OdczytWynikow> wczytajWyniki(const QString &sciezka)
{
    // Each line goes straight into its display form at the end of the
    // table, whose room is reserved once; no other copy of the file is held.
    OdczytWynikow odczyt;
    int liczbOstatniej = 0;
    QString wyswietlana;
    const bool przeczytany = czytajLiniePoKolei(
        sciezka, NajwiecejBajtowPlikuWynikow,
        [&odczyt](qsizetype n, qint64 bajtow) { odczyt.tablica.rezerwuj(n, bajtowWyswietlanych(n, bajtow)); },
        [&](QStringView linia) {
            wpiszPostacWyswietlana(linia, wyswietlana);
            odczyt.tablica.dodaj(wyswietlana);
            // Only the count of the last line read outlives the loop.
            liczbOstatniej = liczbaLiczbLinii(linia);
            return true;
        });
    if (!przeczytany)
        return std::nullopt;
    odczyt.tablica.dopasuj();
    // A damaged last line may have more commas than the field has numbers;
    // new results must then have all 80, never a count no one can pick.
    if (!odczyt.tablica.pusta())
        odczyt.rozmiarOstatniego = std::min(liczbOstatniej, LiczbyPola);
    return odczyt;
}

std::optional<TablicaWynikow> wczytajWynikiZPrzedzialu(const QString &sciezka, const QDate &od, const QDate &do_)
{
    TablicaWynikow tablica;
    QString wyswietlana;
    const bool przeczytany = czytajLiniePoKolei(
        sciezka, NajwiecejBajtowPlikuWynikow, [](qsizetype, qint64) {},
        [&](QStringView linia) {
            const std::optional<QDate> data = dataLinii(linia);
            // Returning false ends the read, so one line without a valid date makes the whole
            // function give nothing.
            if (!data)
                return false;
            // Both bounds are included; lines outside the range are skipped but still had to carry
            // a valid date.
            if (od <= *data && *data <= do_) {
                wpiszPostacWyswietlana(linia, wyswietlana);
                tablica.dodaj(wyswietlana);
            }
            return true;
        });
    if (!przeczytany)
        return std::nullopt;
    tablica.dopasuj();
    return tablica;
}

bool dopiszWynik(const QString &sciezka, const QString &liniaPliku)
{
    QStringList linie;
    bool zeZnacznikiem = false;
    // The whole file is read into memory and written back with the new line at the end;
    // zeZnacznikiem carries a byte-order mark over.
    if (!czytajLinie(sciezka, linie, NajwiecejBajtowPlikuWynikow, nullptr, &zeZnacznikiem))
        return false;
    linie.append(liniaPliku);
    return zapiszLinie(sciezka, linie, nullptr, zeZnacznikiem);
}

bool kopiujPlikWynikow(const QString &zrodlo, const QString &cel)
{
    return kopiujPlik(zrodlo, cel, NajwiecejBajtowPlikuWynikow);
}

WynikUsuwania usunWynikZPliku(
    const QString &sciezka, QStringView wybrana, const KrokPostepu &krok, const std::function<bool()> &dalej)
{
    // The steps open as the file is read, and the write asks between its
    // parts, so that the work can be stopped from its start to the rename;
    // a write not committed leaves the file as it was.
    bool zeZnacznikiem = false;
    QStringList zostaja;
    qint64 zrobione = 0;
    bool przerwano = false;
    const bool przeczytany = czytajLiniePoKolei(
        sciezka, NajwiecejBajtowPlikuWynikow, [&zostaja](qsizetype n, qint64) { zostaja.reserve(n); },
        [&](QStringView linia) {
            // krok is asked before each line, with the count of lines already seen.
            if (!krok(zrobione)) {
                przerwano = true;
                return false;
            }
            // Lines are compared in their display form, so every matching line is dropped, not
            // only the first.
            if (postacWyswietlana(linia) != wybrana)
                zostaja.append(linia.toString());
            ++zrobione;
            return true;
        },
        nullptr, &zeZnacznikiem);
    if (przerwano)
        return WynikUsuwania::Przerwano;
    if (!przeczytany)
        return WynikUsuwania::Blad;
    // When nothing was dropped the file is never written.
    if (zostaja.size() == zrobione)
        return WynikUsuwania::NieZnaleziono;

    bool przerwanyZapis = false;
    const bool zapisany = zapiszLinie(sciezka, zostaja, nullptr, zeZnacznikiem, [&] {
        // A dalej that is not set never stops the write.
        przerwanyZapis = dalej && !dalej();
        return !przerwanyZapis;
    });
    // A stop is checked before the write's result, so a stopped write is reported as Przerwano,
    // not Blad.
    if (przerwanyZapis)
        return WynikUsuwania::Przerwano;
    return zapisany ? WynikUsuwania::usunieto : WynikUsuwania::Blad;
}

void wpiszWystapienia(std::array<QString, 80> &wystapienia, const ZbiorLiczb &nowe, QStringView linia)
{
    const QString data = czescDatyLinii(linia);
    for (const int n : liczbyZbioru(nowe))
        wystapienia[static_cast<std::size_t>(n - 1)] = wystapienieZDaty(n, data);
}
