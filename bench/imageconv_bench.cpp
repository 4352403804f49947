// Converting a large JPEG photograph to WBMP, side by side with:
//  - libjpeg's own grayscale decoding of the same file (the floor: the
//    conversion may take at most 1.15 times as long, file writing included),
//  - ImageMagick: convert in.jpg -colorspace gray -threshold 50% out.wbmp,
//  - netpbm: jpegtopnm | ppmtopgm | pgmtopbm -threshold | pbmtowbmp,
// the outside tools timed as whole processes (left out when not installed).
// Memory, each conversion run once in a forked child, shown as the peak
// resident memory it added against the size of the WBMP it wrote (at most
// 1.2 times the WBMP plus a few MB): the photograph, and a 35-byte GIF that
// declares a 16384 x 16384 screen around one pixel (a 32 MB WBMP).
// The photograph (24 megapixels: smooth gradients and noise) is made at
// start in a scratch folder and removed at the end. The ratios are printed
// after the table: the time ratio from the medians of the repetitions and,
// since other work on the machine shifts whole runs, the figure the target
// is checked on: the median ratio of rounds that time the two in turn.
#include "imageconv.h"
#include "noderecord.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int PhotoWidth = 6000, PhotoHeight = 4000; // 24 megapixels

QString scratch;
QString photoPath;

