// The image header probe against the conversion: the probe never refuses a
// picture the conversion makes (but a JPEG without its end marker), and where there is no coded data that only
// decoding can find damaged (a bitmap without run-length coding, a WBMP
// made into a GIF), it accepts only what the conversion makes.
#include "fuzz_support.h"
#include "imageconv.h"

#include <QtEndian>

namespace {

// The compression field of a bitmap's header (0, uncompressed, for the OS/2
// header and a header too short to hold it).
quint32 bitmapCompression(const QByteArray &bytes)
{
    if (bytes.size() < 34)
        return 0;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(data + 14);
    return headerSize >= 20 ? qFromLittleEndian<quint32>(data + 30) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the picture's kind and the mode, the rest is the file.
    if (size < 1)
        return 0;
    static const char *const extensions[] = {".bmp", ".gif", ".jpg", ".wbmp"};
    const char *extension = extensions[data[0] % 4];
    const bool toWbmp = (data[0] >> 2) & 1;
    const QByteArray picture = fuzz::Bytes(data + 1, size - 1);
    const QString source = fuzz::scratchPath(QStringLiteral("picture") + QLatin1String(extension));
    const QString target = fuzz::scratchPath(QStringLiteral("converted"));
    fuzz::WriteFile(source, picture);
    QFile::remove(target);

    const bool probe = imageWillConvert(source, toWbmp);
    QString error;
    const bool converted = convertImageTo(source, target, toWbmp, &error);
    const QString what
        = QStringLiteral("%1 to %2: %3")
              .arg(QLatin1String(extension), toWbmp ? QStringLiteral("WBMP") : QStringLiteral("GIF"), error);
    // A JPEG without the end marker after its scan may be cut short: the
    // conversion still makes what it can read of it, the probe does not
    // count on it (the page shows the alternative text instead).
    const bool jpegWithoutEnd = extension == QLatin1String(".jpg")
        && picture.lastIndexOf(QByteArrayLiteral("\xFF\xD9")) < picture.indexOf(QByteArrayLiteral("\xFF\xDA"));
    if (converted) {
        if (!jpegWithoutEnd)
            fuzz::Check(probe, "the probe refuses a picture the conversion makes", what);
        fuzz::Check(QFileInfo(target).isFile(), "a conversion said done made no file", what);
    } else {
        fuzz::Check(!error.isEmpty(), "a failed conversion gave no reason", what);
    }
    const bool bitmap = extension == QLatin1String(".bmp");
    const quint32 compression = bitmap ? bitmapCompression(picture) : 0;
    const bool runLength = compression == 1 || compression == 2;
    const bool headerTellsAll = (bitmap && !runLength) || (!toWbmp && extension == QLatin1String(".wbmp"));
    if (probe && headerTellsAll)
        fuzz::Check(converted, "the probe accepts a picture the conversion refuses",
            what + QStringLiteral(" (compression %1)").arg(compression));
    return 0;
}
