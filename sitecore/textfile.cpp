/*
 * Reads text files into a QString through one decoding path. readTextFile opens by name and
 * follows links. readOwnTextFile opens with O_NOFOLLOW and accepts only a regular file. Both pass
 * the open QFile to readDecoded, which reads the rest of it and decodes it with decodeText.
 * splitLines breaks decoded text into lines with a hand-written scan.
 */
#include "textfile.h"

#include "codepage.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rest of an open file as text.
bool readDecoded(QFile &file, QString &text)
{
    const QByteArray bytes = file.readAll();
    // A read error gives false and leaves text untouched, even when some bytes were already read.
    if (file.error() != QFileDevice::NoError)
        return false;
    text = decodeText(bytes);
    return true;
}

} // namespace

QStringList splitLines(const QString &text)
{
    // A plain scan: a regular expression would be compiled for it at
    // start-up, which reads the settings file.
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one line end, so "a\r\nb" gives "a" and "b" with no empty line
        // between them.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // This is always appended, so empty text gives one empty line and "a\n" gives "a" and "".
    lines.append(text.mid(start));
    return lines;
}

bool isSymbolicLink(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool readOwnTextFile(const QString &path, QString &text)
{
    // O_NOFOLLOW makes open fail when the last path component is a link. O_NONBLOCK keeps a FIFO
    // under that name from blocking the open, and fstat below then rejects anything that is not a
    // regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    // On success the QFile owns fd and closes it. On failure fd is still ours and is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return readDecoded(file, text);
}

bool readTextFile(const QString &path, QString &text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && readDecoded(file, text);
}

QString decodeText(const QByteArray &bytes)
{
    return decodeTextFile(bytes);
}
