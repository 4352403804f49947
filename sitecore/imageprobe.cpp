/*
 * Predicts whether the conversion will make a file for a picture, checking in order: whether the
 * mode writes anything for the extension, whether a file that is only copied is there and
 * readable, and otherwise whether the header and data outline satisfy the matching reader's
 * checks. GIF files are checked by path; JPEG, BMP and WBMP files are mapped whole and their bytes
 * are passed to the readers' header checks.
 */
#include "imageprobe.h"

#include "imageinternal.h"
#include "imagename.h"
#include "mappedfile.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// Whether a WBMP file's header holds a size within the limits and the file
// all the rows it declares.
bool wbmpComplete(const uchar *data, qint64 size)
{
    // The bytes stay in the caller's mapping; the buffer only lets readWbmpLayout read them as a
    // device.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    WbmpLayout layout;
    return readWbmpLayout(buffer, QString(), layout) && layout.complete();
}

} // namespace

bool imageWillConvert(const QString &source, bool toWbmp)
{
    // An empty name means the mode neither converts nor copies this extension, e.g. ".png" in
    // either mode.
    if (convertedImageName(source, toWbmp).isEmpty())
        return false;
    const QString extension = splitImageTitle(source).extension;
    const bool wbmp = extension == QLatin1String(".wbmp"), bmp = extension == QLatin1String(".bmp");
    const bool gif = extension == QLatin1String(".gif"), jpg = extension == QLatin1String(".jpg");
    // These are the cases the conversion copies unchanged, so only the file's presence matters.
    if ((toWbmp && wbmp) || (!toWbmp && (gif || jpg))) {
        const QFileInfo info(source);
        return info.isFile() && info.isReadable(); // copied as it is
    }
    // Checked before the mapping, since gifHeaderConverts opens the file by path itself.
    if (gif)
        return gifHeaderConverts(source);
    MappedFile file;
    if (!file.open(source, nullptr))
        return false;
    if (jpg)
        return jpegHeaderConverts(file.data, static_cast<unsigned long>(file.size));
    if (bmp) {
        BmpLayout layout;
        QString problem;
        return readBmpLayout(file.data, file.size, layout, &problem) && sizeInRange(layout.width, layout.height)
            && layout.complete && layout.colourTable && layout.masksUsable && bmpHeaderReadable(file.data, file.size);
    }
    // Reached for ".wbmp" only in GIF mode, where it is decoded rather than copied.
    return wbmp && wbmpComplete(file.data, file.size);
}
