/*
 * Reads the first picture of a GIF file from a mapped file and writes a one-picture GIF through an
 * OutputFile, calling giflib through a function table that is resolved on first use. GifPicture
 * opens the file and walks the records up to the first image descriptor, picking up the
 * transparent index from a graphics control extension on the way. It then sizes a screen large
 * enough for the picture and fills a 256-entry palette, after which readRows decodes the rows in
 * file order. readGif paints those rows onto a white canvas, either in full colour or as packed
 * bits, while gifHeaderConverts only checks that the coded rows are complete. writeGif reduces the
 * image to a palette and writes the screen, an optional transparency extension and the rows; it
 * commits the file only when giflib reported no error, including at close.
 */
#include "gifreader.h"

#include "imageinternal.h"
#include "mappedfile.h"
#include "outputfile.h"
#include "systemlibrary.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace {

// giflib, loaded with the first GIF file read or written.
struct GifLibrary
{
    // Each pointer has the type of the giflib function of the same name, so every call through the
    // table is checked against gif_lib.h.
    decltype(&::DGifOpen) DGifOpen = nullptr;
    decltype(&::DGifCloseFile) DGifCloseFile = nullptr;
    decltype(&::DGifGetRecordType) DGifGetRecordType = nullptr;
    decltype(&::DGifGetImageDesc) DGifGetImageDesc = nullptr;
    decltype(&::DGifGetExtension) DGifGetExtension = nullptr;
    decltype(&::DGifExtensionToGCB) DGifExtensionToGCB = nullptr;
    decltype(&::DGifGetExtensionNext) DGifGetExtensionNext = nullptr;
    decltype(&::DGifGetLine) DGifGetLine = nullptr;
    decltype(&::DGifGetCode) DGifGetCode = nullptr;
    decltype(&::DGifGetCodeNext) DGifGetCodeNext = nullptr;
    decltype(&::EGifOpen) EGifOpen = nullptr;
    decltype(&::EGifCloseFile) EGifCloseFile = nullptr;
    decltype(&::EGifSetGifVersion) EGifSetGifVersion = nullptr;
    decltype(&::EGifPutScreenDesc) EGifPutScreenDesc = nullptr;
    decltype(&::EGifGCBToExtension) EGifGCBToExtension = nullptr;
    decltype(&::EGifPutExtension) EGifPutExtension = nullptr;
    decltype(&::EGifPutImageDesc) EGifPutImageDesc = nullptr;
    decltype(&::EGifPutLine) EGifPutLine = nullptr;
    decltype(&::GifMakeMapObject) GifMakeMapObject = nullptr;
    decltype(&::GifFreeMapObject) GifFreeMapObject = nullptr;
    decltype(&::GifErrorString) GifErrorString = nullptr;
};

SystemLibrary &gifSystemLibrary()
{
    // A function-local static, so there is one library object per process, made on first call; its
    // error() explains a failed load.
    static SystemLibrary library(SITECORE_GIF_SONAME);
    return library;
}

const GifLibrary *loadedGifLibrary()
{
    // The && chain resolves the symbols in order and stops at the first one missing, so the lambda
    // reports false unless every function was found.
    return functionTable<GifLibrary>(gifSystemLibrary(), [](SystemLibrary &library, GifLibrary &f) {
        return library.resolve(f.DGifOpen, "DGifOpen") && library.resolve(f.DGifCloseFile, "DGifCloseFile")
            && library.resolve(f.DGifGetRecordType, "DGifGetRecordType")
            && library.resolve(f.DGifGetImageDesc, "DGifGetImageDesc")
            && library.resolve(f.DGifGetExtension, "DGifGetExtension")
            && library.resolve(f.DGifExtensionToGCB, "DGifExtensionToGCB")
            && library.resolve(f.DGifGetExtensionNext, "DGifGetExtensionNext")
            && library.resolve(f.DGifGetLine, "DGifGetLine") && library.resolve(f.DGifGetCode, "DGifGetCode")
            && library.resolve(f.DGifGetCodeNext, "DGifGetCodeNext") && library.resolve(f.EGifOpen, "EGifOpen")
            && library.resolve(f.EGifCloseFile, "EGifCloseFile")
            && library.resolve(f.EGifSetGifVersion, "EGifSetGifVersion")
            && library.resolve(f.EGifPutScreenDesc, "EGifPutScreenDesc")
            && library.resolve(f.EGifGCBToExtension, "EGifGCBToExtension")
            && library.resolve(f.EGifPutExtension, "EGifPutExtension")
            && library.resolve(f.EGifPutImageDesc, "EGifPutImageDesc") && library.resolve(f.EGifPutLine, "EGifPutLine")
            && library.resolve(f.GifMakeMapObject, "GifMakeMapObject")
            && library.resolve(f.GifFreeMapObject, "GifFreeMapObject")
            && library.resolve(f.GifErrorString, "GifErrorString");
    });
}

