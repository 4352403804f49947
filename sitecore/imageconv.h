// The image conversion: puts a file for every image node of a site into an
// output folder, as WBMP (for the WML pages and publishing) or as GIF and JPEG
// (for the HTML preview). Output names come from convertedImageName.
#pragma once

#include "tnode.h"

#include <QImage>
#include <QString>
#include <vector>

// Largest width or height of a source picture that is decoded (as for WBMP).
inline constexpr int ImageMaxSide = 16384;

// An image node whose file the conversion did not make, and why.
struct ImageFailure
{
    QString title; // the node's title: the path of its picture
    QString reason;
};

// For every image node of order (hidden ones too), in order: WBMP mode
// (toWbmp) writes folder + <base>.wbmp from ".bmp", ".gif" and ".jpg" pictures
// and copies ".wbmp" files; GIF mode writes folder + <base>.gif from ".wbmp"
// (white transparent) and ".bmp" pictures and copies ".gif" and ".jpg" files.
// Other extensions produce nothing. Pictures whose output names meet are told
// apart by convertedImageNamer ("pic_2.wbmp"), as the pages name them; a
// picture shown by several nodes is written once. The node's title is the path of its
// picture. Each node fails alone and the next goes on; the result lists the
// nodes that failed, in order, for the caller to report.
std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp);

// One node's work for convertImages: false with the reason in *error when the
// picture could not be read, converted or written. An extension the
// conversion does not handle is no failure (nothing to do).
bool ConvertImage(const QString &title, const QString &folder, bool toWbmp, QString *error = nullptr);
// The same, written to the file target instead of the folder under its
// output name (the publish names its images itself).
bool convertImageTo(const QString &title, const QString &target, bool toWbmp, QString *error = nullptr);

// Whether the conversion will make a file for the picture at source: its
// extension is one the mode converts or copies, and the file is there and
// readable; a picture to be decoded also has a header the conversion reads
// (kind, colour space, a size within ImageMaxSide; for a bitmap the header,
// depth, planes and compression the bitmap reader takes, and its whole
// colour table) and all the data its header declares, as far as that shows
// without decoding it. Reads no more
// than the header and the data's outline, so the WML build can ask it for
// every image before it names the converted file. A picture damaged inside
// its coded data passes here and fails in the conversion, which reports it.
bool imageWillConvert(const QString &source, bool toWbmp);

// The pieces of the conversion, each false with a reason in *error on failure.

// How a reader hands over its picture: in its own colours (grey for a
// JPEG), or reduced to black and white as saveWBMP reduces it, one bit per
// pixel, so that a large picture costs no more memory than its WBMP.
enum class ImageDepth { Full, BlackWhite };

// Decodes a JPEG file with grayscale output (libjpeg) into a Grayscale8
// image; CMYK and YCCK files are decoded as CMYK (Adobe's inverted inks
// when the file says it comes from Adobe) and made grey. A file whose data
// ends before its last pixel row fails.
bool readJpegGray(
    const QString &fileName, QImage &image, QString *error = nullptr, ImageDepth depth = ImageDepth::Full);
// Reads the first picture of a GIF file (giflib) onto its logical screen;
// transparent and uncovered pixels come out white.
bool readGif(const QString &fileName, QImage &image, QString *error = nullptr, ImageDepth depth = ImageDepth::Full);
// Writes image as a GIF file (giflib), reduced to at most 256 colours;
// whiteTransparent makes white its transparent colour.
bool writeGif(const QImage &image, const QString &fileName, bool whiteTransparent, QString *error = nullptr);
// Reads a Windows bitmap file: 1, 4, 8, 16, 24 or 32 bits, uncompressed,
// with bit fields or RLE-compressed, rows stored bottom-up or top-down
// (negative height). A file that ends before its last pixel row fails.
bool readBmp(const QString &fileName, QImage &image, QString *error = nullptr);
// Copies source over target; a copy of a file onto itself leaves it as it is.
bool copyImageFile(const QString &source, const QString &target, QString *error = nullptr);
