#include "bmpreader.h"

#include "imageinternal.h"
#include "mappedfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>

namespace {

enum BmpCompression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

// Whether run-length coded rows from 'at' reach the end of their picture
// (its end code, or the end of its last row) before the file ends.
bool rleComplete(const uchar *data, qint64 size, qint64 at, qint64 height, bool rle4)
{
    qint64 row = 0;
    while (row < height) {
        if (at + 2 > size)
            return false;
        const uchar count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0)
            continue; // a run of one colour
        if (code == 0) {
            ++row; // end of the row
        } else if (code == 1) {
            return true; // end of the picture
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            row += data[at + 1]; // a jump right and down
            at += 2;
        } else {
            // code pixels as they are, padded to whole 16-bit words
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            at += (bytes + 1) & ~qint64(1);
            if (at > size)
                return false;
        }
    }
    return true;
}

} // namespace

// Reads the layout; false with what is wrong in *problem.
bool readBmpLayout(const uchar *data, qint64 size, BmpLayout &layout, QString *problem)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        *problem = QStringLiteral("is no Windows bitmap file");
        return false;
    }
    const qint64 offset = qFromLittleEndian<quint32>(data + 10);
    const qint64 headerSize = qFromLittleEndian<quint32>(data + 14);
    if (headerSize < 12 || 14 + headerSize > size || (headerSize > 12 && headerSize < 16)) {
        *problem = QStringLiteral("has no complete bitmap header");
        return false;
    }
    int bitsPerPixel = 0;
    quint32 compression = BiRgb;
    if (headerSize == 12) { // the OS/2 header
        layout.width = qFromLittleEndian<quint16>(data + 18);
        layout.height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else {
        layout.width = qFromLittleEndian<qint32>(data + 18);
        layout.height = qFromLittleEndian<qint32>(data + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        if (headerSize >= 20)
            compression = qFromLittleEndian<quint32>(data + 30);
    }
    layout.height = std::abs(layout.height); // negative: rows stored top-down
    if (bitsPerPixel <= 8) {
        // The colour table after the header: the colours the header names
        // (all the depth allows when it names none), 3 bytes each after the
        // OS/2 header, else 4.
        const qint64 used = headerSize >= 36 ? qFromLittleEndian<quint32>(data + 46) : 0;
        const qint64 colours = used != 0 ? used : qint64(1) << bitsPerPixel;
        layout.colourTable = colours <= 256 && 14 + headerSize + colours * (headerSize == 12 ? 3 : 4) <= size;
    }
    if (compression == BiBitfields) {
        // The red, green and blue masks follow a short header and sit at the
        // same place inside a longer one, where the alpha mask follows them;
        // the reader cannot scale a mask of all 32 bits.
        const int masks = headerSize >= 108 ? 4 : 3;
        layout.masksUsable = 54 + 4 * masks <= size;
        for (int i = 0; layout.masksUsable && i < masks; ++i)
            layout.masksUsable = qFromLittleEndian<quint32>(data + 54 + 4 * i) != 0xFFFFFFFFu;
    }
    if (!sizeInRange(layout.width, layout.height))
        return true; // the caller names the size
    switch (compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields: {
        const qint64 rowBytes = (layout.width * bitsPerPixel + 31) / 32 * 4;
        layout.complete = offset + rowBytes * layout.height <= size;
        break;
    }
    case BiRle8:
    case BiRle4:
        layout.complete = rleComplete(data, size, offset, layout.height, compression == BiRle4);
        break;
    default:
        layout.complete = true; // Qt refuses what it cannot read
    }
    return true;
}

// Whether the bitmap reader takes the headers of the file: its kind of
// header, depth, planes and compression, asked of the reader itself.
bool bmpHeaderReadable(const uchar *data, qint64 size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.size().width() >= 1; // a height below 0 marks rows stored top-down
}

bool readBmp(const QString &fileName, QImage &image, QString *error)
{
    image = QImage();
    MappedFile source;
    if (!source.open(fileName, error))
        return false;
    BmpLayout layout;
    QString problem;
    if (!readBmpLayout(source.data, source.size, layout, &problem)) {
        setError(error, QStringLiteral("%1 %2").arg(fileName, problem));
        return false;
    }
    if (!sizeInRange(layout.width, layout.height)) {
        setError(error, sizeError(fileName, layout.width, layout.height));
        return false;
    }
    if (!layout.complete) {
        setError(error, QStringLiteral("%1 ends before its last pixel row").arg(fileName));
        return false;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(source.data), source.size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image)) {
        image = QImage();
        setError(error, QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }
    return true;
}
