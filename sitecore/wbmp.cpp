/*
 * Writes and reads type 0 WBMP files. saveWBMP first brings the bitmap to one bit per pixel. A
 * mono bitmap keeps its two colours through a per-byte remap, and any other format is thresholded
 * through thresholded, packRow and the packing helpers. It then streams wbmpHeader and the padded
 * rows band by band through OutputFile, which replaces the target only on commit. Reading starts
 * with readWbmpLayout, which parses the header with readUIntVar and counts the whole rows the file
 * size can hold. wbmpFileComplete stops there, while loadWBMP goes on to read every row into a
 * Format_Mono image.
 */
#include "wbmp.h"

#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

QByteArray encodeUIntVar(quint32 value)
{
    char bytes[5];
    int start = 5;
    // The last group is stored first, at the end of the buffer and without bit 7. For example, 300
    // gives 0x2C, then 300 >> 7 = 2 gives 0x82, and the result is 0x82 0x2C. Five bytes hold 35
    // bits, enough for any quint32.
    bytes[--start] = char(value & 0x7F);
    value >>= 7;
    while (value != 0) {
        bytes[--start] = char(0x80 | (value & 0x7F));
        value >>= 7;
    }
    return QByteArray(bytes + start, 5 - start);
}

QByteArray wbmpHeader(int width, int height)
{
    // The width is rounded up to whole bytes, so width 10 is written as 16. saveWBMP fills the
    // extra columns white.
    const quint32 rowBits = (quint32(width) + 7) / 8 * 8;
    return QByteArray(2, '\0') + encodeUIntVar(rowBits) + encodeUIntVar(quint32(height));
}

quint32 readUIntVar(QIODevice &file, bool *ok)
{
    quint32 value = 0;
    char c;
    while (file.getChar(&c)) {
        const auto b = static_cast<uchar>(c);
        // This is checked before the shift: once value exceeds 0x1FFFFFF, another 7-bit group
        // would push bits out of 32. Leading 0x80 bytes keep value at 0 and never trip it.
        if (value > (0xFFFFFFFFu >> 7)) {
            if (ok)
                *ok = false;
            return value;
        }
        value = (value << 7) | (b & 0x7F);
        if (b < 0x80) {
            if (ok)
                *ok = true;
            return value;
        }
    }
    if (ok)
        *ok = false;
    return value;
}

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// Luminance of a pixel as libjpeg computes Y (0.299 R + 0.587 G + 0.114 B,
// fixed point), a translucent pixel first blended over white.
inline bool isWhite(QRgb c)
{
    const unsigned a = qAlpha(c);
    unsigned r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (a != 255) {
        // Blending over white with rounding means alpha 0 gives 255 in every channel, so a fully
        // transparent pixel is always white.
        r = (r * a + 255 * (255 - a) + 127) / 255;
        g = (g * a + 255 * (255 - a) + 127) / 255;
        b = (b * a + 255 * (255 - a) + 127) / 255;
    }
    // The weights sum to 65536, so shifting by 16 gives a rounded Y in 0..255. Pure green gives
    // (38470 * 255 + 32768) >> 16 = 150, which is white.
    return ((19595 * r + 38470 * g + 7471 * b + 32768) >> 16) >= 128;
}

// Packs 8 grey pixels into one byte, the first in bit 7: a pixel is white
// (bit 1) when it is 128 or more, i.e. when its own top bit is set. The
// multiplication gathers the eight top bits into the highest byte.
inline uchar packGray8(const uchar *p)
{
    // The big-endian load puts the first pixel in the top byte, and the mask keeps only bit 7 of
    // each pixel.
    const quint64 v = qFromBigEndian<quint64>(p) & 0x8080808080808080ull;
    return uchar((v * 0x0002040810204081ull) >> 56);
}

} // namespace

void wbmpPackGreyRow(const uchar *src, int width, uchar *dst)
{
    int x = 0;
    // Whole groups of 8 pixels go through packGray8. Only a tail of fewer than 8 is done bit by
    // bit.
    for (; x + 8 <= width; x += 8)
        *dst++ = packGray8(src + x);
    if (x < width) {
        uchar byte = 0xFF; // padding bits white
        for (int bit = 7; x < width; ++x, --bit)
            if (src[x] < 128)
                byte &= uchar(~(1u << bit));
        *dst = byte;
    }
}

bool wbmpWhite(QRgb colour)
{
    return isWhite(colour);
}

QImage newBlackWhiteImage(int width, int height)
{
    QImage mono(width, height, QImage::Format_Mono);
    if (!mono.isNull())
        mono.setColorTable({Black, White});
    return mono;
}

