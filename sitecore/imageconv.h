// The image conversion: puts a file for every image node of a site into an
// output folder, as WBMP (for the WML pages and publishing) or as GIF and JPEG
// (for the HTML preview). Output names come from ConvertedImageName.
#pragma once

#include "tnode.h"

#include <QImage>
#include <QString>

// Largest width or height of a source picture that is decoded (as for WBMP).
inline constexpr int ImageMaxSide = 16384;

// For every image node of order (hidden ones too), in order: WBMP mode
// (toWbmp) writes folder + <base>.wbmp from ".bmp", ".gif" and ".jpg" pictures
// and copies ".wbmp" files; GIF mode writes folder + <base>.gif from ".wbmp"
// (white transparent) and ".bmp" pictures and copies ".gif" and ".jpg" files.
// Other extensions produce nothing. The node's title is the path of its
// picture. Each node fails alone: nothing is reported and the next goes on.
void ConvertImages(const SiteOrder &order, const QString &folder, bool toWbmp);

// One node's work for ConvertImages: false with the reason in *error when the
// picture could not be read, converted or written. An extension the
// conversion does not handle is no failure (nothing to do).
bool ConvertImage(const QString &title, const QString &folder, bool toWbmp, QString *error = nullptr);
// The same, written to the file target instead of the folder under its
// output name (the publish names its images itself).
bool ConvertImageTo(const QString &title, const QString &target, bool toWbmp, QString *error = nullptr);

// The pieces of the conversion, each false with a reason in *error on failure.

// Decodes a JPEG file with grayscale output (libjpeg) into a Grayscale8 image.
bool ReadJpegGray(const QString &fileName, QImage &image, QString *error = nullptr);
// Reads the first picture of a GIF file (giflib) onto its logical screen;
// transparent and uncovered pixels come out white.
bool ReadGif(const QString &fileName, QImage &image, QString *error = nullptr);
// Writes image as a GIF file (giflib), reduced to at most 256 colours;
// whiteTransparent makes white its transparent colour.
bool WriteGif(const QImage &image, const QString &fileName, bool whiteTransparent, QString *error = nullptr);
// Reads a Windows bitmap file.
bool ReadBmp(const QString &fileName, QImage &image, QString *error = nullptr);
// Copies source over target; a copy of a file onto itself leaves it as it is.
bool CopyImageFile(const QString &source, const QString &target, QString *error = nullptr);