// Whether the library is there; error says why not.
bool haveGifLibrary(QString *error)
{
    if (loadedGifLibrary())
        return true;
    // A null table means the library or one of its symbols is absent; the reason comes from the
    // library object.
    setError(error, gifSystemLibrary().error());
    return false;
}

// The library's functions, once haveGifLibrary() said it is there.
const GifLibrary &giflib()
{
    // Precondition: haveGifLibrary() has returned true, because the table pointer is dereferenced
    // as it stands.
    return *loadedGifLibrary();
}

// The part of the mapped file not yet handed to giflib: data advances and left shrinks with each
// read.
struct MemorySource
{
    const uchar *data;
    qint64 left;
};

int gifRead(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *src = static_cast<MemorySource *>(gif->UserData);
    // Gives at most what is left, so near the end the read comes up short: with left 3 and length
    // 10, 3 bytes are copied and 3 returned, which giflib sees as a short read; a negative length
    // gives 0.
    const qint64 n = std::clamp<qint64>(length, 0, src->left);
    std::memcpy(buffer, src->data, size_t(n));
    src->data += n;
    src->left -= n;
    return int(n);
}

int gifWrite(GifFileType *gif, const GifByteType *buffer, int length)
{
    auto *file = static_cast<OutputFile *>(gif->UserData);
    // All or nothing: the full length on success, or 0 so that giflib records a write error.
    return file->write(reinterpret_cast<const char *>(buffer), length) ? length : 0;
}

QString gifError(const QString &fileName, int code)
{
    // A null text from giflib falls back to a fixed message.
    const char *text = giflib().GifErrorString(code);
    return QStringLiteral("%1: %2").arg(fileName, QString::fromLatin1(text ? text : "GIF error"));
}

// The first picture of a GIF file: the screen it is shown on, its place
// there and its colours.
class GifPicture
{
public:
    GifPicture() = default;
    GifPicture(const GifPicture &) = delete;
    GifPicture &operator=(const GifPicture &) = delete;
    // Closes the giflib handle only when DGifOpen succeeded; the close error code is ignored.
    ~GifPicture()
    {
        int ignored = 0;
        if (gif)
            giflib().DGifCloseFile(gif, &ignored);
    }

