#include "imageconv.h"

#include "imagefile.h"
#include "imagename.h"
#include "wbmp.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool sizeInRange(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= ImageMaxSide && height <= ImageMaxSide;
}

QString sizeError(const QString &fileName, qint64 width, qint64 height)
{
    return QStringLiteral("%1: the size %2 x %3 is out of range (1 to %4)")
        .arg(fileName)
        .arg(width)
        .arg(height)
        .arg(ImageMaxSide);
}

// A whole source file mapped into memory (nothing is copied, nothing read
// beyond what the decoder asks for).
class MappedFile
{
public:
    bool open(const QString &fileName, QString *error)
    {
        file.setFileName(fileName);
        if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("Cannot open file %1").arg(fileName));
            return false;
        }
        size = file.size();
        data = size > 0 ? file.map(0, size) : nullptr;
        if (!data) {
            setError(error,
                size > 0 ? QStringLiteral("Cannot read file %1").arg(fileName)
                         : QStringLiteral("%1 is empty").arg(fileName));
            return false;
        }
        return true;
    }
    QFile file;
    const uchar *data = nullptr;
    qint64 size = 0;
};

// ---- JPEG (libjpeg) ----

// libjpeg's errors come back here instead of ending the process.
struct JpegErrorManager
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *e = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    cinfo->err->format_message(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void jpegOutputMessage(j_common_ptr)
{
    // Warnings (such as data that ends early) are not printed; libjpeg goes on.
}

// Memory libjpeg may take for a picture beyond the output rows (progressive
// files keep all their coefficients).
constexpr long JpegMemoryLimit = 512L * 1024 * 1024;

enum class JpegResult { Ok, Error, TooLarge };

// Nothing with a destructor lives in this frame while libjpeg runs: an error
// jumps back to the setjmp below.
JpegResult decodeJpegGray(
    const uchar *data, unsigned long size, QImage &image, JpegErrorManager &err, JDIMENSION &width, JDIMENSION &height)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.output_message = jpegOutputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::Error;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_calc_output_dimensions(&cinfo);
    width = cinfo.output_width;
    height = cinfo.output_height;
    if (!sizeInRange(width, height)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::TooLarge;
    }
    image = QImage(int(width), int(height), QImage::Format_Grayscale8);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::TooLarge;
    }
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    jpeg_start_decompress(&cinfo);
    constexpr int Batch = 16;
    JSAMPROW rows[Batch];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const int n = int(std::min<JDIMENSION>(Batch, cinfo.output_height - first));
        for (int i = 0; i < n; ++i)
            rows[i] = bits + qsizetype(first + JDIMENSION(i)) * stride;
        jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return JpegResult::Ok;
}

// ---- GIF (giflib) ----

struct MemorySource
{
    const uchar *data;
    qint64 left;
};

int gifRead(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *src = static_cast<MemorySource *>(gif->UserData);
    const qint64 n = std::clamp<qint64>(length, 0, src->left);
    std::memcpy(buffer, src->data, size_t(n));
    src->data += n;
    src->left -= n;
    return int(n);
}

int gifWrite(GifFileType *gif, const GifByteType *buffer, int length)
{
    auto *file = static_cast<QSaveFile *>(gif->UserData);
    return file->write(reinterpret_cast<const char *>(buffer), length) == length ? length : 0;
}

QString gifError(const QString &fileName, int code)
{
    const char *text = GifErrorString(code);
    return QStringLiteral("%1: %2").arg(fileName, QString::fromLatin1(text ? text : "GIF error"));
}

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

} // namespace

bool ReadJpegGray(const QString &fileName, QImage &image, QString *error)
{
    image = QImage();
    MappedFile source;
    if (!source.open(fileName, error))
        return false;
    JpegErrorManager err;
    JDIMENSION width = 0, height = 0;
    switch (decodeJpegGray(source.data, static_cast<unsigned long>(source.size), image, err, width, height)) {
    case JpegResult::Ok:
        return true;
    case JpegResult::TooLarge:
        image = QImage();
        setError(error, sizeError(fileName, width, height));
        return false;
    case JpegResult::Error:
        break;
    }
    image = QImage();
    setError(error, QStringLiteral("%1: %2").arg(fileName, QString::fromLocal8Bit(err.message)));
    return false;
}

