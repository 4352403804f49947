#include "picturepreview.h"

#include "wbmp.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// A preview shows the picture, never prints it: a larger one is not worth
// the memory its decoding takes.
constexpr int PreviewMaxSide = 8192;

QImage readWbmpPreview(const QString &path)
{
    QImage bitmap;
    // A file cut short still gives the rows it holds.
    loadWBMP(bitmap, path);
    if (bitmap.isNull() || bitmap.colorCount() < 2)
        return {};
    // The reader's colour 1 is white: it shows what lies behind.
    bitmap.setColor(1, qRgba(255, 255, 255, 0));
    return bitmap.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage readPreviewPicture(const QString &path)
{
    // Only a plain file: reading a pipe or a device named like a picture
    // would wait for its writer, with the window frozen.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    try {
        if (path.toLower().contains(QLatin1String(".wbmp")))
            return readWbmpPreview(path);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > PreviewMaxSide || size.height() > PreviewMaxSide)
            return {};
        return reader.read();
    } catch (...) {
        // Out of memory for a picture is no picture, in a preview.
        return {};
    }
}

QImage fitPicture(const QImage &picture, const QSize &box)
{
    if (picture.isNull() || box.isEmpty())
        return {};
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // A thin picture keeps at least a line of pixels.
    const QSize size = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
