#include "rejestr.h"

#include "kodowanie.h"
#include "zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {

// A settings file larger than this is not read: it is not one of ours.
constexpr qint64 NajwiekszyPlik = 16 * 1024 * 1024;

bool odstep(char c)
{
    return c == ' ' || c == '\t';
}

// One line of the text: its content [poczatek, koniec) and the start of the
// next line (after its line end: CR LF, LF or CR).
struct Wiersz
{
    qsizetype poczatek = 0, koniec = 0, nastepny = 0;
};

enum class Rodzaj { Inny, Sekcja, Klucz };

// What a line holds.
struct Rozbior
{
    Rodzaj rodzaj = Rodzaj::Inny;
    QString sciezka; // a section's path, or a key line's whole path (normalised)
    qsizetype wartoscOd = 0; // a key line: where its value starts
};

QString sciezkaSekcji(QByteArrayView nazwa)
{
    const QString s = normalizujKlucz(tekstZBajtow(nazwa));
    return s == QLatin1String("general") ? QString() : s;
}

// Walks the lines of a settings text once, knowing the section of each.
class Czytnik
{
public:
    explicit Czytnik(const QByteArray &tekst) : t(tekst)
    {
        if (t.startsWith("\xEF\xBB\xBF"))
            m_poz = 3;
    }

    bool nastepny(Wiersz &w, Rozbior &r)
    {
        const qsizetype n = t.size();
        if (m_poz >= n)
            return false;
        const char *d = t.constData();
        w.poczatek = m_poz;
        qsizetype k = m_poz;
        while (k < n && d[k] != '\n' && d[k] != '\r')
            ++k;
        w.koniec = k;
        w.nastepny = k < n ? (d[k] == '\r' && k + 1 < n && d[k + 1] == '\n' ? k + 2 : k + 1) : n;
        m_poz = w.nastepny;
        r = rozbierz(w);
        return true;
    }

    QString sekcja; // path of the current section ("" before the first one)

private:
    Rozbior rozbierz(const Wiersz &w)
    {
        const char *d = t.constData();
        qsizetype s = w.poczatek;
        while (s < w.koniec && odstep(d[s]))
            ++s;
        if (s == w.koniec || d[s] == ';' || d[s] == '#')
            return {};
        if (d[s] == '[') {
            const void *z = std::memchr(d + s + 1, ']', size_t(w.koniec - s - 1));
            if (!z)
                return {};
            const qsizetype e = static_cast<const char *>(z) - d;
            sekcja = sciezkaSekcji(QByteArrayView(d + s + 1, e - s - 1));
            return {Rodzaj::Sekcja, sekcja, 0};
        }
        const void *z = std::memchr(d + s, '=', size_t(w.koniec - s));
        if (!z)
            return {};
        const qsizetype rownosc = static_cast<const char *>(z) - d;
        qsizetype e = rownosc;
        while (e > s && odstep(d[e - 1]))
            --e;
        if (e == s)
            return {};
        const QString klucz = tekstZBajtow(QByteArrayView(d + s, e - s));
        qsizetype od = rownosc + 1;
        while (od < w.koniec && odstep(d[od]))
            ++od;
        return {Rodzaj::Klucz, normalizujKlucz(sekcja + QLatin1Char('/') + klucz), od};
    }

    const QByteArray &t;
    qsizetype m_poz = 0;
};

int szesnastkowa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The text of a value as it stands in the file.
QString odczytajWartosc(const QByteArray &t, qsizetype od, qsizetype koniec)
{
    while (koniec > od && odstep(t[koniec - 1]))
        --koniec;
    const QString s = tekstZBajtow(QByteArrayView(t.constData() + od, koniec - od));
    if (!s.startsWith(QLatin1Char('"')))
        return s;
    QString w;
    w.reserve(s.size());
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"'))
            break;
        if (c != QLatin1Char('\\') || i + 1 == s.size()) {
            w += c;
            continue;
        }
        const QChar n = s[++i];
        switch (n.unicode()) {
        case '\\':
        case '"':
            w += n;
            break;
        case 'n':
            w += QLatin1Char('\n');
            break;
        case 'r':
            w += QLatin1Char('\r');
            break;
        case 't':
            w += QLatin1Char('\t');
            break;
        default:
            if (n == QLatin1Char('x') && i + 2 < s.size() && szesnastkowa(s[i + 1]) >= 0
                && szesnastkowa(s[i + 2]) >= 0) {
                w += QChar(char16_t(szesnastkowa(s[i + 1]) * 16 + szesnastkowa(s[i + 2])));
                i += 2;
            } else {
                w += QLatin1Char('\\');
                w += n;
            }
            break;
        }
    }
    return w;
}

