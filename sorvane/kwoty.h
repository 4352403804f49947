// Money amounts kept as text (the bet price and the prize stake): what a
// stored or typed text may hold, and how a message quotes a text that is no
// amount.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The largest amount taken; amounts run from its negative to it (a negative
// price or stake is a number like any other).
inline constexpr double NajwiekszaKwota = 1000000;
// A longer text is no amount, whatever it holds.
inline constexpr qsizetype NajdluzszyTekstKwoty = 300;

// The amount the text holds under the locale (its decimal separator): a
// finite number from -NajwiekszaKwota to NajwiekszaKwota, written in at most
// NajdluzszyTekstKwoty characters; nothing otherwise. A negative zero such
// as "-0,00" is 0.
std::optional<double> kwotaZTekstu(const QString &tekst, const QLocale &lokalizacja = QLocale());

// The start of a text as a message quotes it: at most `znaki` characters,
// followed by "…" when the text was longer.
QString poczatekTekstu(const QString &tekst, qsizetype znaki = 60);
