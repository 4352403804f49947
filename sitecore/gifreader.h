// GIF files of the image conversion (giflib): the reader and the writer.
#pragma once

#include "imagelimits.h"

#include <QImage>
#include <QString>

// Reads the first picture of a GIF file (giflib) onto its logical screen;
// transparent and uncovered pixels come out white.
bool readGif(const QString &fileName, QImage &image, QString *error = nullptr, ImageDepth depth = ImageDepth::Full);
// Writes image as a GIF file (giflib), reduced to at most 256 colours;
// whiteTransparent makes white its transparent colour.
bool writeGif(const QImage &image, const QString &fileName, bool whiteTransparent, QString *error = nullptr);
