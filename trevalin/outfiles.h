// Files in the output folder: every file is written to a temporary file in
// the same folder and renamed over its name, and only plain names inside the
// folder are ever written.
#pragma once

#include <QByteArray>
#include <QString>

namespace trevalin {

// The folder a caller gave ("/" or "\" at its end accepted), without its
// trailing separator; empty when it is not an existing folder.
QString OutputFolder(const QString &given);

// What stands at folder/name before it is written.
struct Target
{
    // name may be written: a plain file name (no separator, not "." or "..")
    // whose file is missing, or a regular file that is not a symbolic link
    // and has a write permission bit (checked here, since root passes the
    // system's own check).
    bool writable = false;
    bool exists = false;
    unsigned mode = 0644; // permission bits the written file gets
    long long size = -1; // of the existing file
};
Target CheckTarget(const QString &folder, const QString &name);

// Writes bytes as folder/name through a temporary file in folder renamed
// over it; false (with the old file as it was) on any failure. target is
// what CheckTarget said of it. A file that already holds exactly these
// bytes is left as it is: rebuilding an unchanged site rewrites nothing.
bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes, const Target &target);
bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace trevalin
