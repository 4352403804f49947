/*
 * Reads whole files into text and writes them back through QSaveFile. Reading goes CzytajBajty
 * then DekodujTekst, which tries UTF-8 and, on any decoding error, decodes every byte again
 * through the Windows-1250 table. Writing goes through ZapisPliku, whose pisz calls must all
 * succeed before zatwierdz commits, and ZapiszPlik, DopiszLinie and KopiujPlik are built from
 * these two paths. ChronionyPrzedZapisem is checked when a ZapisPliku is made, so a protected
 * target is never opened for writing.
 */
#include "plik_tekstowy.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

// Windows-1250 from 0x80 up; the five unassigned codes are kept as the C1
// control of the same value.
constexpr char16_t Windows1250[128] = {0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030,
    0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104,
    0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
    0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD,
    0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F,
    0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

QString DekodujWindows1250(QByteArrayView bajty)
{
    // One byte gives exactly one UTF-16 unit, so the text is sized to the byte count up front and
    // filled in place.
    QString tekst(bajty.size(), Qt::Uninitialized);
    QChar *d = tekst.data();
    for (const char c : bajty) {
        // Bytes below 0x80 are kept as they are; a byte b from 0x80 up reads table entry b - 0x80,
        // so 0xA5 reads entry 0x25.
        const auto b = static_cast<unsigned char>(c);
        *d++ = b < 0x80 ? QChar(b) : QChar(Windows1250[b - 0x80]);
    }
    return tekst;
}

std::optional<QByteArray> CzytajBajty(const QString &sciezka)
{
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bajty = plik.readAll();
    // A read error after a successful open also gives nothing, rather than the bytes read so far.
    if (plik.error() != QFileDevice::NoError)
        return std::nullopt;
    return bajty;
}

} // namespace

QString DekodujTekst(QByteArrayView bajty)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8.decode(bajty);
    // A single invalid sequence anywhere sends the whole file to Windows-1250, not only the bad
    // bytes.
    if (utf8.hasError())
        return DekodujWindows1250(bajty);
    if (tekst.startsWith(QChar(0xFEFF)))
        tekst.remove(0, 1);
    return tekst;
}

std::optional<QString> CzytajTekst(const QString &sciezka)
{
    const std::optional<QByteArray> bajty = CzytajBajty(sciezka);
    if (!bajty)
        return std::nullopt;
    return DekodujTekst(*bajty);
}

QList<QStringView> LinieTekstu(QStringView tekst)
{
    QList<QStringView> linie;
    const qsizetype n = tekst.size();
    qsizetype poczatek = 0;
    // Example: "a\r\nb\n\nc" gives "a", "b", "" and "c"; "a\n" gives only "a", because nothing
    // follows its line end.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = tekst[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        linie.append(tekst.sliced(poczatek, i - poczatek));
        // CR LF counts as one line end: the LF is skipped so that it does not end a second, empty
        // line.
        if (c == u'\r' && i + 1 < n && tekst[i + 1] == u'\n')
            ++i;
        poczatek = i + 1;
    }
    if (poczatek < n)
        linie.append(tekst.sliced(poczatek));
    return linie;
}

bool ChronionyPrzedZapisem(const QString &sciezka)
{
    struct stat st
    {
    };
    // A path that cannot be stat'ed, such as a file that does not exist yet, counts as not
    // protected, so a new file can be made.
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return false;
    // Only the permission bits are tested, not who owns the file, so a file with all three write
    // bits clear is protected even for its owner.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ZapisPliku::ZapisPliku(const QString &sciezka) : m_plik(sciezka)
{
    // With an empty path or a protected target m_otwarty stays false, and every later pisz and
    // zatwierdz returns false.
    if (sciezka.isEmpty() || ChronionyPrzedZapisem(sciezka))
        return;
    m_otwarty = m_plik.open(QIODevice::WriteOnly);
}

ZapisPliku::~ZapisPliku()
{
    // Still open means zatwierdz never ran, so the temporary file is discarded and the target
    // stays untouched.
    if (m_otwarty)
        m_plik.cancelWriting();
}

bool ZapisPliku::pisz(QByteArrayView bajty)
{
    if (!m_otwarty || m_blad)
        return false;
    // A short write sets m_blad for good: later pisz calls return false at once, and zatwierdz
    // discards the file.
    if (m_plik.write(bajty.data(), bajty.size()) != bajty.size())
        m_blad = true;
    return !m_blad;
}

bool ZapisPliku::zatwierdz()
{
    if (!m_otwarty)
        return false;
    // Cleared first so the destructor does not cancel again, whether the commit below succeeds or
    // fails.
    m_otwarty = false;
    if (m_blad) {
        m_plik.cancelWriting();
        return false;
    }
    return m_plik.commit();
}

bool ZapiszPlik(const QString &sciezka, QByteArrayView bajty)
{
    ZapisPliku zapis(sciezka);
    return zapis.pisz(bajty) && zapis.zatwierdz();
}

bool DopiszLinie(const QString &sciezka, const QString &linia)
{
    std::optional<QByteArray> bajty = CzytajBajty(sciezka);
    if (!bajty)
        return false;
    // Example: a file holding "x" becomes "x\r\n", the line, then "\r\n"; an empty file gets no
    // leading CR LF.
    if (!bajty->isEmpty() && !bajty->endsWith('\n') && !bajty->endsWith('\r'))
        bajty->append("\r\n");
    // The new line is stored as UTF-8, whatever encoding the rest of the file was decoded from.
    bajty->append(linia.toUtf8());
    bajty->append("\r\n");
    return ZapiszPlik(sciezka, *bajty);
}

bool KopiujPlik(const QString &zrodlo, const QString &cel)
{
    const std::optional<QByteArray> bajty = CzytajBajty(zrodlo);
    // A source that cannot be read returns false before the target is touched.
    return bajty && ZapiszPlik(cel, *bajty);
}
