// Reading text files: the site builder's own files and those the user
// picked. Writing them is outputfile.h's.
#pragma once

#include <QString>
#include <QStringList>

// Reads a whole text file (UTF-8, or the Windows code page of
// ansiCodePage() when it is not valid UTF-8, as a project file is read).
// Returns false when it cannot be read.
bool readTextFile(const QString &path, QString &text);

// Text from bytes the same way: UTF-8, or ansiCodePage() when it is not
// valid UTF-8; a byte order mark is dropped.
QString decodeText(const QByteArray &bytes);

// The lines of text, each ended by CR LF, LF or CR; text after the last line
// end (empty when the text ends with one) is the last line.
QStringList splitLines(const QString &text);

// Files whose names the program chooses itself ("varnelo.cfg" beside the
// program) are never reached through a symbolic link: anybody who can write
// in that folder could plant one to make the program read or replace a file
// of the user's. A file the user picked (a project file) may be a link the
// user made, and is followed.
//
// True when the path itself is a symbolic link (dangling or not).
bool isSymbolicLink(const QString &path);

// Reads a whole text file the program names itself (UTF-8, or
// ansiCodePage() when it is not valid UTF-8). Returns false when it cannot be read or is a
// symbolic link.
bool readOwnTextFile(const QString &path, QString &text);
