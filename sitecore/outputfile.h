// Writing a file safely, for the whole site builder: the image conversion,
// the toolkit's output folder and Varnelo's project, settings and key files.
// This is the one place that makes a temporary file and renames it over a
// target.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// A file written beside its target and renamed over it once complete, so a
// failed write leaves the old file as it was. The rules, for every writer:
// - Only a missing name or a regular file with a write permission bit is
//   replaced: a folder or a device is refused (a device only when the
//   options say so), and a file marked read-only stays as it is for
//   everyone, the superuser too.
// - A symbolic link under the name (also one that points nowhere) is refused
//   and never followed; one made while the file was written is replaced by
//   it (or refused, refuseLateLink). Only a file the user picked
//   (Links::Follow) is reached through its links, as they lead, and the
//   links stay.
// - A write past the process's file size limit fails with the system's
//   reason (EFBIG) instead of ending the program with SIGXFSZ.
// - A replaced file keeps its permission bits, whatever the user's mask.
// Nothing but the target's own folder is ever written.
class OutputFile
{
public:
    enum class Links { Refuse, Follow };
    struct Options
    {
        Links links = Links::Refuse;
        // The permission bits of the written file, new or replacing (it is
        // made with them, so it is never open to more); -1: those of a
        // replaced file, for a new one createMode less the user's mask.
        int mode = -1;
        unsigned createMode = 0666;
        bool syncFile = true; // the bytes reach the disk before the name
        bool syncFolder = false; // the folder's entry reaches it after
        // A missing name is written directly under its own name (there is
        // nothing to protect; it is removed when the write fails).
        bool newInPlace = false;
        // Only a missing name is written: the complete file is linked to it,
        // and whatever took the name meanwhile (a link too) is kept and
        // counts as done; nothing under the name is looked at or refused.
        bool keepExisting = false;
        // Whatever is under the name but a folder is replaced, never written
        // through: a pipe or a device too (Varnelo's files, as before).
        bool replaceSpecial = false;
        // A link made under the name while the file was written is refused
        // too (else the rename replaces it, never following it).
        bool refuseLateLink = false;
    };

    explicit OutputFile(const QString &path);
    OutputFile(const QString &path, const Options &options);
    // The file name inside a folder the caller holds open (and keeps open
    // while this lives).
    OutputFile(int folder, const QString &name, const Options &options);
    ~OutputFile(); // a file never committed leaves nothing behind
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Checks what is under the target's name by the rules above; false with
    // the reason in *error. open() checks first by itself.
    bool check(QString *error);
    // After check: whether a file is there to be replaced, and its size.
    bool replaces() const { return replacing; }
    qint64 targetSize() const { return oldSize; }

    // Checks the target and creates the file beside it; false with the
    // reason in *error.
    bool open(QString *error);
    bool write(const char *data, qint64 size);
    // Syncs the file and renames it over the target; false with the reason in
    // *error (nothing of it remains then).
    bool commit(QString *error);

    // commit in two steps, for a writer that gives many files their names
    // together: close() ends the file (its mode, its sync, a failed write
    // reported), place() then gives it its name.
    bool close(QString *error);
    bool place(QString *error);

    // The system's error code of the last failure (0 when a rule refused the
    // file, or nothing failed).
    int systemError() const { return lastErrno; }

private:
    void discard();
    bool fail(QString *error, const QString &text, int code = 0);
    QString failure(const QString &reason) const;
    bool openFolder(QString *error);
    bool createFile(QString *error);

    QString path;
    Options options;
    QByteArray name; // the target's name in its folder
    QByteArray temporary; // the file being written, in the same folder
    int folder = -1;
    bool ownFolder = true; // opened here, closed here
    int file = -1;
    int writeErrno = 0;
    int lastErrno = 0;
    qint64 written = 0; // bytes in the file so far
    qint64 flushed = 0; // of which the writing to the disk was started
    qint64 oldSize = 0;
    unsigned mode = 0; // kept from a replaced file
    bool checked = false;
    bool replacing = false;
    bool inPlace = false; // written under its own name
    bool closed = false;
};

// The whole of data as the file path, replacing what is there by the rules
// of OutputFile. False when nothing was replaced.
// A file the user picked (a project file): its links are followed, a new
// file gets the permission bits the user's mask leaves.
bool writeFileReplacing(const QString &path, const QByteArray &data);
// A file the program names itself ("varnelo.cfg" beside the program): never
// through a symbolic link (anybody who can write in that folder could plant
// one to make the program replace a file of the user's), with permissions,
// and its folder's entry synced.
bool writeOwnFileReplacing(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions);
