// The image conversion: the mode-by-extension table, output names, what
// each reader and writer makes of the pictures, and nodes failing alone.
#include "image_test_support.h"
#include "imageconv.h"
#include "imagename.h"
#include "wbmp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace image_test;

namespace {

constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;

// A black-and-white checker of 1-pixel squares shifted per row, so every
// pixel position matters.
QImage checker(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x * 3 + y) % 5 < 2 ? Black : White);
    return image;
}

bool white(const QImage &image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

class Conversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("pics"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
    }

    QString src(const QString &name) const { return dir.filePath(QStringLiteral("pics/") + name); }
    QString out(const QString &name = QString()) const { return dir.filePath(QStringLiteral("out/") + name); }
    QStringList outFiles() const { return QDir(out()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Site nodes; image() adds an image node titled with the path.
    void image(const QString &title, bool hidden = false)
    {
        auto data = newNode();
        data->isImage = true;
        data->title = title;
        data->hidden = hidden;
    }
    NodeRecord *newNode()
    {
        records.push_back(std::make_unique<NodeRecord>());
        order.push_back({order.empty() ? 0 : 1, records.back().get()});
        return records.back().get();
    }
    void convert(bool toWbmp) { convertImages(order, out(), toWbmp); }

    // Pictures of each kind, small, made here.
    QString makeBmp(const QString &name, const QImage &picture = checker(10, 3))
    {
        EXPECT_TRUE(picture.save(src(name), "BMP"));
        return src(name);
    }
    QString makeGif(const QString &name, const QImage &picture = checker(13, 5))
    {
        QString error;
        EXPECT_TRUE(writeGif(picture, src(name), false, &error)) << error.toStdString();
        return src(name);
    }
    QString makeWbmp(const QString &name, const QImage &picture = checker(11, 4))
    {
        QImage copy = picture;
        EXPECT_TRUE(saveWBMP(copy, src(name)));
        return src(name);
    }
    // Left half pure red (luminance 76: black), right half pure green
    // (luminance 150: white): a picture read by one colour channel instead of
    // its luminance comes out wrong.
    static QImage redGreen()
    {
        QImage picture(32, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, x < 16 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        return picture;
    }
    QString makeJpeg(const QString &name, const QImage &picture = redGreen())
    {
        EXPECT_TRUE(picture.save(src(name), "JPG", 95));
        return src(name);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<NodeRecord>> records;
    SiteOrder order;
};

// A GIF written with giflib itself: an interlaced frame smaller than its
// screen, placed at (1, 2), with colour 3 transparent.
void writeInterlacedGif(const QString &path)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[4] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, 6, 10, 2, 0, map), GIF_OK);
    GraphicsControlBlock gcb {};
    gcb.TransparentColor = 3;
    GifByteType block[4];
    EGifGCBToExtension(&gcb, block);
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 1, 2, 4, 7, true, nullptr), GIF_OK);
    const int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int row = offsets[pass]; row < 7; row += steps[pass]) {
            GifPixelType line[4];
            for (int x = 0; x < 4; ++x)
                line[x] = GifPixelType((row + x) % 4);
            EXPECT_EQ(EGifPutLine(gif, line, 4), GIF_OK);
        }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
}

} // namespace

TEST_F(Conversion, WbmpModeConvertsEveryKindByItsExtension)
{
    const QByteArray icon = readAll(makeWbmp(QStringLiteral("Icon.WBMP")));
    image(makeJpeg(QStringLiteral("Photo.JPG")));
    image(makeGif(QStringLiteral("Logo.gif")));
    image(makeBmp(QStringLiteral("Map.bmp")));
    image(src(QStringLiteral("Icon.WBMP")));
    convert(true);

    EXPECT_EQ(outFiles(), QStringList({"icon.wbmp", "logo.wbmp", "map.wbmp", "photo.wbmp"}));
    EXPECT_EQ(readAll(out(QStringLiteral("icon.wbmp"))), icon); // copied as it is
    expectWbmpOf(out(QStringLiteral("logo.wbmp")), checker(13, 5));
    expectWbmpOf(out(QStringLiteral("map.wbmp")), checker(10, 3));
    QImage photo;
    ASSERT_TRUE(loadWBMP(photo, out(QStringLiteral("photo.wbmp"))));
    ASSERT_EQ(photo.size(), QSize(32, 16));
    for (int y = 0; y < 16; ++y)
        for (int x : {0, 5, 12, 19, 26, 31})
            EXPECT_EQ(white(photo, x, y), x >= 16) << x << "," << y;
}

