// Number and date texts as the program shows them.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

// Pattern formatting of a number. In the pattern "0" is a digit place that
// always shows a digit, "#" one that shows a digit only where the number has
// one (no leading zeros), the first "." the decimal point, shown as the
// locale's decimal separator; the number is rounded (half away from zero) to
// as many decimals as there are digit places after the point. Every other
// character is copied where it stands, also between digit places that stay
// empty, so "# ##0.00" gives "  12,50" and " 1 234,50" under a Polish locale.
// Digits beyond the places before the point all go to the first place; a
// minus sign stands just before the first digit.
QString formatFloat(const QString &wzorzec, double liczba, const QLocale &lokalizacja = QLocale());

// The program's date text, "dd.mm.yyyy" whatever the locale (05.03.2001).
QString tekstDaty(const QDate &data);

// A decimal number typed or stored as text, with the locale's decimal
// separator: blanks around it, a sign, digits with at most one separator
// (a half-typed "2," counts as 2) and an exponent ("1,5E3"); at least one
// digit. Anything else, the empty text too, is not a number (false, `wynik`
// unchanged).
bool czytajLiczbe(const QString &tekst, double &wynik, const QLocale &lokalizacja = QLocale());

// The general text of a number as settings keep it: the shortest form with
// up to 15 significant digits and the locale's decimal separator ("0",
// "2,5"), the exponent form ("5,55111512312578E-17") only for magnitudes
// below 0.00001 and from 1E15 up. czytajLiczbe reads it back.
QString tekstLiczby(double liczba, const QLocale &lokalizacja = QLocale());

// A text as a message quotes it: characters that show nothing or look like
// others (controls, the byte-order mark U+FEFF and other format characters,
// spaces other than the blank, line separators, a lone half of a surrogate
// pair) written as "<U+FEFF>", so that the reader sees why a text that looks
// right was refused.
QString widoczneZnaki(QStringView tekst);

// The start of a text as a message quotes it: at most `znaki` characters,
// followed by "…" when the text was longer, in the form of widoczneZnaki.
QString poczatekTekstu(const QString &tekst, qsizetype znaki = 60);
