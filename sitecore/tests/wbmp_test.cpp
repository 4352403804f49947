// The WBMP writer and reader: the bytes of the format, the black-and-white
// rule, header checks, damaged files, failed writes, and netpbm's view of the
// files.
#include "image_test_support.h"
#include "wbmp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace image_test;

namespace {

// Turns the hex text of the test tables into the raw bytes of a file or a stream.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A mono image (colour 0 black, colour 1 white) with a random pattern.
QImage randomMono(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The generator is seeded, so a given seed always gives the same pattern and a test can
    // rebuild its expected pixels.
    QRandomGenerator rng(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, rng.bounded(2));
    return image;
}

// Masks off alpha so only the three colour channels are compared; anything short of full white in
// every channel counts as black.
bool isWhitePixel(const QImage &image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// The file a picture should give: rows padded to whole bytes with white.
QByteArray expectedWbmp(int width, int height, const std::function<bool(int, int)> &white)
{
    // The width is rounded up to whole bytes, for example 10 to 16, and the header stores this
    // padded width rather than the picture's own width.
    const int rowBits = (width + 7) / 8 * 8;
    QByteArray bytes = hex("0000") + encodeUIntVar(quint32(rowBits)) + encodeUIntVar(quint32(height));
    for (int y = 0; y < height; ++y)
        for (int x0 = 0; x0 < rowBits; x0 += 8) {
            uchar b = 0;
            for (int x = x0; x < x0 + 8; ++x)
                b = uchar((b << 1) | (x >= width || white(x, y) ? 1 : 0));
            bytes.append(char(b));
        }
    return bytes;
}

// Each test gets a fresh temporary directory, which is removed with the fixture.
class WbmpFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

// Each byte holds seven bits, most significant group first, and every byte but the last has its
// top bit set. For example 128 is 1·128 + 0, giving 81 00, and 16384 is 1·2^14, giving 81 80 00.
// For 0xFFFFFFFF the top group holds only four bits, giving 8f ff ff ff 7f.
TEST(UIntVar, EncodesShortestFormAndReadsItBack)
{
    const struct
    {
        quint32 value;
        const char *bytes;
    } cases[] = {
        {0, "00"},
        {1, "01"},
        {127, "7f"},
        {128, "8100"},
        {255, "817f"},
        {16383, "ff7f"},
        {16384, "818000"},
        {2097151, "ffff7f"},
        {2097152, "81808000"},
        {0x7FFFFFFF, "87ffffff7f"},
        {0xFFFFFFFF, "8fffffff7f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(encodeUIntVar(c.value).toHex(), QByteArray(c.bytes));
        // A trailing byte is added so the position check shows that reading stops at the first
        // byte without its top bit.
        QByteArray bytes = hex(c.bytes) + hex("aa"); // what follows is not read
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool ok = false;
        EXPECT_EQ(readUIntVar(buffer, &ok), c.value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(buffer.pos(), qint64(qstrlen(c.bytes) / 2));
    }
}

// Leading 80 bytes add zero groups and are accepted. A read cut by the end returns the groups read
// so far with ok false; for example ff 80 gives 0x7f shifted by 7, which is 0x3F80. Values that
// need more than 32 bits fail.
TEST(UIntVar, ReadingStopsAtTheEndOrAtAValueBeyond32Bits)
{
    const struct
    {
        const char *bytes;
        quint32 value;
        bool ok;
    } cases[] = {
        {"808001", 1, true}, // leading continuation bytes carry zero groups
        {"8080808080808001", 1, true},
        {"", 0, false},
        {"81", 1, false}, // cut by the end of the file
        {"ff80", 0x3F80, false},
        {"9080808000", 0, false}, // 2^32
        {"8fffffffff7f", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        QByteArray bytes = hex(c.bytes);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // ok starts as the opposite of the expected result, so a reader that never sets it fails
        // the check.
        bool ok = !c.ok;
        const quint32 value = readUIntVar(buffer, &ok);
        EXPECT_EQ(ok, c.ok);
        // The overflow cases list 0, so their returned value is not checked; only successes and
        // listed partial values are compared.
        if (c.ok || c.value) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// For example, 200 white pixels give a width of 1·128 + 72, written 81 48, then 25 bytes of ff. A
// 1×1 black picture gives 7f: one black bit and seven white padding bits.
TEST_F(WbmpFiles, WritesTheBytesOfTheFormat)
{
    auto filled = [](int w, int h, QRgb colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    const struct
    {
        const char *what;
        QImage image;
        const char *bytes;
    } cases[] = {
        {"10x2 black", filled(10, 2, qRgb(0, 0, 0)),
            "0000100200"
            "3f003f"},
        {"16x1 white", filled(16, 1, qRgb(255, 255, 255)), "00001001ffff"},
        {"16x1 black", filled(16, 1, qRgb(0, 0, 0)), "000010010000"},
        {"1x1 black", filled(1, 1, qRgb(0, 0, 0)), "000008017f"},
        {"1x1 white", filled(1, 1, qRgb(255, 255, 255)), "00000801ff"},
        {"200x1 white", filled(200, 1, qRgb(255, 255, 255)),
            "0000814801ffffffffffffffffffffffffffffffffffffffffffffffffff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a copy, because saveWBMP takes the image by non-const reference and
        // converts it in place.
        QImage image = c.image;
        QString error;
        ASSERT_TRUE(saveWBMP(image, path("out.wbmp"), &error)) << error.toStdString();
        EXPECT_EQ(readAll(path("out.wbmp")).toHex(), QByteArray(c.bytes));
    }
}

// The black-and-white rule over every kind of bitmap: luminance 128 and
// above is white, translucent pixels are seen over white, and a bitmap of one
// bit per pixel keeps its own two colours (every colour but black is white).
TEST_F(WbmpFiles, ReducesEveryFormatByTheLuminanceRule)
{
    const struct
    {
        QRgb colour;
        bool white;
    } palette[] = {
        {qRgb(0, 0, 0), false},
        {qRgb(255, 255, 255), true},
        {qRgb(127, 127, 127), false},
        {qRgb(128, 128, 128), true},
        {qRgb(255, 0, 0), false},
        {qRgb(0, 255, 0), true},
        {qRgb(0, 0, 255), false},
        {qRgb(255, 255, 0), true},
        {qRgba(0, 0, 0, 0), true},
        {qRgba(0, 0, 0, 255), false},
        {qRgba(0, 0, 0, 200), false},
        {qRgba(0, 0, 0, 40), true},
    };
    const int width = 11, height = 3;
    // Pixel (x, y) takes colour pick(x, y, count) of the first count colours;
    // the first eight are opaque.
    auto pick = [](int x, int y, int count) { return (x + 5 * y) % count; };
    auto paint = [&](QImage::Format format, int count) {
        QImage image(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, palette[pick(x, y, count)].colour);
        return image;
    };
    // Only the first eight palette entries are opaque, so the RGB and indexed images are limited
    // to them; the ARGB images use all twelve.
    const int all = int(std::size(palette)), opaque = 8;
    const QImage argb = paint(QImage::Format_ARGB32, all);
    const QImage rgb = paint(QImage::Format_RGB32, opaque);
    // Built by hand because setPixel on an Indexed8 image takes a colour index, not an RGB value.
    QImage indexed(width, height, QImage::Format_Indexed8);
    indexed.setColorCount(opaque);
    for (int i = 0; i < opaque; ++i)
        indexed.setColor(i, palette[i].colour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexed.setPixel(x, y, uint(pick(x, y, opaque)));

    const struct
    {
        const char *what;
        QImage image;
        int count;
    } cases[] = {
        {"ARGB32", argb, all},
        {"ARGB32 premultiplied", argb.convertToFormat(QImage::Format_ARGB32_Premultiplied), all},
        {"RGBA8888", argb.convertToFormat(QImage::Format_RGBA8888), all},
        {"RGB32", rgb, opaque},
        {"RGB888", rgb.convertToFormat(QImage::Format_RGB888), opaque},
        {"RGB16", rgb.convertToFormat(QImage::Format_RGB16), opaque},
        {"Indexed8", indexed, opaque},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Uses the case's own colour count, so the expectation follows the same palette subset the
        // image was painted with.
        auto white = [&](int x, int y) { return palette[pick(x, y, c.count)].white; };
        QImage image = c.image;
        ASSERT_TRUE(saveWBMP(image, path("out.wbmp")));
        EXPECT_EQ(readAll(path("out.wbmp")).toHex(), expectedWbmp(width, height, white).toHex());
        // reduced in place to black and white
        EXPECT_EQ(image.format(), QImage::Format_Mono);
        ASSERT_EQ(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(image.pixel(x, y), white(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(WbmpFiles, GrayscaleThresholdAt128)
{
    // Every grey value at every position of a byte, and rows long enough for
    // the eight-pixel steps and a tail.
    const int width = 256 + 13, height = 9;
    QImage gray(width, height, QImage::Format_Grayscale8);
    QRandomGenerator rng(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gray.scanLine(y)[x] = uchar(y == 0 ? x : y == 1 ? 255 - x % 256 : y == 2 ? 127 + x % 2 : rng.bounded(256));
    // Copied before saving because saveWBMP reduces gray in place, and the expectation needs the
    // original grey values.
    const QImage source = gray.copy();
    ASSERT_TRUE(saveWBMP(gray, path("gray.wbmp")));
    const QByteArray expected
        = expectedWbmp(width, height, [&](int x, int y) { return source.constScanLine(y)[x] >= 128; });
    EXPECT_EQ(readAll(path("gray.wbmp")).toHex(), expected.toHex());
}

// Only the index pattern stays fixed from case to case; each colour table changes what the indices
// mean. Both bit orders are tried.
TEST_F(WbmpFiles, OneBitBitmapsKeepTheirTwoColours)
{
    const QImage pattern = randomMono(13, 4, 3);
    const struct
    {
        const char *what;
        QList<QRgb> colours;
        bool white0, white1;
    } cases[] = {
        {"black, white", {qRgb(0, 0, 0), qRgb(255, 255, 255)}, false, true},
        {"white, black", {qRgb(255, 255, 255), qRgb(0, 0, 0)}, true, false},
        {"black, dark red", {qRgb(0, 0, 0), qRgb(40, 0, 0)}, false, true}, // not black: white
        {"blue, yellow", {qRgb(0, 0, 255), qRgb(255, 255, 0)}, true, true},
        {"black, black", {qRgb(0, 0, 0), qRgb(0, 0, 0)}, false, false},
    };
    for (const auto &c : cases) {
        for (const auto format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
            SCOPED_TRACE(std::string(c.what) + (format == QImage::Format_Mono ? " MSB" : " LSB"));
            QImage image = pattern.convertToFormat(format);
            // setColorTable replaces the colours without touching the pixel indices, so one
            // pattern serves every colour pair.
            image.setColorTable(c.colours);
            ASSERT_TRUE(saveWBMP(image, path("mono.wbmp")));
            const QByteArray expected
                = expectedWbmp(13, 4, [&](int x, int y) { return pattern.pixelIndex(x, y) ? c.white1 : c.white0; });
            EXPECT_EQ(readAll(path("mono.wbmp")).toHex(), expected.toHex());
            // A one-bit image is written from its own two colours and keeps its colour table
            // rather than being reduced.
            EXPECT_EQ(image.colorTable(), c.colours); // kept, not reduced
        }
    }
}

// The loaded width is the padded width, because the writer stores whole bytes; for example 17
// becomes 24, and the added pixels read back as white.
TEST_F(WbmpFiles, RoundTripsPadTheWidthWithWhite)
{
    const QSize sizes[] = {{1, 1}, {7, 3}, {8, 1}, {10, 2}, {17, 5}, {64, 64}, {100, 1}, {1, 100}};
    quint32 seed = 1;
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QImage image = randomMono(size.width(), size.height(), seed++);
        const QImage original = image.copy();
        ASSERT_TRUE(saveWBMP(image, path("rt.wbmp")));
        QImage loaded;
        QString error;
        ASSERT_TRUE(loadWBMP(loaded, path("rt.wbmp"), &error)) << error.toStdString();
        const int paddedWidth = (size.width() + 7) / 8 * 8;
        ASSERT_EQ(loaded.size(), QSize(paddedWidth, size.height()));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < paddedWidth; ++x)
                ASSERT_EQ(isWhitePixel(loaded, x, y), x >= size.width() || isWhitePixel(original, x, y))
                    << x << "," << y;
    }
}

// The reader honours the stored width and skips the spare bits. For example, width 10 with a5 ff
// reads the first ten bits, 1010010111, as .#.##.#... . Width 80 80 03 is 3 written with zero
// groups, and bytes after the last row are ignored.
TEST_F(WbmpFiles, ReadsFilesOfAnyWidthAndHeader)
{
    const struct
    {
        const char *what;
        const char *bytes;
        int width, height;
        const char *rows; // '#' black, '.' white
    } cases[] = {
        {"width 10, spare bits ignored",
            "00000a02"
            "a5ff"
            "0f00",
            10, 2, ".#.##.#...####....##"},
        {"fixed header byte not 0",
            "00050801"
            "f0",
            8, 1, "....####"},
        {"width written with leading zero groups",
            "0000808003"
            "01"
            "20",
            3, 1, "##."},
        {"data after the last row",
            "00000801"
            "0f"
            "1234",
            8, 1, "####...."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path("in.wbmp"), hex(c.bytes));
        QImage image;
        QString error;
        ASSERT_TRUE(loadWBMP(image, path("in.wbmp"), &error)) << error.toStdString();
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        QString seen;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                seen += isWhitePixel(image, x, y) ? QLatin1Char('.') : QLatin1Char('#');
        EXPECT_EQ(seen.toStdString(), c.rows);
        // only pure black and pure white
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_TRUE(image.pixel(x, y) == 0xFF000000u || image.pixel(x, y) == 0xFFFFFFFFu);
    }
}

// 81 80 01 is 16385, one more than the largest side accepted. Every refusal leaves the image null
// even though it starts at 5×5. Each refusal also gives a non-empty error, and wbmpFileComplete
// reports the same text for the same file.
TEST_F(WbmpFiles, RefusesBadHeadersBeforeAllocating)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"one byte", hex("00")},
        {"no width", hex("0000")},
        {"width cut", hex("000081")},
        {"height cut", hex("00000881")},
        {"no height", hex("000008")},
        {"width 0", hex("00000001ff")},
        {"height 0", hex("00000800")},
        {"width 16385", hex("0000818001") + hex("01") + QByteArray(2049, '\xff')},
        {"height 16385", hex("000008818001") + QByteArray(16385, '\xff')},
        {"width 2^31", hex("00008880808000") + hex("01")},
        {"height 2^32 - 1", hex("0000088fffffff7f")},
        {"width beyond 32 bits", hex("00009080808000") + hex("01ff")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path("bad.wbmp"), c.bytes);
        QImage image(5, 5, QImage::Format_RGB32);
        QString error;
        EXPECT_FALSE(loadWBMP(image, path("bad.wbmp"), &error));
        EXPECT_TRUE(image.isNull());
        EXPECT_FALSE(error.isEmpty());
        QString checkError;
        EXPECT_FALSE(wbmpFileComplete(path("bad.wbmp"), &checkError));
        EXPECT_EQ(checkError, error);
    }
    QImage image(5, 5, QImage::Format_RGB32);
    QString error;
    EXPECT_FALSE(loadWBMP(image, path("missing.wbmp"), &error));
    EXPECT_TRUE(image.isNull());
    EXPECT_FALSE(error.isEmpty());
}

// With 80 first, a multi-byte read would swallow the next byte and the size would not come out as
// 8×1. So the two leading bytes are taken as one byte each, whatever their values.
TEST_F(WbmpFiles, TypeAndFixedHeaderBytesAreNotTested)
{
    for (const char *header : {"0100", "8000", "00ff"}) {
        SCOPED_TRACE(header);
        writeAll(path("typed.wbmp"), hex(header) + hex("0801ff"));
        QImage image;
        ASSERT_TRUE(loadWBMP(image, path("typed.wbmp")));
        EXPECT_EQ(image.size(), QSize(8, 1));
    }
}

// 81 80 00 is 16384, the largest side accepted.
TEST_F(WbmpFiles, TheLargestSidesAreRead)
{
    const struct
    {
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {hex("0000818000"
             "01")
                + QByteArray(2048, '\xff'),
            {16384, 1}},
        {hex("000008818000") + QByteArray(16384, '\xff'), {1, 16384}},
    };
    for (const auto &c : cases) {
        writeAll(path("big.wbmp"), c.bytes);
        QImage image;
        ASSERT_TRUE(loadWBMP(image, path("big.wbmp")));
        // The second file's width field is 08, so its image comes out 8 wide.
        EXPECT_EQ(image.size(), c.size == QSize(1, 16384) ? QSize(8, 16384) : c.size);
    }
}

// The rows a file holds are counted from its size, before any is read: a
// row counts only when all its bytes are there.
TEST_F(WbmpFiles, TheLayoutCountsTheWholeRowsTheFileHolds)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        quint32 width, height;
        qint64 rowsOffset, rowsHeld;
    } cases[] = {
        {"all rows", hex("00000803ffffff"), 8, 3, 4, 3},
        {"more bytes than rows", hex("00000803ffffff00"), 8, 3, 4, 3},
        {"two of three rows", hex("00000803ffff"), 8, 3, 4, 2},
        {"a row of two bytes cut in its middle", hex("00000a02ffffff"), 10, 2, 4, 1},
        {"no rows", hex("00000402"), 4, 2, 4, 0},
        {"long header", hex("00008100") + hex("8140") + QByteArray(2 * 16, '\xff'), 128, 192, 6, 2},
        {"a huge canvas, 9 bytes of it", hex("0000ff5fff20") + QByteArray(9, '\xff'), 16351, 16288, 6, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path("rows.wbmp"), c.bytes);
        QFile file(path("rows.wbmp"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        WbmpLayout layout;
        QString error;
        ASSERT_TRUE(readWbmpLayout(file, path("rows.wbmp"), layout, &error)) << error.toStdString();
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.rowsOffset, c.rowsOffset);
        EXPECT_EQ(layout.rowsHeld, c.rowsHeld);
        const bool complete = c.rowsHeld == qint64(c.height);
        EXPECT_EQ(layout.complete(), complete);
        EXPECT_EQ(wbmpFileComplete(path("rows.wbmp"), &error), complete);
        if (!complete) {
            EXPECT_EQ(error, path("rows.wbmp") + QStringLiteral(" ends before its last pixel row"));
        }
    }
}

// A cut file still yields an image of the full stored size while loadWBMP returns false. Pixels
// past the data are black.
TEST_F(WbmpFiles, AFileCutInItsRowsGivesTheRowsReadAndBlackAfter)
{
    const struct
    {
        const char *what;
        const char *bytes;
        int width, height;
        const char *rows;
    } cases[] = {
        {"two of three rows",
            "00000803"
            "f0"
            "ff",
            8, 3,
            "....####"
            "........"
            "########"},
        {"cut inside a row",
            "00001002"
            "ffff"
            "ff",
            16, 2,
            "................"
            "........########"},
        {"no rows at all", "00000402", 4, 2, "########"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path("cut.wbmp"), hex(c.bytes));
        QImage image;
        QString error;
        EXPECT_FALSE(loadWBMP(image, path("cut.wbmp"), &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        QString seen;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                seen += isWhitePixel(image, x, y) ? QLatin1Char('.') : QLatin1Char('#');
        EXPECT_EQ(seen.toStdString(), c.rows);
    }
}

// The four targets fail in different ways: a path through a regular file, an existing directory, a
// read-only file, and a chain of folders that doesn't exist.
TEST_F(WbmpFiles, FailedWritesAreReportedAndLoseNothing)
{
    writeAll(path("plain"), "not a folder");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wbmp")));
    const QByteArray old = "old contents";
    writeAll(path("readonly.wbmp"), old);
    QFile::setPermissions(path("readonly.wbmp"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    const QString targets[]
        = {path("plain/out.wbmp"), path("folder.wbmp"), path("readonly.wbmp"), path("no/such/folder/out.wbmp")};
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        QImage image = randomMono(9, 2, 5);
        QString error;
        EXPECT_FALSE(saveWBMP(image, target, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readAll(path("readonly.wbmp")), old);
    EXPECT_TRUE(QFileInfo(path("folder.wbmp")).isDir());
    // Only plain and readonly.wbmp should remain, which shows that a failed write leaves no extra
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left

    // A null image is refused without creating the target file.
    QImage null;
    EXPECT_FALSE(saveWBMP(null, path("null.wbmp")));
    EXPECT_FALSE(QFile::exists(path("null.wbmp")));
}

TEST_F(WbmpFiles, OverwritesAnExistingFile)
{
    writeAll(path("old.wbmp"), QByteArray(100, 'x'));
    QImage image(8, 1, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    ASSERT_TRUE(saveWBMP(image, path("old.wbmp")));
    // The 100-byte file shrinks to the five new bytes, so the old content is replaced whole rather
    // than written over from the start.
    EXPECT_EQ(readAll(path("old.wbmp")).toHex(), QByteArray("00000801ff"));
}

// netpbm reads what saveWBMP writes, and loadWBMP reads what netpbm writes
// (at the picture's own width, with spare bits).
TEST_F(WbmpFiles, NetpbmInterop)
{
    const QString wbmptopbm = QStandardPaths::findExecutable(QStringLiteral("wbmptopbm"));
    const QString pbmtowbmp = QStandardPaths::findExecutable(QStringLiteral("pbmtowbmp"));
    if (wbmptopbm.isEmpty() || pbmtowbmp.isEmpty())
        GTEST_SKIP() << "netpbm is not installed";

    // Pipes the input to the program's standard input, waits up to 30 seconds, and returns its
    // standard output; the standard error is shown when the exit code is non-zero.
    auto run = [](const QString &program, const QByteArray &input) {
        QProcess p;
        p.start(program, {});
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };
    // A raw PBM: "P4", width, height, rows of whole bytes, 1 = black.
    auto parsePbm = [](const QByteArray &pbm, int &width, int &height) {
        // simplified collapses the header's whitespace to single spaces, so the first three tokens
        // are the magic, the width and the height. The raster is taken from the end of the output.
        const QList<QByteArray> parts = pbm.left(64).simplified().split(' ');
        EXPECT_GE(parts.size(), 3);
        EXPECT_EQ(parts.value(0), QByteArray("P4"));
        width = parts.value(1).toInt();
        height = parts.value(2).toInt();
        const qsizetype rowBytes = (width + 7) / 8;
        return pbm.right(rowBytes * height);
    };

    for (const QSize size : {QSize(1, 1), QSize(13, 4), QSize(16, 3), QSize(61, 7)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // The seed comes from the size, so each size gets its own pattern, and the same pattern on
        // every run.
        const QImage original = randomMono(size.width(), size.height(), quint32(size.width() * 31 + size.height()));
        const int rowBytes = (size.width() + 7) / 8;

        // ours -> netpbm
        QImage image = original.copy();
        ASSERT_TRUE(saveWBMP(image, path("ours.wbmp")));
        int w = 0, h = 0;
        const QByteArray bits = parsePbm(run(wbmptopbm, readAll(path("ours.wbmp"))), w, h);
        // netpbm sees the padded width, because saveWBMP stores whole bytes.
        ASSERT_EQ(w, rowBytes * 8);
        ASSERT_EQ(h, size.height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // In PBM a 1 bit is black, the reverse of WBMP, and bits are read most significant
                // first.
                const bool black = (uchar(bits[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
                ASSERT_EQ(!black, x >= size.width() || isWhitePixel(original, x, y)) << x << "," << y;
            }

        // netpbm -> ours
        QByteArray pbm = QStringLiteral("P4\n%1 %2\n").arg(size.width()).arg(size.height()).toLatin1();
        for (int y = 0; y < size.height(); ++y)
            for (int b = 0; b < rowBytes; ++b) {
                uchar byte = 0;
                for (int i = 0; i < 8; ++i) {
                    const int x = b * 8 + i;
                    // PBM padding bits are 0, that is white, so only pixels inside the width can
                    // be black.
                    byte = uchar(byte << 1 | (x < size.width() && !isWhitePixel(original, x, y) ? 1 : 0));
                }
                pbm.append(char(byte));
            }
        writeAll(path("theirs.wbmp"), run(pbmtowbmp, pbm));
        QImage loaded;
        ASSERT_TRUE(loadWBMP(loaded, path("theirs.wbmp")));
        // pbmtowbmp stores the picture's own width, so the loaded image has the original size,
        // with no padding.
        ASSERT_EQ(loaded.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(isWhitePixel(loaded, x, y), isWhitePixel(original, x, y)) << x << "," << y;
    }
}
