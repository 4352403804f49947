#include "imageconv.h"

#include "imagename.h"
#include "outputfile.h"
#include "wbmp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>
#include <jerror.h>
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

// ---- Where decoded pictures go ----

// Rows of 8-bit grey pixels as a decoder hands them over, in batches.
class GreyRows
{
public:
    virtual ~GreyRows() = default;
    // Makes room for a picture of width x height; false when there is not
    // enough memory.
    virtual bool start(int width, int height) = 0;
    // Where row y goes; rows of one batch (at most RowBatch) get distinct
    // places.
    virtual uchar *row(int y) = 0;
    // Rows first .. first + count - 1 are written.
    virtual void written(int first, int count) = 0;
};

constexpr int RowBatch = 16;

// The rows kept as they are, as a Grayscale8 image.
class GreyImage : public GreyRows
{
public:
    bool start(int width, int height) override
    {
        image = QImage(width, height, QImage::Format_Grayscale8);
        return !image.isNull();
    }
    uchar *row(int y) override { return image.scanLine(y); }
    void written(int, int) override { }
    QImage image;
};

// The rows reduced to black and white batch by batch: only a batch of grey
// rows is held besides the one-bit picture.
class BlackWhiteRows : public GreyRows
{
public:
    bool start(int width, int height) override
    {
        image = newBlackWhiteImage(width, height);
        if (image.isNull())
            return false;
        batch.assign(size_t(width) * RowBatch, 0);
        return true;
    }
    uchar *row(int y) override { return batch.data() + size_t(y % RowBatch) * size_t(image.width()); }
    void written(int first, int count) override
    {
        for (int y = first; y < first + count; ++y)
            wbmpPackGreyRow(row(y), image.width(), image.scanLine(y));
    }
    QImage image;

private:
    std::vector<uchar> batch;
};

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

// ---- JPEG (libjpeg) ----

// libjpeg's errors come back here instead of ending the process, and so
// does its word that the coded data ended before the pixels did (it would
// otherwise make up the missing rows and call the picture whole).
struct JpegErrorManager
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool rowsDone = false;
    bool cut = false;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *e = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    cinfo->err->format_message(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// The Huffman decoders say JWRN_HIT_MARKER when they need bits the data
// does not hold. JWRN_JPEG_EOF alone says less: libjpeg reads ahead, so it
// comes also from a file that lacks no more than its end marker. Only the
// arithmetic decoder makes up missing data without a word, so for it the
// end of the file before the last row counts.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    auto *e = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    const int code = cinfo->err->msg_code;
    const bool arithmetic = cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || (code == JWRN_JPEG_EOF && arithmetic && !e->rowsDone))) {
        e->cut = true;
        std::longjmp(e->jump, 1);
    }
    // Other warnings (stray bytes between markers and the like) are not
    // printed; libjpeg goes on.
}

// Memory libjpeg may take for a picture beyond the output rows (progressive
// files keep all their coefficients).
constexpr long JpegMemoryLimit = 512L * 1024 * 1024;

// The colour space a file is decoded in for a grey picture: libjpeg makes
// grey of grey, YCbCr and RGB files itself; of CMYK and YCCK ones it makes
// CMYK only, turned grey here. JCS_UNKNOWN: none.
J_COLOR_SPACE decodeSpace(const jpeg_decompress_struct &cinfo)
{
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        return JCS_GRAYSCALE;
    case JCS_CMYK:
    case JCS_YCCK:
        return JCS_CMYK;
    default:
        return JCS_UNKNOWN;
    }
}

// Grey rows of CMYK ones: the light the inks leave (Adobe's files hold the
// inks inverted, 255 for none), weighed as libjpeg weighs red, green and
// blue for its grey.
void cmykToGrey(const JSAMPLE *cmyk, int width, bool inverted, uchar *grey)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        const unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        grey[x] = uchar((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
    }
}

enum class JpegResult { Ok, Error, Cut, TooLarge, NoMemory, Unsupported };

// Errors and warnings of cinfo go to err (set before the setjmp).
void useErrorManager(jpeg_decompress_struct &cinfo, JpegErrorManager &err)
{
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
}

// Reads the header of data (after the setjmp) and sets the output up as the
// conversion decodes it: the colour space of decodeSpace, JCS_UNKNOWN when
// there is none (the output size is set otherwise). The decoder is created
// and its source set.
J_COLOR_SPACE readJpegHeader(jpeg_decompress_struct &cinfo)
{
    jpeg_read_header(&cinfo, TRUE);
    const J_COLOR_SPACE space = decodeSpace(cinfo);
    if (space != JCS_UNKNOWN) {
        cinfo.out_color_space = space;
        jpeg_calc_output_dimensions(&cinfo);
    }
    return space;
}

