// Which numbers a numbers text holds. Bet lines, result lines and display
// lines all follow one rule: a text holds the number n when it contains a
// blank, n in decimal (no leading zero) and a blank. So a line's position
// ("17)=>") and a date ("05.03.2001") never hold a number: they are not
// set off by blanks on both sides.
//
// The rule is written here once, as a single pass over the text that gives
// the set of every number 1..80 the text holds; all tests of a number or of
// a combination against a line go through that set.
#pragma once

#include "zaklady.h"

#include <QList>
#include <QStringView>

// Every number from 1 to 80 that the text holds.
ZbiorLiczb liczbyTekstu(QStringView tekst);

// Whether the text holds n (1..80).
inline bool zawieraLiczbe(QStringView tekst, int n)
{
    return liczbyTekstu(tekst).zawiera(n);
}

// Whether the set holds every number of `wzorzec` (the empty one included).
inline bool zawieraWszystkie(const ZbiorLiczb &z, const ZbiorLiczb &wzorzec)
{
    return (z.dolne & wzorzec.dolne) == wzorzec.dolne && (z.gorne & wzorzec.gorne) == wzorzec.gorne;
}

// The numbers of the set in ascending order.
QList<int> liczbyZbioru(const ZbiorLiczb &z);

// Selection arrays (index 1..80, non-zero selected) and sets.
ZbiorLiczb zbiorZWyboru(const quint8 *wybor);
void wyborZeZbioru(const ZbiorLiczb &z, quint8 *wybor);
