// The program's text files (bet files, results files). They are written in
// UTF-8 with CR LF line ends, through zapis_pliku.h: to a temporary file in
// the same folder that is then renamed over the target, so a failed write
// leaves the old file whole; a file without any write permission bit is never
// replaced, whoever runs the program. Readers take CR LF, LF and CR alike,
// and a file that is not valid UTF-8 is read as Windows-1250, as the earlier
// Windows versions wrote it. Only a regular file is read: a FIFO, a device or a folder is refused
// at once, as is a file that holds NUL bytes or starts with a UTF-16
// byte-order mark (UTF-16 or UTF-32 text, or no text at all).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The text of the bytes: UTF-8, or Windows-1250 when they are not valid
// UTF-8; the byte-order mark that starts the bytes is dropped (only that
// one: a mark after it, or on a later line, stays U+FEFF).
QString dekodujTekst(const QByteArray &bajty);

// The lines of a text; the line break after the last line gives no empty
// line after it.
QStringList podzielNaLinie(const QString &tekst);

// Reads a file a line at a time, a block of bytes at a time, so that nothing
// but the lines' own form is held: `przygotuj` is told first how many lines
// follow and how many bytes their text takes in UTF-8 (line ends and the
// byte-order mark that starts the file not counted; any other mark is kept
// in its line as U+FEFF), then `linia` gets each line (the view is
// valid during the call only) and stops the reading by returning false.
// False, with the reason in `blad`, when the file cannot be read, is no text
// file as above, is larger than `najwiecejBajtow` (nothing is allocated for
// such a file) or `linia` stopped it (`blad` is then left as it was);
// `linia` is called only once the whole file has been found readable.
// `zeZnacznikiem`, when given, learns whether the mark that starts the file
// was dropped, so that a file written again from its lines can start as it
// did (zapiszLinie).
bool czytajLiniePoKolei(const QString &sciezka, qint64 najwiecejBajtow,
    const std::function<void(qsizetype liczbaLinii, qint64 bajtowUtf8)> &przygotuj,
    const std::function<bool(QStringView linia)> &linia, QString *blad = nullptr, bool *zeZnacznikiem = nullptr);

// Reads the lines of a file as czytajLiniePoKolei does. `linie` and
// `zeZnacznikiem` are changed only on success.
bool czytajLinie(const QString &sciezka, QStringList &linie, qint64 najwiecejBajtow, QString *blad = nullptr,
    bool *zeZnacznikiem = nullptr);

// Writes the lines, each followed by CR LF, replacing the file; with
// `zeZnacznikiem` the UTF-8 byte-order mark comes first. False, with the
// reason in `blad`, when nothing was replaced. `dalej`, when given, is asked
// before each line and before the rename whether to go on: false stops the
// write, the file as it was and `blad` untouched.
bool zapiszLinie(const QString &sciezka, const QStringList &linie, QString *blad = nullptr, bool zeZnacznikiem = false,
    const std::function<bool()> &dalej = {});

// Copies the file's bytes as they are (its line ends and encoding kept) over
// `cel`, in the same way as zapiszLinie; a source larger than
// `najwiecejBajtow` is not copied.
bool kopiujPlik(const QString &zrodlo, const QString &cel, qint64 najwiecejBajtow, QString *blad = nullptr);