// The same for the JPEG file in data, creating the decoder.
J_COLOR_SPACE readJpegHeader(jpeg_decompress_struct &cinfo, const uchar *data, unsigned long size)
{
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg_mem_src(&cinfo, data, size);
    return readJpegHeader(cinfo);
}

// A JPEG file read in blocks as libjpeg asks for them, so that decoding
// holds no more of the file than one block. It ends as libjpeg's memory
// source ends: a warning and a made-up end marker.
class JpegFile
{
public:
    JpegFile() = default;
    JpegFile(const JpegFile &) = delete;
    JpegFile &operator=(const JpegFile &) = delete;
    ~JpegFile()
    {
        if (fd >= 0)
            ::close(fd);
    }

    bool open(const QString &fileName, QString *error)
    {
        if (QFileInfo(fileName).isFile())
            fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            setError(error, QStringLiteral("Cannot open file %1").arg(fileName));
            return false;
        }
        if (st.st_size == 0) {
            setError(error, QStringLiteral("%1 is empty").arg(fileName));
            return false;
        }
        buffer.resize(BlockSize);
        source.init_source = [](j_decompress_ptr) {};
        source.fill_input_buffer = fill;
        source.skip_input_data = skip;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = [](j_decompress_ptr) {};
        source.next_input_byte = nullptr;
        source.bytes_in_buffer = 0;
        return true;
    }

    // Makes this file the source of cinfo (created, nothing read yet).
    void attach(jpeg_decompress_struct &cinfo)
    {
        cinfo.src = &source;
        cinfo.client_data = this;
    }

private:
    static constexpr size_t BlockSize = 64 * 1024;

    static boolean fill(j_decompress_ptr cinfo)
    {
        auto *self = static_cast<JpegFile *>(cinfo->client_data);
        ssize_t n;
        do
            n = ::read(self->fd, self->buffer.data(), BlockSize);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            WARNMS(cinfo, JWRN_JPEG_EOF);
            self->buffer[0] = 0xFF;
            self->buffer[1] = JPEG_EOI;
            n = 2;
        }
        self->source.next_input_byte = self->buffer.data();
        self->source.bytes_in_buffer = size_t(n);
        return TRUE;
    }

    static void skip(j_decompress_ptr cinfo, long count)
    {
        jpeg_source_mgr &src = *cinfo->src;
        if (count <= 0)
            return;
        while (size_t(count) > src.bytes_in_buffer) {
            count -= long(src.bytes_in_buffer);
            fill(cinfo);
        }
        src.next_input_byte += count;
        src.bytes_in_buffer -= size_t(count);
    }

    int fd = -1;
    std::vector<JOCTET> buffer;
    jpeg_source_mgr source {};
};

// Nothing with a destructor lives in this frame while libjpeg runs: an error
// jumps back to the setjmp below.
JpegResult decodeJpeg(JpegFile &file, GreyRows &out, JpegErrorManager &err, JDIMENSION &width, JDIMENSION &height)
{
    jpeg_decompress_struct cinfo;
    useErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return err.cut ? JpegResult::Cut : JpegResult::Error;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
    file.attach(cinfo);
    const J_COLOR_SPACE space = readJpegHeader(cinfo);
    if (space == JCS_UNKNOWN) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::Unsupported;
    }
    width = cinfo.output_width;
    height = cinfo.output_height;
    if (!sizeInRange(width, height)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::TooLarge;
    }
    if (!out.start(int(width), int(height))) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::NoMemory;
    }
    const bool cmyk = space == JCS_CMYK;
    const bool inverted = cinfo.saw_Adobe_marker;
    jpeg_start_decompress(&cinfo);
    // CMYK rows in libjpeg's own pool, freed with it whatever happens.
    const JSAMPARRAY inks = cmyk
        ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 4, RowBatch)
        : nullptr;
    JSAMPROW rows[RowBatch];
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = int(cinfo.output_scanline);
        const int n = int(std::min<JDIMENSION>(RowBatch, cinfo.output_height - JDIMENSION(first)));
        for (int i = 0; i < n; ++i)
            rows[i] = cmyk ? inks[i] : out.row(first + i);
        const int got = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n)));
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                cmykToGrey(inks[i], int(width), inverted, out.row(first + i));
        }
        out.written(first, got);
    }
    err.rowsDone = true;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return JpegResult::Ok;
}

