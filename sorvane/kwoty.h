// Money amounts kept as text (the bet price and the prize stake): what a
// stored or typed text may hold, and what makes a text no amount.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The amount the text holds under the locale (its decimal separator): any
// finite number that a double holds, as the money balance of the simulation
// computes in doubles (so up to about ±1.7976931348623157E308); nothing for
// a text that is no number or a number beyond that range ("inf", "1e309").
// A negative amount is a number like any other; a negative zero such as
// "-0,00" is 0.
std::optional<double> kwotaZTekstu(const QString &tekst, const QLocale &lokalizacja = QLocale());

// A text that is no amount under the locale only because it is written with
// the other decimal separator, a point where the locale has a comma ("2.50"
// under a Polish locale) or a comma where it has a point: the text with the
// locale's separator in its place ("2,50"). Nothing for any other text.
std::optional<QString> kwotaZeSwoimSeparatorem(const QString &tekst, const QLocale &lokalizacja = QLocale());
