// The WBMP writer and reader (wireless bitmap, type 0: black and white, no
// compression) and the variable-length integers of its header.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

// Largest width or height the reader accepts. Sizes come from the file, so
// they are checked before anything is allocated.
inline constexpr quint32 WbmpMaxSide = 16384;

// The WAP uintvar coding of value: groups of 7 bits, most significant first,
// every byte but the last with bit 7 set; the shortest form (1 to 5 bytes).
QByteArray encodeUIntVar(quint32 value);

// The header of a type 0 WBMP of width x height pixels: the type and fixed
// header bytes (0), the width rounded up to a multiple of 8, the height.
QByteArray wbmpHeader(int width, int height);

// Rows are written in bands of about this many bytes, so that writing a
// WBMP takes no more memory than one band besides the picture.
inline constexpr qsizetype WbmpBandBytes = 64 * 1024;

// Reads one variable-length integer from file, up to and including the first
// byte below 0x80. Leading 0x80 bytes carry zero groups and are accepted.
// *ok becomes false when the file ends before that byte or the value does not
// fit in 32 bits; the value read so far is returned then.
quint32 readUIntVar(QIODevice &file, bool *ok = nullptr);

// Reduces bitmap to black and white in place, then creates or overwrites
// fileName with it as a WBMP. The width written is rounded up to a multiple
// of 8; the padding columns are white.
// Black and white: a bitmap with one bit per pixel keeps its two colours and
// every colour but black counts as white. Any other bitmap is thresholded
// without dithering: a pixel is white when its luminance
// (0.299 R + 0.587 G + 0.114 B, after blending a translucent pixel over white)
// is 128 or more, else black. The bitmap then holds one bit per pixel, black
// and white.
// The file is written to a temporary file and renamed over the old one; a
// target without write permission bits is not replaced, and a symbolic link
// under its name is refused, never followed (see OutputFile). Returns false (with
// a reason in *error) when the file could not be written; a null bitmap is
// not written.
bool saveWBMP(QImage &bitmap, const QString &fileName, QString *error = nullptr);

// How saveWBMP reduces a picture to black and white, for readers that hand
// over a picture already reduced (a large picture then takes no more memory
// than its WBMP):
// whether a colour is written white;
bool wbmpWhite(QRgb colour);
// a row of 8-bit grey pixels packed 8 to a byte, the first in bit 7, 1 for
// white (a grey of 128 or more), the spare bits of the last byte white;
void wbmpPackGreyRow(const uchar *grey, int width, uchar *bits);
// a one-bit image, colour 0 black and colour 1 white (null when there is not
// enough memory), which saveWBMP writes as it is.
QImage newBlackWhiteImage(int width, int height);

// What a WBMP file's header declares and how many of the rows it declares
// the file holds, found without reading a row.
struct WbmpLayout
{
    quint32 width = 0, height = 0;
    qint64 rowsOffset = 0; // where the first row begins
    qint64 rowsHeld = 0; // whole rows the file holds, at most height
    bool complete() const { return rowsHeld >= qint64(height); }
};

// Reads the header of the WBMP on device (from its start) and measures its
// rows by the device's size. False with a reason in *error (naming fileName)
// when the header is cut off or its width or height is 0 or above
// WbmpMaxSide; a file that holds fewer rows than it declares is no failure
// here (see layout.complete()).
bool readWbmpLayout(QIODevice &device, const QString &fileName, WbmpLayout &layout, QString *error = nullptr);

// Whether the WBMP file fileName holds every row it declares, with a size
// loadWBMP reads: false with loadWBMP's reason in *error otherwise. Reads
// only the header, so a file cut short costs nothing however large a
// picture it declares.
bool wbmpFileComplete(const QString &fileName, QString *error = nullptr);

// Reads the WBMP file fileName into bitmap (one bit per pixel, colour 0 black,
// colour 1 white; the width and height of the file).
// Returns false with a reason in *error when the file cannot be opened (or is
// no regular file), its width or height is 0, above
// WbmpMaxSide or cut off; bitmap is then null (0 x 0). A file that ends inside its pixel rows also
// gives false, but bitmap keeps its full size with the rows read so far and
// black pixels after them.
bool loadWBMP(QImage &bitmap, const QString &fileName, QString *error = nullptr);
