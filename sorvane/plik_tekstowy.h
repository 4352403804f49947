// Text files of the program: reading (UTF-8, or Windows-1250 when a file is
// not valid UTF-8, so files of the earlier Windows version still open),
// splitting into lines, and writing through a temporary file in the same
// folder that is renamed over the target, so that a failed write leaves the
// old file as it was. A file without any write permission bits is never
// replaced, whoever runs the program.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringView>

#include <optional>

// The text of a whole file, or nothing when it cannot be read.
std::optional<QString> CzytajTekst(const QString &sciezka);
// The decoding of CzytajTekst: UTF-8 (a byte-order mark dropped), or
// Windows-1250 when the bytes are not valid UTF-8.
QString DekodujTekst(QByteArrayView bajty);

// The lines of a text: CR LF, LF and CR each end a line; what follows the
// last line end is a line only when it is not empty.
QList<QStringView> LinieTekstu(QStringView tekst);

// True when the file exists and none of its write bits is set.
bool ChronionyPrzedZapisem(const QString &sciezka);

// A file written through a temporary file: nothing of the target changes
// until zatwierdz() renames the written file over it. Dropping the object
// without zatwierdz() removes what was written.
class ZapisPliku
{
public:
    explicit ZapisPliku(const QString &sciezka);
    ~ZapisPliku();
    ZapisPliku(const ZapisPliku &) = delete;
    ZapisPliku &operator=(const ZapisPliku &) = delete;

    // False when the target may not be replaced or the temporary file cannot
    // be made; nothing can be written then.
    bool otwarty() const { return m_otwarty; }
    bool pisz(QByteArrayView bajty);
    // Renames the written file over the target; false when any write failed
    // or the rename did not happen (the target is then as it was).
    bool zatwierdz();

private:
    QSaveFile m_plik;
    bool m_otwarty = false;
    bool m_blad = false;
};

// Writes the bytes as the whole file (through a temporary file).
bool ZapiszPlik(const QString &sciezka, QByteArrayView bajty);
// Adds one line and its CR LF at the end of an existing file (a last line
// without its line end gets one first). False when the file cannot be read
// or replaced; it is then as it was.
bool DopiszLinie(const QString &sciezka, const QString &linia);
// Copies the file `zrodlo` to `cel`, replacing `cel` through a temporary file.
bool KopiujPlik(const QString &zrodlo, const QString &cel);
