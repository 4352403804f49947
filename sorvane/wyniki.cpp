#include "wyniki.h"

#include "liczby_tekstu.h"
#include "pliki_tekstowe.h"

#include <algorithm>
#include <stdexcept>

QString PostacWyswietlana(QStringView liniaPliku)
{
    const qsizetype kropka = liniaPliku.indexOf(u'.');
    QString wynik;
    wynik.reserve(liniaPliku.size() + (kropka < 0 ? 4 : 3));
    if (kropka < 0) {
        wynik.append(QLatin1String(")=>"));
        wynik.append(liniaPliku);
    } else {
        wynik.append(liniaPliku.left(kropka));
        wynik.append(QLatin1String(")=>"));
        wynik.append(liniaPliku.sliced(kropka + 1));
    }
    wynik.replace(u',', u' ');
    wynik.append(u' ');
    return wynik;
}

QString LiniaPliku(QStringView liniaWyswietlana)
{
    QStringView l = liniaWyswietlana;
    if (l.endsWith(u' '))
        l.chop(1);
    const qsizetype znak = l.indexOf(u")=>");
    QString wynik;
    wynik.reserve(l.size());
    if (znak < 0) {
        wynik.append(l);
        return wynik;
    }
    wynik.append(l.left(znak));
    wynik.append(u'.');
    // ". ", the date, then the numbers, which are joined by commas.
    const qsizetype poczatek = wynik.size();
    wynik.append(l.sliced(znak + 3));
    const qsizetype poDacie = wynik.indexOf(u' ', poczatek + 1);
    if (poDacie >= 0)
        for (qsizetype i = poDacie + 1; i < wynik.size(); ++i)
            if (wynik[i] == u' ')
                wynik[i] = u',';
    return wynik;
}

QString LiniaNowegoWyniku(qint64 numer, QStringView wynik)
{
    QString linia = QString::number(numer) + QStringLiteral(")=> ");
    linia.append(wynik);
    return linia;
}

qint64 NumerLinii(QStringView linia)
{
    const qsizetype nawias = linia.indexOf(u')');
    const QStringView tekst = nawias < 0 ? linia : linia.left(nawias);
    bool dobra = false;
    const qint64 numer = tekst.toLongLong(&dobra);
    if (!dobra)
        throw std::runtime_error(
            QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(tekst.toString()).toStdString());
    return numer;
}

int LiczbaLiczbLinii(QStringView liniaPliku)
{
    return 1 + static_cast<int>(liniaPliku.count(u','));
}

