// Private to the image files of the site core (the readers, the probe and
// the conversion): the pieces they share. Nothing outside sitecore/
// includes it.
#pragma once

#include "imagelimits.h"
#include "wbmp.h"

#include <QImage>
#include <QString>
#include <vector>

inline void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

inline bool sizeInRange(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= ImageMaxSide && height <= ImageMaxSide;
}

inline QString sizeError(const QString &fileName, qint64 width, qint64 height)
{
    return QStringLiteral("%1: the size %2 x %3 is out of range (1 to %4)")
        .arg(fileName)
        .arg(width)
        .arg(height)
        .arg(ImageMaxSide);
}

// ---- Where decoded pictures go ----

// Rows of 8-bit grey pixels as a decoder hands them over, in batches.
class GreyRows
{
public:
    virtual ~GreyRows() = default;
    // Makes room for a picture of width x height; false when there is not
    // enough memory.
    virtual bool start(int width, int height) = 0;
    // Where row y goes; rows of one batch (at most RowBatch) get distinct
    // places.
    virtual uchar *row(int y) = 0;
    // Rows first .. first + count - 1 are written.
    virtual void written(int first, int count) = 0;
};

constexpr int RowBatch = 16;

// The rows kept as they are, as a Grayscale8 image.
class GreyImage : public GreyRows
{
public:
    bool start(int width, int height) override
    {
        image = QImage(width, height, QImage::Format_Grayscale8);
        return !image.isNull();
    }
    uchar *row(int y) override { return image.scanLine(y); }
    void written(int, int) override { }
    QImage image;
};

// The rows reduced to black and white batch by batch: only a batch of grey
// rows is held besides the one-bit picture.
class BlackWhiteRows : public GreyRows
{
public:
    bool start(int width, int height) override
    {
        image = newBlackWhiteImage(width, height);
        if (image.isNull())
            return false;
        batch.assign(size_t(width) * RowBatch, 0);
        return true;
    }
    uchar *row(int y) override { return batch.data() + size_t(y % RowBatch) * size_t(image.width()); }
    void written(int first, int count) override
    {
        for (int y = first; y < first + count; ++y)
            wbmpPackGreyRow(row(y), image.width(), image.scanLine(y));
    }
    QImage image;

private:
    std::vector<uchar> batch;
};

// ---- What the probe and the conversion ask of the readers ----

// Decodes the JPEG file fileName into rows; false with the reason in *error.
bool decodeJpegFile(const QString &fileName, GreyRows &rows, QString *error);
// The header of a JPEG file, read as the decoder reads it, and whether its
// coded data reaches an end marker.
bool jpegHeaderConverts(const uchar *data, unsigned long size);

// Whether the GIF file at source has a first picture the reader takes, with
// all its coded rows (not decoded).
bool gifHeaderConverts(const QString &source);

// What the headers of a Windows bitmap file declare, read before anything
// is allocated for its picture.
struct BmpLayout
{
    qint64 width = 0;
    qint64 height = 0; // without the sign that marks rows stored top-down
    bool complete = false; // the file holds all the pixel data declared
    bool colourTable = true; // a depth with a colour table has all of it
    bool masksUsable = true; // bit fields: the masks are there and can be scaled
};

// Reads the layout; false with what is wrong in *problem.
bool readBmpLayout(const uchar *data, qint64 size, BmpLayout &layout, QString *problem);
// Whether the bitmap reader takes the headers of the file: its kind of
// header, depth, planes and compression, asked of the reader itself.
bool bmpHeaderReadable(const uchar *data, qint64 size);