bool sterujacy(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// A value as it is written: as it is, or in double quotes when it starts or
// ends with a blank, starts with a quote or holds a control character.
QByteArray zapisWartosci(const QString &tekst)
{
    bool cudzyslow = !tekst.isEmpty()
        && (tekst.front() == QLatin1Char(' ') || tekst.front() == QLatin1Char('\t') || tekst.back() == QLatin1Char(' ')
            || tekst.back() == QLatin1Char('\t') || tekst.front() == QLatin1Char('"'));
    for (qsizetype i = 0; i < tekst.size() && !cudzyslow; ++i)
        cudzyslow = sterujacy(tekst[i]);
    if (!cudzyslow)
        return tekst.toUtf8();
    QString w = QStringLiteral("\"");
    for (const QChar c : tekst) {
        switch (c.unicode()) {
        case '\\':
            w += QLatin1String("\\\\");
            break;
        case '"':
            w += QLatin1String("\\\"");
            break;
        case '\n':
            w += QLatin1String("\\n");
            break;
        case '\r':
            w += QLatin1String("\\r");
            break;
        case '\t':
            w += QLatin1String("\\t");
            break;
        default:
            if (sterujacy(c))
                w += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
            else
                w += c;
            break;
        }
    }
    w += QLatin1Char('"');
    return w.toUtf8();
}

// The line end the file uses (its first one), CR LF for a file without any.
QByteArray koniecWiersza(const QByteArray &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '\n')
            return QByteArrayLiteral("\n");
        if (t[i] == '\r')
            return i + 1 < t.size() && t[i + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\r\n");
}

QByteArray kluczWSekcji(const QString &klucz)
{
    QString k = klucz;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return k.toUtf8();
}

BladRejestru komunikatBleduZapisu(const QString &klucz, const QString &powod)
{
    return BladRejestru(QStringLiteral("Nie można zapisać ustawienia „%1” w pliku %2: %3.")
                            .arg(klucz, plikUstawien(), powod)
                            .toStdString());
}

// The whole settings file; false when there is none or it cannot be read.
bool wczytajPlik(QByteArray &tekst, QString *powod = nullptr)
{
    const QFileInfo info(plikUstawien());
    if (!info.exists())
        return false;
    const auto odmowa = [powod](const QString &p) {
        if (powod)
            *powod = p;
        return false;
    };
    if (!info.isFile())
        return odmowa(QStringLiteral("to nie jest zwykły plik"));
    if (info.size() > NajwiekszyPlik)
        return odmowa(QStringLiteral("plik jest za duży"));
    QFile plik(info.filePath());
    if (!plik.open(QIODevice::ReadOnly))
        return odmowa(QStringLiteral("nie można go odczytać (%1)").arg(plik.errorString()));
    // What the file holds (and a byte more, which shows a file that grew
    // past the limit), never the whole limit up front: this runs at start.
    tekst = plik.read(std::min(info.size(), NajwiekszyPlik) + 1);
    if (plik.error() != QFileDevice::NoError)
        return odmowa(QStringLiteral("nie można go odczytać (%1)").arg(plik.errorString()));
    if (tekst.size() > NajwiekszyPlik)
        return odmowa(QStringLiteral("plik jest za duży"));
    return true;
}

class MagazynIni : public MagazynUstawien
{
public:
    QString czytaj(const QString &klucz) override
    {
        QByteArray tekst;
        if (!wczytajPlik(tekst))
            return {};
        return wartoscZIni(tekst, klucz);
    }
    void zapisz(const QString &klucz, const QString &tekst) override
    {
        // A file without write permission bits is not replaced, whoever runs
        // the program (root would get through otherwise).
        const QFileInfo info(plikUstawien());
        if (info.isFile() && chronionyPrzedZapisem(info.filePath()))
            throw komunikatBleduZapisu(klucz, QStringLiteral("plik jest tylko do odczytu"));
        // What cannot be read is not written over: it would be lost.
        QByteArray stary;
        QString powod;
        if (!wczytajPlik(stary, &powod) && info.exists())
            throw komunikatBleduZapisu(klucz, powod);
        const QByteArray nowy = iniZWartoscia(stary, klucz, tekst);
        if (info.exists() && nowy == stary)
            return;
        if (!QDir().mkpath(info.absolutePath()))
            throw komunikatBleduZapisu(klucz, QStringLiteral("nie można utworzyć folderu %1").arg(info.absolutePath()));
        QString blad;
        if (!zapiszPlik(info.filePath(), nowy, &blad))
            throw komunikatBleduZapisu(klucz, QStringLiteral("zapis się nie powiódł (%1)").arg(blad));
    }
};

MagazynIni magazynIni;
MagazynUstawien *biezacy = &magazynIni;

} // namespace

