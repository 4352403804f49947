// The picture kinds the conversion reads, against independent readers:
// every kind of Windows bitmap against netpbm's bmptopnm, CMYK and YCCK JPEG
// files, and tiny files that declare huge pictures.
#include "image_test_support.h"
#include "imageconv.h"
#include "wbmp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <sys/resource.h>

using namespace image_test;

namespace {

void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A Windows bitmap file of picture made here, as a writer of any kind would
// lay it out: 1, 4 or 8 bits with a palette of the picture's colours
// (optionally run-length coded, 8 bits), or 24 or 32 bits; rows bottom-up,
// or top-down under a negative height.
QByteArray bmpFile(const QImage &picture, int bits, bool topDown, bool rle8 = false)
{
    const int w = picture.width(), h = picture.height();
    QList<QRgb> palette;
    if (bits <= 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!palette.contains(picture.pixel(x, y)))
                    palette.append(picture.pixel(x, y));
        EXPECT_LE(palette.size(), 1 << bits);
    }
    auto index = [&](int x, int y) { return int(palette.indexOf(picture.pixel(x, y))); };
    QByteArray pixels;
    for (int i = 0; i < h; ++i) {
        const int y = topDown ? i : h - 1 - i;
        QByteArray row;
        if (rle8) {
            for (int x = 0; x < w;) {
                int run = 1;
                while (x + run < w && run < 255 && index(x + run, y) == index(x, y))
                    ++run;
                if (run == 1 && x + 3 <= w && index(x + 1, y) != index(x + 2, y)) {
                    // three or more pixels as they are, padded to a word
                    int n = 3;
                    while (x + n < w && n < 255 && (x + n + 1 >= w || index(x + n, y) != index(x + n + 1, y)))
                        ++n;
                    row.append('\0').append(char(n));
                    for (int k = 0; k < n; ++k)
                        row.append(char(index(x + k, y)));
                    if (n % 2)
                        row.append('\0');
                    x += n;
                    continue;
                }
                row.append(char(run)).append(char(index(x, y)));
                x += run;
            }
            row.append('\0').append('\0');
        } else if (bits <= 8) {
            uint acc = 0;
            int filled = 0;
            for (int x = 0; x < w; ++x) {
                acc = (acc << bits) | uint(index(x, y));
                filled += bits;
                if (filled == 8) {
                    row.append(char(acc));
                    acc = 0;
                    filled = 0;
                }
            }
            if (filled)
                row.append(char(acc << (8 - filled)));
        } else {
            for (int x = 0; x < w; ++x) {
                const QRgb c = picture.pixel(x, y);
                row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
                if (bits == 32)
                    row.append('\0');
            }
        }
        if (!rle8)
            while (row.size() % 4)
                row.append('\0');
        pixels += row;
    }
    if (rle8)
        pixels.append('\0').append('\1');
    const int paletteSize = bits <= 8 ? (1 << bits) * 4 : 0;
    const int offset = 14 + 40 + paletteSize;
    QByteArray file(offset, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, quint32(offset + pixels.size()));
    put32(file, 10, quint32(offset));
    put32(file, 14, 40);
    put32(file, 18, quint32(w));
    put32(file, 22, quint32(topDown ? -h : h));
    put16(file, 26, 1);
    put16(file, 28, quint16(bits));
    put32(file, 30, rle8 ? 1 : 0);
    put32(file, 34, quint32(pixels.size()));
    for (qsizetype i = 0; i < palette.size(); ++i) {
        file[54 + i * 4] = char(qBlue(palette[i]));
        file[55 + i * 4] = char(qGreen(palette[i]));
        file[56 + i * 4] = char(qRed(palette[i]));
    }
    return file + pixels;
}

// A picture of n colours (light and dark ones) in a pattern where every
// pixel's place matters, 13 pixels wide so rows need padding.
QImage pattern(int colours, int width = 13, int height = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = (x * 3 + y * 5) % colours;
            image.setPixel(x, y,
                colours == 2 ? (c ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                             : qRgb((c * 97) % 256, (c * 53 + 40) % 256, (c * 181 + 7) % 256));
        }
    return image;
}

QImage trueColour(int width = 13, int height = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 19 % 256, y * 37 % 256, (x + y) * 11 % 256));
    return image;
}

