#include "jpegreader.h"

#include "imageinternal.h"
#include "systemlibrary.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg, loaded with the first JPEG file read.
struct Jpeg
{
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&jpeg_mem_src) memorySource = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_calc_output_dimensions) calcOutputDimensions = nullptr;
    decltype(&jpeg_start_decompress) startDecompress = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_finish_decompress) finishDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroyDecompress = nullptr;
    decltype(&jpeg_resync_to_restart) resyncToRestart = nullptr;
};

SystemLibrary &jpegLibrary()
{
    static SystemLibrary library(SITECORE_JPEG_SONAME);
    return library;
}

// The library's functions; nullptr when it cannot be loaded
// (jpegLibrary().error() says why).
const Jpeg *jpeg()
{
    return functionTable<Jpeg>(jpegLibrary(), [](SystemLibrary &library, Jpeg &f) {
        return library.resolve(f.stdError, "jpeg_std_error")
            && library.resolve(f.createDecompress, "jpeg_CreateDecompress")
            && library.resolve(f.memorySource, "jpeg_mem_src") && library.resolve(f.readHeader, "jpeg_read_header")
            && library.resolve(f.calcOutputDimensions, "jpeg_calc_output_dimensions")
            && library.resolve(f.startDecompress, "jpeg_start_decompress")
            && library.resolve(f.readScanlines, "jpeg_read_scanlines")
            && library.resolve(f.finishDecompress, "jpeg_finish_decompress")
            && library.resolve(f.destroyDecompress, "jpeg_destroy_decompress")
            && library.resolve(f.resyncToRestart, "jpeg_resync_to_restart");
    });
}

void createDecompress(jpeg_decompress_struct &cinfo)
{
    jpeg()->createDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
}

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
    cinfo.err = jpeg()->stdError(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
}

// Reads the header of data (after the setjmp) and sets the output up as the
// conversion decodes it: the colour space of decodeSpace, JCS_UNKNOWN when
// there is none (the output size is set otherwise). The decoder is created
// and its source set.
J_COLOR_SPACE readJpegHeader(jpeg_decompress_struct &cinfo)
{
    jpeg()->readHeader(&cinfo, TRUE);
    const J_COLOR_SPACE space = decodeSpace(cinfo);
    if (space != JCS_UNKNOWN) {
        cinfo.out_color_space = space;
        jpeg()->calcOutputDimensions(&cinfo);
    }
    return space;
}

// The same for the JPEG file in data, creating the decoder.
J_COLOR_SPACE readJpegHeader(jpeg_decompress_struct &cinfo, const uchar *data, unsigned long size)
{
    createDecompress(cinfo);
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg()->memorySource(&cinfo, data, size);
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
        source.resync_to_restart = jpeg()->resyncToRestart;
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
        jpeg()->destroyDecompress(&cinfo);
        return err.cut ? JpegResult::Cut : JpegResult::Error;
    }
    createDecompress(cinfo);
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
    file.attach(cinfo);
    const J_COLOR_SPACE space = readJpegHeader(cinfo);
    if (space == JCS_UNKNOWN) {
        jpeg()->destroyDecompress(&cinfo);
        return JpegResult::Unsupported;
    }
    width = cinfo.output_width;
    height = cinfo.output_height;
    if (!sizeInRange(width, height)) {
        jpeg()->destroyDecompress(&cinfo);
        return JpegResult::TooLarge;
    }
    if (!out.start(int(width), int(height))) {
        jpeg()->destroyDecompress(&cinfo);
        return JpegResult::NoMemory;
    }
    const bool cmyk = space == JCS_CMYK;
    const bool inverted = cinfo.saw_Adobe_marker;
    jpeg()->startDecompress(&cinfo);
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
        const int got = int(jpeg()->readScanlines(&cinfo, rows, JDIMENSION(n)));
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                cmykToGrey(inks[i], int(width), inverted, out.row(first + i));
        }
        out.written(first, got);
    }
    err.rowsDone = true;
    jpeg()->finishDecompress(&cinfo);
    jpeg()->destroyDecompress(&cinfo);
    return JpegResult::Ok;
}

} // namespace

// The header of a JPEG file, read as the decoder reads it, and whether its
// coded data reaches an end marker.
bool jpegHeaderConverts(const uchar *data, unsigned long size)
{
    if (!jpeg())
        return false;
    JpegErrorManager err;
    jpeg_decompress_struct cinfo;
    useErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg()->destroyDecompress(&cinfo);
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
    jpeg()->destroyDecompress(&cinfo);
    static const uchar endMarker[2] = {0xFF, 0xD9};
    return fits && memmem(rest, left, endMarker, 2) != nullptr;
}

// Decodes the JPEG file fileName into rows; false with the reason in *error.
bool decodeJpegFile(const QString &fileName, GreyRows &rows, QString *error)
{
    if (!jpeg()) {
        setError(error, QStringLiteral("%1: %2").arg(fileName, jpegLibrary().error()));
        return false;
    }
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
