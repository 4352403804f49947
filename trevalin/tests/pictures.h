// Small real pictures for the toolkit's tests. A deck names an image's
// converted file only when the conversion will make it, so a picture a test
// site names must be on disk and readable by the conversion.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>

namespace test {

// A 1 x 1 WBMP, the pixel white.
inline QByteArray tinyWbmp()
{
    return QByteArray("\x00\x00\x01\x01\x80", 5);
}

// A 1 x 1 Windows bitmap of 24 bits, the pixel white.
inline QByteArray tinyBmp()
{
    QByteArray b(58, '\0');
    char *p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(58, p + 2); // file size
    qToLittleEndian<quint32>(54, p + 10); // pixels' offset
    qToLittleEndian<quint32>(40, p + 14); // info header size
    qToLittleEndian<qint32>(1, p + 18); // width
    qToLittleEndian<qint32>(1, p + 22); // height
    qToLittleEndian<quint16>(1, p + 26); // planes
    qToLittleEndian<quint16>(24, p + 28); // bits per pixel
    qToLittleEndian<quint32>(4, p + 34); // pixels' size: one row of 4 bytes
    p[54] = p[55] = p[56] = char(0xFF);
    return b;
}

// A 1 x 1 GIF of two colours, the pixel black.
inline QByteArray TinyGif()
{
    static const char bytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00" // screen, a table of 2 colours
                                "\x00\x00\x00\xFF\xFF\xFF" // black, white
                                "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00" // the picture at 0,0, 1 x 1
                                "\x02\x02\x44\x01\x00" // clear, pixel 0, end
                                "\x3B";
    return QByteArray(bytes, sizeof bytes - 1);
}

// An 8 x 8 JPEG written by libjpeg with components colour components: 1 is
// grey, 3 colour; 2 has no colour space that libjpeg or the conversion can
// turn grey.
inline QByteArray tinyJpeg(int components = 1)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_UNKNOWN;
    jpeg_set_defaults(&cinfo);
    if (components == 2)
        jpeg_set_colorspace(&cinfo, JCS_UNKNOWN);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(8 * components), 128);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    free(out);
    return bytes;
}

// A picture the conversion reads, by the extension of name (".wbmp",
// ".bmp", ".gif", ".jpg", in any letter case).
inline QByteArray pictureFor(const QString &name)
{
    const QString n = name.toLower();
    if (n.endsWith(QLatin1String(".wbmp")))
        return tinyWbmp();
    if (n.endsWith(QLatin1String(".bmp")))
        return tinyBmp();
    if (n.endsWith(QLatin1String(".gif")))
        return TinyGif();
    if (n.endsWith(QLatin1String(".jpg")))
        return tinyJpeg();
    ADD_FAILURE() << "no picture for " << name.toStdString();
    return {};
}

// Writes bytes as the file folder/name; returns its path.
inline QString WriteFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
    return path;
}

// A picture of the kind its name says, as folder/name; returns its path.
inline QString writePicture(const QString &folder, const QString &name)
{
    return WriteFile(folder, name, pictureFor(name));
}

} // namespace test