// A netpbm picture (P4, P5 or P6) as colours.
QImage fromPnm(const QByteArray &pnm)
{
    qsizetype at = 0;
    auto token = [&] {
        while (at < pnm.size() && (std::isspace(uchar(pnm[at])) || pnm[at] == '#')) {
            if (pnm[at] == '#')
                while (at < pnm.size() && pnm[at] != '\n')
                    ++at;
            else
                ++at;
        }
        const qsizetype start = at;
        while (at < pnm.size() && !std::isspace(uchar(pnm[at])))
            ++at;
        return pnm.mid(start, at - start);
    };
    const QByteArray magic = token();
    const int w = token().toInt(), h = token().toInt();
    const int maxval = magic == "P4" ? 1 : token().toInt();
    ++at; // the one blank before the data
    QImage image(w, h, QImage::Format_RGB32);
    if (maxval != 255 && magic != "P4")
        return {};
    const auto *p = reinterpret_cast<const uchar *>(pnm.constData() + at);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (magic == "P4") {
                const bool black = (p[y * ((w + 7) / 8) + x / 8] >> (7 - x % 8)) & 1;
                image.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            } else if (magic == "P5") {
                const uchar g = p[y * w + x];
                image.setPixel(x, y, qRgb(g, g, g));
            } else {
                const uchar *c = p + (y * w + x) * 3;
                image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
            }
        }
    return image;
}

class ImageKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("out"));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString out() const { return dir.filePath(QStringLiteral("out")); }

    // A program's standard output for the file at input; exit code in *code.
    static QByteArray run(const QString &program, const QStringList &arguments, int *code = nullptr)
    {
        QProcess p;
        p.start(program, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (code)
            *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const QByteArray errors = p.readAllStandardError();
        if (p.exitCode() != 0)
            std::fprintf(stderr, "%s\n", errors.constData());
        return p.readAllStandardOutput();
    }

    QTemporaryDir dir;
};

} // namespace

