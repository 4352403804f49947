/*
 * Prepares the program's own folders with POSIX calls that do not follow a symbolic link at the
 * last component. prepareAppFolders makes "Emulator" and "Temp", empties each through a descriptor
 * opened with O_NOFOLLOW, copies the templates by name relative to the "Emulator" descriptor, and
 * finally reports either folder that is a link. Every other failure ends its step without a
 * message.
 */
#include "startfolders.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// QFile::encodeName gives the path in the local 8-bit encoding that the POSIX calls below take.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder opened without following a link at its last component.
int openFolder(const QString &path)
{
    // O_DIRECTORY fails on anything but a folder and O_NOFOLLOW fails when the last component is a
    // link, so callers get -1 and must check it before use.
    return ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Copies src to dst (a plain file) through a descriptor opened without
// following links; an existing entry at dst is removed first.
void copyPlainFile(const QString &src, int dstDir, const QByteArray &dstName)
{
    const int in = ::open(nativePath(src).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    struct stat st
    {
    };
    // The check is made with fstat on the descriptor already open, so the file checked is the one
    // that is read.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return;
    }
    ::unlinkat(dstDir, dstName.constData(), 0);
    // O_EXCL together with O_NOFOLLOW fails if any entry has reappeared at the name since the
    // unlink, rather than writing through it; 0644 is still reduced by the umask.
    const int out = ::openat(dstDir, dstName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than asked: with n = 65536 and w = 40000, the next write
        // starts at buf + 40000 with 25536 bytes.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            done += w;
        }
        // The break above leaves only the write loop, so the failure is carried out of the read
        // loop here.
        if (!ok)
            break;
    }
    ::close(in);
    // close can report a deferred write error, so it counts towards the result.
    if (::close(out) != 0)
        ok = false;
    // A partial copy is removed, leaving no file at the destination.
    if (!ok)
        ::unlinkat(dstDir, dstName.constData(), 0);
}

} // namespace

QStringList previewTemplateNames()
{
    return {
        QStringLiteral("preview_phone.jpg"), QStringLiteral("preview_styles.css"), QStringLiteral("preview_code.js")};
}

// The mode is reduced by the umask; an existing folder (EEXIST) and every other error are ignored
// alike.
void makeFolder(const QString &path)
{
    ::mkdir(nativePath(path).constData(), 0755);
}

void emptyFolder(const QString &path)
{
    const int fd = openFolder(path);
    if (fd < 0)
        return;
    // fdopendir takes over fd and closedir closes it later, so fd is closed by hand only when
    // fdopendir fails.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Names first, deletions after: the listing is not changed while it is read.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        // Also skips "." and "..".
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    for (const std::string &name : names) {
        struct stat st
        {
        };
        // With AT_SYMLINK_NOFOLLOW a link to a folder reports the link itself, so it is unlinked
        // rather than skipped; a name that vanished since the listing is skipped.
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        ::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(dir);
}

void copyPreviewTemplates(const QString &appDir)
{
    // Every copy is made relative to this descriptor, so an "Emulator" that is a link stops all
    // copies.
    const int dst = openFolder(appDir + QLatin1String("Emulator"));
    if (dst < 0)
        return;
    for (const QString &name : previewTemplateNames())
        copyPlainFile(appDir + QLatin1String("Templates/") + name, dst, nativePath(name));
    ::close(dst);
}

QString linkedFolderProblem(const QString &path)
{
    struct stat st
    {
    };
    // lstat looks at the path itself; a missing path also yields no message.
    if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    return QStringLiteral("Cannot use folder %1: it is a symbolic link, which Varnelo does not follow for its own "
                          "folders. Remove the link; the folder is made at the next start")
        .arg(path);
}

QStringList prepareAppFolders(const QString &appDir)
{
    const QString emulator = appDir + QLatin1String("Emulator");
    const QString temp = appDir + QLatin1String("Temp");
    makeFolder(emulator);
    makeFolder(temp);
    emptyFolder(temp);
    emptyFolder(emulator);
    // Copying after the emptying keeps the fresh templates in "Emulator".
    copyPreviewTemplates(appDir);
    QStringList problems;
    for (const QString &folder : {emulator, temp}) {
        const QString problem = linkedFolderProblem(folder);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}
