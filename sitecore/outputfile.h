// Files the image conversion writes under names it chooses itself: into a
// folder it was given, never through whatever someone placed under the name.
#pragma once

#include <QByteArray>
#include <QString>

// A file written beside its target and renamed over it once complete, so a
// failed write leaves the old file as it was. Only a missing name or a
// regular file with a write permission bit is replaced: a symbolic link
// there (also one that points nowhere), a folder or a device is refused and
// never followed, and a file marked read-only stays as it is for everyone,
// the superuser too. Nothing but the target's own folder is ever written.
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile(); // a file never committed leaves nothing behind
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Checks the target and creates the file beside it; false with the
    // reason in *error.
    bool open(QString *error);
    bool write(const char *data, qint64 size);
    // Syncs the file and renames it over the target; false with the reason in
    // *error (nothing of it remains then).
    bool commit(QString *error);

private:
    void discard();
    QString failure(const QString &reason) const;

    QString path;
    QByteArray name; // the target's name in its folder
    QByteArray temporary; // the file being written, in the same folder
    int folder = -1;
    int file = -1;
    int writeErrno = 0;
    qint64 written = 0; // bytes in the file so far
    qint64 flushed = 0; // of which the writing to the disk was started
    unsigned mode = 0; // kept from a replaced file
    bool replacing = false;
};
