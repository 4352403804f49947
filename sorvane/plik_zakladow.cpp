/*
 * Turns a PlikZakladow into its list of lines and back, and joins both directions to the disk
 * through czytajLinie and zapiszLinie. Reading fills a local PlikZakladow and assigns it only
 * after every check has passed, so a failed parse leaves the caller's object as it was.
 */
#include "plik_zakladow.h"

#include "pliki_tekstowe.h"

namespace {

constexpr int Liczby = 80;

bool liczbaCalkowita(const QString &linia, int &wynik)
{
    bool dobra = false;
    // Surrounding spaces are trimmed before a base-10 parse; on failure `wynik` keeps its old
    // value.
    const int x = linia.trimmed().toInt(&dobra, 10);
    if (dobra)
        wynik = x;
    return dobra;
}

} // namespace

QStringList liniePlikuZakladow(const PlikZakladow &plik)
{
    QStringList linie;
    // The header is 3 values, 3 × 80 number lines and the count, 244 lines in all, followed by the
    // bet lines.
    linie.reserve(LiniiNaglowkaPlikuZakladow + plik.zaklady.size());
    linie << plik.data << QString::number(plik.rozmiar) << QString::number(plik.liczbaZakladow);
    for (int n = 1; n <= Liczby; ++n)
        linie << QString::number(plik.wagi[n]);
    for (int n = 1; n <= Liczby; ++n)
        linie << QString::number(plik.udzial[n]);
    for (int n = 1; n <= Liczby; ++n)
        linie << QString::number(plik.ulubione[n]);
    linie << QString::number(plik.zaklady.size());
    linie << plik.zaklady;
    return linie;
}

bool czytajLiniePlikuZakladow(const QStringList &linie, PlikZakladow &plik)
{
    if (linie.size() < LiniiNaglowkaPlikuZakladow)
        return false;
    PlikZakladow p;
    p.data = linie[0];
    if (!liczbaCalkowita(linie[1], p.rozmiar) || !liczbaCalkowita(linie[2], p.liczbaZakladow))
        return false;
    for (int n = 1; n <= Liczby; ++n) {
        int waga = 0;
        if (!liczbaCalkowita(linie[2 + n], waga))
            return false;
        p.wagi[n] = waga;
    }
    // Flags are compared untrimmed, so " 1" or "2" reads as 0 instead of failing the read.
    const QString jeden = QStringLiteral("1");
    for (int n = 1; n <= Liczby; ++n) {
        p.udzial[n] = linie[2 + Liczby + n] == jeden ? 1 : 0;
        p.ulubione[n] = linie[2 + 2 * Liczby + n] == jeden ? 1 : 0;
    }
    int k = 0;
    // The last check keeps mid in range: 254 lines leave 10 after the header, so K up to 10
    // passes; lines after the K bet lines are ignored.
    if (!liczbaCalkowita(linie[LiniiNaglowkaPlikuZakladow - 1], k) || k > NajwiecejZakladowWPliku
        || k > linie.size() - LiniiNaglowkaPlikuZakladow)
        return false;
    // Bet lines are read only for a count above 0: a negative count, like 0,
    // gives an empty list.
    if (k > 0)
        p.zaklady = linie.mid(LiniiNaglowkaPlikuZakladow, k);
    plik = std::move(p);
    return true;
}

bool czytajPlikZakladow(const QString &sciezka, PlikZakladow &plik, QString *blad)
{
    QStringList linie;
    if (!czytajLinie(sciezka, linie, NajwiecejBajtowPlikuZakladow, blad))
        return false;
    // Only a parse failure sets the text here; a failed czytajLinie returns before it, with
    // whatever it left in `blad`.
    if (!czytajLiniePlikuZakladow(linie, plik)) {
        if (blad)
            *blad = QStringLiteral("plik jest uszkodzony");
        return false;
    }
    return true;
}

bool zapiszPlikZakladow(const QString &sciezka, const PlikZakladow &plik, QString *blad)
{
    return zapiszLinie(sciezka, liniePlikuZakladow(plik), blad);
}
