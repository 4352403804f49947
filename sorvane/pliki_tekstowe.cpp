#include "pliki_tekstowe.h"

#include "kodowanie.h"
#include "zapis_pliku.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString dekodujTekst(const QByteArray &bajty)
{
    QString tekst = tekstZBajtow(bajty);
    // One mark, the file's own; a second one belongs to the text.
    if (bajty.startsWith("\xEF\xBB\xBF") && tekst.startsWith(QChar(0xFEFF)))
        tekst.remove(0, 1);
    return tekst;
}

QStringList podzielNaLinie(const QString &tekst)
{
    QStringList linie;
    qsizetype poczatek = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linie.append(tekst.mid(poczatek, i - poczatek));
        if (c == QLatin1Char('\r') && i + 1 < n && tekst[i + 1] == QLatin1Char('\n'))
            ++i;
        poczatek = i + 1;
    }
    if (poczatek < n)
        linie.append(tekst.mid(poczatek));
    return linie;
}

namespace {

// UTF-8 checked a byte at a time, as strictly as the decoder reads it:
// overlong forms, surrogates, code points past U+10FFFF and a sequence cut
// short are errors.
class SprawdzanieUtf8
{
public:
    void bajt(unsigned char b)
    {
        if (m_zostalo > 0) {
            if (b < m_od || b > m_do) {
                m_blad = true;
                m_zostalo = 0;
                return;
            }
            m_od = 0x80;
            m_do = 0xBF;
            --m_zostalo;
            return;
        }
        if (b < 0x80)
            return;
        if (b >= 0xC2 && b <= 0xDF) {
            m_zostalo = 1;
        } else if (b == 0xE0) {
            m_zostalo = 2;
            m_od = 0xA0;
        } else if (b == 0xED) {
            m_zostalo = 2;
            m_do = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            m_zostalo = 2;
        } else if (b == 0xF0) {
            m_zostalo = 3;
            m_od = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            m_zostalo = 3;
        } else if (b == 0xF4) {
            m_zostalo = 3;
            m_do = 0x8F;
        } else {
            m_blad = true;
        }
    }
    bool poprawny() const { return !m_blad && m_zostalo == 0; }

private:
    int m_zostalo = 0;
    unsigned char m_od = 0x80;
    unsigned char m_do = 0xBF;
    bool m_blad = false;
};

// A file descriptor closed with it.
class Deskryptor
{
public:
    explicit Deskryptor(int fd) : m_fd(fd) { }
    ~Deskryptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Deskryptor(const Deskryptor &) = delete;
    Deskryptor &operator=(const Deskryptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString opisBledu(int numer)
{
    return QString::fromLocal8Bit(std::strerror(numer));
}

ssize_t czytajBlok(int fd, char *dokad, std::size_t ile)
{
    for (;;) {
        const ssize_t n = ::read(fd, dokad, ile);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

constexpr std::size_t RozmiarBloku = 64 * 1024;

// The text of one line's bytes, into `tekst` (whose memory is used again
// from line to line).
void dekodujLinie(QByteArrayView bajty, bool utf8, QString &tekst)
{
    // Neither decoding gives more UTF-16 units than there are bytes.
    tekst.resize(bajty.size());
    QChar *cel = tekst.data();
    if (utf8) {
        QStringDecoder dekoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar *koniec = dekoder.appendToBuffer(cel, bajty);
        tekst.truncate(koniec - cel);
        return;
    }
    for (const char c : bajty) {
        const auto b = static_cast<unsigned char>(c);
        *cel++ = b < 0x80 ? QChar(b) : QChar(Windows1250Gorne[b - 0x80]);
    }
}

} // namespace

bool czytajLiniePoKolei(const QString &sciezka, qint64 najwiecejBajtow,
    const std::function<void(qsizetype liczbaLinii, qint64 bajtowUtf8)> &przygotuj,
    const std::function<bool(QStringView linia)> &linia, QString *blad, bool *zeZnacznikiem)
{
    const auto niepowodzenie = [&](const QString &powod) {
        if (blad)
            *blad = powod;
        return false;
    };
    const QString zaDuzy = QStringLiteral("plik jest za duży");
    const QString nieTekst = QStringLiteral("plik nie jest plikiem tekstowym");
    // Not blocking, so that a FIFO does not wait for a writer: only a
    // regular file is read, a FIFO, device or folder never ends or is none.
    const Deskryptor plik(::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (plik.fd() < 0)
        return niepowodzenie(opisBledu(errno));
    struct stat st
    {
    };
    if (::fstat(plik.fd(), &st) != 0)
        return niepowodzenie(opisBledu(errno));
    if (!S_ISREG(st.st_mode))
        return niepowodzenie(QStringLiteral("to nie jest zwykły plik"));
    if (st.st_size > najwiecejBajtow)
        return niepowodzenie(zaDuzy);

    const std::unique_ptr<char[]> blok(new char[RozmiarBloku]);
    // First pass: the lines counted, the bytes checked and their encoding
    // found, so that the second builds each line once in its final place.
    SprawdzanieUtf8 utf8;
    qsizetype liczbaLinii = 0;
    qint64 koncowLinii = 0; // CR and LF bytes
    // What the bytes from 0x80 up add in UTF-8 when read as Windows-1250.
    qint64 dodatkoweWindows1250 = 0;
    qint64 przeczytane = 0;
    bool poCR = false;
    bool wLinii = false;
    bool poczatekBom = false;
    for (;;) {
        const ssize_t n = czytajBlok(plik.fd(), blok.get(), RozmiarBloku);
        if (n < 0)
            return niepowodzenie(opisBledu(errno));
        if (n == 0)
            break;
        if (przeczytane == 0)
            poczatekBom = n >= 3 && std::memcmp(blok.get(), "\xEF\xBB\xBF", 3) == 0;
        // A UTF-16 byte-order mark (FF FE or FE FF).
        if (przeczytane == 0 && n >= 2
            && (std::memcmp(blok.get(), "\xFF\xFE", 2) == 0 || std::memcmp(blok.get(), "\xFE\xFF", 2) == 0))
            return niepowodzenie(nieTekst);
        przeczytane += n;
        if (przeczytane > najwiecejBajtow)
            return niepowodzenie(zaDuzy);
        for (ssize_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(blok[i]);
            utf8.bajt(b);
            if (b == '\n') {
                if (!poCR)
                    ++liczbaLinii;
                ++koncowLinii;
                poCR = false;
                wLinii = false;
            } else if (b == '\r') {
                ++liczbaLinii;
                ++koncowLinii;
                poCR = true;
                wLinii = false;
            } else {
                if (b == 0)
                    return niepowodzenie(nieTekst);
                if (b >= 0x80)
                    dodatkoweWindows1250 += Windows1250Gorne[b - 0x80] >= 0x800 ? 2 : 1;
                poCR = false;
                wLinii = true;
            }
        }
    }
    if (wLinii)
        ++liczbaLinii;
    const bool jestUtf8 = utf8.poprawny();
    if (::lseek(plik.fd(), 0, SEEK_SET) < 0)
        return niepowodzenie(opisBledu(errno));
    qint64 bajtowUtf8 = przeczytane - koncowLinii;
    if (!jestUtf8)
        bajtowUtf8 += dodatkoweWindows1250;
    else if (poczatekBom)
        bajtowUtf8 -= 3;

    przygotuj(liczbaLinii, bajtowUtf8);
    QByteArray reszta; // the start of a line that the block's end cut
    QString tekst;
    poCR = false;
    przeczytane = 0;
    for (;;) {
        const ssize_t n = czytajBlok(plik.fd(), blok.get(), RozmiarBloku);
        if (n < 0)
            return niepowodzenie(opisBledu(errno));
        if (n == 0)
            break;
        const char *p = blok.get();
        const char *const koniec = p + n;
        if (przeczytane == 0 && jestUtf8 && n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        przeczytane += n;
        if (przeczytane > najwiecejBajtow)
            return niepowodzenie(zaDuzy);
        while (p < koniec) {
            if (poCR) {
                poCR = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char *k = p;
            while (k < koniec && *k != '\n' && *k != '\r')
                ++k;
            if (k == koniec) {
                reszta.append(p, koniec - p);
                break;
            }
            QByteArrayView bajty(p, k - p);
            if (!reszta.isEmpty()) {
                reszta.append(bajty);
                bajty = reszta;
            }
            dekodujLinie(bajty, jestUtf8, tekst);
            if (!linia(tekst))
                return false;
            reszta.resize(0);
            poCR = *k == '\r';
            p = k + 1;
        }
    }
    if (!reszta.isEmpty()) {
        dekodujLinie(reszta, jestUtf8, tekst);
        if (!linia(tekst))
            return false;
    }
    // In a file read as Windows-1250 the three bytes are characters of its
    // first line and are written again with it.
    if (zeZnacznikiem)
        *zeZnacznikiem = jestUtf8 && poczatekBom;
    return true;
}

bool czytajLinie(const QString &sciezka, QStringList &linie, qint64 najwiecejBajtow, QString *blad, bool *zeZnacznikiem)
{
    QStringList wynik;
    bool znacznik = false;
    const bool przeczytany = czytajLiniePoKolei(
        sciezka, najwiecejBajtow, [&wynik](qsizetype n, qint64) { wynik.reserve(n); },
        [&wynik](QStringView l) {
            wynik.append(l.toString());
            return true;
        },
        blad, &znacznik);
    if (przeczytany) {
        linie = std::move(wynik);
        if (zeZnacznikiem)
            *zeZnacznikiem = znacznik;
    }
    return przeczytany;
}

bool zapiszLinie(const QString &sciezka, const QStringList &linie, QString *blad, bool zeZnacznikiem,
    const std::function<bool()> &dalej)
{
    ZapisPliku zapis(sciezka);
    const auto niepowodzenie = [&] {
        if (blad)
            *blad = zapis.blad();
        return false;
    };
    if (!zapis.otworz())
        return niepowodzenie();
    // Written a block at a time: a large file is never held twice over.
    constexpr qsizetype RozmiarBlokuZapisu = 1 << 20;
    QByteArray blok;
    if (zeZnacznikiem)
        blok = "\xEF\xBB\xBF";
    for (const QString &l : linie) {
        if (dalej && !dalej())
            return false;
        blok += l.toUtf8();
        blok += "\r\n";
        if (blok.size() >= RozmiarBlokuZapisu) {
            if (!zapis.zapisz(blok))
                return niepowodzenie();
            blok.resize(0);
        }
    }
    if (!zapis.zapisz(blok))
        return niepowodzenie();
    if (dalej && !dalej())
        return false;
    return zapis.zatwierdz() || niepowodzenie();
}

bool kopiujPlik(const QString &zrodlo, const QString &cel, qint64 najwiecejBajtow, QString *blad)
{
    const auto niepowodzenie = [&](const QString &powod) {
        if (blad)
            *blad = powod;
        return false;
    };
    QFile plik(zrodlo);
    if (!plik.open(QIODevice::ReadOnly))
        return niepowodzenie(plik.errorString());
    if (plik.size() > najwiecejBajtow)
        return niepowodzenie(QStringLiteral("plik jest za duży"));
    // As much as the file holds (and a byte more, which shows a file that
    // grew past the limit), never the whole limit up front.
    const QByteArray bajty = plik.read(std::min(plik.size(), najwiecejBajtow) + 1);
    if (plik.error() != QFileDevice::NoError)
        return niepowodzenie(plik.errorString());
    if (bajty.size() > najwiecejBajtow)
        return niepowodzenie(QStringLiteral("plik jest za duży"));
    return zapiszPlik(cel, bajty, blad);
}
