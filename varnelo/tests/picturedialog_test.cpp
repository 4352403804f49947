// The open-picture dialog: its preview shows the picture under the cursor,
// scaled down to fit, for every format the program converts; a file it
// cannot read shows nothing and no message.
#include "filedialog_support.h"
#include "gifreader.h"
#include "picturedialog.h"
#include "picturepreview.h"
#include "wbmp.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace filedialog_test;

namespace {

const QString kFilter = QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp);;GIF Image (*.gif);;"
                                       "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp *.wbmp)");

// A message box that the program opened.
bool anyMessageBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(top) && top->isVisible())
            return true;
    return false;
}

class PictureDialogPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A wide photograph, larger than the preview: left red, right blue.
        QImage photo(600, 300, QImage::Format_RGB32);
        photo.fill(Qt::red);
        for (int y = 0; y < 300; ++y)
            for (int x = 300; x < 600; ++x)
                photo.setPixel(x, y, qRgb(0, 0, 255));
        ASSERT_TRUE(photo.save(path("photo.jpg"), "JPEG", 95));
        // A small WBMP, black on its left half: shown as it is.
        QImage bw(32, 16, QImage::Format_RGB32);
        bw.fill(Qt::white);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                bw.setPixel(x, y, qRgb(0, 0, 0));
        ASSERT_TRUE(saveWBMP(bw, path("logo.wbmp")));
        QImage gif(50, 40, QImage::Format_RGB32);
        gif.fill(Qt::green);
        ASSERT_TRUE(writeGif(gif, path("icon.gif"), false));
        ASSERT_TRUE(gif.save(path("map.bmp"), "BMP"));
        QFile damaged(path("damaged.jpg"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("\xFF\xD8\xFF\xE0 this JPEG breaks off here");
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(PictureDialogPreview, ShowsThePictureUnderTheCursorScaledToFit)
{
    PictureDialog dialog(nullptr, QStringLiteral("Open"), dir.path(), kFilter);
    dialog.show();
    QLabel *preview = previewOf(&dialog);
    ASSERT_NE(preview, nullptr);
    const QSize box = preview->contentsRect().size();
    ASSERT_GE(box.width(), 100);
    // Beside the list, not over it.
    QAbstractItemView *view = fileView(&dialog);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(QRect(preview->mapTo(&dialog, QPoint(0, 0)), preview->size())
                     .intersects(QRect(view->mapTo(&dialog, QPoint(0, 0)), view->size())));

    // The photograph: scaled down to the preview's width, proportions kept,
    // in its colours.
    clickFile(&dialog, path("photo.jpg"));
    QImage shown = preview->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), box.width());
    EXPECT_NEAR(shown.height(), box.width() / 2, 1);
    EXPECT_GT(shown.pixelColor(5, shown.height() / 2).red(), 200);
    EXPECT_GT(shown.pixelColor(shown.width() - 5, shown.height() / 2).blue(), 200);

    // A damaged file: the photograph goes, nothing comes, no message.
    clickFile(&dialog, path("damaged.jpg"));
    EXPECT_TRUE(preview->pixmap().isNull());
    EXPECT_FALSE(anyMessageBox());

    // The WBMP: at its own size, black on transparent white.
    clickFile(&dialog, path("logo.wbmp"));
    shown = preview->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(32, 16));
    EXPECT_EQ(shown.pixelColor(4, 8), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(28, 8).alpha(), 0);

    // The GIF and the bitmap, and the cursor moved with the keys as well.
    for (const char *name : {"icon.gif", "map.bmp"}) {
        SCOPED_TRACE(name);
        clickFile(&dialog, path("damaged.jpg"));
        ASSERT_TRUE(preview->pixmap().isNull());
        clickFile(&dialog, path(name));
        EXPECT_EQ(preview->pixmap().size(), QSize(50, 40));
    }
    const QModelIndex before = view->currentIndex();
    QTest::keyClick(view, before.row() > 0 ? Qt::Key_Up : Qt::Key_Down);
    auto *files = qobject_cast<QFileSystemModel *>(view->model());
    ASSERT_NE(files, nullptr);
    const QString moved = files->filePath(view->currentIndex());
    ASSERT_NE(moved, path("map.bmp"));
    const QImage expected = fitPicture(readPreviewPicture(moved), box);
    EXPECT_EQ(preview->pixmap().size(), expected.size()) << moved.toStdString();
    EXPECT_FALSE(anyMessageBox());
}

// A name typed into the file name box highlights its file in the list (Qt
// selects it there without making it the list's current item): the preview
// follows the highlight all the same.
TEST_F(PictureDialogPreview, ShowsThePictureOfTheNameTyped)
{
    PictureDialog dialog(nullptr, QStringLiteral("Open"), dir.path(), kFilter);
    dialog.show();
    QLabel *preview = previewOf(&dialog);
    ASSERT_NE(preview, nullptr);
    QAbstractItemView *view = fileView(&dialog);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shownFile(view, path("photo.jpg")).isValid()); // the folder is read
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    const QSize box = preview->contentsRect().size();

    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("logo.wbmp"));
    EXPECT_EQ(preview->pixmap().size(), QSize(32, 16));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("photo.jpg"));
    EXPECT_EQ(preview->pixmap().size(), fitPicture(readPreviewPicture(path("photo.jpg")), box).size());
    // A name that no file has: no picture.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("nothing.jpg"));
    EXPECT_TRUE(preview->pixmap().isNull());
    EXPECT_FALSE(anyMessageBox());
}

TEST_F(PictureDialogPreview, OpensAtTheGivenFileWithItsPicture)
{
    PictureDialog dialog(nullptr, QStringLiteral("Open"), path("logo.wbmp"), kFilter);
    dialog.show();
    QLabel *preview = previewOf(&dialog);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pixmap().size(), QSize(32, 16));
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(dialog.nameFilters(),
        QStringList({QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.wbmp)"), QStringLiteral("GIF Image (*.gif)"),
            QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("JPEG Image File (*.jpeg)"),
            QStringLiteral("Bitmaps (*.bmp *.wbmp)")}));
    // Opened at a damaged file: no picture, no message.
    PictureDialog atDamaged(nullptr, QStringLiteral("Open"), path("damaged.jpg"), kFilter);
    atDamaged.show();
    ASSERT_NE(previewOf(&atDamaged), nullptr);
    EXPECT_TRUE(previewOf(&atDamaged)->pixmap().isNull());
    EXPECT_FALSE(anyMessageBox());
}

} // namespace