QString wartoscZIni(const QByteArray &ini, const QString &klucz)
{
    Czytnik czytnik(ini);
    Wiersz w;
    Rozbior r;
    QString wartosc;
    while (czytnik.nastepny(w, r))
        if (r.rodzaj == Rodzaj::Klucz && r.sciezka == klucz)
            wartosc = odczytajWartosc(ini, r.wartoscOd, w.koniec);
    return wartosc;
}

QByteArray iniZWartoscia(const QByteArray &ini, const QString &klucz, const QString &tekst)
{
    const QByteArray wartosc = zapisWartosci(tekst);
    const QByteArray eol = koniecWiersza(ini);

    // The last line of the key, and where a new line would go: after the
    // last key line (or the header) of the section holding the longest part
    // of the path; before the first section only for a path of one part.
    const bool jednoczlonowy = !klucz.contains(QLatin1Char('/'));
    Czytnik czytnik(ini);
    Wiersz w;
    Rozbior r;
    qsizetype zmienOd = -1, zmienDo = -1;
    qsizetype wstawTu = -1, dlugoscSekcji = -1;
    bool sekcjaPasuje = jednoczlonowy; // the lines before the first section
    qsizetype dlugoscBiezacej = 0;
    bool ostatniPusty = true;
    while (czytnik.nastepny(w, r)) {
        ostatniPusty = w.koniec == w.poczatek;
        if (r.rodzaj == Rodzaj::Sekcja) {
            const QString &s = r.sciezka;
            sekcjaPasuje = s.isEmpty() ? jednoczlonowy
                                       : !jednoczlonowy && klucz.size() > s.size() && klucz.startsWith(s)
                    && klucz[s.size()] == QLatin1Char('/');
            dlugoscBiezacej = s.size();
            if (sekcjaPasuje && dlugoscBiezacej >= dlugoscSekcji) {
                dlugoscSekcji = dlugoscBiezacej;
                wstawTu = w.nastepny;
            }
        } else if (r.rodzaj == Rodzaj::Klucz) {
            if (r.sciezka == klucz) {
                zmienOd = r.wartoscOd;
                zmienDo = w.koniec;
            }
            if (sekcjaPasuje && dlugoscBiezacej >= dlugoscSekcji) {
                dlugoscSekcji = dlugoscBiezacej;
                wstawTu = w.nastepny;
            }
        }
    }

    QByteArray wynik;
    if (zmienOd >= 0) {
        wynik.reserve(ini.size() - (zmienDo - zmienOd) + wartosc.size());
        wynik.append(QByteArrayView(ini).first(zmienOd));
        wynik.append(wartosc);
        wynik.append(QByteArrayView(ini).sliced(zmienDo));
        return wynik;
    }
    const bool bezKonca = !ini.isEmpty() && !ini.endsWith('\n') && !ini.endsWith('\r');
    if (wstawTu >= 0) {
        const QString wSekcji = dlugoscSekcji > 0 ? klucz.mid(dlugoscSekcji + 1) : klucz;
        wynik.append(QByteArrayView(ini).first(wstawTu));
        if (wstawTu == ini.size() && bezKonca)
            wynik.append(eol);
        wynik.append(kluczWSekcji(wSekcji) + '=' + wartosc + eol);
        wynik.append(QByteArrayView(ini).sliced(wstawTu));
        return wynik;
    }
    // A new section at the end, after a blank line.
    wynik = ini;
    if (bezKonca)
        wynik.append(eol);
    if (!ini.isEmpty() && !ostatniPusty)
        wynik.append(eol);
    const qsizetype ukosnik = klucz.indexOf(QLatin1Char('/'));
    const QString sekcja = jednoczlonowy ? QStringLiteral("General") : klucz.left(ukosnik);
    const QString wSekcji = jednoczlonowy ? klucz : klucz.mid(ukosnik + 1);
    wynik.append('[' + sekcja.toUtf8() + ']' + eol);
    wynik.append(kluczWSekcji(wSekcji) + '=' + wartosc + eol);
    return wynik;
}

QString plikUstawien()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Sorva/Sorvane.ini");
}

QString normalizujKlucz(const QString &sciezka)
{
    QString k = sciezka.toLower();
    k.replace(QChar('\\'), QChar('/'));
    while (k.contains(QStringLiteral("//")))
        k.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (k.startsWith(QChar('/')))
        k.remove(0, 1);
    while (k.endsWith(QChar('/')))
        k.chop(1);
    return k;
}

QString czytajRejestr(const QString &sciezka)
{
    return biezacy->czytaj(normalizujKlucz(sciezka));
}

void zapiszRejestr(const QString &sciezka, const QString &tekst)
{
    biezacy->zapisz(normalizujKlucz(sciezka), tekst);
}

void ustawMagazyn(MagazynUstawien *magazyn)
{
    biezacy = magazyn ? magazyn : &magazynIni;
}
