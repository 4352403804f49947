// What the image writers check before they replace a file.
#pragma once

#include <QFileInfo>
#include <QString>

// False (with the reason in *error) when path names a directory or a file
// without any write permission bit. The bits are looked at directly, since
// the superuser may write any file: a file marked read-only stays as it is
// for everyone.
inline bool CanReplaceFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const char *reason = nullptr;
    if (info.isDir())
        reason = "is a folder";
    else if (info.exists() && !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        reason = "is read-only";
    if (!reason)
        return true;
    if (error)
        *error = QStringLiteral("%1 %2").arg(path, QLatin1String(reason));
    return false;
}