namespace {

template<typename IsWhite>
void packRow(int width, uchar *dst, IsWhite white)
{
    // Each byte starts all white and clears the bit of every black pixel. In the last byte n may
    // be below 8, and the spare bits stay white.
    for (int x = 0; x < width; x += 8) {
        uchar byte = 0xFF;
        const int n = std::min(8, width - x);
        for (int i = 0; i < n; ++i)
            if (!white(x + i))
                byte &= uchar(~(0x80u >> i));
        *dst++ = byte;
    }
}

// The bitmap reduced to one bit per pixel: colour 0 black, colour 1 white.
QImage thresholded(const QImage &image)
{
    const int w = image.width(), h = image.height();
    QImage mono = newBlackWhiteImage(w, h);
    if (mono.isNull())
        return mono;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        for (int y = 0; y < h; ++y)
            wbmpPackGreyRow(image.constScanLine(y), w, mono.scanLine(y));
        break;
    case QImage::Format_Indexed8: {
        std::array<bool, 256> lut {}; // indices without a colour stay black
        const QList<QRgb> table = image.colorTable();
        for (qsizetype i = 0; i < table.size() && i < 256; ++i)
            lut[size_t(i)] = isWhite(table[i]);
        for (int y = 0; y < h; ++y) {
            const uchar *src = image.constScanLine(y);
            packRow(w, mono.scanLine(y), [&](int x) { return lut[src[x]]; });
        }
        break;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        for (int y = 0; y < h; ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // For RGB32 the alpha byte is forced to 0xFF, so isWhite never blends it. ARGB32 keeps
            // its own alpha.
            const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xFF000000 : 0;
            packRow(w, mono.scanLine(y), [&](int x) { return isWhite(src[x] | opaque); });
        }
        break;
    default:
        // Every other format is converted to a 32-bit format, keeping alpha when it has any, and
        // thresholded again. A failed conversion is a null image, which gives a 0 x 0 mono that is
        // also null, and saveWBMP reports that as lack of memory.
        return thresholded(
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    }
    return mono;
}

} // namespace

bool saveWBMP(QImage &bitmap, const QString &fileName, QString *error)
{
    if (bitmap.isNull()) {
        setError(error, QStringLiteral("There is no image to write to %1").arg(fileName));
        return false;
    }
    // One bit per pixel first. A two-colour bitmap keeps its colours; the
    // bit written is 1 for every colour but black.
    uchar flip = 0x00, keep = 0xFF, force = 0x00; // written byte = ((bits ^ flip) & keep) | force
    if (bitmap.format() == QImage::Format_Mono || bitmap.format() == QImage::Format_MonoLSB) {
        if (bitmap.format() == QImage::Format_MonoLSB)
            bitmap = bitmap.convertToFormat(QImage::Format_Mono); // the same two colours, bits in writing order
        // A colour counts as white when its RGB is anything but pure black; the alpha byte is
        // masked off.
        const bool white0 = bitmap.colorCount() > 0 && (bitmap.color(0) & 0xFFFFFF) != 0;
        const bool white1 = bitmap.colorCount() > 1 && (bitmap.color(1) & 0xFFFFFF) != 0;
        // There are four cases, by which indices are white. When both are, every bit is forced to
        // 1. When only index 0 is, the bits are inverted. When neither is, every bit is cleared.
        // When only index 1 is, the bits go out unchanged.
        if (white0 && white1)
            force = 0xFF;
        else if (white0)
            flip = 0xFF;
        else if (!white1)
            keep = 0x00;
    } else {
        QImage mono = thresholded(bitmap);
        if (mono.isNull()) {
            setError(error, QStringLiteral("Not enough memory to convert the image for %1").arg(fileName));
            return false;
        }
        // Assigning to the caller's bitmap is the in-place reduction that saveWBMP's contract
        // describes.
        bitmap = mono;
    }

    // The header and the rows, each padded with white bits, written band by
    // band straight to the file: no copy of the whole file is made.
    const int width = bitmap.width(), height = bitmap.height();
    const qsizetype rowBytes = (qsizetype(width) + 7) / 8;
    // This sets the unused low bits of each row's last byte. Width 10 leaves 6 spare bits, so the
    // mask is 0xFF >> 2 = 0x3F.
    const uchar padMask = (width % 8) ? uchar(0xFF >> (width % 8)) : uchar(0);
    const bool recolour = flip != 0x00 || keep != 0xFF || force != 0x00;
    OutputFile file(fileName);
    if (!file.open(error))
        return false;
    const QByteArray header = wbmpHeader(width, height);
    bool written = file.write(header.constData(), header.size());
    // Rows per band are 64 KiB divided by the row size, at least 1 even when one row is wider than
    // a band, and at most height. For example, width 800 gives 100-byte rows and 655 rows per
    // band.
    const int bandRows = int(std::clamp<qsizetype>(WbmpBandBytes / rowBytes, 1, height));
    std::vector<uchar> band(size_t(rowBytes) * size_t(bandRows));
    for (int first = 0; written && first < height; first += bandRows) {
        const int rows = std::min(bandRows, height - first);
        uchar *out = band.data();
        for (int y = first; y < first + rows; ++y, out += rowBytes) {
            // Only rowBytes are copied from the Format_Mono scan line, which leaves out its
            // padding to 32 bits.
            std::memcpy(out, bitmap.constScanLine(y), size_t(rowBytes));
            if (recolour)
                for (qsizetype i = 0; i < rowBytes; ++i)
                    out[i] = uchar(((out[i] ^ flip) & keep) | force);
            // This is done after the remap, so the padding is white whichever remap was applied.
            out[rowBytes - 1] |= padMask;
        }
        // A failed write ends the loop, and no later band is written.
        written = file.write(reinterpret_cast<const char *>(band.data()), qint64(rows) * rowBytes);
    }

    // The file, replaced only when it is complete (a failed write is
    // reported by the commit, with the system's reason).
    return file.commit(error);
}

bool readWbmpLayout(QIODevice &device, const QString &fileName, WbmpLayout &layout, QString *error)
{
    // layout is reset first, so after any failure it holds zeros.
    layout = WbmpLayout();
    char type = 0, fixedHeader = 0;
    if (!device.getChar(&type) || !device.getChar(&fixedHeader)) {
        setError(error, QStringLiteral("%1 ends inside its header").arg(fileName));
        return false;
    }
    // The type and fixed header bytes are not tested: every file is read as type 0.
    Q_UNUSED(type);
    Q_UNUSED(fixedHeader);
    bool okWidth = false, okHeight = false;
    const quint32 width = readUIntVar(device, &okWidth);
    // The height is read only after a valid width, so okHeight stays false otherwise.
    const quint32 height = okWidth ? readUIntVar(device, &okHeight) : 0;
    if (!okWidth || !okHeight) {
        setError(error, QStringLiteral("%1 has no valid width and height").arg(fileName));
        return false;
    }
    if (width == 0 || height == 0 || width > WbmpMaxSide || height > WbmpMaxSide) {
        setError(error,
            QStringLiteral("%1: the size %2 x %3 is out of range (1 to %4)")
                .arg(fileName)
                .arg(width)
                .arg(height)
                .arg(WbmpMaxSide));
        return false;
    }
    layout.width = width;
    layout.height = height;
    // The position right after the header is where the rows begin. This holds only when the device
    // was at its start on entry.
    layout.rowsOffset = device.pos();
    const qint64 rowBytes = (qint64(width) + 7) / 8;
    // Only whole rows count. The clamp turns a size smaller than the offset into 0 and caps the
    // count at height.
    layout.rowsHeld = std::clamp<qint64>((device.size() - layout.rowsOffset) / rowBytes, 0, height);
    return true;
}

namespace {

bool openWbmp(QFile &file, const QString &fileName, QString *error)
{
    // isFile rejects a directory or a missing path before open. It follows links, so a link to a
    // regular file is accepted.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open file %1").arg(fileName));
        return false;
    }
    return true;
}

QString cutRowsError(const QString &fileName)
{
    return QStringLiteral("%1 ends before its last pixel row").arg(fileName);
}

} // namespace