bool ReadGif(const QString &fileName, QImage &image, QString *error)
{
    image = QImage();
    MappedFile source;
    if (!source.open(fileName, error))
        return false;
    MemorySource input {source.data, source.size};
    int code = 0;
    GifFileType *gif = DGifOpen(&input, gifRead, &code);
    if (!gif) {
        setError(error, gifError(fileName, code));
        return false;
    }
    const auto close = qScopeGuard([gif] {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    });
    auto fail = [&] {
        setError(error, gifError(fileName, gif->Error));
        image = QImage();
        return false;
    };

    // Up to the first picture, taking its transparent colour on the way.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return fail();
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return fail();
            break;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            setError(error, QStringLiteral("%1 holds no picture").arg(fileName));
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &function, &block) == GIF_ERROR)
                return fail();
            if (function == GRAPHICS_EXT_FUNC_CODE && block) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return fail();
        }
    }

    const GifImageDesc &desc = gif->Image;
    const qint64 width = std::max<qint64>(gif->SWidth, qint64(desc.Left) + desc.Width);
    const qint64 height = std::max<qint64>(gif->SHeight, qint64(desc.Top) + desc.Height);
    if (desc.Width < 1 || desc.Height < 1 || desc.Left < 0 || desc.Top < 0 || !sizeInRange(width, height)) {
        setError(error, sizeError(fileName, width, height));
        return false;
    }
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map) {
        setError(error, QStringLiteral("%1 has no colour table").arg(fileName));
        return false;
    }
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
        colours[size_t(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);

    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    if (canvas.isNull()) {
        setError(error, QStringLiteral("Not enough memory to read %1").arg(fileName));
        return false;
    }
    canvas.fill(qRgb(255, 255, 255));
    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
    auto readRow = [&](int row) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        auto *dst = reinterpret_cast<QRgb *>(canvas.scanLine(desc.Top + row)) + desc.Left;
        for (int x = 0; x < desc.Width; ++x)
            if (line[size_t(x)] != transparent)
                dst[x] = colours[line[size_t(x)]];
        return true;
    };
    if (desc.Interlace) {
        static constexpr int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = offsets[pass]; row < desc.Height; row += steps[pass])
                if (!readRow(row))
                    return fail();
    } else {
        for (int row = 0; row < desc.Height; ++row)
            if (!readRow(row))
                return fail();
    }
    image = canvas;
    return true;
}

bool WriteGif(const QImage &source, const QString &fileName, bool whiteTransparent, QString *error)
{
    if (source.isNull() || source.width() > 65535 || source.height() > 65535) {
        setError(error, QStringLiteral("The image cannot be written as GIF to %1").arg(fileName));
        return false;
    }
    // At most 256 colours: two-colour and palette images as they are, any
    // other reduced by Qt (an exact palette when it has few colours).
    QImage image = source;
    if (image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Mono);
    else if (image.format() != QImage::Format_Mono && image.format() != QImage::Format_Indexed8)
        image = image.convertToFormat(QImage::Format_Indexed8);
    if (image.isNull()) {
        setError(error, QStringLiteral("Not enough memory to write %1").arg(fileName));
        return false;
    }
    const bool mono = image.format() == QImage::Format_Mono;
    const QList<QRgb> table = image.colorTable();
    int bitsPerPixel = 1;
    while ((1 << bitsPerPixel) < table.size())
        ++bitsPerPixel;
    const int colourCount = 1 << bitsPerPixel;
    std::vector<GifColorType> colours(size_t(colourCount), GifColorType {0, 0, 0});
    int transparent = NO_TRANSPARENT_COLOR;
    for (qsizetype i = 0; i < table.size(); ++i) {
        colours[size_t(i)]
            = GifColorType {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
        if (whiteTransparent && transparent == NO_TRANSPARENT_COLOR && (table[i] & 0xFFFFFF) == 0xFFFFFF)
            transparent = int(i);
    }

    if (!CanReplaceFile(fileName, error))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    int code = 0;
    GifFileType *gif = EGifOpen(&file, gifWrite, &code);
    if (!gif) {
        setError(error, gifError(fileName, code));
        return false;
    }
    ColorMapObject *map = GifMakeMapObject(colourCount, colours.data());
    const auto freeMap = qScopeGuard([map] { GifFreeMapObject(map); });
    const int width = image.width(), height = image.height();
    bool ok = map != nullptr;
    if (ok && transparent != NO_TRANSPARENT_COLOR)
        EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, width, height, bitsPerPixel, 0, map) == GIF_OK;
    if (ok && transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparent;
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&gcb, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        const uchar *src = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int index = mono ? (src[x >> 3] >> (7 - (x & 7))) & 1 : src[x];
            line[size_t(x)] = GifPixelType(index < colourCount ? index : 0);
        }
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    if (!ok)
        code = gif->Error;
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) == GIF_ERROR && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        setError(error, gifError(fileName, code));
        return false;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

