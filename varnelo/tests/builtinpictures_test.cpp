// The table of small pictures built into the program holds each PNG file's
// pixels, for every picture the tool bars and the tree paint.
#include "builtinpictures.h"
#include "icons.h"
#include "pngpicture.h"

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QImage decoded(const QString &path)
{
    QImageReader reader(path, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(BuiltInPictures, HoldTheFilesPixels)
{
    initVarneloResources();
    QSet<QString> inTable;
    for (const BuiltInPicture &picture : builtInPictures()) {
        const QString path = QString::fromLatin1(picture.path);
        SCOPED_TRACE(path.toStdString());
        inTable.insert(path);
        const QImage file = decoded(path);
        ASSERT_FALSE(file.isNull()) << "no such picture in the resources";
        const QImage table(reinterpret_cast<const uchar *>(picture.pixels), picture.width, picture.height,
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(table, file);
        // And the program reads it so.
        EXPECT_EQ(pngPicture(path).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), file);
    }
    // Every 16-pixel picture of the tool bars and the tree is in the table.
    QDirIterator pictures(
        QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    int small = 0;
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        if (path.endsWith(QLatin1String("@2x.png")) || path.contains(QLatin1String("/varnelo")))
            continue;
        ++small;
        EXPECT_TRUE(inTable.contains(path)) << path.toStdString();
        EXPECT_EQ(decoded(path).size(), QSize(16, 16)) << path.toStdString();
    }
    EXPECT_EQ(small, inTable.size());
    EXPECT_TRUE(inTable.contains(QString::fromLatin1(Icons::Save)));
}

TEST(BuiltInPictures, OtherPicturesAreReadFromTheirFiles)
{
    initVarneloResources();
    const QString about = QString::fromLatin1(Icons::About);
    EXPECT_EQ(pngPicture(about).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), decoded(about));
    EXPECT_FALSE(decoded(about).isNull());
    EXPECT_TRUE(pngPicture(QStringLiteral(":/icons/none.png")).isNull());
}

} // namespace
