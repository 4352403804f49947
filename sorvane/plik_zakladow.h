// The bet file ("*.dal"): one value per line, CR LF line ends. Line 1 the
// date the set was saved, 2 the bet size, 3 the number of bets to generate,
// 4..83 the weights of the numbers 1..80, 84..163 their participation flags,
// 164..243 their favourite flags, 244 the number K of bet lines and 245 on
// the K bet lines as the list shows them. Ten bets make 254 lines.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

inline constexpr int LiniiNaglowkaPlikuZakladow = 244;
// A bet file is far below these; anything larger is damaged, and is refused
// before anything is allocated for it.
inline constexpr qint64 NajwiecejBajtowPlikuZakladow = 64 * 1024 * 1024;
inline constexpr int NajwiecejZakladowWPliku = 1000000;

// What a bet file holds. Number sets are indexed by the numbers 1..80.
struct PlikZakladow
{
    QString data; // "dd.mm.yyyy"
    int rozmiar = 0; // bet size as stored (the window holds it to 1..10)
    int liczbaZakladow = 0; // bets to generate as stored
    qint32 wagi[81] = {};
    quint8 udzial[81] = {};
    quint8 ulubione[81] = {};
    QStringList zaklady; // the bet lines
};

// The lines of the file, in order (without their line ends).
QStringList liniePlikuZakladow(const PlikZakladow &plik);

// Reads the lines of a bet file. Weights and bet lines are taken as stored;
// a flag is 1 only where its line is exactly "1"; a count of bet lines of 0
// or below gives no bet lines. False, with `plik` unchanged, when a number
// line is not a whole number, lines are missing, or the count of bet lines
// is above NajwiecejZakladowWPliku or more than the lines that follow.
bool czytajLiniePlikuZakladow(const QStringList &linie, PlikZakladow &plik);

// The file on disk; false (the reason in `blad`) when it cannot be read or
// written, or is damaged. A failed read leaves `plik` unchanged, a failed
// write leaves the old file whole.
bool czytajPlikZakladow(const QString &sciezka, PlikZakladow &plik, QString *blad = nullptr);
bool zapiszPlikZakladow(const QString &sciezka, const PlikZakladow &plik, QString *blad = nullptr);
