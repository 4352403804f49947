#include "outfiles.h"

#include <QFileInfo>
#include <cerrno>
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

bool MayWrite(const QString &folder, const QString &name)
{
    if (!plainName(name))
        return false;
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool WriteFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!MayWrite(folder, name))
        return false;
    const QByteArray target = QFile::encodeName(folder + u'/' + name);
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.") + name.left(40) + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // The mode of the file it replaces, else readable by all (the files
    // are published), writable by the owner.
    struct stat st;
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace trevalin