TEST_F(Conversion, GifModeMakesGifsAndCopiesGifAndJpeg)
{
    QImage map(6, 2, QImage::Format_RGB32);
    const QRgb mapColours[] = {Black, White, qRgb(255, 0, 0), qRgb(0, 0, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            map.setPixel(x, y, mapColours[(x + y) % 4]);
    image(makeWbmp(QStringLiteral("Icon.wbmp")));
    image(makeBmp(QStringLiteral("Map.bmp"), map));
    const QByteArray logo = readAll(makeGif(QStringLiteral("Logo.gif")));
    const QByteArray photo = readAll(makeJpeg(QStringLiteral("Photo.jpg")));
    image(src(QStringLiteral("Logo.gif")));
    image(src(QStringLiteral("Photo.jpg")));
    convert(false);

    EXPECT_EQ(outFiles(), QStringList({"icon.gif", "logo.gif", "map.gif", "photo.jpg"}));
    EXPECT_EQ(readAll(out(QStringLiteral("logo.gif"))), logo);
    EXPECT_EQ(readAll(out(QStringLiteral("photo.jpg"))), photo);

    // read back by Qt's own GIF reader
    QImage icon(out(QStringLiteral("icon.gif")), "GIF");
    const QImage picture = checker(11, 4);
    ASSERT_EQ(icon.size(), QSize(16, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool isWhite = x >= 11 || white(picture, x, y);
            EXPECT_EQ(qAlpha(icon.pixel(x, y)), isWhite ? 0 : 255) << x << "," << y; // white is transparent
            if (!isWhite) {
                EXPECT_EQ(icon.pixel(x, y), Black);
            }
        }
    QImage gif(out(QStringLiteral("map.gif")), "GIF");
    ASSERT_EQ(gif.size(), map.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(gif.pixel(x, y), map.pixel(x, y)) << x << "," << y; // no transparency
}

TEST_F(Conversion, OtherExtensionsProduceNothingAndTheNextGoesOn)
{
    for (const bool toWbmp : {true, false}) {
        SCOPED_TRACE(toWbmp ? "WBMP mode" : "GIF mode");
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        records.clear();
        order.clear();
        for (const char *name : {"picture.jpeg", "picture.png", "picture", "picture.", "picture.wbmp.txt"}) {
            makeJpeg(QString::fromLatin1(name));
            image(src(QString::fromLatin1(name)));
        }
        image(makeBmp(QStringLiteral("Map.bmp")));
        convert(toWbmp);
        EXPECT_EQ(outFiles(), QStringList({toWbmp ? "map.wbmp" : "map.gif"}));
    }
}

TEST_F(Conversion, NamesAreLowerCasedAndTrimmed)
{
    const struct
    {
        const char *title;
        bool bmp; // else a WBMP
        bool toWbmp;
        const char *output;
    } cases[] = {
        {"  Map.BMP ", true, true, "map.wbmp"},
        {"MAP.bmp", true, false, "map.gif"},
        {"Icon.Wbmp", false, true, "icon.wbmp"},
        {"ICON.WBMP\t", false, false, "icon.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const QString title = src(QString::fromLatin1(c.title));
        if (c.bmp)
            makeBmp(QString::fromLatin1(c.title));
        else
            makeWbmp(QString::fromLatin1(c.title));
        QString error;
        EXPECT_TRUE(convertImageFile(title, out(), c.toWbmp, &error)) << error.toStdString();
        EXPECT_EQ(outFiles(), QStringList({QString::fromLatin1(c.output)}));
    }
}

// Two pictures whose output names meet get a file each: the later one in
// the site's order "_2" before the extension, as the pages name them.
TEST_F(Conversion, TwoPicturesOfOneNameGetAFileEach)
{
    QDir(dir.path()).mkpath(QStringLiteral("pics/a"));
    QDir(dir.path()).mkpath(QStringLiteral("pics/b"));
    QImage black(8, 2, QImage::Format_RGB32), whiteImage(8, 2, QImage::Format_RGB32);
    black.fill(Black);
    whiteImage.fill(White);
    image(makeGif(QStringLiteral("a/Same.gif"), black));
    image(makeGif(QStringLiteral("b/same.GIF"), whiteImage));
    image(src(QStringLiteral("a/Same.gif"))); // shown twice: written once
    convert(true);
    EXPECT_EQ(outFiles(), QStringList({"same.wbmp", "same_2.wbmp"}));
    expectWbmpOf(out(QStringLiteral("same.wbmp")), black);
    expectWbmpOf(out(QStringLiteral("same_2.wbmp")), whiteImage);

    convert(false);
    EXPECT_EQ(readAll(out(QStringLiteral("same.gif"))), readAll(src(QStringLiteral("a/Same.gif"))));
    EXPECT_EQ(readAll(out(QStringLiteral("same_2.gif"))), readAll(src(QStringLiteral("b/same.GIF"))));
}

TEST(ImageNames, EachPictureGetsANameOfItsOwn)
{
    struct Case
    {
        const char *name;
        bool toWbmp;
        QStringList paths;
        QStringList names;
    };
    const Case cases[] = {
        {"two folders", true, {"/a/pic.jpg", "/b/pic.jpg", "/c/PIC.JPG"}, {"pic.wbmp", "pic_2.wbmp", "pic_3.wbmp"}},
        {"two kinds, one output", true, {"/m/map.bmp", "/m/map.gif", "/m/map.wbmp"},
            {"map.wbmp", "map_2.wbmp", "map_3.wbmp"}},
        {"preview: a bitmap and a gif", false, {"/m/map.bmp", "/m/map.gif", "/m/map.jpg"},
            {"map.gif", "map_2.gif", "map.jpg"}},
        {"one picture twice, letter case aside", true, {"/a/pic.jpg", "/A/PIC.jpg", "/a/pic.jpg"},
            {"pic.wbmp", "pic.wbmp", "pic.wbmp"}},
        {"a name that is taken by a later picture's plain name", true, {"/a/x.gif", "/b/x.gif", "/c/x_2.gif"},
            {"x.wbmp", "x_2.wbmp", "x_2_2.wbmp"}},
        {"nothing written takes no name", true, {"/a/notes.txt", "/b/notes.txt", "/a/n.bmp"}, {"", "", "n.wbmp"}},
        {"no extension left", true, {"/a/.gif", "/b/.gif"}, {".wbmp", "_2.wbmp"}},
        // The number goes before the last extension only, not into the name.
        {"a dot inside the name", true, {"/a/x.y.gif", "/b/x.y.gif"}, {"x.y.wbmp", "x.y_2.wbmp"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageNamer namer = convertedImageNamer(c.toWbmp);
        QStringList names;
        for (const QString &path : c.paths)
            names << namer.name(path);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(Conversion, MissingFilesAndWindowsPathsFailAlone)
{
    // The title is opened as it is: a Windows path does not exist here, while a
    // file whose name holds a backslash is found and named after its last part.
    makeBmp(QStringLiteral("old\\Shot.bmp"));
    image(QStringLiteral("C:\\pics\\Photo.JPG"));
    image(src(QStringLiteral("missing.gif")));
    image(src(QStringLiteral("old\\Shot.bmp")));
    image(makeBmp(QStringLiteral("Map.bmp")));
    convert(true);
    EXPECT_EQ(outFiles(), QStringList({"map.wbmp", "shot.wbmp"}));

    QString error;
    EXPECT_FALSE(convertImageFile(src(QStringLiteral("missing.gif")), out(), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(convertImageFile(src(QStringLiteral("missing.jpg")), out(), false, &error));
}

TEST_F(Conversion, OnlyImageNodesAreConvertedHiddenOnesToo)
{
    const QString map = makeBmp(QStringLiteral("Map.bmp"));
    const QString logo = makeGif(QStringLiteral("Logo.gif"));
    NodeRecord *page = newNode();
    page->title = map; // a page whose title looks like a picture
    NodeRecord *link = newNode();
    link->isLink = true;
    link->title = logo;
    order.push_back({1, nullptr}); // a node without its record yet
    image(map, true);
    convert(true);
    EXPECT_EQ(outFiles(), QStringList({"map.wbmp"}));
}

TEST_F(Conversion, NoImagesLeaveTheFolderUntouched)
{
    writeAll(out(QStringLiteral("keep.txt")), "keep");
    const QDateTime modified = QFileInfo(out(QStringLiteral("keep.txt"))).lastModified();
    newNode()->title = QStringLiteral("MainMenu");
    newNode()->isParagraph = true;
    for (const bool toWbmp : {true, false}) {
        convert(toWbmp);
        convertImages({}, out(), toWbmp);
        EXPECT_EQ(outFiles(), QStringList({"keep.txt"}));
        EXPECT_EQ(readAll(out(QStringLiteral("keep.txt"))), QByteArray("keep"));
        EXPECT_EQ(QFileInfo(out(QStringLiteral("keep.txt"))).lastModified(), modified);
    }
}

// Damaged and unreadable pictures of every kind end their own node only.
TEST_F(Conversion, DamagedPicturesFailAlone)
{
    const QByteArray jpeg = readAll(makeJpeg(QStringLiteral("good.jpg"), checker(64, 48)));
    const QByteArray gif = readAll(makeGif(QStringLiteral("good.gif"), checker(64, 48)));
    const QByteArray bmp = readAll(makeBmp(QStringLiteral("good.bmp"), checker(64, 48)));
    const QByteArray garbage = QByteArray("this is not a picture at all").repeated(8);
    // Kinds of bitmap the reader refuses, their headers otherwise whole.
    QByteArray jpegInside = bmp, twoBits = bmp;
    jpegInside[30] = 4; // BI_JPEG
    twoBits[28] = 2;
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(White);
    png.save(src(QStringLiteral("png.bmp")), "PNG");

    const struct
    {
        const char *name;
        QByteArray bytes;
        bool toWbmp;
    } cases[] = {
        {"garbage.jpg", garbage, true},
        {"soi-only.jpg", jpeg.left(2), true},
        {"header-cut.jpg", jpeg.left(120), true},
        {"empty.jpg", QByteArray(), true},
        {"garbage.gif", garbage, true},
        {"header-cut.gif", gif.left(10), true},
        {"rows-cut.gif", gif.left(gif.size() - 20), true},
        {"garbage.bmp", garbage, true},
        {"header-cut.bmp", bmp.left(30), true},
        {"garbage.bmp", garbage, false},
        {"width-overflow.wbmp", QByteArray::fromHex("0000ffffffffff7f01ff"), false},
        {"size0.wbmp", QByteArray::fromHex("00000001ff"), false},
        {"png.bmp", readAll(src(QStringLiteral("png.bmp"))), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.toWbmp ? " WBMP mode" : " GIF mode"));
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        writeAll(src(QString::fromLatin1(c.name)), c.bytes);
        QString error;
        EXPECT_FALSE(convertImageFile(src(QString::fromLatin1(c.name)), out(), c.toWbmp, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(QLatin1Char(' ')).toStdString();

        records.clear();
        order.clear();
        image(src(QString::fromLatin1(c.name)));
        image(src(QStringLiteral("good.bmp")));
        convert(c.toWbmp);
        EXPECT_EQ(outFiles(), QStringList({c.toWbmp ? "good.wbmp" : "good.gif"}));
    }

    // A JPEG cut inside its data is decoded as far as it goes (libjpeg's
    // own way); the next picture still converts.
    writeAll(src(QStringLiteral("data-cut.jpg")), jpeg.left(jpeg.size() * 2 / 3));
    records.clear();
    order.clear();
    image(src(QStringLiteral("data-cut.jpg")));
    image(src(QStringLiteral("good.gif")));
    convert(true);
    EXPECT_TRUE(outFiles().contains(QStringLiteral("good.wbmp")));
}

// A JPEG becomes its WBMP band by band, written as it is decoded: the file
// holds the bytes of the picture decoded whole and then written, for widths
// around a byte and heights around a band of rows.
TEST_F(Conversion, AJpegWrittenAsItIsDecodedGivesTheWholePicturesWbmp)
{
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(8, 16), QSize(9, 17), QSize(33, 40), QSize(257, 65)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256));
        const QString jpeg = makeJpeg(QStringLiteral("photo.jpg"), picture);
        QImage whole;
        QString error;
        ASSERT_TRUE(readJpegGray(jpeg, whole, &error)) << error.toStdString();
        ASSERT_TRUE(saveWBMP(whole, out(QStringLiteral("whole.wbmp")), &error)) << error.toStdString();
        ASSERT_TRUE(convertImageFile(jpeg, out(), true, &error)) << error.toStdString();
        EXPECT_EQ(readAll(out(QStringLiteral("photo.wbmp"))), readAll(out(QStringLiteral("whole.wbmp"))));
    }
}

// The WBMP a JPEG becomes, worked out here pixel by pixel from libjpeg's own
// grey decoding with its default settings: a pixel of 128 or more is white,
// the spare bits of a row's last byte are white.
QByteArray wbmpOfGreyDecode(const QString &path)
{
    QByteArray expected;
    FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return expected;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&cinfo);
    const unsigned width = cinfo.output_width, height = cinfo.output_height;
    auto uintvar = [&](unsigned value) {
        QByteArray bytes(1, char(value & 0x7F));
        for (value >>= 7; value; value >>= 7)
            bytes.prepend(char(0x80 | (value & 0x7F)));
        expected += bytes;
    };
    expected += QByteArray(2, '\0');
    uintvar((width + 7) / 8 * 8);
    uintvar(height);
    std::vector<JSAMPLE> grey(width);
    while (cinfo.output_scanline < height) {
        JSAMPROW row = grey.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (unsigned x = 0; x < width; x += 8) {
            unsigned byte = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
                byte = byte << 1 | (x + bit >= width || grey[x + bit] >= 128 ? 1 : 0);
            expected += char(byte);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return expected;
}

// Rows are packed in batches and written in bands of several batches: every
// byte of the file is the one the grey decoding gives, for widths around a
// byte, the widest picture allowed, and heights around a batch and a band.
TEST_F(Conversion, AJpegsWbmpHoldsTheThresholdOfLibjpegsGreyDecoding)
{
    for (const QSize size : {QSize(5, 1), QSize(64, 16), QSize(121, 33), QSize(4000, 130), QSize(3001, 300),
             QSize(16384, 40), QSize(1, 700)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb((x * 7 + y * 3) % 256, (x * 13 + y * 29) % 256, (x * y + x / 9) % 256);
        }
        const QString jpeg = makeJpeg(QStringLiteral("photo.jpg"), picture);
        const QByteArray expected = wbmpOfGreyDecode(jpeg);
        ASSERT_FALSE(expected.isEmpty());
        QString error;
        ASSERT_TRUE(convertImageFile(jpeg, out(), true, &error)) << error.toStdString();
        const QByteArray written = readAll(out(QStringLiteral("photo.wbmp")));
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected) << "first difference at byte "
                                         << std::mismatch(written.begin(), written.end(), expected.begin()).first
                - written.begin();
    }
}

// A JPEG that fails halfway through its rows leaves the file under its name
// as it was and nothing beside it; the picture's fault is the one reported,
// also when the name could not be written either.
TEST_F(Conversion, AJpegFailingInItsRowsLeavesTheOldFile)
{
    const QByteArray jpeg = readAll(makeJpeg(QStringLiteral("photo.jpg"), checker(300, 200)));
    writeAll(src(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() * 2 / 3));
    const QString cutError = src(QStringLiteral("cut.jpg")) + QStringLiteral(" ends before its last pixel row");
    const QString target = out(QStringLiteral("cut.wbmp"));
    auto entries = [&] { return QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };

    writeAll(target, "the old picture");
    QString error;
    EXPECT_FALSE(convertImageFile(src(QStringLiteral("cut.jpg")), out(), true, &error));
    EXPECT_EQ(error, cutError);
    EXPECT_EQ(readAll(target), QByteArray("the old picture"));
    EXPECT_EQ(entries(), QStringList({"cut.wbmp"}));

    // A link under the name: the cut picture is reported first, the whole
    // one then names the link; the link is never followed.
    QFile::remove(target);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    writeAll(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, target));
    EXPECT_FALSE(convertImageFile(src(QStringLiteral("cut.jpg")), out(), true, &error));
    EXPECT_EQ(error, cutError);
    EXPECT_FALSE(convertImageTo(src(QStringLiteral("photo.jpg")), target, true, &error));
    EXPECT_EQ(error, target + QStringLiteral(" is a symbolic link and is not written through"));
    EXPECT_EQ(readAll(victim), QByteArray("precious"));
    EXPECT_EQ(entries(), QStringList({"cut.wbmp"}));
}

namespace {

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

// A WBMP cut inside its rows is refused before its canvas is made: what it
// costs follows the bytes the file holds, not the size its header declares
// (a few bytes may declare a canvas of 33 MB). Nothing is written, and a
// file under the output name stays as it was.
TEST_F(Conversion, AWbmpCutInItsRowsIsRefusedWithoutMakingItsCanvas)
{
    const struct
    {
        const char *what;
        const char *bytes;
    } cases[] = {
        {"two of three rows", "00000803ff00"},
        {"cut inside a row", "00001002ffffff"},
        {"no rows at all", "00000402"},
        // 15 bytes declaring 16351 x 16288, 2044 bytes a row
        {"a huge canvas", "0000ff5fff20ffffffffffffffffff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = src(QStringLiteral("cut.wbmp"));
        writeAll(source, QByteArray::fromHex(c.bytes));
        writeAll(out(QStringLiteral("cut.gif")), "the old picture");
        const qint64 peakBefore = peakMemory();
        QString error;
        EXPECT_FALSE(convertImageFile(source, out(), false, &error));
        // Under CTest each test has a process of its own, so a canvas made
        // for the huge one would show in the peak; 33 MB made would be far
        // above this bound.
        EXPECT_LT(peakMemory() - peakBefore, 8 << 20);
        EXPECT_EQ(error, source + QStringLiteral(" ends before its last pixel row"));
        EXPECT_EQ(outFiles(), QStringList({"cut.gif"}));
        EXPECT_EQ(readAll(out(QStringLiteral("cut.gif"))), QByteArray("the old picture"));
        EXPECT_FALSE(imageWillConvert(source, false));

        // The WBMP mode copies the file as it is, as for every WBMP.
        EXPECT_TRUE(convertImageFile(source, out(), true, &error)) << error.toStdString();
        EXPECT_EQ(readAll(out(QStringLiteral("cut.wbmp"))), QByteArray::fromHex(c.bytes));
        QFile::remove(out(QStringLiteral("cut.wbmp")));
    }
}

TEST_F(Conversion, SourcesBeyondTheSizeLimitAreRefused)
{
    const int side = ImageMaxSide + 1;
    QImage wide(side, 1, QImage::Format_Mono);
    wide.fill(1);
    QImage tall(8, side, QImage::Format_RGB32);
    tall.fill(White);
    makeBmp(QStringLiteral("wide.bmp"), wide);
    makeGif(QStringLiteral("wide.gif"), wide);
    makeJpeg(QStringLiteral("tall.jpg"), tall);
    for (const char *name : {"wide.bmp", "wide.gif", "tall.jpg"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(convertImageFile(src(QString::fromLatin1(name)), out(), true, &error));
        EXPECT_TRUE(error.contains(QString::number(side))) << error.toStdString();
    }
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(Conversion, ReadsAnInterlacedTransparentGifOntoItsScreen)
{
    writeInterlacedGif(src(QStringLiteral("frame.gif")));
    QImage picture;
    QString error;
    ASSERT_TRUE(readGif(src(QStringLiteral("frame.gif")), picture, &error)) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(6, 10));
    const QRgb colours[] = {Black, White, qRgb(255, 0, 0), White /* transparent */};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inFrame = x >= 1 && x < 5 && y >= 2 && y < 9;
            const QRgb expected = inFrame ? colours[((y - 2) + (x - 1)) % 4] : White;
            EXPECT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(Conversion, GifsOfManyColoursAreReducedToAPalette)
{
    QImage gradient(300, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 300; ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 299, y * 80, 255 - x * 255 / 299));
    QString error;
    ASSERT_TRUE(writeGif(gradient, out(QStringLiteral("many.gif")), false, &error)) << error.toStdString();
    QImage gif(out(QStringLiteral("many.gif")), "GIF");
    ASSERT_EQ(gif.size(), gradient.size());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 300; x += 37) {
            const QRgb a = gif.pixel(x, y), b = gradient.pixel(x, y);
            EXPECT_EQ(qAlpha(a), 255);
            EXPECT_LE(
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 150)
                << x << "," << y;
        }
}

// A copy onto the file itself (the same path, or the same file under another
// name) leaves it as it was.
TEST_F(Conversion, CopiesOntoThemselvesLeaveTheFileIntact)
{
    const QByteArray icon = readAll(makeWbmp(QStringLiteral("x.wbmp")));
    const QByteArray photo = readAll(makeJpeg(QStringLiteral("x.jpg")));
    writeAll(out(QStringLiteral("icon.wbmp")), icon);
    writeAll(out(QStringLiteral("photo.jpg")), photo);
    ASSERT_EQ(::link(QFile::encodeName(out(QStringLiteral("icon.wbmp"))).constData(),
                  QFile::encodeName(out(QStringLiteral("ICON.WBMP"))).constData()),
        0);
    const struct
    {
        QString title;
        bool toWbmp;
        QString target;
        QByteArray bytes;
    } cases[] = {
        {out(QStringLiteral("icon.wbmp")), true, out(QStringLiteral("icon.wbmp")), icon},
        {out() + QStringLiteral("/./icon.wbmp"), true, out(QStringLiteral("icon.wbmp")), icon},
        {out(QStringLiteral("ICON.WBMP")), true, out(QStringLiteral("icon.wbmp")), icon},
        {out(QStringLiteral("photo.jpg")), false, out(QStringLiteral("photo.jpg")), photo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QString error;
        EXPECT_TRUE(convertImageFile(c.title, out(), c.toWbmp, &error)) << error.toStdString();
        EXPECT_EQ(readAll(c.target), c.bytes);
        EXPECT_EQ(readAll(c.title), c.bytes);
    }
    EXPECT_EQ(outFiles(), QStringList({"ICON.WBMP", "icon.wbmp", "photo.jpg"}));
}

TEST_F(Conversion, FailedWritesKeepWhatIsThere)
{
    makeBmp(QStringLiteral("map.bmp"));
    makeWbmp(QStringLiteral("icon.wbmp"));
    makeGif(QStringLiteral("logo.gif"));
    const QByteArray old = "old";
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const struct
    {
        const char *source;
        bool toWbmp;
        const char *target;
    } cases[] = {
        {"map.bmp", true, "map.wbmp"}, // saveWBMP
        {"map.bmp", false, "map.gif"}, // GIF writer
        {"icon.wbmp", true, "icon.wbmp"}, // copy
        {"icon.wbmp", false, "icon.gif"},
        {"logo.gif", false, "logo.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        const QString target = out(QString::fromLatin1(c.target));
        writeAll(target, old);
        QFile::setPermissions(target, readOnly);
        QString error;
        EXPECT_FALSE(convertImageFile(src(QString::fromLatin1(c.source)), out(), c.toWbmp, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(target), old);
    }
    // an output folder that cannot exist: its parent is a file
    writeAll(dir.filePath(QStringLiteral("file")), old);
    QString error;
    EXPECT_FALSE(
        convertImageFile(src(QStringLiteral("map.bmp")), dir.filePath(QStringLiteral("file/out/")), true, &error));
    EXPECT_FALSE(
        convertImageFile(src(QStringLiteral("logo.gif")), dir.filePath(QStringLiteral("file/")), false, &error));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("file"))), old);
    EXPECT_EQ(outFiles().size(), qsizetype(std::size(cases))); // no temporary files left behind
}

// A link placed under the name of a converted image is refused and left as
// it is, whatever it points to: no file outside the folder is written or
// made, and the conversion reports it.
TEST_F(Conversion, LinksUnderOutputNamesAreNeverFollowed)
{
    makeBmp(QStringLiteral("map.bmp"));
    makeWbmp(QStringLiteral("icon.wbmp"));
    makeGif(QStringLiteral("logo.gif"));
    makeJpeg(QStringLiteral("photo.jpg"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const struct
    {
        const char *source;
        bool toWbmp;
        const char *target;
    } cases[] = {
        {"map.bmp", true, "map.wbmp"}, // the WBMP writer
        {"photo.jpg", true, "photo.wbmp"}, // JPEG written as it is decoded
        {"map.bmp", false, "map.gif"}, // the GIF writer
        {"logo.gif", true, "logo.wbmp"},
        {"icon.wbmp", true, "icon.wbmp"}, // copies
        {"logo.gif", false, "logo.gif"},
        {"icon.wbmp", false, "icon.gif"},
    };
    for (const auto &c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.source) + " -> " + c.target + (dangling ? ", dangling link" : ", link"));
            QDir(out()).removeRecursively();
            QDir().mkpath(out());
            const QString victim = outside + QStringLiteral("/victim");
            QFile::remove(victim);
            if (!dangling)
                writeAll(victim, "precious");
            const QString link = out(QString::fromLatin1(c.target));
            ASSERT_TRUE(QFile::link(victim, link));

            records.clear();
            order.clear();
            image(src(QString::fromLatin1(c.source)));
            const std::vector<ImageFailure> failures = convertImages(order, out(), c.toWbmp);
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].title, src(QString::fromLatin1(c.source)));
            EXPECT_EQ(failures[0].reason, link + QStringLiteral(" is a symbolic link and is not written through"));
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim); // still the link
            if (dangling)
                EXPECT_FALSE(QFileInfo::exists(victim));
            else
                EXPECT_EQ(readAll(victim), QByteArray("precious"));
            EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                QStringList({QString::fromLatin1(c.target)})); // nothing left behind
        }
    }
}

// Every image node the conversion could not make a file for is listed with
// its title and the reason, in the order of the site.
TEST_F(Conversion, FailedImagesAreListedByName)
{
    image(makeBmp(QStringLiteral("map.bmp")));
    image(src(QStringLiteral("missing.gif")));
    writeAll(src(QStringLiteral("broken.jpg")), "not a JPEG at all");
    image(src(QStringLiteral("broken.jpg")));
    image(src(QStringLiteral("picture.png"))); // nothing to do: no failure
    image(makeGif(QStringLiteral("logo.gif")));
    const std::vector<ImageFailure> failures = convertImages(order, out(), true);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].title, src(QStringLiteral("missing.gif")));
    EXPECT_EQ(failures[0].reason, QStringLiteral("Cannot open file ") + src(QStringLiteral("missing.gif")));
    EXPECT_EQ(failures[1].title, src(QStringLiteral("broken.jpg")));
    EXPECT_TRUE(failures[1].reason.startsWith(src(QStringLiteral("broken.jpg")))) << failures[1].reason.toStdString();
    EXPECT_EQ(outFiles(), QStringList({"logo.wbmp", "map.wbmp"}));
}

// The check before the build says what the conversion then does, for every
// kind in both modes, without decoding.
TEST_F(Conversion, ImageWillConvertAgreesWithTheConversion)
{
    const QByteArray jpeg = readAll(makeJpeg(QStringLiteral("photo.jpg"), checker(64, 48)));
    const QByteArray gif = readAll(makeGif(QStringLiteral("logo.gif"), checker(64, 48)));
    const QByteArray bmp = readAll(makeBmp(QStringLiteral("map.bmp"), checker(64, 48)));
    const QByteArray wbmp = readAll(makeWbmp(QStringLiteral("icon.wbmp"), checker(64, 48)));
    const QByteArray garbage = QByteArray("this is not a picture at all").repeated(8);
    // Kinds of bitmap the reader refuses, their headers otherwise whole.
    QByteArray jpegInside = bmp, twoBits = bmp;
    jpegInside[30] = 4; // BI_JPEG
    twoBits[28] = 2;
    QImage wide(ImageMaxSide + 1, 1, QImage::Format_Mono);
    wide.fill(1);
    makeGif(QStringLiteral("wide.gif"), wide);
    makeBmp(QStringLiteral("wide.bmp"), wide);
    QImage wideWbmp = wide;
    ASSERT_TRUE(saveWBMP(wideWbmp, src(QStringLiteral("wide.wbmp"))));
    const struct
    {
        const char *name;
        QByteArray bytes; // empty: the file made above, or none
        bool toWbmp;
        bool converts;
    } cases[] = {
        {"photo.jpg", {}, true, true},
        {"photo.jpg", {}, false, true},
        {"logo.gif", {}, true, true},
        {"logo.gif", {}, false, true},
        {"map.bmp", {}, true, true},
        {"map.bmp", {}, false, true},
        {"icon.wbmp", {}, true, true},
        {"icon.wbmp", {}, false, true},
        {"missing.jpg", {}, true, false},
        {"missing.wbmp", {}, true, false},
        {"missing.gif", {}, false, false},
        {"picture.png", bmp, true, false},
        {"picture", bmp, false, false},
        {"garbage.jpg", garbage, true, false},
        {"garbage.jpg", garbage, false, true}, // copied as it is
        {"garbage.gif", garbage, true, false},
        {"garbage.bmp", garbage, false, false},
        {"garbage.wbmp", garbage, true, true}, // copied as it is
        {"header-only.jpg", jpeg.left(jpeg.indexOf("\xFF\xDA") + 14), true, false},
        {"rows-cut.gif", gif.left(gif.size() - 20), true, false},
        {"rows-cut.bmp", bmp.left(bmp.size() - 20), true, false},
        {"jpeg-inside.bmp", jpegInside, true, false},
        {"jpeg-inside.bmp", jpegInside, false, false},
        {"two-bits.bmp", twoBits, true, false},
        {"two-bits.bmp", twoBits, false, false},
        {"rows-cut.bmp", bmp.left(bmp.size() - 20), false, false},
        {"rows-cut.wbmp", wbmp.left(wbmp.size() - 20), false, false},
        {"wide.gif", {}, true, false},
        {"wide.bmp", {}, true, false},
        {"wide.wbmp", {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.toWbmp ? " WBMP mode" : " GIF mode"));
        const QString file = src(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty())
            writeAll(file, c.bytes);
        EXPECT_EQ(imageWillConvert(file, c.toWbmp), c.converts);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        QString error;
        const bool converted = convertImageFile(file, out(), c.toWbmp, &error) && !outFiles().isEmpty();
        EXPECT_EQ(converted, c.converts) << error.toStdString();
    }
}

namespace {

// A small Windows bitmap put together field by field, so that each field
// can be set to what a damaged or unusual file holds.
struct BmpBytes
{
    int headerSize = 40; // 12: the OS/2 header
    qint32 width = 5;
    qint32 height = 3;
    quint16 planes = 1;
    quint16 bits = 8;
    quint32 compression = 0;
    quint32 coloursUsed = 0; // 0: 2^bits for up to 8 bits
    QByteArray masks; // after the header (bit fields)
    QByteArray palette; // 4 bytes a colour (3 with the OS/2 header)
    QByteArray pixels; // empty: rows of the declared size, uncompressed
    qint64 offset = -1; // of the pixels; -1: where they follow

    QByteArray bytes() const
    {
        QByteArray rows = pixels;
        if (rows.isEmpty()) {
            const qint64 rowBytes = (qint64(std::abs(width)) * bits + 31) / 32 * 4;
            for (qint64 i = 0; i < rowBytes * std::abs(height) && i < 1 << 16; ++i)
                rows.append(char(i * 37 % 251));
        }
        QByteArray header(headerSize, '\0');
        auto put = [&](QByteArray &to, int at, quint32 value, int size) {
            for (int i = 0; i < size && at + i < to.size(); ++i)
                to[at + i] = char(value >> (8 * i));
        };
        put(header, 0, quint32(headerSize), 4);
        if (headerSize == 12) {
            put(header, 4, quint32(width), 2);
            put(header, 6, quint32(height), 2);
            put(header, 8, planes, 2);
            put(header, 10, bits, 2);
        } else {
            put(header, 4, quint32(width), 4);
            put(header, 8, quint32(height), 4);
            put(header, 12, planes, 2);
            put(header, 14, bits, 2);
            put(header, 16, compression, 4);
            put(header, 32, coloursUsed, 4);
        }
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        const qint64 at = offset >= 0 ? offset : 14 + header.size() + masks.size() + palette.size();
        put(file, 2, quint32(at + rows.size()), 4);
        put(file, 10, quint32(at), 4);
        file += header + masks + palette;
        if (file.size() < at)
            file.append(QByteArray(at - file.size(), '\0'));
        return file + rows;
    }
};

QByteArray greyPalette(int colours, int bytesEach = 4)
{
    QByteArray palette;
    for (int i = 0; i < colours; ++i) {
        const char grey = char(i * 255 / std::max(colours - 1, 1));
        palette.append(grey).append(grey).append(grey);
        if (bytesEach == 4)
            palette.append('\0');
    }
    return palette;
}

QByteArray maskBytes(std::initializer_list<quint32> masks)
{
    QByteArray bytes;
    for (quint32 m : masks)
        for (int i = 0; i < 4; ++i)
            bytes.append(char(m >> (8 * i)));
    return bytes;
}

} // namespace

// Bitmaps of many kinds, read and unreadable, the unreadable ones each one
// field away from a readable one: the probe answers yes exactly for those
// the conversion turns into a file, in both modes.
TEST_F(Conversion, ImageWillConvertAgreesOnCraftedBitmaps)
{
    BmpBytes palette8;
    palette8.palette = greyPalette(256);
    BmpBytes rgb24;
    rgb24.bits = 24;
    BmpBytes mono;
    mono.bits = 1;
    mono.width = 9;
    mono.palette = greyPalette(2);
    BmpBytes four;
    four.bits = 4;
    four.palette = greyPalette(16);
    BmpBytes rle8 = palette8;
    rle8.compression = 1;
    rle8.width = 4;
    rle8.height = 2;
    rle8.pixels = QByteArray::fromHex("04010000"
                                      "02050207"
                                      "0001");
    BmpBytes rle4 = four;
    rle4.compression = 2;
    rle4.width = 4;
    rle4.height = 2;
    rle4.pixels = QByteArray::fromHex("04120000"
                                      "04340000"
                                      "0001");
    BmpBytes fields16;
    fields16.bits = 16;
    fields16.compression = 3;
    fields16.masks = maskBytes({0xF800, 0x07E0, 0x001F});
    BmpBytes fields32 = fields16;
    fields32.bits = 32;
    fields32.masks = maskBytes({0xFF0000, 0xFF00, 0xFF});
    BmpBytes os2;
    os2.headerSize = 12;
    os2.palette = greyPalette(256, 3);

    struct Case
    {
        std::string name;
        BmpBytes bmp;
    };
    std::vector<Case> cases = {{"8-bit", palette8}, {"24-bit", rgb24}, {"1-bit", mono}, {"4-bit", four}, {"RLE8", rle8},
        {"RLE4", rle4}, {"16-bit bit fields", fields16}, {"32-bit bit fields", fields32}, {"OS/2 8-bit", os2}};
    auto variant = [&](const std::string &name, BmpBytes bmp, auto change) {
        change(bmp);
        cases.push_back({name, bmp});
    };
    // Kinds the reader refuses: JPEG or PNG inside, 2 bits, compressions
    // that do not go with the depth, no planes, unknown headers.
    for (const Case &base : std::vector<Case>(cases)) {
        for (quint16 bits : {0, 2, 3, 5, 7, 12, 15, 31, 48, 64})
            variant(base.name + ", " + std::to_string(bits) + " bits", base.bmp, [&](BmpBytes &b) { b.bits = bits; });
        if (base.bmp.headerSize == 12)
            continue;
        for (quint32 compression : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 11u, 0x80000000u})
            variant(base.name + ", compression " + std::to_string(compression), base.bmp,
                [&](BmpBytes &b) { b.compression = compression; });
        for (quint16 planes : {0, 2})
            variant(base.name + ", " + std::to_string(planes) + " planes", base.bmp,
                [&](BmpBytes &b) { b.planes = planes; });
        for (int headerSize : {16, 24, 39, 41, 52, 56, 64, 100, 108, 124, 200})
            variant(base.name + ", header of " + std::to_string(headerSize), base.bmp,
                [&](BmpBytes &b) { b.headerSize = headerSize; });
        for (quint32 used : {1u, 2u, 16u, 257u, 100000u})
            variant(base.name + ", " + std::to_string(used) + " colours used", base.bmp,
                [&](BmpBytes &b) { b.coloursUsed = used; });
        for (qint64 offset : {0, 14, 54, 1 << 20})
            variant(
                base.name + ", pixels at " + std::to_string(offset), base.bmp, [&](BmpBytes &b) { b.offset = offset; });
        if (base.bmp.bits <= 8)
            for (int colours : {2, 16, 256, 257})
                variant(
                    base.name + ", " + std::to_string(colours) + " colours used and given", base.bmp, [&](BmpBytes &b) {
                        b.coloursUsed = quint32(colours);
                        b.palette = greyPalette(colours);
                    });
        // A bit field mask the reader cannot scale (all 32 bits set), and
        // masks the file ends before.
        for (int masked = 0; masked < 3; ++masked)
            variant(base.name + ", mask " + std::to_string(masked) + " of all bits", base.bmp, [&](BmpBytes &b) {
                quint32 masks[3] = {0xF800, 0x07E0, 0x001F};
                masks[masked] = 0xFFFFFFFF;
                b.masks = maskBytes({masks[0], masks[1], masks[2]});
            });
        variant(base.name + ", masks cut short", base.bmp, [](BmpBytes &b) {
            b.masks.truncate(5);
            b.pixels = QByteArray(1, '\0');
        });
        variant(base.name + ", top-down", base.bmp, [](BmpBytes &b) { b.height = -b.height; });
        variant(base.name + ", no width", base.bmp, [](BmpBytes &b) { b.width = 0; });
        variant(base.name + ", negative width", base.bmp, [](BmpBytes &b) { b.width = -b.width; });
        variant(base.name + ", no palette", base.bmp, [](BmpBytes &b) { b.palette.clear(); });
    }

    int refused = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = src(QStringLiteral("crafted.bmp"));
        writeAll(file, c.bmp.bytes());
        for (bool toWbmp : {true, false}) {
            QDir(out()).removeRecursively();
            QDir().mkpath(out());
            QString error;
            const bool converted = convertImageFile(file, out(), toWbmp, &error) && !outFiles().isEmpty();
            EXPECT_EQ(imageWillConvert(file, toWbmp), converted)
                << (toWbmp ? "WBMP mode: " : "GIF mode: ") << error.toStdString();
            refused += !converted;
        }
    }
    // The table holds both answers.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, int(cases.size()) * 2);
}
