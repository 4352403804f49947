/*
 * Reads the program's PNG pictures. A path found in the built-in table becomes an image over those
 * pixels. Any other path is read with Qt's PNG reader alone. pngIcon adds an "@2x" picture on
 * high-density screens.
 */
#include "pngpicture.h"

#include "builtinpictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

QPixmap pngPicture(const QString &path)
{
    for (const BuiltInPicture &picture : builtInPictures()) {
        if (path == QLatin1String(picture.path)) {
            return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(picture.pixels), picture.width,
                picture.height, QImage::Format_ARGB32_Premultiplied));
        }
    }
    QImageReader reader(path, "png");
    // Without autodetection only the PNG handler is tried.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon pngIcon(const QString &path)
{
    QIcon icon;
    icon.addPixmap(pngPicture(path));
    const QString large = path.chopped(4) + QStringLiteral("@2x.png");
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && path.endsWith(QLatin1String(".png")) && QFile::exists(large)) {
        QPixmap picture = pngPicture(large);
        // A ratio of 2 makes the larger picture take the same logical size in the icon.
        picture.setDevicePixelRatio(2.0);
        icon.addPixmap(picture);
    }
    return icon;
}
