// The toolkit's WML build on generated sites: its cost should grow linearly
// with the site (20,000 nodes at most 2.5 times 8,000), and writing the decks
// (buildWmlSite less readAndParse) should cost at most 3 times reading and
// parsing the site text. makeDecks is the same work without files.
//
// A long page costs time in proportion to its text: one paragraph of 4 MB
// (longPage/0) builds within 3 times the same text as 4,096 paragraphs of
// 1 KB (longPage/1), both in WapBuildWml and in WapEmulator.
//
// A generated site is a balanced tree of pages, eight subpages to a page,
// each page with its text and eight leaves: five paragraphs (some
// formatted), an external link, an internal link to its parent and an image.
#include "build.h"
#include "decks.h"
#include "sitetext.h"
#include "trevalin.h"
#include "wml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QString GeneratedSite(int nodes)
{
    QString s = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");
    // A balanced tree of pages numbered breadth first (the children of page
    // k are 8k+1 to 8k+8), written in pre-order, each page with its leaves.
    const int pages = (nodes + 8) / 9;
    int written = 0;
    auto group = [&](int level, const QString &title, int type, int style, const QString &text) {
        if (written >= nodes)
            return;
        s += QStringLiteral("#%1 %2\r\nTABLE=/HID=0/TYPE=%3/FST=%4/ALG=0/FSI=0\r\n")
                 .arg(level)
                 .arg(title)
                 .arg(type)
                 .arg(style);
        s += text.isEmpty() ? QStringLiteral("0\r\n") : QStringLiteral("1\r\n") + text + QStringLiteral("\r\n");
        ++written;
    };
    struct Visit
    {
        int page, level, parentIndex;
    };
    std::vector<Visit> stack {{0, 0, 0}};
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        const int index = written;
        const int p = v.page;
        group(v.level, QStringLiteral("Page %1").arg(p), 0, 0,
            QStringLiteral("Welcome to page %1 & its neighbours; prices from $%2.").arg(p).arg(p % 97));
        for (int k = 0; k < 5; ++k)
            group(v.level + 1, QString(), 1, k % 3,
                QStringLiteral("Paragraph %1 of page %2: a few words of ordinary text <with> marks.").arg(k).arg(p));
        group(v.level + 1, QStringLiteral("Example site"), 2, 0,
            QStringLiteral("http://example.com/?page=%1&x=1").arg(p));
        group(v.level + 1, QStringLiteral("Up"), 2, 1, QStringLiteral("NODE:%1").arg(v.parentIndex));
        group(v.level + 1, QStringLiteral("C:\\pics\\Picture%1.jpg").arg(p % 50), 3, 0,
            QStringLiteral("Picture %1").arg(p % 50));
        for (int c = 8; c >= 1; --c)
            if (8 * p + c < pages)
                stack.push_back({8 * p + c, v.level + 1, index});
    }
    return s;
}

struct Fixture
{
    QTemporaryDir dir;
    std::map<int, QString> files;
    QString file(int nodes)
    {
        auto it = files.find(nodes);
        if (it != files.end())
            return it->second;
        const QString path = dir.filePath(QStringLiteral("site%1.wme").arg(nodes));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(GeneratedSite(nodes).toUtf8());
        return files[nodes] = path;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void readAndParse(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    for (auto _ : state) {
        const LoadedSite site = parseSiteText(QString::fromUtf8(readFile(path)));
        benchmark::DoNotOptimize(site.nodes.size());
    }
    state.counters["nodes"] = double(state.range(0));
}

// Rebuilding into the folder of the last build: what a user does after a
// change. (The first iteration writes every deck.)
void buildWmlSite(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    QTemporaryDir out;
    const QByteArray folder = (out.path() + u'/').toUtf8();
    const int32_t h = WapInit();
    for (auto _ : state) {
        // The site text as the program hands it over: read from its file.
        const QByteArray text = readFile(path);
        const char *name = WapBuildWml(h, text.constData(), folder.constData(), "index", "");
        if (!name || !*name)
            state.SkipWithError("the build failed");
    }
    state.counters["decks"] = double(QDir(out.path()).entryList({QStringLiteral("*.wml")}, QDir::Files).size());
    state.counters["nodes"] = double(state.range(0));
    WapFree(h);
}

// The first build: every deck is a new file in an empty folder.
void buildWmlFresh(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    QTemporaryDir out;
    const int32_t h = WapInit();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sub = out.filePath(QString::number(run++));
        QDir().mkpath(sub);
        const QByteArray folder = (sub + u'/').toUtf8();
        state.ResumeTiming();
        const QByteArray text = readFile(path);
        const char *name = WapBuildWml(h, text.constData(), folder.constData(), "index", "");
        if (!name || !*name)
            state.SkipWithError("the build failed");
        state.PauseTiming();
        QDir(sub).removeRecursively();
        state.ResumeTiming();
    }
    WapFree(h);
}

// The decks made in memory, without files: reading and parsing, then the
// toolkit's own work of laying out and writing the WML text.
void makeDecks(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    for (auto _ : state) {
        const LoadedSite site = parseSiteText(QString::fromUtf8(readFile(path)));
        trevalin::DeckOptions options;
        options.mainName = QStringLiteral("index");
        const trevalin::WmlWriter wml(0);
        qsizetype bytes = 0;
        trevalin::buildDecks(
            site, options, nullptr, [&](const trevalin::Deck &d, const std::vector<trevalin::Deck> &all) {
                bytes += wml.deck(d, all).size();
                return true;
            });
        benchmark::DoNotOptimize(bytes);
    }
}

// 4 MB of words on one page: one paragraph, or paragraphs of 1 KB.
QString longPageSite(bool oneParagraph)
{
    QStringList paragraphs;
    for (int p = 0; p < 4096; ++p) {
        QString text;
        for (int w = 0; text.size() < 1000; ++w)
            text += QStringLiteral("word%1 ").arg((p * 131 + w) % 100000);
        paragraphs << text.leftJustified(1023, u'x', true);
    }
    QString s = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n"
                               "#0 Long page\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n0\r\n");
    const QString group = QStringLiteral("#1 \r\nTABLE=/HID=0/TYPE=1/FST=0/ALG=0/FSI=0\r\n1\r\n");
    if (oneParagraph)
        return s + group + paragraphs.join(u' ') + QStringLiteral("\r\n");
    for (const QString &p : paragraphs)
        s += group + p + QStringLiteral("\r\n");
    return s;
}

// Arg 0: one paragraph of 4 MB; 1: the same text in paragraphs of 1 KB.
// Range 1: 0 WapBuildWml (rebuilding into the folder of the last build),
// 1 WapEmulator.
void longPage(benchmark::State &state)
{
    const QByteArray text = longPageSite(state.range(0) == 0).toUtf8();
    QTemporaryDir out;
    const QByteArray folder = (out.path() + u'/').toUtf8();
    const int32_t h = WapInit();
    for (auto _ : state) {
        const char *name = state.range(1) == 0 ? WapBuildWml(h, text.constData(), folder.constData(), "long", "")
                                               : WapEmulator(h, text.constData(), folder.constData(), "long", "");
        if (!name || !*name)
            state.SkipWithError("the build failed");
    }
    state.counters["files"] = double(QDir(out.path()).entryList(QDir::Files).size());
    state.counters["MB"] = double(text.size()) / (1 << 20);
    WapFree(h);
}

} // namespace

BENCHMARK(longPage)
    ->ArgNames({"oneParagraph0_kbParagraphs1", "wml0_preview1"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readAndParse)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(makeDecks)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildWmlSite)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildWmlFresh)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