// Every kind of Windows bitmap reads as netpbm reads it, and converts.
TEST_F(ImageKinds, EveryBmpKindReadsAsBmptopnmReadsIt)
{
    const QString bmptopnm = QStandardPaths::findExecutable(QStringLiteral("bmptopnm"));
    if (bmptopnm.isEmpty())
        GTEST_SKIP() << "netpbm is not installed";
    struct Case
    {
        QString name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    for (const bool topDown : {false, true}) {
        const QString order = topDown ? QStringLiteral("top-down") : QStringLiteral("bottom-up");
        cases.push_back({QStringLiteral("1-bit %1").arg(order), bmpFile(pattern(2), 1, topDown)});
        cases.push_back({QStringLiteral("4-bit %1").arg(order), bmpFile(pattern(11), 4, topDown)});
        cases.push_back({QStringLiteral("8-bit %1").arg(order), bmpFile(pattern(200, 23, 9), 8, topDown)});
        cases.push_back({QStringLiteral("24-bit %1").arg(order), bmpFile(trueColour(), 24, topDown)});
        cases.push_back({QStringLiteral("32-bit %1").arg(order), bmpFile(trueColour(), 32, topDown)});
    }
    // Run-length coding is defined for bottom-up rows only.
    cases.push_back({QStringLiteral("RLE8 bottom-up"), bmpFile(pattern(7, 40, 6), 8, false, true)});

    // The same kinds as ImageMagick writes them.
    QString magick;
    for (const char *name : {"convert-im6.q16", "magick", "convert"})
        if (magick.isEmpty())
            magick = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!magick.isEmpty()) {
        // ImageMagick pads run-length coded rows of other widths to whole
        // words, which netpbm does not take: its RLE8 picture is 32 wide.
        ASSERT_TRUE(trueColour(29, 11).save(path(QStringLiteral("source.ppm")), "PPM"));
        ASSERT_TRUE(trueColour(32, 11).save(path(QStringLiteral("source32.ppm")), "PPM"));
        const struct
        {
            const char *name;
            const char *source;
            QStringList options;
        } made[] = {
            {"ImageMagick 1-bit", "source.ppm", {"-type", "bilevel", "-compress", "none", "BMP3:"}},
            {"ImageMagick 4-bit", "source.ppm",
                {"-colors", "12", "-type", "palette", "-depth", "4", "-compress", "none", "BMP3:"}},
            {"ImageMagick 8-bit", "source.ppm", {"-colors", "100", "-type", "palette", "-compress", "none", "BMP3:"}},
            {"ImageMagick RLE8", "source32.ppm", {"-colors", "9", "-type", "palette", "-compress", "RLE", "BMP3:"}},
            {"ImageMagick 16-bit", "source.ppm", {"-define", "bmp:subtype=RGB565", "BMP:"}},
            {"ImageMagick 24-bit", "source.ppm", {"-type", "truecolor", "BMP3:"}},
            {"ImageMagick 32-bit with alpha", "source.ppm", {"-type", "truecolormatte", "BMP:"}},
        };
        for (const auto &m : made) {
            QStringList arguments = {path(QString::fromLatin1(m.source))};
            arguments += m.options.mid(0, m.options.size() - 1);
            arguments << m.options.last() + path(QStringLiteral("made.bmp"));
            int code = 0;
            run(magick, arguments, &code);
            ASSERT_EQ(code, 0) << m.name;
            cases.push_back({QString::fromLatin1(m.name), readAll(path(QStringLiteral("made.bmp")))});
        }
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = path(QStringLiteral("picture.bmp"));
        writeAll(file, c.bytes);
        int code = 0;
        const QImage theirs = fromPnm(run(bmptopnm, {file}, &code));
        ASSERT_EQ(code, 0);
        ASSERT_FALSE(theirs.isNull());

        QImage ours;
        QString error;
        ASSERT_TRUE(readBmp(file, ours, &error)) << error.toStdString();
        ASSERT_EQ(ours.size(), theirs.size());
        // Five or six bits a channel widen to eight by rules of each
        // reader's own: one step of five bits apart.
        const int tolerance = c.name.contains(QLatin1String("16-bit")) ? 8 : 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                ASSERT_LE(std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))}),
                    tolerance)
                    << x << "," << y << ": " << std::hex << a << " against " << b;
            }

        EXPECT_TRUE(imageWillConvert(file, true));
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        ASSERT_TRUE(convertImageFile(file, out(), true, &error)) << error.toStdString();
        expectWbmpOf(out() + QStringLiteral("/picture.wbmp"), ours);
        EXPECT_TRUE(convertImageFile(file, out(), false, &error)) << error.toStdString();
    }
}

// A bitmap whose pixel data ends early is a failed conversion, as netpbm
// finds too, never a picture of whatever lay in memory.
TEST_F(ImageKinds, BmpCutBeforeItsLastRowFails)
{
    const QString bmptopnm = QStandardPaths::findExecutable(QStringLiteral("bmptopnm"));
    const QByteArray rgb = bmpFile(trueColour(), 24, false);
    const QByteArray topDown = bmpFile(pattern(11), 4, true);
    const QByteArray rle = bmpFile(pattern(7, 40, 6), 8, false, true);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"24-bit, one byte short", rgb.left(rgb.size() - 1)},
        {"24-bit, rows missing", rgb.left(rgb.size() / 2)},
        {"4-bit top-down, rows missing", topDown.left(topDown.size() - 8)},
        {"RLE8 ending inside its rows", rle.left(rle.size() - 40)},
        {"RLE8 ending inside a run", rle.left(rle.size() - 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("cut.bmp"));
        writeAll(file, c.bytes);
        if (!bmptopnm.isEmpty()) {
            int code = 0;
            run(bmptopnm, {file}, &code);
            EXPECT_NE(code, 0) << "netpbm reads it";
        }
        QImage image;
        QString error;
        EXPECT_FALSE(readBmp(file, image, &error));
        EXPECT_EQ(error, file + QStringLiteral(" ends before its last pixel row"));
        EXPECT_FALSE(imageWillConvert(file, true));
        EXPECT_FALSE(imageWillConvert(file, false));
        EXPECT_FALSE(convertImageFile(file, out(), true));
        EXPECT_TRUE(QDir(out()).isEmpty());
    }
}

