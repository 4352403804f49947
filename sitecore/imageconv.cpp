#include "imageconv.h"

#include "imageinternal.h"
#include "imagename.h"
#include "outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The rows reduced to black and white band by band and written straight to
// a WBMP file as they come: only a batch of grey rows and a band of packed
// bits are held. The file is opened once the picture's size is known; when it cannot
// be, the rows are still taken (and dropped) so that a fault in the picture
// is reported before one of the file, as when the picture is read first.
class WbmpFileRows : public GreyRows
{
public:
    explicit WbmpFileRows(const QString &target) : file(target) { }
    bool start(int width, int height) override
    {
        try {
            grey.assign(size_t(width) * RowBatch, 0);
            rowBytes = (size_t(width) + 7) / 8;
            // Packed rows are gathered into writes of about WbmpBandBytes.
            const size_t batches = std::max<size_t>(1, size_t(WbmpBandBytes) / (rowBytes * RowBatch));
            bits.assign(rowBytes * RowBatch * batches, 0);
        } catch (const std::bad_alloc &) {
            return false;
        }
        this->width = width;
        opened = file.open(&openError);
        if (opened) {
            const QByteArray header = wbmpHeader(width, height);
            file.write(header.constData(), header.size());
        }
        return true;
    }
    uchar *row(int y) override { return grey.data() + size_t(y % RowBatch) * size_t(width); }
    void written(int first, int count) override
    {
        if (!opened || count <= 0)
            return;
        if (pending + size_t(count) * rowBytes > bits.size())
            flush();
        uchar *out = bits.data() + pending;
        for (int y = first; y < first + count; ++y, out += rowBytes)
            wbmpPackGreyRow(row(y), width, out);
        pending += size_t(count) * rowBytes;
    }
    // After all rows: renames the file over its target.
    bool finish(QString *error)
    {
        if (!opened) {
            setError(error, openError);
            return false;
        }
        flush();
        return file.commit(error);
    }

private:
    OutputFile file;
    QString openError;
    bool opened = false;
    int width = 0;
    size_t rowBytes = 0;
    std::vector<uchar> grey;
    std::vector<uchar> bits;
    size_t pending = 0; // bytes of bits packed and not yet written

    void flush()
    {
        file.write(reinterpret_cast<const char *>(bits.data()), qint64(pending));
        pending = 0;
    }
};

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// does not grow with the picture (beyond one band of rows).
bool convertJpegToWbmp(const QString &source, const QString &target, QString *error)
{
    WbmpFileRows rows(target);
    return decodeJpegFile(source, rows, error) && rows.finish(error);
}

} // namespace

bool copyImageFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open file %1").arg(source));
        return false;
    }
    if (sameFile(source, target))
        return true; // already in place; rewriting it could only lose it
    OutputFile out(target);
    if (!out.open(error))
        return false;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n < 0) {
            setError(error, QStringLiteral("Cannot read file %1").arg(source));
            return false;
        }
        if (n == 0)
            break;
        if (!out.write(buffer.data(), n))
            return out.commit(error); // fails, with the system's reason
    }
    return out.commit(error);
}

bool convertImageFile(const QString &title, const QString &folder, bool toWbmp, QString *error)
{
    const QString name = convertedImageName(title, toWbmp);
    if (name.isEmpty())
        return true; // an extension the conversion leaves alone
    return convertImageTo(title, joinPath(folder, name), toWbmp, error);
}

bool convertImageTo(const QString &title, const QString &target, bool toWbmp, QString *error)
{
    if (convertedImageName(title, toWbmp).isEmpty())
        return true;
    const QString extension = splitImageTitle(title).extension;
    const bool wbmp = extension == QLatin1String(".wbmp"), bmp = extension == QLatin1String(".bmp");
    const bool gif = extension == QLatin1String(".gif"), jpg = extension == QLatin1String(".jpg");
    // The title is the path of the picture as the user chose it.
    QImage image;
    if (toWbmp) {
        if (wbmp)
            return copyImageFile(title, target, error);
        if (jpg)
            return convertJpegToWbmp(title, target, error);
        // Pictures that only become black and white are read that way.
        const bool read = gif ? readGif(title, image, error, ImageDepth::BlackWhite) : readBmp(title, image, error);
        return read && saveWBMP(image, target, error);
    }
    if (gif || jpg)
        return copyImageFile(title, target, error);
    if (bmp)
        return readBmp(title, image, error) && writeGif(image, target, false, error);
    // A WBMP cut inside its pixel rows is refused before its canvas is made:
    // a few bytes may declare a canvas of 16384 x 16384, and black rows made
    // up for it would cost memory and work that no data asked for. The pages
    // show no picture for it either (imageWillConvert).
    return wbmpFileComplete(title, error) && loadWBMP(image, title, error) && writeGif(image, target, true, error);
}

std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp)
{
    // Two pictures of one name (in two folders, or of two kinds that make
    // the same output) get two files, named as the pages name them.
    return convertImages(order, folder, toWbmp, convertedImageNamer(toWbmp));
}

std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp, ImageNamer namer)
{
    std::vector<ImageFailure> failures;
    // A picture shown twice is converted once: whether it was, and why not.
    QHash<QString, std::pair<bool, QString>> doneByName;
    for (const SiteNodeRef &node : order) {
        if (!node.data || !node.data->isImage)
            continue; // hidden nodes are converted all the same
        const QString &title = node.data->title;
        const QString name = namer.name(title);
        if (name.isEmpty())
            continue; // an extension the conversion leaves alone
        if (const auto done = doneByName.constFind(name); done != doneByName.cend()) {
            if (!done->first)
                failures.push_back({title, done->second});
            continue;
        }
        QString error;
        bool converted = false;
        try {
            converted = convertImageTo(title, joinPath(folder, name), toWbmp, &error);
        } catch (const std::exception &e) {
            error = QStringLiteral("%1: %2").arg(title, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            error = QStringLiteral("%1 could not be converted").arg(title);
        }
        // one image failing never stops the others
        if (!converted)
            failures.push_back({title, error});
        doneByName.insert(name, {converted, error});
    }
    return failures;
}
