// What the tests of the pictures share: whole files read and written, and
// the WBMP a picture should become.
#pragma once

#include "wbmp.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace image_test {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The WBMP at path holds picture reduced as saveWBMP reduces it, its width
// padded with white.
inline void expectWbmpOf(const QString &path, const QImage &picture)
{
    QImage loaded;
    QString error;
    ASSERT_TRUE(loadWBMP(loaded, path, &error)) << error.toStdString();
    ASSERT_EQ(loaded.size(), QSize((picture.width() + 7) / 8 * 8, picture.height()));
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x)
            ASSERT_EQ(
                (loaded.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF, x >= picture.width() || wbmpWhite(picture.pixel(x, y)))
                << x << "," << y;
}

} // namespace image_test
