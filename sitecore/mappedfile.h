// A whole source file mapped into memory, for the image readers.
#pragma once

#include <QFile>
#include <QString>

// A whole source file mapped into memory (nothing is copied, nothing read
// beyond what the decoder asks for).
class MappedFile
{
public:
    // False with the reason in *error when it cannot be opened, read or is
    // empty.
    bool open(const QString &fileName, QString *error);
    QFile file;
    const uchar *data = nullptr;
    qint64 size = 0;
};
