// The settings store: one text per key path ("Software\Sorva\Cena",
// "Software\Sorva\Styl0\PKolor"). Key paths compare without regard to case.
// Kept in an INI file in the user's config folder, read and written by our
// own reader and writer (below); tests install their own store (which can
// fail on demand) with ustawMagazyn.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// A failed read or write of the store; what() is the message shown to the user.
class BladRejestru : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class MagazynUstawien
{
public:
    virtual ~MagazynUstawien() = default;
    virtual QString czytaj(const QString &klucz) = 0; // klucz already normalised
    virtual void zapisz(const QString &klucz, const QString &tekst) = 0; // throws BladRejestru
};

// Normalised key: lower case, "\" as "/", no leading or doubled "/".
QString normalizujKlucz(const QString &sciezka);

// The text stored under the path; empty when nothing is stored.
QString czytajRejestr(const QString &sciezka);
// Stores the text under the path; throws BladRejestru when it cannot be stored.
void zapiszRejestr(const QString &sciezka, const QString &tekst);

// Replaces the store (nullptr restores the INI store); the caller keeps ownership.
void ustawMagazyn(MagazynUstawien *magazyn);
// The INI file used by the default store.
QString plikUstawien();

// The settings file's text. A line "[section]" opens a section; a line
// "key=value" in it holds the value of the path section + "\" + key (before
// the first section, or in "[General]", of the key alone); any spelling of
// a path ("/" or "\", any case) is the same path, and the last line of a
// path counts. Other lines (comments, lines the reader cannot parse) are
// kept and never read. A value is the text after "=" without the blanks
// around it, exactly as written ("2,50" is one value), unless it starts with
// a double quote: then it is the text up to the closing quote, in which
// \" \\ \r \n \t and \xHH stand for the character. Bytes that are not UTF-8
// read as Windows-1250. Both functions take time linear in the text's size.

// The value of the path (normalised) in the settings text; empty when absent.
QString wartoscZIni(const QByteArray &ini, const QString &klucz);
// The settings text with the value of the path (normalised) set: its last
// line gets the new value, or a line is added at the end of the section
// that holds the longest part of the path (a new section at the end when
// none does). Every other byte stays as it was.
QByteArray iniZWartoscia(const QByteArray &ini, const QString &klucz, const QString &tekst);
