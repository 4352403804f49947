/*
 * Helpers for reading and replacing files. The write-protection test gates the replacing write,
 * which stages the data in a QSaveFile and commits it only when every byte was written. Text
 * reading decodes the bytes as UTF-8, falling back to Windows-1252 for the whole buffer.
 */
#include "safefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <sys/stat.h>

namespace {

// Windows-1252: Latin-1 but for 0x80..0x9F; the five unassigned codes are
// kept as the C1 control of the same value.
QString DecodeWindows1252(const QByteArray &bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F go through the table, at index b - 0x80, so 0x85 gives index 5;
        // every other byte becomes the code point of the same value, as in Latin-1.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

} // namespace

bool IsWriteProtected(const QString &path)
{
    struct stat st
    {
    };
    // A path that cannot be stat'ed, such as one that does not exist yet, counts as not protected,
    // so a new file can still be created.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool WriteFileReplacing(
    const QString &path, const QByteArray &data, std::optional<QFileDevice::Permissions> permissions)
{
    if (path.isEmpty() || IsWriteProtected(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed permission change or a short write discards the temporary file with cancelWriting,
    // so the target stays as it was.
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ReadTextFile(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = DecodeText(bytes);
    return true;
}

QString DecodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    // Decoding is stateless over the whole buffer, so any invalid UTF-8 sequence makes the whole
    // text decode again as Windows-1252, never a mix of the two.
    if (utf8.hasError()) {
        decoded = DecodeWindows1252(bytes);
    }
    // The byte order mark is dropped after either decoding.
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    return decoded;
}
