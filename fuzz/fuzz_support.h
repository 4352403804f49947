// Helpers shared by the fuzz targets: a scratch folder of the process, files
// written into it, and a stop that libFuzzer reports as a finding.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A property did not hold: the message, then an abort, which libFuzzer
// reports with the input that caused it.
[[noreturn]] inline void Fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "PROPERTY FAILED: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void Check(bool condition, const char *what, const QString &detail = {})
{
    if (!condition)
        Fail(what, detail);
}

// The process's own scratch folder, removed when the run ends normally.
inline const QDir &Scratch()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    static const QDir dir(folder.path());
    if (!folder.isValid())
        Fail("no scratch folder");
    return dir;
}

inline QString scratchPath(const QString &name)
{
    return Scratch().filePath(name);
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write a scratch file", path);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Takes the input apart: the bytes up to the first separator byte, the rest
// after it (the whole input and nothing when there is none).
inline QByteArray takeUntil(QByteArray &rest, char separator)
{
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
        QByteArray all = rest;
        rest.clear();
        return all;
    }
    QByteArray part = rest.left(at);
    rest.remove(0, at + 1);
    return part;
}

} // namespace fuzz