    // Reads the file up to the first picture's rows.
    bool open(const QString &name, QString *error)
    {
        fileName = name;
        if (!haveGifLibrary(error))
            return false;
        if (!source.open(fileName, error))
            return false;
        // giflib keeps &input as its UserData, so input and the mapping in source must live as
        // long as gif; being members, they do.
        input = {source.data, source.size};
        int code = 0;
        gif = giflib().DGifOpen(&input, gifRead, &code);
        if (!gif) {
            setError(error, gifError(fileName, code));
            return false;
        }
        // Up to the first picture, taking its transparent colour on the way.
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (giflib().DGifGetRecordType(gif, &type) == GIF_ERROR)
                return fail(error);
            if (type == IMAGE_DESC_RECORD_TYPE) {
                if (giflib().DGifGetImageDesc(gif) == GIF_ERROR)
                    return fail(error);
                break;
            }
            if (type == TERMINATE_RECORD_TYPE) {
                setError(error, QStringLiteral("%1 holds no picture").arg(fileName));
                return false;
            }
            if (type == EXTENSION_RECORD_TYPE) {
                int function = 0;
                GifByteType *block = nullptr;
                if (giflib().DGifGetExtension(gif, &function, &block) == GIF_ERROR)
                    return fail(error);
                // Only a graphics control extension before the first picture counts, and a later
                // one replaces an earlier one's transparent index; block[0] is the block's length
                // byte.
                if (function == GRAPHICS_EXT_FUNC_CODE && block) {
                    GraphicsControlBlock gcb;
                    if (giflib().DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                        transparent = gcb.TransparentColor;
                }
                // The remaining sub-blocks must be drained so that the next DGifGetRecordType
                // starts at a record boundary.
                while (block)
                    if (giflib().DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                        return fail(error);
            }
        }

        const GifImageDesc &desc = gif->Image;
        // The screen grows to hold a picture that sticks out: with SWidth 100, Left 90 and Width
        // 20, w is 110. The sum is taken in qint64 so that it cannot overflow.
        const qint64 w = std::max<qint64>(gif->SWidth, qint64(desc.Left) + desc.Width);
        const qint64 h = std::max<qint64>(gif->SHeight, qint64(desc.Top) + desc.Height);
        if (desc.Width < 1 || desc.Height < 1 || desc.Left < 0 || desc.Top < 0 || !sizeInRange(w, h)) {
            setError(error, sizeError(fileName, w, h));
            return false;
        }
        width = int(w);
        height = int(h);
        // A local colour table takes precedence over the global one.
        const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) {
            setError(error, QStringLiteral("%1 has no colour table").arg(fileName));
            return false;
        }
        // Entries past the map's count stay black, and the count is clamped to 256, so any byte
        // index read from a row finds an entry.
        colours.fill(qRgb(0, 0, 0));
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
            colours[size_t(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        return true;
    }

    // Decodes the rows in the file's order, interlaced or not: visit(y, line)
    // with y the row on the screen and line the picture's colour indices.
    template<class Visit>
    bool readRows(Visit visit, QString *error)
    {
        const GifImageDesc &desc = gif->Image;
        // One row buffer is reused for every row; its width is the picture's width, not the
        // screen's.
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        auto readRow = [&](int row) {
            if (giflib().DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                return false;
            visit(desc.Top + row, line.data());
            return true;
        };
        if (desc.Interlace) {
            // GIF interlacing in four passes: rows 0, 8, 16 and so on, then 4, 12, …, then 2, 6,
            // 10, …, then every odd row. For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5,
            // 7, 9.
            static constexpr int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = offsets[pass]; row < desc.Height; row += steps[pass])
                    if (!readRow(row))
                        return fail(error);
        } else {
            for (int row = 0; row < desc.Height; ++row)
                if (!readRow(row))
                    return fail(error);
        }
        return true;
    }

    // Passes over the coded rows without decoding them: false when the file
    // ends before their last block.
    bool skipRows()
    {
        int codeSize = 0;
        GifByteType *block = nullptr;
        // DGifGetCode hands over the first block of coded data undecoded; block becomes null after
        // the last one.
        if (giflib().DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
            return false;
        while (block)
            if (giflib().DGifGetCodeNext(gif, &block) == GIF_ERROR)
                return false;
        return true;
    }

    const GifImageDesc &desc() const { return gif->Image; }

    int width = 0; // of the screen, grown to hold the picture
    int height = 0;
    // giflib's marker for no transparency, which lies outside the 0..255 range of pixel indices,
    // so no pixel matches it.
    int transparent = NO_TRANSPARENT_COLOR;
    std::array<QRgb, 256> colours {};

private:
    // Reads gif->Error, so it is called only after DGifOpen has succeeded.
    bool fail(QString *error)
    {
        setError(error, gifError(fileName, gif->Error));
        return false;
    }

    QString fileName;
    MappedFile source;
    MemorySource input {nullptr, 0};
    GifFileType *gif = nullptr;
};

} // namespace

bool gifHeaderConverts(const QString &source)
{
    GifPicture picture;
    // No message is wanted here: true only when the header parses and every coded block of the
    // first picture is present.
    return picture.open(source, nullptr) && picture.skipRows();
}

bool readGif(const QString &fileName, QImage &image, QString *error, ImageDepth depth)
{
    image = QImage();
    GifPicture picture;
    if (!picture.open(fileName, error))
        return false;
    // Rows are placed at column Left of the screen, width pixels each; the row offset comes from
    // readRows.
    const int left = picture.desc().Left, width = picture.desc().Width;
    const int transparent = picture.transparent;
    QImage canvas;
    bool read = false;
    if (depth == ImageDepth::Full) {
        canvas = QImage(picture.width, picture.height, QImage::Format_RGB32);
        if (!canvas.isNull()) {
            // White first, so screen area the picture does not cover and transparent pixels both
            // stay white.
            canvas.fill(qRgb(255, 255, 255));
            read = picture.readRows(
                [&](int y, const GifPixelType *line) {
                    auto *dst = reinterpret_cast<QRgb *>(canvas.scanLine(y)) + left;
                    for (int x = 0; x < width; ++x)
                        if (line[x] != transparent)
                            dst[x] = picture.colours[line[x]];
                },
                error);
        }
    } else {
        canvas = newBlackWhiteImage(picture.width, picture.height);
        if (!canvas.isNull()) {
            // A set bit is white, as the lambda below shows by setting bits for colours that
            // wbmpWhite accepts.
            canvas.fill(1);
            std::array<bool, 256> white {};
            for (size_t i = 0; i < white.size(); ++i)
                white[i] = wbmpWhite(picture.colours[i]);
            read = picture.readRows(
                [&](int y, const GifPixelType *line) {
                    uchar *bits = canvas.scanLine(y);
                    for (int x = 0; x < width; ++x) {
                        if (line[x] == transparent)
                            continue;
                        const int at = left + x;
                        // Bits are packed most significant first: for at = 10 the byte is 1 and
                        // the mask is 0x80 >> 2 = 0x20.
                        const uchar mask = uchar(0x80u >> (at & 7));
                        bits[at >> 3] = white[line[x]] ? uchar(bits[at >> 3] | mask) : uchar(bits[at >> 3] & ~mask);
                    }
                },
                error);
        }
    }
    // A null canvas means the allocation failed; read stays false then, so this check must come
    // first to give the memory message.
    if (canvas.isNull()) {
        setError(error, QStringLiteral("Not enough memory to read %1").arg(fileName));
        return false;
    }
    if (!read)
        return false;
    image = canvas;
    return true;
}

bool writeGif(const QImage &source, const QString &fileName, bool whiteTransparent, QString *error)
{
    // GIF stores width and height in 16 bits, hence the 65535 limit.
    if (source.isNull() || source.width() > 65535 || source.height() > 65535) {
        setError(error, QStringLiteral("The image cannot be written as GIF to %1").arg(fileName));
        return false;
    }
    // At most 256 colours: two-colour and palette images as they are, any
    // other reduced by Qt (an exact palette when it has few colours).
    QImage image = source;
    // LSB-first bit order is turned into MSB-first, the order the row loop below reads.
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
    // The palette size is the smallest power of two that holds the table, at least 2: a table of 5
    // gives 3 bits and 8 entries, padded with black.
    while ((1 << bitsPerPixel) < table.size())
        ++bitsPerPixel;
    const int colourCount = 1 << bitsPerPixel;
    std::vector<GifColorType> colours(size_t(colourCount), GifColorType {0, 0, 0});
    int transparent = NO_TRANSPARENT_COLOR;
    for (qsizetype i = 0; i < table.size(); ++i) {
        colours[size_t(i)]
            = GifColorType {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
        // The first entry whose RGB is white, with alpha masked off, becomes the transparent
        // index.
        if (whiteTransparent && transparent == NO_TRANSPARENT_COLOR && (table[i] & 0xFFFFFF) == 0xFFFFFF)
            transparent = int(i);
    }

    // Checked only after the palette is built but before the target is opened, so a missing
    // library leaves the target untouched.
    if (!haveGifLibrary(error))
        return false;
    OutputFile file(fileName);
    if (!file.open(error))
        return false;
    int code = 0;
    GifFileType *gif = giflib().EGifOpen(&file, gifWrite, &code);
    if (!gif) {
        setError(error, gifError(fileName, code));
        return false;
    }
    ColorMapObject *map = giflib().GifMakeMapObject(colourCount, colours.data());
    const auto freeMap = qScopeGuard([map] { giflib().GifFreeMapObject(map); });
    const int width = image.width(), height = image.height();
    bool ok = map != nullptr;
    // Transparency needs a graphics control extension, which giflib writes only for GIF89, so the
    // version is raised first.
    if (ok && transparent != NO_TRANSPARENT_COLOR)
        giflib().EGifSetGifVersion(gif, true);
    // From here ok chains the steps: once one fails, each later step is skipped.
    ok = ok && giflib().EGifPutScreenDesc(gif, width, height, bitsPerPixel, 0, map) == GIF_OK;
    if (ok && transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparent;
        // A graphics control extension body is 4 bytes.
        GifByteType block[4];
        const size_t length = giflib().EGifGCBToExtension(&gcb, block);
        ok = giflib().EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    // One picture at 0,0 covering the whole screen, not interlaced, with no local map, so it uses
    // the screen's map.
    ok = ok && giflib().EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        const uchar *src = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Mono: bit 7 - (x & 7) of byte x >> 3; Indexed8: the byte itself.
            const int index = mono ? (src[x >> 3] >> (7 - (x & 7))) & 1 : src[x];
            line[size_t(x)] = GifPixelType(index < colourCount ? index : 0);
        }
        ok = giflib().EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // The error code is taken before closing, because EGifCloseFile frees gif.
    if (!ok)
        code = gif->Error;
    int closeCode = 0;
    // A close failure is reported only when every earlier step succeeded, so the first error is
    // the one shown.
    if (giflib().EGifCloseFile(gif, &closeCode) == GIF_ERROR && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        setError(error, gifError(fileName, code));
        return false;
    }
    // Only here is the output committed; every earlier return leaves it uncommitted.
    return file.commit(error);
}
