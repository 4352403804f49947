// Files in the output folder: a file that is there already is replaced
// through a temporary file in the same folder renamed over its name, a new
// one is created under its own name (there is nothing to protect), and only
// plain names inside the folder are ever written. Each file's bytes reach
// the disk before it takes its name, and the folder's entries before the
// writer reports the whole as written, so that a power loss leaves old or new
// decks, never empty ones.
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
    // How a file's or the folder's bytes are brought to the disk (fsync);
    // tests watch it.
    using Sync = int (*)(int fd);

    explicit FolderWriter(const QString &folder, Sync sync = nullptr);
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

    // Brings the folder's entries to the disk after the last write; false
    // when that fails or a write failed before. Call it before reporting
    // success.
    bool finish();

private:
    bool writeFile(const QString &name, const QByteArray &bytes);

    int dir = -1;
    Sync sync;
    bool changed = false; // a name was created or replaced since the last finish
    bool failed = false;
};

} // namespace trevalin
