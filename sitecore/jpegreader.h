// The JPEG reader of the image conversion (libjpeg).
#pragma once

#include "imagelimits.h"

#include <QImage>
#include <QString>

// Decodes a JPEG file with grayscale output (libjpeg) into a Grayscale8
// image; CMYK and YCCK files are decoded as CMYK (Adobe's inverted inks
// when the file says it comes from Adobe) and made grey. A file whose data
// ends before its last pixel row fails.
bool readJpegGray(
    const QString &fileName, QImage &image, QString *error = nullptr, ImageDepth depth = ImageDepth::Full);