namespace {

// A field of a date: at least one character, digits only.
std::optional<int> PoleDaty(QStringView linia, qsizetype od, qsizetype ile)
{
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

std::optional<QDate> DataLinii(QStringView liniaPliku)
{
    const qsizetype start = liniaPliku.indexOf(u'.') + 2;
    const std::optional<int> dzien = PoleDaty(liniaPliku, start, 2);
    const std::optional<int> miesiac = PoleDaty(liniaPliku, start + 3, 2);
    const std::optional<int> rok = PoleDaty(liniaPliku, start + 6, 4);
    if (!dzien || !miesiac || !rok || *rok < 1)
        return std::nullopt;
    const QDate data(*rok, *miesiac, *dzien);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QString CzescDaty(QStringView linia)
{
    const QStringView reszta = linia.sliced(linia.indexOf(u'>') + 1);
    QString czesc;
    if (reszta.isEmpty())
        return czesc;
    czesc.reserve(12);
    czesc.append(reszta.left(11));
    czesc.append(reszta.right(1));
    return czesc;
}

QString TekstLiczbLinii(QStringView linia)
{
    const qsizetype od = linia.indexOf(u'>') + 12;
    return od >= linia.size() ? QString() : linia.sliced(od).toString();
}

namespace {

QString WystapienieZDaty(int n, const QString &czescDaty)
{
    // Built in place: the 80 lines cost next to nothing beside the loop.
    QString linia;
    linia.reserve(6 + czescDaty.size());
    linia.append(QLatin1Char(' '));
    if (n >= 10)
        linia.append(QLatin1Char(char('0' + n / 10)));
    linia.append(QLatin1Char(char('0' + n % 10)));
    linia.append(QLatin1String(" - "));
    linia.append(czescDaty);
    return linia;
}

} // namespace

QString LiniaWystapienia(int n, QStringView linia)
{
    return WystapienieZDaty(n, CzescDaty(linia));
}

QString TekstKombinacji(const ZbiorLiczb &kombinacja)
{
    QString tekst;
    for (const int n : LiczbyZbioru(kombinacja)) {
        if (!tekst.isEmpty())
            tekst += QLatin1Char(',');
        tekst += QLatin1Char(' ') + QString::number(n);
    }
    return tekst;
}

void TablicaWynikow::dodaj(const QString &linia)
{
    m_liczby.push_back(LiczbyTekstu(linia));
    m_linie.append(linia);
}

void TablicaWynikow::usun(qsizetype i)
{
    m_linie.removeAt(i);
    m_liczby.erase(m_liczby.begin() + i);
}

void TablicaWynikow::wyczysc()
{
    m_linie.clear();
    m_liczby.clear();
}

void TablicaWynikow::rezerwuj(qsizetype ile)
{
    m_linie.reserve(ile);
    m_liczby.reserve(static_cast<std::size_t>(ile));
}

qsizetype TablicaWynikow::szukaj(const ZbiorLiczb &wzorzec, qsizetype od) const
{
    for (qsizetype i = std::max<qsizetype>(od, 0); i < rozmiar(); ++i)
        if (ZawieraWszystkie(liczby(i), wzorzec))
            return i;
    return -1;
}

std::optional<OdczytWynikow> WczytajWyniki(const QString &sciezka)
{
    // Each line goes straight into its display form; no other copy of the
    // file is held.
    OdczytWynikow odczyt;
    int liczbOstatniej = 0;
    const bool przeczytany = CzytajLiniePoKolei(
        sciezka, NajwiecejBajtowPlikuWynikow, [&odczyt](qsizetype n) { odczyt.tablica.rezerwuj(n); },
        [&](QStringView linia) {
            odczyt.tablica.dodaj(PostacWyswietlana(linia));
            liczbOstatniej = LiczbaLiczbLinii(linia);
            return true;
        });
    if (!przeczytany)
        return std::nullopt;
    // A damaged last line may have more commas than the field has numbers;
    // new results must then have all 80, never a count no one can pick.
    if (!odczyt.tablica.pusta())
        odczyt.rozmiarOstatniego = std::min(liczbOstatniej, LiczbyPola);
    return odczyt;
}

std::optional<TablicaWynikow> WczytajWynikiZPrzedzialu(const QString &sciezka, const QDate &od, const QDate &do_)
{
    TablicaWynikow tablica;
    const bool przeczytany = CzytajLiniePoKolei(
        sciezka, NajwiecejBajtowPlikuWynikow, [](qsizetype) { },
        [&](QStringView linia) {
            const std::optional<QDate> data = DataLinii(linia);
            if (!data)
                return false;
            if (od <= *data && *data <= do_)
                tablica.dodaj(PostacWyswietlana(linia));
            return true;
        });
    if (!przeczytany)
        return std::nullopt;
    return tablica;
}

bool DopiszWynik(const QString &sciezka, const QString &liniaPliku)
{
    QStringList linie;
    if (!CzytajLinie(sciezka, linie, NajwiecejBajtowPlikuWynikow))
        return false;
    linie.append(liniaPliku);
    return ZapiszLinie(sciezka, linie);
}

bool KopiujPlikWynikow(const QString &zrodlo, const QString &cel)
{
    return KopiujPlik(zrodlo, cel, NajwiecejBajtowPlikuWynikow);
}

WynikUsuwania UsunWynikZPliku(const QString &sciezka, QStringView wybrana, const KrokPostepu &krok)
{
    QStringList linie;
    if (!CzytajLinie(sciezka, linie, NajwiecejBajtowPlikuWynikow))
        return WynikUsuwania::Blad;
    QStringList zostaja;
    zostaja.reserve(linie.size());
    qint64 zrobione = 0;
    for (const QString &linia : linie) {
        if (!krok(zrobione))
            return WynikUsuwania::Przerwano;
        if (PostacWyswietlana(linia) != wybrana)
            zostaja.append(linia);
        ++zrobione;
    }
    return ZapiszLinie(sciezka, zostaja) ? WynikUsuwania::Usunieto : WynikUsuwania::Blad;
}

void WpiszWystapienia(std::array<QString, 80> &wystapienia, const ZbiorLiczb &nowe, QStringView linia)
{
    const QString data = CzescDaty(linia);
    for (const int n : LiczbyZbioru(nowe))
        wystapienia[static_cast<std::size_t>(n - 1)] = WystapienieZDaty(n, data);
}
