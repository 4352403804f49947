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

#include <gif_lib.h>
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
        auto data = NewNode();
        data->IsImage = true;
        data->Title = title;
        data->Hidden = hidden;
    }
    TNData *NewNode()
    {
        records.push_back(std::make_unique<TNData>());
        order.push_back({order.empty() ? 0 : 1, records.back().get()});
        return records.back().get();
    }
    void convert(bool toWbmp) { ConvertImages(order, out(), toWbmp); }

    // Pictures of each kind, small, made here.
    QString makeBmp(const QString &name, const QImage &picture = checker(10, 3))
    {
        EXPECT_TRUE(picture.save(src(name), "BMP"));
        return src(name);
    }
    QString makeGif(const QString &name, const QImage &picture = checker(13, 5))
    {
        QString error;
        EXPECT_TRUE(WriteGif(picture, src(name), false, &error)) << error.toStdString();
        return src(name);
    }
    QString makeWbmp(const QString &name, const QImage &picture = checker(11, 4))
    {
        QImage copy = picture;
        EXPECT_TRUE(SaveWBMP(copy, src(name)));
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
    std::vector<std::unique_ptr<TNData>> records;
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
    ASSERT_TRUE(LoadWBMP(photo, out(QStringLiteral("photo.wbmp"))));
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
        EXPECT_TRUE(ConvertImage(title, out(), c.toWbmp, &error)) << error.toStdString();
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageNamer namer = ConvertedImageNamer(c.toWbmp);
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
    EXPECT_FALSE(ConvertImage(src(QStringLiteral("missing.gif")), out(), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ConvertImage(src(QStringLiteral("missing.jpg")), out(), false, &error));
}

TEST_F(Conversion, OnlyImageNodesAreConvertedHiddenOnesToo)
{
    const QString map = makeBmp(QStringLiteral("Map.bmp"));
    const QString logo = makeGif(QStringLiteral("Logo.gif"));
    TNData *page = NewNode();
    page->Title = map; // a page whose title looks like a picture
    TNData *link = NewNode();
    link->IsLink = true;
    link->Title = logo;
    order.push_back({1, nullptr}); // a node without its record yet
    image(map, true);
    convert(true);
    EXPECT_EQ(outFiles(), QStringList({"map.wbmp"}));
}

TEST_F(Conversion, NoImagesLeaveTheFolderUntouched)
{
    writeAll(out(QStringLiteral("keep.txt")), "keep");
    const QDateTime modified = QFileInfo(out(QStringLiteral("keep.txt"))).lastModified();
    NewNode()->Title = QStringLiteral("MainMenu");
    NewNode()->IsParagraph = true;
    for (const bool toWbmp : {true, false}) {
        convert(toWbmp);
        ConvertImages({}, out(), toWbmp);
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
        EXPECT_FALSE(ConvertImage(src(QString::fromLatin1(c.name)), out(), c.toWbmp, &error));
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

TEST_F(Conversion, AWbmpCutInItsRowsStillGivesItsGif)
{
    writeAll(src(QStringLiteral("cut.wbmp")), QByteArray::fromHex("00000803ff"));
    QString error;
    EXPECT_FALSE(ConvertImage(src(QStringLiteral("cut.wbmp")), out(), false, &error));
    QImage gif(out(QStringLiteral("cut.gif")), "GIF");
    ASSERT_EQ(gif.size(), QSize(8, 3));
    EXPECT_EQ(qAlpha(gif.pixel(0, 0)), 0); // the row read: white, transparent
    EXPECT_EQ(gif.pixel(0, 2), Black); // missing rows: black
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
        EXPECT_FALSE(ConvertImage(src(QString::fromLatin1(name)), out(), true, &error));
        EXPECT_TRUE(error.contains(QString::number(side))) << error.toStdString();
    }
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(Conversion, ReadsAnInterlacedTransparentGifOntoItsScreen)
{
    writeInterlacedGif(src(QStringLiteral("frame.gif")));
    QImage picture;
    QString error;
    ASSERT_TRUE(ReadGif(src(QStringLiteral("frame.gif")), picture, &error)) << error.toStdString();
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
    ASSERT_TRUE(WriteGif(gradient, out(QStringLiteral("many.gif")), false, &error)) << error.toStdString();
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
        EXPECT_TRUE(ConvertImage(c.title, out(), c.toWbmp, &error)) << error.toStdString();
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
        {"map.bmp", true, "map.wbmp"}, // SaveWBMP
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
        EXPECT_FALSE(ConvertImage(src(QString::fromLatin1(c.source)), out(), c.toWbmp, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(target), old);
    }
    // an output folder that cannot exist: its parent is a file
    writeAll(dir.filePath(QStringLiteral("file")), old);
    QString error;
    EXPECT_FALSE(ConvertImage(src(QStringLiteral("map.bmp")), dir.filePath(QStringLiteral("file/out/")), true, &error));
    EXPECT_FALSE(ConvertImage(src(QStringLiteral("logo.gif")), dir.filePath(QStringLiteral("file/")), false, &error));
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
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const struct
    {
        const char *source;
        bool toWbmp;
        const char *target;
    } cases[] = {
        {"map.bmp", true, "map.wbmp"}, // the WBMP writer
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
            const std::vector<ImageFailure> failures = ConvertImages(order, out(), c.toWbmp);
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
    const std::vector<ImageFailure> failures = ConvertImages(order, out(), true);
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
    QImage wide(ImageMaxSide + 1, 1, QImage::Format_Mono);
    wide.fill(1);
    makeGif(QStringLiteral("wide.gif"), wide);
    makeBmp(QStringLiteral("wide.bmp"), wide);
    QImage wideWbmp = wide;
    ASSERT_TRUE(SaveWBMP(wideWbmp, src(QStringLiteral("wide.wbmp"))));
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
        EXPECT_EQ(ImageWillConvert(file, c.toWbmp), c.converts);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        QString error;
        const bool converted = ConvertImage(file, out(), c.toWbmp, &error) && !outFiles().isEmpty();
        EXPECT_EQ(converted, c.converts) << error.toStdString();
    }
}
