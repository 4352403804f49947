// Text files from the earlier Windows versions: a file that is not UTF-8
// holds bytes of the Windows code page of the machine that wrote it (its
// "ANSI code page").
#pragma once

#include <QByteArray>
#include <QString>

// The code page a file that is not UTF-8 is read in: 1250 (Central European),
// 1251 (Cyrillic) or 1252 (Western). VARNELO_CODEPAGE decides when it holds
// one of these numbers; otherwise the user's language decides (LC_ALL, else
// LC_CTYPE, else LANG), as Windows takes its ANSI code page from the system
// locale: 1250 for Polish, Czech, Slovak, Hungarian, Slovenian, Croatian,
// Bosnian, Albanian, Romanian and Serbian in Latin letters (sr@latin), 1251
// for Russian, Ukrainian, Belarusian, Bulgarian, Serbian, Macedonian, Kazakh,
// Kyrgyz, Tatar and Mongolian, 1252 for every other language.
int ansiCodePage();

// bytes read in codePage (1250, 1251; any other number reads as 1252). The
// few bytes a code page leaves undefined become the control characters of
// the same value, as Windows converts them.
QString fromWindowsCodePage(const QByteArray &bytes, int codePage);

// bytes as UTF-8 (a leading byte order mark dropped) when they are valid
// UTF-8, else in ansiCodePage().
QString decodeTextFile(const QByteArray &bytes);

// text as bytes of codePage (1250, 1251; any other number is 1252): the
// bytes the publishing service speaks. A character the code page lacks
// becomes "?"; *missing (when given) gets the position of the first one, -1
// when every character is there.
QByteArray toWindowsCodePage(const QString &text, int codePage, qsizetype *missing = nullptr);

// The first character of text that codePage lacks (both halves of a
// character beyond U+FFFF), empty when it has them all.
QString characterOutsideCodePage(const QString &text, int codePage);

// "Windows-1250", "Windows-1251" or "Windows-1252".
QString codePageName(int codePage);