// A photograph-like picture: low-frequency colour gradients (sky, shading),
// a few soft bright and dark blobs, and sensor-like noise.
bool writePhoto(const QString &path)
{
    std::vector<unsigned char> row(size_t(PhotoWidth) * 3);
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = PhotoWidth;
    cinfo.image_height = PhotoHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<float> wx(PhotoWidth), wy(PhotoHeight);
    for (int x = 0; x < PhotoWidth; ++x)
        wx[size_t(x)] = std::sin(float(x) / 410.0f) + 0.5f * std::sin(float(x) / 97.0f + 1.0f);
    for (int y = 0; y < PhotoHeight; ++y)
        wy[size_t(y)] = std::cos(float(y) / 330.0f) + 0.4f * std::sin(float(y) / 71.0f);
    quint32 noise = 0x12345678u;
    for (int y = 0; y < PhotoHeight; ++y) {
        for (int x = 0; x < PhotoWidth; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float n = float(int(noise & 31) - 16) * 0.6f;
            const float dx = float(x - 2900), dy = float(y - 1100);
            const float blob = 70.0f * std::exp(-(dx * dx + dy * dy) / 400000.0f);
            const float base = 120.0f + 45.0f * wx[size_t(x)] + 40.0f * wy[size_t(y)] + blob
                - 0.02f * float(y) * (x > 1500 && x < 1900 ? 1.0f : 0.0f) * 3.0f;
            auto clamp = [](float v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[size_t(x) * 3 + 0] = clamp(base + 25.0f * wx[size_t(x)] + n);
            row[size_t(x) * 3 + 1] = clamp(base + 10.0f * wy[size_t(y)] + n);
            row[size_t(x) * 3 + 2] = clamp(base - 20.0f * wx[size_t(x)] + 30.0f + n);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// libjpeg-turbo on its own: the whole file decoded with grayscale output
// into one buffer, as an application would.
void libjpegGrayDecode(std::vector<unsigned char> &pixels)
{
    FILE *in = std::fopen(QFile::encodeName(photoPath).constData(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - first);
        for (JDIMENSION i = 0; i < n; ++i)
            rows[i] = pixels.data() + size_t(first + i) * cinfo.output_width;
        jpeg_read_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    benchmark::DoNotOptimize(pixels.data());
}

void BM_LibjpegGrayDecode(benchmark::State &state)
{
    std::vector<unsigned char> pixels(size_t(PhotoWidth) * PhotoHeight);
    for (auto _ : state)
        libjpegGrayDecode(pixels);
}

// A site of one image node for the picture at path, converted to WBMP into
// a folder of the scratch folder.
struct OneImage
{
    OneImage(const QString &path, const char *outputName) : folder(scratch + u'/' + QLatin1String(outputName) + u'/')
    {
        node.isImage = true;
        node.title = path;
        QDir().mkpath(folder);
    }
    std::vector<ImageFailure> convert() { return convertImages({{0, &node}}, folder, true); }

    NodeRecord node;
    QString folder;
};

// The program's own conversion, as the WML build and publishing run it.
void BM_ConvertImagesToWbmp(benchmark::State &state)
{
    OneImage photo(photoPath, "ours");
    for (auto _ : state)
        photo.convert();
    if (!QFileInfo(photo.folder + QStringLiteral("photo.wbmp")).size())
        state.SkipWithError("no WBMP written");
}

// A GIF of 35 bytes whose screen is 16384 x 16384 pixels around one pixel.
QString writeHugeScreenGif()
{
    const QString gifPath = scratch + QStringLiteral("/screen.gif");
    QFile gif(gifPath);
    if (!gif.open(QIODevice::WriteOnly))
        return QString();
    gif.write(QByteArray("GIF89a\x00\x40\x00\x40\x80\x00\x00", 13)
        + QByteArray::fromHex("000000ffffff2c00000000010001000002024401003b"));
    return gifPath;
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"), -1 when missing.
long statusKb(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// Converts the picture at path once in a forked child and gives the peak
// resident memory the conversion added there, in kB (-1 when it cannot be
// measured or the conversion failed).
long peakAddedKb(const QString &path, const char *outputName)
{
    OneImage image(path, outputName);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        long added = -1;
        // Peak resident memory starts again from what the child holds now.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5" << std::flush;
        const long before = statusKb("VmRSS");
        if (clear && before >= 0 && image.convert().empty())
            added = statusKb("VmHWM") - before;
        [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &added, sizeof added);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    long added = -1;
    if (child < 0 || ::read(pipeEnds[0], &added, sizeof added) != sizeof added)
        added = -1;
    ::close(pipeEnds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return added;
}

// Peak memory of both conversions against the WBMP each writes.
void printMemory()
{
    const struct
    {
        const char *label;
        QString path;
        const char *folder;
        QString wbmp;
    } rows[] = {
        {"24-megapixel JPEG photograph", photoPath, "memory-photo", QStringLiteral("photo.wbmp")},
        {"35-byte GIF of a 16384 x 16384 screen", writeHugeScreenGif(), "memory-screen", QStringLiteral("screen.wbmp")},
    };
    std::printf(
        "\nPeak memory a conversion adds (forked child) against its WBMP (target at most 1.2 x WBMP + 4 MB):\n");
    for (const auto &row : rows) {
        const long added = row.path.isEmpty() ? -1 : peakAddedKb(row.path, row.folder);
        const double wbmpMb = double(QFileInfo(scratch + u'/' + QLatin1String(row.folder) + u'/' + row.wbmp).size())
            / (1024.0 * 1024.0);
        if (added < 0 || wbmpMb <= 0) {
            std::printf("  %-38s not measured\n", row.label);
            continue;
        }
        const double addedMb = double(added) / 1024.0;
        std::printf("  %-38s %.1f MB for a %.1f MB WBMP: %.2f x, %.1f MB over 1.2 x  (%s)\n", row.label, addedMb,
            wbmpMb, addedMb / wbmpMb, addedMb - 1.2 * wbmpMb, addedMb <= 1.2 * wbmpMb + 4.0 ? "within" : "OVER");
    }
}

// The conversion and libjpeg's decoding taken in turn, so that both see
// the same load on the machine: each round times one of each (which goes
// first alternates, so neither always meets a cache the other warmed), and
// the figure is the median of the rounds' ratios, in real time and in the
// processor time of this thread (the latter leaves out waiting, for the
// disk too). Writing a file of the WBMP's size and syncing it is timed in
// the same rounds, as the part of the conversion the decoding lacks.
struct TurnRatios
{
    double wall = 0, cpu = 0, oursMs = 0, floorMs = 0, writeMs = 0;
};

TurnRatios interleavedRatios(int rounds)
{
    OneImage photo(photoPath, "turns");
    std::vector<unsigned char> pixels(size_t(PhotoWidth) * PhotoHeight);
    const std::vector<char> wbmpBytes(size_t(PhotoWidth / 8) * PhotoHeight, 'x');
    const std::string writePath = QFile::encodeName(scratch + QStringLiteral("/written.bin")).toStdString();
    struct Times
    {
        double wall, cpu;
    };
    auto time = [](auto &&work) {
        timespec cpuStart, cpuEnd;
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        const auto start = std::chrono::steady_clock::now();
        work();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        return Times {wall, double(cpuEnd.tv_sec - cpuStart.tv_sec) + 1e-9 * double(cpuEnd.tv_nsec - cpuStart.tv_nsec)};
    };
    std::vector<double> wallRatios, cpuRatios, ours, floor, writes;
    for (int i = 0; i < rounds; ++i) {
        Times a, b;
        if (i % 2 == 0) {
            b = time([&] { libjpegGrayDecode(pixels); });
            a = time([&] { photo.convert(); });
        } else {
            a = time([&] { photo.convert(); });
            b = time([&] { libjpegGrayDecode(pixels); });
        }
        writes.push_back(time([&] {
            FILE *out = std::fopen(writePath.c_str(), "wb");
            if (!out)
                return;
            std::fwrite(wbmpBytes.data(), 1, wbmpBytes.size(), out);
            std::fflush(out);
            ::fsync(::fileno(out));
            std::fclose(out);
        }).wall);
        wallRatios.push_back(a.wall / b.wall);
        cpuRatios.push_back(a.cpu / b.cpu);
        ours.push_back(a.wall);
        floor.push_back(b.wall);
    }
    auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(wallRatios), median(cpuRatios), 1000 * median(ours), 1000 * median(floor), 1000 * median(writes)};
}

void runCommand(benchmark::State &state, const std::string &command)
{
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
}

std::string quoted(const QString &path)
{
    return "'" + QFile::encodeName(path).toStdString() + "'";
}

// Keeps the median real time of every benchmark and prints the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        auto time = [&](const char *name) {
            const auto it = median.find(name);
            return it == median.end() ? 0.0 : it->second;
        };
        const double ours = time("BM_ConvertImagesToWbmp");
        std::printf("\nRatios of the medians (ConvertImages JPEG -> WBMP against ...):\n");
        const struct
        {
            const char *name, *label, *target;
        } rows[] = {
            {"BM_LibjpegGrayDecode", "libjpeg-turbo grayscale decoding", "at most 1.15"},
            {"BM_ImageMagick", "ImageMagick convert", "below 1"},
            {"BM_Netpbm", "netpbm pipeline", "below 1"},
        };
        for (const auto &row : rows) {
            const double other = time(row.name);
            if (ours > 0 && other > 0)
                std::printf("  %-34s %.2f  (target %s)\n", row.label, ours / other, row.target);
            else
                std::printf("  %-34s skipped (not installed or failed)\n", row.label);
        }
    }

private:
    std::map<std::string, double> median;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    scratch = dir.path();
    photoPath = scratch + QStringLiteral("/photo.jpg");
    if (!writePhoto(photoPath))
        return 1;
    std::printf("Photograph: %d x %d, %lld bytes of JPEG\n", PhotoWidth, PhotoHeight,
        static_cast<long long>(QFileInfo(photoPath).size()));

    // The outside tools take seconds per run: fewer repetitions for them.
    auto configure = [](benchmark::internal::Benchmark *b, int repetitions = 5) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(repetitions);
        b->ReportAggregatesOnly(true);
    };
    configure(benchmark::RegisterBenchmark("BM_LibjpegGrayDecode", BM_LibjpegGrayDecode));
    configure(benchmark::RegisterBenchmark("BM_ConvertImagesToWbmp", BM_ConvertImagesToWbmp));

    // Debian's ImageMagick binary itself, so that no wrapper in front of
    // "convert" is timed with it.
    QString magick;
    for (const char *name : {"convert-im6.q16", "magick", "convert"})
        if (magick.isEmpty())
            magick = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!magick.isEmpty()) {
        const std::string command = quoted(magick) + " " + quoted(photoPath) + " -colorspace gray -threshold 50% "
            + quoted(scratch + QStringLiteral("/magick.wbmp"));
        configure(benchmark::RegisterBenchmark("BM_ImageMagick", runCommand, command), 3);
    }
    const char *netpbmTools[] = {"jpegtopnm", "ppmtopgm", "pgmtopbm", "pbmtowbmp"};
    bool netpbm = true;
    for (const char *tool : netpbmTools)
        netpbm = netpbm && !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
    if (netpbm) {
        const std::string command = "jpegtopnm -quiet " + quoted(photoPath)
            + " | ppmtopgm | pgmtopbm -threshold | pbmtowbmp > " + quoted(scratch + QStringLiteral("/netpbm.wbmp"));
        configure(benchmark::RegisterBenchmark("BM_Netpbm", runCommand, command), 3);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    constexpr int Rounds = 41;
    const TurnRatios turns = interleavedRatios(Rounds);
    std::printf("\nThe conversion and libjpeg's grayscale decoding in turn, %d rounds (median of the rounds' ratios):\n"
                "  real time       %.2f  (target at most 1.15: %s)\n"
                "  processor time  %.2f\n"
                "  medians: conversion %.1f ms, decoding %.1f ms; writing and syncing %.1f MB alone %.1f ms\n",
        Rounds, turns.wall, turns.wall <= 1.15 ? "within" : "OVER", turns.cpu, turns.oursMs, turns.floorMs,
        double(PhotoWidth / 8) * PhotoHeight / (1024.0 * 1024.0), turns.writeMs);
    printMemory();
    benchmark::Shutdown();
    return 0;
}