bool wbmpFileComplete(const QString &fileName, QString *error)
{
    QFile file(fileName);
    WbmpLayout layout;
    if (!openWbmp(file, fileName, error) || !readWbmpLayout(file, fileName, layout, error))
        return false;
    if (!layout.complete()) {
        setError(error, cutRowsError(fileName));
        return false;
    }
    return true;
}

bool loadWBMP(QImage &bitmap, const QString &fileName, QString *error)
{
    bitmap = QImage();
    QFile file(fileName);
    WbmpLayout layout;
    if (!openWbmp(file, fileName, error) || !readWbmpLayout(file, fileName, layout, error))
        return false;
    const quint32 width = layout.width, height = layout.height;

    // readWbmpLayout limited both sides to 1..WbmpMaxSide, so the int conversions are exact. A
    // failed allocation gives a null image.
    QImage image = newBlackWhiteImage(int(width), int(height));
    if (image.isNull()) {
        setError(error, QStringLiteral("Not enough memory to read %1").arg(fileName));
        return false;
    }
    const qint64 rowBytes = (qint64(width) + 7) / 8;
    bool complete = true;
    for (int y = 0; y < int(height); ++y) {
        auto *row = reinterpret_cast<char *>(image.scanLine(y));
        // After the first short read no further reads are tried. got may be -1 on an error, hence
        // the max with 0 below.
        const qint64 got = complete ? file.read(row, rowBytes) : 0;
        if (got < rowBytes) {
            complete = false; // the rest of the picture comes out black
            // Zero bits are colour 0, which is black.
            std::memset(row + std::max<qint64>(got, 0), 0, size_t(rowBytes - std::max<qint64>(got, 0)));
        }
    }
    // bitmap gets the full-size image even when rows were missing, before the error is reported.
    bitmap = image;
    if (!complete) {
        setError(error, cutRowsError(fileName));
        return false;
    }
    return true;
}
