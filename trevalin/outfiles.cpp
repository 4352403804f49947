#include "outfiles.h"

#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace trevalin {

namespace {

bool plainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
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
    pending.clear();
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
    for (const std::unique_ptr<OutputFile> &file : pending)
        ok = ok && file->place(nullptr);
    pending.clear(); // those not placed are removed, their old files stay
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
    // The bytes of all files reach the disk together in finish; a new file
    // is made under its own name (there is nothing to protect), a
    // replacement beside it until finish.
    OutputFile::Options options;
    options.createMode = 0644;
    options.syncFile = false;
    options.newInPlace = true;
    auto file = std::make_unique<OutputFile>(dir, name, options);
    if (!file->check(nullptr))
        return false;
    if (file->replaces() && file->targetSize() == bytes.size()
        && sameContent(dir, QFile::encodeName(name).constData(), bytes))
        return true;
    if (!file->open(nullptr) || !file->write(bytes.constData(), bytes.size()) || !file->close(nullptr))
        return false;
    if (!file->replaces()) {
        created = true;
        return true;
    }
    pending.push_back(std::move(file));
    return true;
}

} // namespace trevalin
