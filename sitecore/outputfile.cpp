#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much of a file is written before its writing to the disk is started.
constexpr qint64 WritebackStep = 1024 * 1024;

// Temporary names are unique within the process.
std::atomic<unsigned> temporaries {0};

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

OutputFile::OutputFile(const QString &path) : path(path) { }

OutputFile::~OutputFile()
{
    discard();
    if (folder >= 0)
        ::close(folder);
}

QString OutputFile::failure(const QString &reason) const
{
    return QStringLiteral("Cannot write file %1: %2").arg(path, reason);
}

bool OutputFile::open(QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    name = QFile::encodeName(info.fileName());
    if (name.isEmpty())
        return fail(failure(QStringLiteral("no file name")));
    folder = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(failure(systemReason(errno)));

    // What is under the name now, the name itself and not what it points to.
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            return fail(QStringLiteral("%1 is a symbolic link and is not written through").arg(path));
        if (S_ISDIR(st.st_mode))
            return fail(QStringLiteral("%1 is a folder").arg(path));
        if (!S_ISREG(st.st_mode))
            return fail(QStringLiteral("%1 is not a regular file").arg(path));
        // The bits are looked at directly, since the superuser may write any
        // file: a file marked read-only stays as it is for everyone.
        if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
            return fail(QStringLiteral("%1 is read-only").arg(path));
        replacing = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(failure(systemReason(errno)));
    }

    // A name of our own beside the target, taken only when nothing has it.
    const QByteArray stem = '.' + name.left(40) + '.' + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = stem + QByteArray::number(temporaries++);
        file = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        const int code = errno;
        temporary.clear();
        return fail(failure(systemReason(code)));
    }
    return true;
}

bool OutputFile::write(const char *data, qint64 size)
{
    if (file < 0 || writeErrno)
        return false;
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
    if (written - flushed >= WritebackStep) {
#ifdef __linux__
        ::sync_file_range(file, flushed, written - flushed, SYNC_FILE_RANGE_WRITE);
#endif
        flushed = written;
    }
    return true;
}

bool OutputFile::commit(QString *error)
{
    int code = writeErrno;
    if (file < 0 && !code)
        code = EBADF;
    // A replaced file keeps its permission bits, whatever the user's mask.
    if (!code && replacing && ::fchmod(file, mode) != 0)
        code = errno;
    if (!code && ::fsync(file) != 0)
        code = errno;
    if (file >= 0 && ::close(file) != 0 && !code)
        code = errno;
    file = -1;
    if (!code && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        code = errno;
    if (code) {
        discard();
        if (error)
            *error = failure(systemReason(code));
        return false;
    }
    temporary.clear();
    return true;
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
}
