// Start-up to the first shown window: Sorvane and Varnelo against a bare Qt 6
// window built beside them (bench/start_bare.cpp). Each is a copy of the
// program with a probe that ends the process at its first paint
// (bench/start_probe.cpp); the three are started in turn, round after round,
// so that a busy machine weighs on all alike, on the offscreen platform (or
// the one QT_QPA_PLATFORM names) with a fresh home and settings folder. Prints the median times and the ratios
// (targets: within 1.5 times the bare window, and within 1.3 times the bare
// window that shows one line of text, which pays for the fonts as the
// programs do).
//
//   bench_start [rounds]        (default 30)
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Milliseconds from starting the program to its end; negative when it did
// not end by itself with status 0.
double runOnce(const std::string &program)
{
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/start/");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QByteArray homePath = QFile::encodeName(home.path());
    // Offscreen unless a platform is given (QT_QPA_PLATFORM=xcb with DISPLAY
    // set measures to the first window shown on an X server).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (homePath + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", homePath.constData(), 1);

    struct Program
    {
        const char *name;
        std::string path;
        std::vector<double> times;
    };
    std::vector<Program> programs
        = {{"bare Qt window", {}, {}}, {"Sorvane", {}, {}}, {"Varnelo", {}, {}}, {"bare with text", {}, {}}};
    const char *files[] = {"bench_start_bare", "bench_start_sorvane", "bench_start_varnelo", "bench_start_bare_text"};
    // Varnelo shows an error box at a start without its settings file, which
    // it writes when the run ends; the probe ends the run before that, so
    // the file is made here, as every start after the first finds it.
    QFile settings(dir + QStringLiteral("varnelo.cfg"));
    if (!settings.exists() && !settings.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s cannot be made\n", qPrintable(settings.fileName()));
        return 1;
    }
    settings.close();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        programs[i].path = QFile::encodeName(dir + QString::fromLatin1(files[i])).toStdString();
        if (!QFileInfo(QString::fromStdString(programs[i].path)).isExecutable()) {
            std::fprintf(stderr, "%s is missing\n", programs[i].path.c_str());
            return 1;
        }
        // A first start that is not counted: settings made, files cached.
        if (runOnce(programs[i].path) < 0) {
            std::fprintf(stderr, "%s did not show its window\n", programs[i].path.c_str());
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r)
        for (Program &p : programs) {
            const double ms = runOnce(p.path);
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", p.path.c_str());
                return 1;
            }
            p.times.push_back(ms);
        }

    const double floor = median(programs[0].times);
    std::printf("Start-up to the first shown window, median of %d interleaved runs (%s):\n", rounds,
        qgetenv("QT_QPA_PLATFORM").constData());
    for (const Program &p : programs)
        std::printf("  %-16s %7.1f ms  (min %.1f)\n", p.name, median(p.times),
            *std::min_element(p.times.begin(), p.times.end()));
    std::printf("\nRatios against the bare window (target: within 1.50):\n");
    for (std::size_t i = 1; i < programs.size(); ++i) {
        const double ratio = median(programs[i].times) / floor;
        std::printf("  %-16s %.2f  %s\n", programs[i].name, ratio, ratio <= 1.5 ? "ok" : "ABOVE TARGET");
    }
    // The first paint of any text reads the font database; the bare window
    // draws none, so the same window with one line of text shows how much of
    // the programs' lead is that alone.
    const double textFloor = median(programs[3].times);
    std::printf("\nRatios against the bare window with one line of text (target: within 1.30):\n");
    for (std::size_t i = 1; i < 3; ++i) {
        const double ratio = median(programs[i].times) / textFloor;
        std::printf("  %-16s %.2f  %s\n", programs[i].name, ratio, ratio <= 1.3 ? "ok" : "ABOVE TARGET");
    }
    return 0;
}