// The header of a JPEG file, read as the decoder reads it, and whether its
// coded data reaches an end marker.
bool jpegHeaderConverts(const uchar *data, unsigned long size)
{
    JpegErrorManager err;
    jpeg_decompress_struct cinfo;
    useErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool fits
        = readJpegHeader(cinfo, data, size) != JCS_UNKNOWN && sizeInRange(cinfo.output_width, cinfo.output_height);
    // Coded data never holds FF D9 (a coded FF is followed by 00), so the
    // end marker after the first scan shows that the data was not cut (a
    // file that lacks only its end marker, which the conversion still
    // reads, is not counted on).
    const JOCTET *rest = cinfo.src->next_input_byte;
    const size_t left = cinfo.src->bytes_in_buffer;
    jpeg_destroy_decompress(&cinfo);
    static const uchar endMarker[2] = {0xFF, 0xD9};
    return fits && memmem(rest, left, endMarker, 2) != nullptr;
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
    auto *file = static_cast<OutputFile *>(gif->UserData);
    return file->write(reinterpret_cast<const char *>(buffer), length) ? length : 0;
}

QString gifError(const QString &fileName, int code)
{
    const char *text = GifErrorString(code);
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
    ~GifPicture()
    {
        int ignored = 0;
        if (gif)
            DGifCloseFile(gif, &ignored);
    }

    // Reads the file up to the first picture's rows.
    bool open(const QString &name, QString *error)
    {
        fileName = name;
        if (!source.open(fileName, error))
            return false;
        input = {source.data, source.size};
        int code = 0;
        gif = DGifOpen(&input, gifRead, &code);
        if (!gif) {
            setError(error, gifError(fileName, code));
            return false;
        }
        // Up to the first picture, taking its transparent colour on the way.
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif, &type) == GIF_ERROR)
                return fail(error);
            if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif) == GIF_ERROR)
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
                if (DGifGetExtension(gif, &function, &block) == GIF_ERROR)
                    return fail(error);
                if (function == GRAPHICS_EXT_FUNC_CODE && block) {
                    GraphicsControlBlock gcb;
                    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                        transparent = gcb.TransparentColor;
                }
                while (block)
                    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                        return fail(error);
            }
        }

        const GifImageDesc &desc = gif->Image;
        const qint64 w = std::max<qint64>(gif->SWidth, qint64(desc.Left) + desc.Width);
        const qint64 h = std::max<qint64>(gif->SHeight, qint64(desc.Top) + desc.Height);
        if (desc.Width < 1 || desc.Height < 1 || desc.Left < 0 || desc.Top < 0 || !sizeInRange(w, h)) {
            setError(error, sizeError(fileName, w, h));
            return false;
        }
        width = int(w);
        height = int(h);
        const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) {
            setError(error, QStringLiteral("%1 has no colour table").arg(fileName));
            return false;
        }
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
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        auto readRow = [&](int row) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                return false;
            visit(desc.Top + row, line.data());
            return true;
        };
        if (desc.Interlace) {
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
        if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
            return false;
        while (block)
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
                return false;
        return true;
    }

    const GifImageDesc &desc() const { return gif->Image; }

    int width = 0; // of the screen, grown to hold the picture
    int height = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    std::array<QRgb, 256> colours {};

private:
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

// ---- BMP ----

// What the headers of a Windows bitmap file declare, read before anything
// is allocated for its picture.
struct BmpLayout
{
    qint64 width = 0;
    qint64 height = 0; // without the sign that marks rows stored top-down
    bool complete = false; // the file holds all the pixel data declared
    bool colourTable = true; // a depth with a colour table has all of it
    bool masksUsable = true; // bit fields: the masks are there and can be scaled
};

enum BmpCompression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

// Whether run-length coded rows from 'at' reach the end of their picture
// (its end code, or the end of its last row) before the file ends.
bool rleComplete(const uchar *data, qint64 size, qint64 at, qint64 height, bool rle4)
{
    qint64 row = 0;
    while (row < height) {
        if (at + 2 > size)
            return false;
        const uchar count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0)
            continue; // a run of one colour
        if (code == 0) {
            ++row; // end of the row
        } else if (code == 1) {
            return true; // end of the picture
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            row += data[at + 1]; // a jump right and down
            at += 2;
        } else {
            // code pixels as they are, padded to whole 16-bit words
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            at += (bytes + 1) & ~qint64(1);
            if (at > size)
                return false;
        }
    }
    return true;
}

