/*
 * Opens a file read-only and maps it whole; data and size describe the mapping, which lasts while
 * file stays open.
 */
#include "mappedfile.h"

#include "imageinternal.h"

#include <QFileInfo>

bool MappedFile::open(const QString &fileName, QString *error)
{
    file.setFileName(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open file %1").arg(fileName));
        return false;
    }
    size = file.size();
    // An empty file is not mapped, so it is reported as empty rather than unreadable.
    data = size > 0 ? file.map(0, size) : nullptr;
    if (!data) {
        setError(error,
            size > 0 ? QStringLiteral("Cannot read file %1").arg(fileName)
                     : QStringLiteral("%1 is empty").arg(fileName));
        return false;
    }
    return true;
}
