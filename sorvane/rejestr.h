// The settings store: one text per key path ("Software\Sorva\Cena",
// "Software\Sorva\Styl0\PKolor"). Key paths compare without regard to case.
// Kept in an INI file in the user's config folder; tests install their own
// store (which can fail on demand) with UstawMagazyn.
#pragma once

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
QString NormalizujKlucz(const QString &sciezka);

// The text stored under the path; empty when nothing is stored.
QString CzytajRejestr(const QString &sciezka);
// Stores the text under the path; throws BladRejestru when it cannot be stored.
void ZapiszRejestr(const QString &sciezka, const QString &tekst);

// Replaces the store (nullptr restores the INI store); the caller keeps ownership.
void UstawMagazyn(MagazynUstawien *magazyn);
// The INI file used by the default store.
QString PlikUstawien();