// Reads the layout; false with what is wrong in *problem.
bool readBmpLayout(const uchar *data, qint64 size, BmpLayout &layout, QString *problem)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        *problem = QStringLiteral("is no Windows bitmap file");
        return false;
    }
    const qint64 offset = qFromLittleEndian<quint32>(data + 10);
    const qint64 headerSize = qFromLittleEndian<quint32>(data + 14);
    if (headerSize < 12 || 14 + headerSize > size || (headerSize > 12 && headerSize < 16)) {
        *problem = QStringLiteral("has no complete bitmap header");
        return false;
    }
    int bitsPerPixel = 0;
    quint32 compression = BiRgb;
    if (headerSize == 12) { // the OS/2 header
        layout.width = qFromLittleEndian<quint16>(data + 18);
        layout.height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else {
        layout.width = qFromLittleEndian<qint32>(data + 18);
        layout.height = qFromLittleEndian<qint32>(data + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        if (headerSize >= 20)
            compression = qFromLittleEndian<quint32>(data + 30);
    }
    layout.height = std::abs(layout.height); // negative: rows stored top-down
    if (bitsPerPixel <= 8) {
        // The colour table after the header: the colours the header names
        // (all the depth allows when it names none), 3 bytes each after the
        // OS/2 header, else 4.
        const qint64 used = headerSize >= 36 ? qFromLittleEndian<quint32>(data + 46) : 0;
        const qint64 colours = used != 0 ? used : qint64(1) << bitsPerPixel;
        layout.colourTable = colours <= 256 && 14 + headerSize + colours * (headerSize == 12 ? 3 : 4) <= size;
    }
    if (compression == BiBitfields) {
        // The red, green and blue masks follow a short header and sit at the
        // same place inside a longer one, where the alpha mask follows them;
        // the reader cannot scale a mask of all 32 bits.
        const int masks = headerSize >= 108 ? 4 : 3;
        layout.masksUsable = 54 + 4 * masks <= size;
        for (int i = 0; layout.masksUsable && i < masks; ++i)
            layout.masksUsable = qFromLittleEndian<quint32>(data + 54 + 4 * i) != 0xFFFFFFFFu;
    }
    if (!sizeInRange(layout.width, layout.height))
        return true; // the caller names the size
    switch (compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields: {
        const qint64 rowBytes = (layout.width * bitsPerPixel + 31) / 32 * 4;
        layout.complete = offset + rowBytes * layout.height <= size;
        break;
    }
    case BiRle8:
    case BiRle4:
        layout.complete = rleComplete(data, size, offset, layout.height, compression == BiRle4);
        break;
    default:
        layout.complete = true; // Qt refuses what it cannot read
    }
    return true;
}

// Whether the bitmap reader takes the headers of the file: its kind of
// header, depth, planes and compression, asked of the reader itself.
bool bmpHeaderReadable(const uchar *data, qint64 size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.size().width() >= 1; // a height below 0 marks rows stored top-down
}

// ---- WBMP ----

// Whether a WBMP file's header holds a size within the limits and the file
// all the rows it declares.
bool wbmpComplete(const uchar *data, qint64 size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    char fixed[2];
    if (buffer.read(fixed, 2) != 2)
        return false;
    bool okWidth = false, okHeight = false;
    const quint32 width = readUIntVar(buffer, &okWidth);
    const quint32 height = okWidth ? readUIntVar(buffer, &okHeight) : 0;
    if (!okHeight || width == 0 || height == 0 || width > WbmpMaxSide || height > WbmpMaxSide)
        return false;
    return buffer.size() - buffer.pos() >= qint64((width + 7) / 8) * height;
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

namespace {

// Decodes the JPEG file fileName into rows; false with the reason in *error.
bool decodeJpegFile(const QString &fileName, GreyRows &rows, QString *error)
{
    JpegFile source;
    if (!source.open(fileName, error))
        return false;
    JpegErrorManager err;
    JDIMENSION width = 0, height = 0;
    switch (decodeJpeg(source, rows, err, width, height)) {
    case JpegResult::Ok:
        return true;
    case JpegResult::TooLarge:
        setError(error, sizeError(fileName, width, height));
        return false;
    case JpegResult::NoMemory:
        setError(error, QStringLiteral("Not enough memory to read %1").arg(fileName));
        return false;
    case JpegResult::Unsupported:
        setError(error, QStringLiteral("%1: its colour space cannot be converted").arg(fileName));
        return false;
    case JpegResult::Cut:
        setError(error, QStringLiteral("%1 ends before its last pixel row").arg(fileName));
        return false;
    case JpegResult::Error:
        break;
    }
    setError(error, QStringLiteral("%1: %2").arg(fileName, QString::fromLocal8Bit(err.message)));
    return false;
}

// A JPEG file straight to a WBMP file, band by band: the memory it takes
// does not grow with the picture (beyond one band of rows).
bool convertJpegToWbmp(const QString &source, const QString &target, QString *error)
{
    WbmpFileRows rows(target);
    return decodeJpegFile(source, rows, error) && rows.finish(error);
}

} // namespace

bool readJpegGray(const QString &fileName, QImage &image, QString *error, ImageDepth depth)
{
    image = QImage();
    GreyImage grey;
    BlackWhiteRows blackWhite;
    GreyRows &rows = depth == ImageDepth::Full ? static_cast<GreyRows &>(grey) : blackWhite;
    if (!decodeJpegFile(fileName, rows, error))
        return false;
    image = depth == ImageDepth::Full ? grey.image : blackWhite.image;
    return true;
}

bool readGif(const QString &fileName, QImage &image, QString *error, ImageDepth depth)
{
    image = QImage();
    GifPicture picture;
    if (!picture.open(fileName, error))
        return false;
    const int left = picture.desc().Left, width = picture.desc().Width;
    const int transparent = picture.transparent;
    QImage canvas;
    bool read = false;
    if (depth == ImageDepth::Full) {
        canvas = QImage(picture.width, picture.height, QImage::Format_RGB32);
        if (!canvas.isNull()) {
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
                        const uchar mask = uchar(0x80u >> (at & 7));
                        bits[at >> 3] = white[line[x]] ? uchar(bits[at >> 3] | mask) : uchar(bits[at >> 3] & ~mask);
                    }
                },
                error);
        }
    }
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

    OutputFile file(fileName);
    if (!file.open(error))
        return false;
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
    return file.commit(error);
}

