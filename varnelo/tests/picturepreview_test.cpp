// The pictures of the previews: every format the program converts is shown,
// a WBMP black on transparent white; a file that cannot be read is no
// picture; a picture is scaled down to fit its place, never up.
#include "gifreader.h"
#include "picturepreview.h"
#include "wbmp.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PicturePreview : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString write(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path(name);
    }
    QString fifo(const char *name) const
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Left half red, right half blue: colours survive the reading.
QImage twoColours(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// A black and white picture: black in the top left quarter.
QImage blackCorner(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

TEST_F(PicturePreview, EveryFormatTheProgramConvertsIsShown)
{
    const QImage colours = twoColours(QSize(40, 30));
    ASSERT_TRUE(colours.save(path("photo.jpg"), "JPEG", 95));
    ASSERT_TRUE(colours.save(path("photo.JPEG"), "JPEG", 95));
    ASSERT_TRUE(colours.save(path("map.bmp"), "BMP"));
    ASSERT_TRUE(writeGif(colours, path("logo.gif"), false));
    struct Case
    {
        const char *name;
        bool colour; // a JPEG's colours are near, not exact
    };
    const Case cases[] = {{"photo.jpg", true}, {"photo.JPEG", true}, {"map.bmp", true}, {"logo.gif", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = readPreviewPicture(path(c.name));
        ASSERT_EQ(shown.size(), QSize(40, 30));
        const QColor left = shown.pixelColor(5, 15), right = shown.pixelColor(35, 15);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
        EXPECT_EQ(left.alpha(), 255);
    }
}

TEST_F(PicturePreview, AWbmpShowsBlackOnTransparentWhite)
{
    QImage bw = blackCorner(QSize(24, 8));
    ASSERT_TRUE(saveWBMP(bw, path("Logo.WBMP")));
    // Any name with ".wbmp" in it, in any case, is read as a WBMP.
    ASSERT_TRUE(QFile::copy(path("Logo.WBMP"), path("logo.wbmp.old")));
    for (const char *name : {"Logo.WBMP", "logo.wbmp.old"}) {
        SCOPED_TRACE(name);
        const QImage shown = readPreviewPicture(path(name));
        ASSERT_EQ(shown.size(), QSize(24, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 24; ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (x < 12 && y < 4) {
                    EXPECT_EQ(pixel, QColor(Qt::black)) << x << "," << y;
                } else {
                    EXPECT_EQ(pixel.alpha(), 0) << x << "," << y;
                }
            }
    }

    // Cut short, it shows the rows it holds, black after them.
    QByteArray whole = readAll(path("Logo.WBMP"));
    const QString cut = write("cut.wbmp", whole.left(whole.size() - 3 * 3));
    const QImage shown = readPreviewPicture(cut);
    ASSERT_EQ(shown.size(), QSize(24, 8));
    EXPECT_EQ(shown.pixelColor(20, 4).alpha(), 0) << "a row the file holds";
    EXPECT_EQ(shown.pixelColor(20, 5), QColor(Qt::black)) << "a row it lacks";
}

TEST_F(PicturePreview, AFileThatCannotBeReadIsNoPicture)
{
    QImage bw = blackCorner(QSize(16, 16));
    ASSERT_TRUE(saveWBMP(bw, path("whole.wbmp")));
    ASSERT_TRUE(twoColours(QSize(32, 32)).save(path("whole.jpg"), "JPEG"));
    const QByteArray jpeg = readAll(path("whole.jpg"));
    // A bitmap's header that declares 9000 by 10 pixels, no more.
    QByteArray hugeBmp("BM");
    const auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            hugeBmp.append(char((v >> (8 * i)) & 0xFF));
    };
    le32(54 + 9000 * 10 * 3);
    le32(0);
    le32(54);
    le32(40);
    le32(9000);
    le32(10);
    hugeBmp.append("\x01\x00\x18\x00", 4);
    le32(0);
    le32(9000 * 10 * 3);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    hugeBmp.append(QByteArray(9000 * 3 * 10, '\x7f'));

    struct Case
    {
        const char *what;
        QString file;
    };
    const Case cases[] = {
        {"text named as a JPEG", write("damaged.jpg", "This is no picture at all.\r\n")},
        {"a JPEG's first bytes only", write("start.jpg", jpeg.left(20))},
        {"text named as a GIF", write("damaged.gif", "GIF89a but nothing more")},
        {"text named as a bitmap", write("damaged.bmp", "BM")},
        {"text named as a WBMP", write("damaged.wbmp", QByteArray("\x00\x00", 2))},
        {"a WBMP of zero width", write("empty.wbmp", QByteArray("\x00\x00\x00\x05", 4))},
        {"an empty file", write("empty.gif", QByteArray())},
        {"a file of no known kind", write("notes.txt", "hello")},
        {"a missing file", path("gone.jpg")},
        {"a missing WBMP", path("gone.wbmp")},
        {"a folder", dir.path()},
        {"a folder named as a WBMP",
            [&] {
                EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pics.wbmp")));
                return path("pics.wbmp");
            }()},
        {"a picture larger than a preview needs", write("huge.bmp", hugeBmp)},
        // Read, a pipe would wait for a writer that never comes.
        {"a pipe named as a JPEG", fifo("pipe.jpg")},
        {"a pipe named as a WBMP", fifo("pipe.wbmp")},
        {"no name", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(readPreviewPicture(c.file).isNull());
    }
    // The whole files beside them are read.
    EXPECT_FALSE(readPreviewPicture(path("whole.wbmp")).isNull());
    EXPECT_FALSE(readPreviewPicture(path("whole.jpg")).isNull());
}

TEST(PictureFit, ALargerPictureIsScaledDownToFitAndASmallerOneStays)
{
    struct Case
    {
        QSize picture;
        QSize box;
        QSize shown; // 0 x 0: nothing
    };
    const Case cases[] = {
        {{400, 100}, {160, 160}, {160, 40}}, // wide
        {{100, 400}, {160, 160}, {40, 160}}, // tall
        {{320, 240}, {160, 100}, {133, 100}}, // the box's height decides
        {{20, 10}, {160, 160}, {20, 10}}, // smaller: as it is
        {{160, 160}, {160, 160}, {160, 160}}, // exactly the box
        {{8000, 1}, {160, 160}, {160, 1}}, // thin: still a line
        {{20, 10}, {0, 0}, {0, 0}}, // no room
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in " << c.box.width()
                                        << "x" << c.box.height());
        QImage picture(c.picture, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        const QImage fitted = fitPicture(picture, c.box);
        EXPECT_EQ(fitted.size(), c.shown);
        if (!fitted.isNull()) {
            EXPECT_EQ(fitted.pixelColor(0, 0).alpha(), 0) << "transparency is kept";
        }
    }
    EXPECT_TRUE(fitPicture(QImage(), QSize(160, 160)).isNull());
}

} // namespace