bool ReadBmp(const QString &fileName, QImage &image, QString *error)
{
    image = QImage();
    if (!QFileInfo(fileName).isFile()) {
        setError(error, QStringLiteral("Cannot open file %1").arg(fileName));
        return false;
    }
    QImageReader reader(fileName, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid()) {
        setError(error, QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }
    if (!sizeInRange(size.width(), size.height())) {
        setError(error, sizeError(fileName, size.width(), size.height()));
        return false;
    }
    if (!reader.read(&image)) {
        image = QImage();
        setError(error, QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }
    return true;
}

bool CopyImageFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open file %1").arg(source));
        return false;
    }
    if (sameFile(source, target))
        return true; // already in place; rewriting it could only lose it
    if (!CanReplaceFile(target, error))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write file %1: %2").arg(target, out.errorString()));
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n < 0) {
            setError(error, QStringLiteral("Cannot read file %1").arg(source));
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.data(), n) != n) {
            setError(error, QStringLiteral("Cannot write file %1: %2").arg(target, out.errorString()));
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("Cannot write file %1: %2").arg(target, out.errorString()));
        return false;
    }
    return true;
}

bool ConvertImage(const QString &title, const QString &folder, bool toWbmp, QString *error)
{
    const QString name = ConvertedImageName(title, toWbmp);
    if (name.isEmpty())
        return true; // an extension the conversion leaves alone
    return ConvertImageTo(title, joinPath(folder, name), toWbmp, error);
}

bool ConvertImageTo(const QString &title, const QString &target, bool toWbmp, QString *error)
{
    if (ConvertedImageName(title, toWbmp).isEmpty())
        return true;
    const QString extension = SplitImageTitle(title).extension;
    const bool wbmp = extension == QLatin1String(".wbmp"), bmp = extension == QLatin1String(".bmp");
    const bool gif = extension == QLatin1String(".gif"), jpg = extension == QLatin1String(".jpg");
    // The title is the path of the picture as the user chose it.
    QImage image;
    if (toWbmp) {
        if (wbmp)
            return CopyImageFile(title, target, error);
        const bool read = jpg ? ReadJpegGray(title, image, error)
            : gif             ? ReadGif(title, image, error)
                              : ReadBmp(title, image, error);
        return read && SaveWBMP(image, target, error);
    }
    if (gif || jpg)
        return CopyImageFile(title, target, error);
    if (bmp)
        return ReadBmp(title, image, error) && WriteGif(image, target, false, error);
    // A WBMP cut inside its pixel rows still gives its picture (black where
    // data is missing), which is written; the node counts as failed.
    const bool complete = LoadWBMP(image, title, error);
    if (image.isNull())
        return false;
    QString writeError;
    if (!WriteGif(image, target, true, &writeError)) {
        setError(error, writeError);
        return false;
    }
    return complete;
}

void ConvertImages(const SiteOrder &order, const QString &folder, bool toWbmp)
{
    for (const SiteNodeRef &node : order) {
        if (!node.data || !node.data->IsImage)
            continue; // hidden nodes are converted all the same
        try {
            ConvertImage(node.data->Title, folder, toWbmp);
        } catch (...) {
            // one image failing never stops the others
        }
    }
}
