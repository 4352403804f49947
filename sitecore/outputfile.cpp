#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// How much of a file is written before its writing to the disk is started.
constexpr qint64 WritebackStep = 1024 * 1024;

// Temporary names are unique within the process.
std::atomic<unsigned> temporaries {0};

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A write past the file size limit fails with EFBIG, and the kernel sends
// the writing thread SIGXFSZ with it, which would end the process. The
// signal is held back from the thread while a file is written and, when the
// write raised it, taken away: the failure is reported like any other.
class FileSizeSignalHeld
{
public:
    FileSizeSignalHeld()
    {
        sigemptyset(&signal);
        sigaddset(&signal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal, &previous);
        sigset_t pending;
        pendingBefore = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ);
    }
    ~FileSizeSignalHeld()
    {
        sigset_t pending;
        if (!pendingBefore && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
            const timespec now {};
            while (sigtimedwait(&signal, nullptr, &now) < 0 && errno == EINTR) { }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld &) = delete;
    FileSizeSignalHeld &operator=(const FileSizeSignalHeld &) = delete;

private:
    sigset_t signal;
    sigset_t previous;
    bool pendingBefore = false;
};

// The path a chain of symbolic links at path leads to (path itself when it
// is none); a chain too long to end stays a link, which is refused.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[]
        = {{QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
            {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
            {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto &[permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

bool writeWhole(OutputFile &file, const QByteArray &data)
{
    return file.open(nullptr) && file.write(data.constData(), data.size()) && file.commit(nullptr);
}

} // namespace

OutputFile::OutputFile(const QString &path) : OutputFile(path, Options {}) { }

OutputFile::OutputFile(const QString &path, const Options &options) : path(path), options(options) { }

OutputFile::OutputFile(int folder, const QString &name, const Options &options)
    : path(name), options(options), name(QFile::encodeName(name)), folder(folder), ownFolder(false)
{ }

OutputFile::~OutputFile()
{
    discard();
    if (folder >= 0 && ownFolder)
        ::close(folder);
}

QString OutputFile::failure(const QString &reason) const
{
    return QStringLiteral("Cannot write file %1: %2").arg(path, reason);
}

bool OutputFile::fail(QString *error, const QString &text, int code)
{
    lastErrno = code;
    if (error)
        *error = text;
    return false;
}

bool OutputFile::openFolder(QString *error)
{
    if (folder >= 0)
        return true;
    // A file the user picked is written where its links lead.
    const QFileInfo info(options.links == Links::Follow ? followLinks(path) : path);
    name = QFile::encodeName(info.fileName());
    if (name.isEmpty())
        return fail(error, failure(QStringLiteral("no file name")));
    folder = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(error, failure(systemReason(errno)), errno);
    return true;
}

bool OutputFile::check(QString *error)
{
    if (checked)
        return true;
    if (!openFolder(error))
        return false;
    if (!options.keepExisting) {
        // What is under the name now, the name itself and not what it
        // points to.
        struct stat st;
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                return fail(error, QStringLiteral("%1 is a symbolic link and is not written through").arg(path));
            if (S_ISDIR(st.st_mode))
                return fail(error, QStringLiteral("%1 is a folder").arg(path));
            if (!S_ISREG(st.st_mode) && !options.replaceSpecial)
                return fail(error, QStringLiteral("%1 is not a regular file").arg(path));
            // The bits are looked at directly, since the superuser may write
            // any file: a file marked read-only stays as it is for everyone.
            if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
                return fail(error, QStringLiteral("%1 is read-only").arg(path));
            replacing = true;
            mode = st.st_mode & 07777;
            oldSize = st.st_size;
        } else if (errno != ENOENT) {
            return fail(error, failure(systemReason(errno)), errno);
        }
    }
    checked = true;
    return true;
}

bool OutputFile::createFile(QString *error)
{
    const bool forced = options.mode >= 0;
    if (!replacing && options.newInPlace && !options.keepExisting) {
        // Nothing to protect: made under its own name, only if nothing has
        // taken the name meanwhile.
        file = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
            forced ? unsigned(options.mode) : options.createMode);
        if (file < 0)
            return fail(error, failure(systemReason(errno)), errno);
        temporary = name; // removed again when the write fails
        inPlace = true;
        return true;
    }
    // A name of our own beside the target, taken only when nothing has it.
    // A file that will hold a replaced file's bits is made private until it
    // gets them.
    const unsigned createMode = forced ? unsigned(options.mode) : replacing ? 0600 : options.createMode;
    const QByteArray stem = '.' + name.left(40) + '.' + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = stem + QByteArray::number(temporaries++);
        file
            = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        const int code = errno;
        temporary.clear();
        return fail(error, failure(systemReason(code)), code);
    }
    return true;
}

bool OutputFile::open(QString *error)
{
    return check(error) && createFile(error);
}

bool OutputFile::write(const char *data, qint64 size)
{
    if (file < 0 || writeErrno)
        return false;
    const FileSizeSignalHeld held;
    while (size > 0) {
        const ssize_t n = ::write(file, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeErrno = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        size -= n;
        written += n;
    }
    // A large file goes to the disk while the rest of it is still being
    // made, so that the sync at the end finds little left to write.
    if (options.syncFile && written - flushed >= WritebackStep) {
#ifdef __linux__
        ::sync_file_range(file, flushed, written - flushed, SYNC_FILE_RANGE_WRITE);
#endif
        flushed = written;
    }
    return true;
}

bool OutputFile::close(QString *error)
{
    int code = writeErrno;
    if (file < 0 && !code)
        code = EBADF;
    // A replaced file keeps its permission bits, whatever the user's mask;
    // a file with bits of its own gets them whatever the mask.
    if (!code && options.mode >= 0 && ::fchmod(file, mode_t(options.mode)) != 0)
        code = errno;
    else if (!code && options.mode < 0 && replacing && ::fchmod(file, mode) != 0)
        code = errno;
    if (!code && options.syncFile && ::fsync(file) != 0)
        code = errno;
    if (file >= 0 && ::close(file) != 0 && !code)
        code = errno;
    file = -1;
    if (code) {
        discard();
        return fail(error, failure(systemReason(code)), code);
    }
    closed = true;
    if (inPlace)
        temporary.clear(); // under its name already
    return true;
}

bool OutputFile::place(QString *error)
{
    if (!closed || (temporary.isEmpty() && !inPlace)) {
        discard();
        return fail(error, failure(systemReason(EBADF)), EBADF);
    }
    int code = 0;
    if (inPlace) {
        // nothing to rename
    } else if (options.keepExisting) {
        // Linked, never renamed: a name taken meanwhile keeps what it has.
        if (::linkat(folder, temporary.constData(), folder, name.constData(), 0) != 0 && errno != EEXIST)
            code = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        temporary.clear();
    } else {
        // A link planted while the file was written is refused when the
        // options say so; one planted after this look (or any, else) is
        // replaced by the rename, never followed.
        struct stat st;
        if (options.refuseLateLink && ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(st.st_mode)) {
            discard();
            return fail(error, QStringLiteral("%1 is a symbolic link and is not written through").arg(path));
        }
        if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
            code = errno;
    }
    if (code) {
        discard();
        return fail(error, failure(systemReason(code)), code);
    }
    temporary.clear();
    closed = false;
    if (options.syncFolder)
        ::fsync(folder);
    return true;
}

bool OutputFile::commit(QString *error)
{
    return close(error) && place(error);
}

void OutputFile::discard()
{
    if (file >= 0) {
        ::close(file);
        file = -1;
    }
    if (!temporary.isEmpty() && folder >= 0)
        ::unlinkat(folder, temporary.constData(), 0);
    temporary.clear();
    closed = false;
}

bool writeFileReplacing(const QString &path, const QByteArray &data)
{
    OutputFile::Options options;
    options.links = OutputFile::Links::Follow;
    options.replaceSpecial = true;
    OutputFile file(path, options);
    return writeWhole(file, data);
}

bool writeOwnFileReplacing(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions)
{
    OutputFile::Options options;
    options.mode = int(modeOf(permissions));
    options.syncFolder = true;
    options.refuseLateLink = true;
    options.replaceSpecial = true;
    OutputFile file(path, options);
    return writeWhole(file, data);
}
