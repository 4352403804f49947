// Writing a file safely: the data goes to a temporary file in the same folder,
// which is then renamed over the target, so a failed write leaves the old
// file as it was. A file without any write permission bits is never replaced,
// whoever runs the program.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// True when the file at path exists and none of its write bits is set.
bool isWriteProtected(const QString &path);

// Writes data to path; permissions, when given, are those of the new file.
// Returns false when nothing was replaced.
bool writeFileReplacing(
    const QString &path, const QByteArray &data, std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Reads a whole text file (UTF-8, or Windows-1252 when it is not valid
// UTF-8). Returns false when it cannot be read.
bool readTextFile(const QString &path, QString &text);

// Text from bytes the same way: UTF-8, or Windows-1252 when it is not valid
// UTF-8; a byte order mark is dropped.
QString decodeText(const QByteArray &bytes);

// Files whose names the program chooses itself ("varnelo.cfg" beside the
// program) are never reached through a symbolic link: anybody who can write
// in that folder could plant one to make the program read or replace a file
// of the user's. A file the user picked (a project file) may be a link the
// user made, and is followed.
//
// True when the path itself is a symbolic link (dangling or not).
bool isSymbolicLink(const QString &path);

// writeFileReplacing for a file the program names itself: false, nothing
// written, when the path is a symbolic link. The new file is renamed into
// place, which replaces a link made meanwhile instead of following it.
bool writeOwnFileReplacing(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions);

// Reads a whole text file the program names itself (UTF-8, or Windows-1252
// when it is not valid UTF-8). Returns false when it cannot be read or is a
// symbolic link.
bool readOwnTextFile(const QString &path, QString &text);
