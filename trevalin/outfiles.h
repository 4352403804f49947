// Files in the output folder: a file that is there already is replaced
// through a temporary file in the same folder renamed over its name, a new
// one is created under its own name (there is nothing to protect), and only
// plain names inside the folder are ever written. The replacements take
// their names together at the end, after every written byte has reached the
// disk, and the folder's entries reach it before the writer reports the
// whole as written: a power loss leaves old or new files, never empty ones,
// and a failed build replaces nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <unistd.h>
#include <vector>

class OutputFile;

namespace trevalin {

// The folder a caller gave ("/" or "\" at its end accepted), without its
// trailing separator; empty when it is not an existing folder.
QString outputFolder(const QString &given);

// Writes files into one folder, opened once: every name is looked up
// relative to it.
// How written bytes reach the disk: those of the file system that holds the
// folder (syncfs, one call for all the files), and the folder's own entries
// (fsync). Tests watch them.
struct FolderSyncs
{
    int (*fileSystem)(int folder) = ::syncfs;
    int (*folder)(int folder) = ::fsync;
};

class FolderWriter
{
public:
    using Syncs = FolderSyncs;

    explicit FolderWriter(const QString &folder, Syncs syncs = {});
    // Replacements not finished are dropped: their files stay as they were.
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    bool isOpen() const { return dir >= 0; }

    // Writes bytes as name (a plain file name: no separator, not "." or
    // ".."); false, with the old file as it was, on any failure. Only a
    // missing name or a regular file that is not a symbolic link and has a
    // write permission bit is written (OutputFile's rules, which root does
    // not pass either); a replaced file keeps its permission bits and takes
    // its new bytes in finish. A file that already holds exactly these bytes
    // is left as it is: rebuilding an unchanged site rewrites nothing.
    bool write(const QString &name, const QByteArray &bytes);

    // Brings what was written to the disk, gives the replacements their
    // names, and brings the folder's entries to the disk. False when any of
    // it fails or a write failed before: then no file is replaced. Call it
    // before reporting success.
    bool finish();

private:
    bool writeFile(const QString &name, const QByteArray &bytes);

    int dir = -1;
    Syncs syncs;
    std::vector<std::unique_ptr<OutputFile>> pending; // replacements written under their temporary names
    bool created = false; // a new file was made since the last finish
    bool failed = false;
};

} // namespace trevalin