namespace {

// A JPEG of picture in CMYK or YCCK, written by libjpeg: with Adobe's marker
// the inks are stored inverted (255 for no ink), as Adobe's programs do.
QByteArray cmykJpeg(const QImage &picture, J_COLOR_SPACE stored, bool adobe)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    cinfo.write_Adobe_marker = adobe;
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, int(cinfo.next_scanline));
            // The light left: k the brightest channel, c m y the rest of it.
            const int k = std::max({qRed(c), qGreen(c), qBlue(c)});
            int light[4] = {k ? qRed(c) * 255 / k : 0, k ? qGreen(c) * 255 / k : 0, k ? qBlue(c) * 255 / k : 0, k};
            for (int i = 0; i < 4; ++i)
                row[size_t(x) * 4 + size_t(i)] = JSAMPLE(adobe ? light[i] : 255 - light[i]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// Stripes 16 pixels wide (whole JPEG blocks) of colours from black to white,
// red and green among them: a stripe read by one ink or channel instead of
// its light comes out wrong.
QImage stripes()
{
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
        qRgb(100, 100, 100), qRgb(200, 180, 40), qRgb(30, 60, 90)};
    QImage image(16 * int(std::size(colours)), 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[x / 16]);
    return image;
}

int luminance(QRgb c)
{
    return (19595 * qRed(c) + 38470 * qGreen(c) + 7471 * qBlue(c) + 32768) >> 16;
}

} // namespace

// CMYK and YCCK files decode in their own colour space and are made grey.
TEST_F(ImageKinds, CmykAndYcckJpegsConvert)
{
    const QImage picture = stripes();
    struct Case
    {
        QString name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {QStringLiteral("YCCK, Adobe"), cmykJpeg(picture, JCS_YCCK, true)},
        {QStringLiteral("CMYK, Adobe"), cmykJpeg(picture, JCS_CMYK, true)},
        {QStringLiteral("CMYK without Adobe's marker"), cmykJpeg(picture, JCS_CMYK, false)},
    };
    QString magick;
    for (const char *name : {"convert-im6.q16", "magick", "convert"})
        if (magick.isEmpty())
            magick = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!magick.isEmpty()) {
        ASSERT_TRUE(picture.save(path(QStringLiteral("stripes.ppm")), "PPM"));
        int code = 0;
        run(magick,
            {path(QStringLiteral("stripes.ppm")), QStringLiteral("-colorspace"), QStringLiteral("CMYK"),
                QStringLiteral("-quality"), QStringLiteral("100"), path(QStringLiteral("magick.jpg"))},
            &code);
        ASSERT_EQ(code, 0);
        cases.push_back({QStringLiteral("CMYK by ImageMagick"), readAll(path(QStringLiteral("magick.jpg")))});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = path(QStringLiteral("inks.jpg"));
        writeAll(file, c.bytes);
        QImage grey;
        QString error;
        ASSERT_TRUE(readJpegGray(file, grey, &error)) << error.toStdString();
        ASSERT_EQ(grey.size(), picture.size());
        for (int x = 8; x < picture.width(); x += 16)
            EXPECT_NEAR(qGray(grey.pixel(x, 8)), luminance(picture.pixel(x, 8)), 8) << "stripe " << x / 16;

        EXPECT_TRUE(imageWillConvert(file, true));
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        ASSERT_TRUE(convertImageFile(file, out(), true, &error)) << error.toStdString();
        expectWbmpOf(out() + QStringLiteral("/inks.wbmp"), picture);
    }
}

