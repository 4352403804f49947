// The toolkit's WML build on generated sites: its cost should grow linearly
// with the site (20,000 nodes at most 2.5 times 8,000), and writing the decks
// should cost at most 3 times reading and parsing the site text.
//
// A generated site is a tree of pages, eight subpages to a page, each page
// with its text and eight leaves: five paragraphs (some formatted), an
// external link, an internal link to its parent and an image.
#include "sitetext.h"
#include "trevalin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QString GeneratedSite(int nodes)
{
    QString s = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");
    // Pages in breadth-first numbering, written in pre-order.
    struct Page
    {
        int number;
        int level;
        int parentIndex; // node index of the parent page
    };
    int written = 0;
    std::vector<Page> stack {{0, 0, -1}};
    int nextPage = 1;
    auto group = [&](int level, const QString &title, int type, int style, const QString &text) {
        s += QStringLiteral("#%1 %2\r\nTABLE=/HID=0/TYPE=%3/FST=%4/ALG=0/FSI=0\r\n")
                 .arg(level)
                 .arg(title)
                 .arg(type)
                 .arg(style);
        s += text.isEmpty() ? QStringLiteral("0\r\n") : QStringLiteral("1\r\n") + text + QStringLiteral("\r\n");
        ++written;
    };
    while (!stack.empty() && written < nodes) {
        const Page p = stack.back();
        stack.pop_back();
        const int index = written;
        group(p.level, QStringLiteral("Page %1").arg(p.number), 0, 0,
            QStringLiteral("Welcome to page %1 & its neighbours; prices from $%2.").arg(p.number).arg(p.number % 97));
        const int leafLevel = p.level + 1;
        for (int k = 0; k < 5 && written < nodes; ++k)
            group(leafLevel, QString(), 1, k % 3,
                QStringLiteral("Paragraph %1 of page %2: a few words of ordinary text <with> marks.")
                    .arg(k)
                    .arg(p.number));
        if (written < nodes)
            group(leafLevel, QStringLiteral("Example site"), 2, 0,
                QStringLiteral("http://example.com/?page=%1&x=1").arg(p.number));
        if (written < nodes)
            group(leafLevel, QStringLiteral("Up"), 2, 1,
                QStringLiteral("NODE:%1").arg(p.parentIndex < 0 ? 0 : p.parentIndex));
        if (written < nodes)
            group(leafLevel, QStringLiteral("C:\\pics\\Picture%1.jpg").arg(p.number % 50), 3, 0,
                QStringLiteral("Picture %1").arg(p.number % 50));
        // Subpages follow the leaves; pushed in reverse to come out in order.
        std::vector<Page> children;
        for (int c = 0; c < 8; ++c)
            children.push_back({nextPage++, leafLevel, index});
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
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

void ReadAndParse(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const LoadedSite site = ParseSiteText(QString::fromUtf8(f.readAll()));
        benchmark::DoNotOptimize(site.nodes.size());
    }
    state.counters["nodes"] = double(state.range(0));
}

void BuildWml(benchmark::State &state)
{
    const QString path = fixture().file(int(state.range(0)));
    QTemporaryDir out;
    const QByteArray folder = (out.path() + u'/').toUtf8();
    const int32_t h = WapInit();
    for (auto _ : state) {
        // The site text as the program hands it over: read from its file.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray text = f.readAll();
        const char *name = WapBuildWml(h, text.constData(), folder.constData(), "index", "");
        if (!name || !*name)
            state.SkipWithError("the build failed");
    }
    state.counters["decks"] = double(QDir(out.path()).entryList({QStringLiteral("*.wml")}, QDir::Files).size());
    state.counters["nodes"] = double(state.range(0));
    WapFree(h);
}

} // namespace

BENCHMARK(ReadAndParse)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildWml)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
