// Files in the output folder: a file that is there already is replaced
// through a temporary file in the same folder renamed over its name, a new
// one is created under its own name (there is nothing to protect), and only
// plain names inside the folder are ever written.
#pragma once

#include <QByteArray>
#include <QString>

namespace trevalin {

// The folder a caller gave ("/" or "\" at its end accepted), without its
// trailing separator; empty when it is not an existing folder.
QString OutputFolder(const QString &given);

// Writes files into one folder, opened once: every name is looked up
// relative to it.
class FolderWriter
{
public:
    explicit FolderWriter(const QString &folder);
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    bool isOpen() const { return dir >= 0; }

    // Writes bytes as name (a plain file name: no separator, not "." or
    // ".."); false, with the old file as it was, on any failure. Only a
    // missing name or a regular file that is not a symbolic link and has a
    // write permission bit (checked here, since root passes the system's own
    // check) is written; a replaced file keeps its permission bits. A file
    // that already holds exactly these bytes is left as it is: rebuilding an
    // unchanged site rewrites nothing.
    bool write(const QString &name, const QByteArray &bytes);

private:
    int dir = -1;
};

// The same for one file.
bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace trevalin