namespace {

// A JPEG of 16 x 16 grey pixels by libjpeg.
QByteArray smallJpeg()
{
    QImage grey(16, 16, QImage::Format_Grayscale8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            grey.setPixel(x, y, qRgb(x * 16, x * 16, x * 16));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(grey.save(&buffer, "JPG", 90));
    return bytes;
}

// The bytes of a GIF with a screen of width x height and one 1 x 1 picture.
QByteArray tinyGif(int width, int height)
{
    QByteArray gif("GIF89a");
    gif.append(char(width & 0xFF)).append(char(width >> 8)).append(char(height & 0xFF)).append(char(height >> 8));
    gif.append(char(0x80)).append('\0').append('\0'); // a global table of two colours
    gif.append(QByteArray::fromHex("000000ffffff"));
    gif.append(QByteArray::fromHex("2c000000000100010000")); // the picture at 0,0, 1 x 1
    gif.append(QByteArray::fromHex("02024401003b")); // one black pixel, the end
    return gif;
}

long peakMemoryKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Tiny files that declare pictures of 16384 x 16384: the GIF converts
// within about its output's size (a one-bit picture of the screen), and the
// JPEG whose data ends at once is a failed conversion, not a WBMP of filler.
TEST_F(ImageKinds, TinyFilesDeclaringHugePictures)
{
    const QByteArray gif = tinyGif(16384, 16384);
    EXPECT_LT(gif.size(), 40);
    const QString gifFile = path(QStringLiteral("screen.gif"));
    writeAll(gifFile, gif);

    // A JPEG header of 16384 x 16384 with the data cut right after it.
    QByteArray jpeg = smallJpeg();
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(sof, 0);
    ASSERT_GT(sos, sof);
    qToBigEndian(quint16(16384), jpeg.data() + sof + 5);
    qToBigEndian(quint16(16384), jpeg.data() + sof + 7);
    jpeg.truncate(sos + 2 + qFromBigEndian<quint16>(jpeg.constData() + sos + 2));
    const QString jpegFile = path(QStringLiteral("header.jpg"));
    writeAll(jpegFile, jpeg);

    EXPECT_TRUE(imageWillConvert(gifFile, true));
    EXPECT_FALSE(imageWillConvert(jpegFile, true));

    const long before = peakMemoryKb();
    std::vector<std::unique_ptr<NodeRecord>> records;
    SiteOrder order;
    for (const QString &title : {gifFile, jpegFile}) {
        records.push_back(newNodeRecord());
        records.back()->isImage = true;
        records.back()->title = title;
        order.push_back({1, records.back().get()});
    }
    const std::vector<ImageFailure> failures = convertImages(order, out(), true);
    const long grown = peakMemoryKb() - before;
    // The WBMP of the screen is 32 MB; a full-colour screen would take 1 GB.
    EXPECT_LT(grown, 200 * 1024) << "kB";

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].title, jpegFile);
    EXPECT_EQ(failures[0].reason, jpegFile + QStringLiteral(" ends before its last pixel row"));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("screen.wbmp")});
    QFile wbmp(out() + QStringLiteral("/screen.wbmp"));
    ASSERT_TRUE(wbmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(wbmp.size(), 8 + 16384 / 8 * 16384);
    EXPECT_EQ(wbmp.read(8).toHex(), QByteArray("0000818000818000")); // 16384 x 16384
    EXPECT_EQ(wbmp.read(2).toHex(), QByteArray("7fff")); // the pixel black, the rest of the screen white
}

// A JPEG whose data ends inside its rows, or just before them, fails by name;
// one that only lacks its end marker after the last row still converts
// (though the check before the build does not count on it).
TEST_F(ImageKinds, JpegDataEndingEarlyFails)
{
    const QImage picture = stripes();
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    }
    const QByteArray ycck = cmykJpeg(picture, JCS_YCCK, true);
    // The middle of the coded data, after the tables and the scan header.
    auto middle = [](const QByteArray &jpeg) { return (jpeg.lastIndexOf("\xFF\xDA") + jpeg.size()) / 2; };
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool converts;
    } cases[] = {
        {"whole", whole, true},
        {"no end marker", whole.left(whole.size() - 2), true},
        {"cut in the middle of its data", whole.left(middle(whole)), false},
        {"cut before its last bytes", whole.left(whole.size() - 12), false},
        {"YCCK cut", ycck.left(middle(ycck)), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("cut.jpg"));
        writeAll(file, c.bytes);
        QString error;
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        EXPECT_EQ(convertImageFile(file, out(), true, &error), c.converts) << error.toStdString();
        if (!c.converts) {
            EXPECT_EQ(error, file + QStringLiteral(" ends before its last pixel row"));
            EXPECT_TRUE(QDir(out()).isEmpty());
        }
        QImage grey;
        EXPECT_EQ(readJpegGray(file, grey), c.converts);
        EXPECT_EQ(imageWillConvert(file, true), c.bytes == whole);
    }
}
