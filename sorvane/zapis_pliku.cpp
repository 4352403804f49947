/*
 * Carries out the safe writes declared in the header in two ways: ZapisPliku hands the bytes to a
 * QSaveFile and lets its commit() replace the target, while PlikDoZatwierdzenia makes an empty
 * temporary file for an outside writer, then fsyncs and renames it itself. Both test
 * chronionyPrzedZapisem when starting and again just before the rename, and both remove their
 * temporary file on failure and in their destructors.
 */
#include "zapis_pliku.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString opisBledu(int numer)
{
    // Turns an errno value into the C library's message, decoded from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(numer));
}

const QString TylkoDoOdczytu = QStringLiteral("plik jest tylko do odczytu");

} // namespace

bool chronionyPrzedZapisem(const QString &sciezka)
{
    struct stat st
    {
    };
    // A failed stat, such as for a missing file, counts as not protected, so a new file may be
    // created.
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return false;
    // Only the mode bits are tested, not who runs the program, so a mode of 0444 blocks the write
    // even for root.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ZapisPliku::ZapisPliku(const QString &cel) : m_cel(cel) { }

ZapisPliku::~ZapisPliku()
{
    porzuc();
}

bool ZapisPliku::otworz(Bufor bufor)
{
    // Drops any write still open, so calling otworz twice leaves one temporary file, not two.
    porzuc();
    m_blad.clear();
    if (m_cel.isEmpty()) {
        m_blad = QStringLiteral("brak nazwy pliku");
        return false;
    }
    if (chronionyPrzedZapisem(m_cel)) {
        m_blad = TylkoDoOdczytu;
        return false;
    }
    // QSaveFile writes beside the target (the file a link points to), with
    // the target's permissions, and puts it in the target's place in
    // commit(); with PlikDoZatwierdzenia's rename below, the program
    // replaces a file nowhere else.
    auto plik = std::make_unique<QSaveFile>(m_cel);
    const QIODevice::OpenMode tryb
        = bufor == Bufor::Bez ? QIODevice::WriteOnly | QIODevice::Unbuffered : QIODevice::WriteOnly;
    if (!plik->open(tryb)) {
        m_blad = plik->errorString();
        return false;
    }
    m_plik = std::move(plik);
    return true;
}

bool ZapisPliku::zapisz(QByteArrayView bajty)
{
    if (!m_plik)
        return false;
    if (m_plik->write(bajty.data(), bajty.size()) != bajty.size()) {
        m_blad = m_plik->errorString();
        return false;
    }
    return true;
}

bool ZapisPliku::zatwierdz()
{
    if (!m_plik)
        return false;
    // A failed write-out of buffered bytes would not stop commit() from
    // renaming a cut file over the target: it is checked first.
    bool zapisany = m_plik->flush();
    // When flush fails, the else branch skips commit() through the && and keeps the flush error;
    // when the target has become read-only, commit() is never reached.
    if (zapisany && chronionyPrzedZapisem(m_cel)) {
        m_blad = TylkoDoOdczytu;
        zapisany = false;
    } else {
        zapisany = zapisany && m_plik->commit();
        if (!zapisany)
            m_blad = m_plik->errorString();
    }
    // Every failure path cancels, so the temporary file is removed and the target left untouched.
    if (!zapisany)
        m_plik->cancelWriting();
    m_plik.reset();
    return zapisany;
}

void ZapisPliku::porzuc()
{
    if (!m_plik)
        return;
    m_plik->cancelWriting();
    m_plik.reset();
}

bool zapiszPlik(const QString &sciezka, QByteArrayView bajty, QString *blad)
{
    ZapisPliku zapis(sciezka);
    if (zapis.otworz() && zapis.zapisz(bajty) && zapis.zatwierdz())
        return true;
    if (blad)
        *blad = zapis.blad();
    return false;
}

PlikDoZatwierdzenia::PlikDoZatwierdzenia(const QString &cel) : m_cel(cel) { }

PlikDoZatwierdzenia::~PlikDoZatwierdzenia()
{
    usun();
}

void PlikDoZatwierdzenia::usun()
{
    if (!m_tymczasowy.isEmpty())
        QFile::remove(m_tymczasowy);
    m_tymczasowy.clear();
}

bool PlikDoZatwierdzenia::utworz()
{
    usun();
    m_blad.clear();
    const QFileInfo info(m_cel);
    // Example: for "a.tar.gz" completeBaseName is "a.tar" and the suffix ".gz", giving
    // ".a.tar.XXXXXX.gz"; a name without a suffix gets none. QTemporaryFile replaces the X's with
    // random characters.
    const QString przyrostek = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QTemporaryFile tymczasowy(
        info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral(".XXXXXX") + przyrostek);
    // The QTemporaryFile object dies at the end of this method, and auto-removal would delete the
    // file the writer still needs.
    tymczasowy.setAutoRemove(false);
    if (!tymczasowy.open()) {
        m_blad = tymczasowy.errorString();
        return false;
    }
    m_tymczasowy = tymczasowy.fileName();
    tymczasowy.close();
    return true;
}

PlikDoZatwierdzenia::Wynik PlikDoZatwierdzenia::zatwierdz()
{
    const auto niepowodzenie = [this](Wynik wynik, const QString &powod) {
        m_blad = powod;
        usun();
        return wynik;
    };
    if (m_tymczasowy.isEmpty())
        return niepowodzenie(Wynik::Blad, QStringLiteral("brak pliku tymczasowego"));
    const QByteArray tymczasowy = QFile::encodeName(m_tymczasowy);
    // The data reach the disk before the file is put in place.
    const int opis = ::open(tymczasowy.constData(), O_RDONLY | O_CLOEXEC);
    if (opis < 0)
        return niepowodzenie(Wynik::Blad, opisBledu(errno));
    const bool zsynchronizowany = ::fsync(opis) == 0;
    // errno is saved before close(), which may overwrite it.
    const int bladSynchronizacji = errno;
    ::close(opis);
    if (!zsynchronizowany)
        return niepowodzenie(Wynik::Blad, opisBledu(bladSynchronizacji));
    if (chronionyPrzedZapisem(m_cel))
        return niepowodzenie(Wynik::TylkoDoOdczytu, TylkoDoOdczytu);
    // The new file takes the permissions of the one it replaces.
    const QFileInfo stary(m_cel);
    QFile::setPermissions(m_tymczasowy,
        stary.exists() ? stary.permissions()
                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(tymczasowy.constData(), QFile::encodeName(m_cel).constData()) != 0)
        return niepowodzenie(Wynik::Blad, opisBledu(errno));
    // Cleared so that usun() in the destructor removes nothing after a success.
    m_tymczasowy.clear();
    return Wynik::Zapisany;
}
