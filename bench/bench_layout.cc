// Benchmarks of the lattice layout on one process: creating the layout of a
// 32^3 x 64 lattice (grid choice, exhaustive numbering check, default sets),
// making one ordered set, and the per-site index maps.
// Starts the data-parallel layer itself; run by hand: bench_layout.
#include <benchmark/benchmark.h>

#include <iostream>
#include <ostream>
#include <streambuf>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_subset.h"

using namespace ZAM;

namespace {

// Swallows the layout printout while a benchmark repeats create().
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};
NullBuffer null_buffer;
std::ostream null_stream(&null_buffer);

void setLattice(int l, int t) {
  multi1d<int> nrow(4);
  nrow[0] = nrow[1] = nrow[2] = l;
  nrow[3] = t;
  Layout::setLattSize(nrow);
}

void BM_LayoutCreate(benchmark::State& state) {
  setLattice(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ZARIR::cout.init(&null_stream);
  for (auto _ : state) Layout::create();
  ZARIR::cout.init(&std::cout);
  state.counters["sites"] = Layout::vol();
}
BENCHMARK(BM_LayoutCreate)->Args({32, 64})->Args({16, 32})->Unit(benchmark::kMillisecond);

void BM_OrderedSetMake(benchmark::State& state) {
  setLattice(32, 64);
  ZARIR::cout.init(&null_stream);
  Layout::create();
  ZARIR::cout.init(&std::cout);
  OrderedSet s;
  for (auto _ : state) s.make(SetRBFunc());
  state.SetItemsProcessed(state.iterations() * Layout::sitesOnNode());
}
BENCHMARK(BM_OrderedSetMake)->Unit(benchmark::kMillisecond);

void BM_SiteMapRoundTrip(benchmark::State& state) {
  setLattice(16, 32);
  ZARIR::cout.init(&null_stream);
  Layout::create();
  ZARIR::cout.init(&std::cout);
  const int node = Layout::nodeNumber();
  const int V = Layout::sitesOnNode();
  int c[4];
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < V; ++i) {
      Layout::siteCoordsOf(node, i, c);
      sum += Layout::linearSiteIndexOf(c);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * V);
}
BENCHMARK(BM_SiteMapRoundTrip);

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZAM_finalize();
  return 0;
}
