// Number and date texts as the program shows them.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Pattern formatting of a number. In the pattern "0" is a digit place that
// always shows a digit, "#" one that shows a digit only where the number has
// one (no leading zeros), the first "." the decimal point, shown as the
// locale's decimal separator; the number is rounded (half away from zero) to
// as many decimals as there are digit places after the point. Every other
// character is copied where it stands, also between digit places that stay
// empty, so "# ##0.00" gives "  12,50" and " 1 234,50" under a Polish locale.
// Digits beyond the places before the point all go to the first place; a
// minus sign stands just before the first digit.
QString FormatFloat(const QString &wzorzec, double liczba, const QLocale &lokalizacja = QLocale());

// The program's date text, "dd.mm.yyyy" whatever the locale (05.03.2001).
QString TekstDaty(const QDate &data);
