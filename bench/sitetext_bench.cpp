// Writing and reading the site text of generated sites: the cost must grow
// linearly with the number of nodes (compare the 50,000-node figures with the
// 20,000-node ones; 2.5 is linear), and not with the depth of the tree (the
// deep sites: one chain of nodes).
#include "sitetext.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>
#include <random>

namespace {

// A site of n nodes: a random tree of pages with paragraphs and, for a third
// of the nodes, internal links to nodes anywhere in the site. The records are
// allocated in index order, as they are when a project file is opened;
// scattered allocation shows the same algorithm plus the memory's cache
// misses on records visited in another order than they were made.
struct GeneratedSite
{
    std::vector<std::unique_ptr<NodeRecord>> records; // in allocation order
    SiteOrder order;

    GeneratedSite(int n, bool scattered)
    {
        std::mt19937 random(20240601u);
        std::vector<std::vector<int>> children(static_cast<size_t>(n));
        std::vector<int> pages = {0};
        for (int i = 1; i < n; ++i) {
            children[size_t(pages[random() % pages.size()])].push_back(i);
            if (i % 3 == 1)
                pages.push_back(i);
        }
        // Index order: pre-order from the root.
        std::vector<std::pair<int, int>> preorder; // node, level
        preorder.reserve(size_t(n));
        std::vector<std::pair<int, int>> stack = {{0, 0}};
        while (!stack.empty()) {
            const auto [node, level] = stack.back();
            stack.pop_back();
            preorder.push_back({node, level});
            const auto &c = children[size_t(node)];
            for (auto it = c.rbegin(); it != c.rend(); ++it)
                stack.push_back({*it, level + 1});
        }
        std::vector<NodeRecord *> byNumber(static_cast<size_t>(n));
        records.reserve(size_t(n));
        for (int k = 0; k < n; ++k) {
            const int i = scattered ? k : preorder[size_t(k)].first;
            records.push_back(Make(i));
            byNumber[size_t(i)] = records.back().get();
        }
        for (const auto &[node, level] : preorder)
            order.push_back({level, byNumber[size_t(node)]});
        for (auto &d : records) {
            if (d->isLink)
                d->linkTarget = records[random() % records.size()].get();
        }
    }

    static std::unique_ptr<NodeRecord> Make(int i)
    {
        auto d = newNodeRecord();
        switch (i == 0 ? 1 : i % 3) {
        case 0:
            d->isLink = true;
            d->title = QStringLiteral("Link %1").arg(i);
            break;
        case 1:
            d->title = QStringLiteral("Page %1").arg(i);
            d->text = QStringLiteral("Some page text\r\nover two lines");
            if (i % 7 == 0) {
                d->table = QStringLiteral("Products");
                d->where = QStringLiteral("price > 10/2");
                d->order = QStringLiteral("name");
                d->idField = QStringLiteral("id");
                d->dbRows = QStringLiteral("10");
            }
            break;
        default:
            d->isParagraph = true;
            d->text = QStringLiteral("A paragraph of the site, number %1.").arg(i);
            d->fontStyle = i % 8;
            break;
        }
        return d;
    }
};

// Cache state. In use the writer and the reader run once, on records and
// text that are not in the processor's caches, in a program whose heap holds
// no freshly freed site; a benchmark loop keeps everything hot, and a
// 20,000-node site (about 12 MB of records and text) stays in the last-level
// cache where a 50,000-node one (about 30 MB) does not. Cold runs therefore
// flush the caches before every iteration, and the read also frees the
// previous result and hands the freed heap back (malloc_trim) before the
// clock runs, so that the allocator's clean-up of the last site (tens of
// thousands of small blocks to merge) is not counted as reading the next.
// The hot runs and the plain copy of the site text show the cache step.
enum CacheState { Hot, Cold };

void evictCaches()
{
    static std::vector<char> sweep(size_t(128) << 20); // well beyond the last-level cache
    for (size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = char(sweep[i] + 1);
    benchmark::ClobberMemory();
}

void BM_WriteSiteText(benchmark::State &state)
{
    GeneratedSite site(int(state.range(0)), state.range(2) != 0);
    const SiteHeader header;
    for (auto _ : state) {
        if (state.range(1) == Cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        QString text = composeSiteText(header, site.order);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadSiteText(benchmark::State &state)
{
    GeneratedSite site(int(state.range(0)), false);
    const QString text = composeSiteText(SiteHeader {}, site.order);
    std::optional<LoadedSite> loaded;
    for (auto _ : state) {
        if (state.range(1) == Cold) {
            state.PauseTiming();
            loaded.reset();
            malloc_trim(0);
            evictCaches();
            state.ResumeTiming();
        }
        loaded = parseSiteText(text);
        benchmark::DoNotOptimize(loaded->nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: a plain copy of the same site text, hot.
void BM_CopySiteText(benchmark::State &state)
{
    GeneratedSite site(int(state.range(0)), false);
    const QString text = composeSiteText(SiteHeader {}, site.order);
    for (auto _ : state) {
        QString copy(text.constData(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

// A site nested as deep as it is large: each node the only child of the one
// before. Writing and reading it must cost what the random sites of the same
// size cost (compare with the hot figures above), whatever its depth.
struct ChainSite
{
    std::vector<std::unique_ptr<NodeRecord>> records;
    SiteOrder order;

    explicit ChainSite(int n)
    {
        records.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            records.push_back(GeneratedSite::Make(i % 3 == 0 ? 1 : i));
            records.back()->linkTarget = nullptr;
            order.push_back({i, records.back().get()});
        }
    }
};

void BM_WriteDeepSite(benchmark::State &state)
{
    ChainSite site(int(state.range(0)));
    const SiteHeader header;
    for (auto _ : state) {
        QString text = composeSiteText(header, site.order);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadDeepSite(benchmark::State &state)
{
    ChainSite site(int(state.range(0)));
    const QString text = composeSiteText(SiteHeader {}, site.order);
    for (auto _ : state) {
        LoadedSite loaded = parseSiteText(text);
        benchmark::DoNotOptimize(loaded.nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_WriteSiteText)
    ->ArgNames({"nodes", "cold", "scattered"})
    ->ArgsProduct({{20000, 50000}, {Cold, Hot}, {0}})
    ->Args({20000, Hot, 1})
    ->Args({50000, Hot, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadSiteText)
    ->ArgNames({"nodes", "cold"})
    ->ArgsProduct({{20000, 50000}, {Cold, Hot}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CopySiteText)
    ->ArgNames({"nodes"})
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void deepSites(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"depth"})->Arg(20000)->Arg(50000)->Arg(100000);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_WriteDeepSite)->Apply(deepSites);
BENCHMARK(BM_ReadDeepSite)->Apply(deepSites);

BENCHMARK_MAIN();