bool readBmp(const QString &fileName, QImage &image, QString *error)
{
    image = QImage();
    MappedFile source;
    if (!source.open(fileName, error))
        return false;
    BmpLayout layout;
    QString problem;
    if (!readBmpLayout(source.data, source.size, layout, &problem)) {
        setError(error, QStringLiteral("%1 %2").arg(fileName, problem));
        return false;
    }
    if (!sizeInRange(layout.width, layout.height)) {
        setError(error, sizeError(fileName, layout.width, layout.height));
        return false;
    }
    if (!layout.complete) {
        setError(error, QStringLiteral("%1 ends before its last pixel row").arg(fileName));
        return false;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(source.data), source.size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image)) {
        image = QImage();
        setError(error, QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }
    return true;
}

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

bool ConvertImage(const QString &title, const QString &folder, bool toWbmp, QString *error)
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
    // A WBMP cut inside its pixel rows still gives its picture (black where
    // data is missing), which is written; the node counts as failed.
    const bool complete = loadWBMP(image, title, error);
    if (image.isNull())
        return false;
    QString writeError;
    if (!writeGif(image, target, true, &writeError)) {
        setError(error, writeError);
        return false;
    }
    return complete;
}

std::vector<ImageFailure> convertImages(const SiteOrder &order, const QString &folder, bool toWbmp)
{
    std::vector<ImageFailure> failures;
    // Two pictures of one name (in two folders, or of two kinds that make
    // the same output) get two files, named as the pages name them.
    ImageNamer namer = convertedImageNamer(toWbmp);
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

bool imageWillConvert(const QString &source, bool toWbmp)
{
    if (convertedImageName(source, toWbmp).isEmpty())
        return false;
    const QString extension = splitImageTitle(source).extension;
    const bool wbmp = extension == QLatin1String(".wbmp"), bmp = extension == QLatin1String(".bmp");
    const bool gif = extension == QLatin1String(".gif"), jpg = extension == QLatin1String(".jpg");
    if ((toWbmp && wbmp) || (!toWbmp && (gif || jpg))) {
        const QFileInfo info(source);
        return info.isFile() && info.isReadable(); // copied as it is
    }
    if (gif) {
        GifPicture picture;
        return picture.open(source, nullptr) && picture.skipRows();
    }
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
    return wbmp && wbmpComplete(file.data, file.size);
}
