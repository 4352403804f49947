// The Windows bitmap reader of the image conversion.
#pragma once

#include <QImage>
#include <QString>

// Reads a Windows bitmap file: 1, 4, 8, 16, 24 or 32 bits, uncompressed,
// with bit fields or RLE-compressed, rows stored bottom-up or top-down
// (negative height). A file that ends before its last pixel row fails.
bool readBmp(const QString &fileName, QImage &image, QString *error = nullptr);
