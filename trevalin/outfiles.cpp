#include "outfiles.h"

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

// True when the regular file at path holds exactly bytes.
bool sameContent(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    QByteArray held(bytes.size() + 1, Qt::Uninitialized); // one more: a longer file differs
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, held.data() + got, size_t(held.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
        if (got == held.size())
            break;
    }
    ::close(fd);
    return got == bytes.size() && std::memcmp(held.constData(), bytes.constData(), size_t(got)) == 0;
}

} // namespace

QString OutputFolder(const QString &given)
{
    QString folder = given;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    return info.isDir() ? folder : QString();
}

Target CheckTarget(const QString &folder, const QString &name)
{
    Target t;
    if (!plainName(name))
        return t;
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        t.writable = errno == ENOENT;
        return t;
    }
    t.exists = true;
    t.mode = st.st_mode & 0777;
    t.size = st.st_size;
    t.writable = S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return t;
}

bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes, const Target &target)
{
    if (!target.writable || !plainName(name))
        return false;
    static std::atomic<unsigned> counter {0};
    const QByteArray target8 = QFile::encodeName(folder + u'/' + name);
    if (target.exists && target.size == bytes.size() && sameContent(target8, bytes))
        return true;
    // A temporary name of our own beside the target: "." name "." process
    // "-" number, taken only when nothing has it yet.
    const QByteArray stem = QFile::encodeName(folder + QStringLiteral("/.") + name.left(40)) + '.'
        + QByteArray::number(qint64(::getpid())) + '-';
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = stem + QByteArray::number(counter++);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, target.mode);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    // The mode of a replaced file is kept whatever the user's mask says.
    if (ok && target.exists)
        ok = ::fchmod(fd, target.mode) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.constData(), target8.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    return WriteFile(folder, name, bytes, CheckTarget(folder, name));
}

} // namespace trevalin
