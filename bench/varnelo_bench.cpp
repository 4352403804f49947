// The site tree of the main window on generated sites: walking it for the
// site text (what Save does), filling it from a read site and clearing it
// (what Open and New do). The cost must grow linearly with the number of
// nodes (compare the 50,000-node figures with the 20,000-node ones; 2.5 is
// linear) and not with the depth of the tree: a deep site, one chain of
// pages, costs about what a flat one of as many nodes does.
#include "sitetext.h"
#include "sitetree.h"

#include <benchmark/benchmark.h>

namespace {

// The site text of n pages: one chain (deep) or all below the root (flat).
QString GeneratedSite(int n, bool deep)
{
    QString text = QStringLiteral("DATABASE=,USERNAME=,PASSWORD=,MAXPAGESIZE=1397,CUTTYPE=2,ENCODING=0,FLAGS=1\r\n");
    for (int i = 0; i < n; ++i) {
        const int level = deep ? i : (i == 0 ? 0 : 1);
        text += QStringLiteral("#%1 Page %2\r\nTABLE=/HID=0/TYPE=0/FST=0/ALG=0/FSI=0\r\n1\r\nSome text\r\n")
                    .arg(level)
                    .arg(i);
    }
    return text;
}

void fillFrom(SiteTreeView &tree, const QString &text)
{
    LoadedSite site = parseSiteText(text);
    fillTree(&tree, site);
}

// Save: the tree walked into the site order and written.
void saveText(benchmark::State &state, bool deep)
{
    SiteTreeView tree;
    fillFrom(tree, GeneratedSite(int(state.range(0)), deep));
    for (auto _ : state)
        benchmark::DoNotOptimize(composeSiteText(SiteHeader {}, treeSiteOrder(&tree)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Open and New: a read site put into the tree, and the tree cleared.
void fillAndClear(benchmark::State &state, bool deep)
{
    const QString text = GeneratedSite(int(state.range(0)), deep);
    SiteTreeView tree;
    for (auto _ : state) {
        state.PauseTiming();
        LoadedSite site = parseSiteText(text);
        state.ResumeTiming();
        fillTree(&tree, site);
        removeAllNodes(&tree);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(saveText, Deep, true)
    ->Name("SiteTree/Save/Deep")
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(saveText, Flat, false)
    ->Name("SiteTree/Save/Flat")
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fillAndClear, Deep, true)
    ->Name("SiteTree/FillAndClear/Deep")
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fillAndClear, Flat, false)
    ->Name("SiteTree/FillAndClear/Flat")
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
