#include "outfiles.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevalin {

namespace {

bool plainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// True when the regular file name in dir holds exactly bytes.
bool sameContent(int dir, const char *name, const QByteArray &bytes)
{
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Compared a piece at a time; one byte more than expected is asked for
    // at the end, so a longer file differs.
    char held[16384];
    const qsizetype size = bytes.size();
    qsizetype got = 0;
    bool same = true;
    while (same) {
        const size_t want = size_t(std::min<qsizetype>(qsizetype(sizeof held), size - got + 1));
        const ssize_t n = ::read(fd, held, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        same = got + n <= size && std::memcmp(held, bytes.constData() + got, size_t(n)) == 0;
        got += n;
    }
    ::close(fd);
    return same && got == size;
}

// Temporary names are unique within the process across writers.
std::atomic<unsigned> temporaries {0};

} // namespace

QString outputFolder(const QString &given)
{
    QString folder = given;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    return info.isDir() ? folder : QString();
}

FolderWriter::FolderWriter(const QString &folder, Syncs s) : syncs(s)
{
    if (!folder.isEmpty())
        dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderWriter::~FolderWriter()
{
    if (dir < 0)
        return;
    // Replacements never finished: the old files stay as they are.
    for (const Pending &p : pending)
        ::unlinkat(dir, p.temp.constData(), 0);
    ::close(dir);
}

bool FolderWriter::write(const QString &name, const QByteArray &bytes)
{
    const bool ok = writeFile(name, bytes);
    failed = failed || !ok;
    return ok;
}

bool FolderWriter::finish()
{
    if (dir < 0)
        return false;
    bool ok = !failed;
    const bool changed = created || !pending.empty();
    // The bytes of every file written first, then the names: a replacement
    // never takes its name before its bytes are on the disk.
    if (ok && changed)
        ok = syncs.fileSystem(dir) == 0;
    for (const Pending &p : pending) {
        if (ok)
            ok = ::renameat(dir, p.temp.constData(), dir, p.name.constData()) == 0;
        if (!ok)
            ::unlinkat(dir, p.temp.constData(), 0);
    }
    pending.clear();
    // A file system that cannot sync a folder has nothing to sync.
    if (ok && changed && syncs.folder(dir) != 0 && errno != EINVAL)
        ok = false;
    created = false;
    failed = !ok;
    return ok;
}

bool FolderWriter::writeFile(const QString &name, const QByteArray &bytes)
{
    if (dir < 0 || !plainName(name))
        return false;
    const QByteArray name8 = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(dir, name8.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return false;
        // A new file: nothing to protect, so it is made under its own name,
        // and only if nothing has taken the name meanwhile.
        const int fd = ::openat(dir, name8.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return false;
        created = true;
        bool ok = writeAll(fd, bytes);
        ok = (::close(fd) == 0) && ok;
        if (!ok)
            ::unlinkat(dir, name8.constData(), 0);
        return ok;
    }
    // Only a regular file with a write permission bit is replaced.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    const unsigned mode = st.st_mode & 0777;
    if (st.st_size == bytes.size() && sameContent(dir, name8.constData(), bytes))
        return true;
    // A temporary name of our own beside the target: "." name "." process
    // "-" number, taken only when nothing has it yet.
    const QByteArray stem = '.' + QFile::encodeName(name.left(40)) + '.' + QByteArray::number(qint64(::getpid())) + '-';
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = stem + QByteArray::number(temporaries++);
        fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    // The mode of a replaced file is kept whatever the user's mask says.
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlinkat(dir, temp.constData(), 0);
        return false;
    }
    pending.push_back({temp, name8});
    return true;
}

} // namespace trevalin
