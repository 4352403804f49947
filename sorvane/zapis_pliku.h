// Writing a file safely, the one place where Sorvane makes a temporary file
// and renames it over the file it replaces: the bet and results files, the
// settings store, the simulation's hit list and the PDF printouts. The bytes
// go to a temporary file in the target's folder, which reaches the disk and
// is renamed over the target only when the whole write succeeded, so a
// failed write leaves the old file byte for byte and no temporary file
// behind. A file without any write permission bit is never replaced, whoever
// runs the program (root too). A replaced file keeps its permissions. Past a
// file size limit a write fails (the program ignores SIGXFSZ, proces.h) and
// is reported like any other failure.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QSaveFile;

// True when the file exists and none of its write permission bits is set
// (a symbolic link is followed to its file).
bool chronionyPrzedZapisem(const QString &sciezka);

// A file written in one or more parts, then committed. The target is named
// as the user gave it: a symbolic link under that name is followed, and the
// file it points to is replaced.
class ZapisPliku
{
public:
    // How the parts reach the temporary file: Bez, each at once, so that a
    // short write (a full disk, a file size limit) shows in zapisz(); Z,
    // gathered in a buffer (many small parts), which zatwierdz() writes out
    // and checks before anything is renamed.
    enum class Bufor { Bez, Z };

    explicit ZapisPliku(const QString &cel);
    // A write not committed is dropped: its temporary file is removed, the
    // target stays as it was.
    ~ZapisPliku();
    ZapisPliku(const ZapisPliku &) = delete;
    ZapisPliku &operator=(const ZapisPliku &) = delete;

    // Makes the temporary file. False, with the reason in blad(), when the
    // target has no name ("brak nazwy pliku"), is read-only ("plik jest
    // tylko do odczytu") or no temporary file can be made beside it.
    bool otworz(Bufor bufor = Bufor::Bez);
    // Appends the bytes; false when not all of them were taken (blad()).
    bool zapisz(QByteArrayView bajty);
    // Writes out what is buffered, syncs the file and renames it over the
    // target. False, with the reason in blad(), when anything failed or the
    // target has become read-only meanwhile: then nothing was renamed and
    // the temporary file is gone.
    bool zatwierdz();
    // Drops the write (as the destructor does).
    void porzuc();

    bool otwarty() const { return m_plik != nullptr; }
    QString blad() const { return m_blad; }

private:
    QString m_cel;
    std::unique_ptr<QSaveFile> m_plik;
    QString m_blad;
};

// Writes the bytes as one ZapisPliku, replacing the file. False, with the
// reason in `blad`, when nothing was replaced.
bool zapiszPlik(const QString &sciezka, QByteArrayView bajty, QString *blad = nullptr);

// A file that another writer writes by its name (the PDF printer): a
// temporary file beside the target, named "." + the target's base name +
// ".XXXXXX" + its suffix ("wydruk.pdf": ".wydruk.a1B2c3.pdf"), put in the
// target's place by zatwierdz(). The name itself is replaced: a symbolic
// link under it is replaced by the file, not followed.
class PlikDoZatwierdzenia
{
public:
    explicit PlikDoZatwierdzenia(const QString &cel);
    // Not committed: the temporary file is removed.
    ~PlikDoZatwierdzenia();
    PlikDoZatwierdzenia(const PlikDoZatwierdzenia &) = delete;
    PlikDoZatwierdzenia &operator=(const PlikDoZatwierdzenia &) = delete;

    // Makes the temporary file (empty, mode 0600). False, with the reason
    // in blad(), when it cannot be made.
    bool utworz();
    // The temporary file's name, for the writer (empty before utworz() and
    // after zatwierdz()).
    QString sciezka() const { return m_tymczasowy; }

    enum class Wynik { Zapisany, TylkoDoOdczytu, Blad };
    // Syncs the written file and renames it over the target, which it
    // replaces with the target's permissions (a new file gets 0644). A
    // read-only target is not replaced (TylkoDoOdczytu); a file that cannot
    // be synced or renamed gives Blad. Either failure removes the temporary
    // file.
    Wynik zatwierdz();
    QString blad() const { return m_blad; }

private:
    void usun();

    QString m_cel;
    QString m_tymczasowy;
    QString m_blad;
};
