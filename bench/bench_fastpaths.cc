// Bandwidth of the LatticeFermion fast paths on a field too big for the
// caches (24^4 sites, 64 MiB a field), each beside a plain triad loop
// a[i] = b[i] + s*c[i] over doubles that moves the same number of bytes.
// Counters report bytes per second; the fast paths should reach at least
// 90% of the triad. Starts the data-parallel layer itself; run by hand on
// one process: bench_fastpaths.
#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

#include "zam.h"
#include "zam_random.h"
#include "zam_reduction.h"

using namespace ZAM;

namespace {

constexpr int kL = 24;

struct Fields {
  LatticeFermion x, y, z;
  Real a;
  Fields() {
    gaussian(x);
    gaussian(y);
    gaussian(z);
    a = 0.25;
  }
};

Fields& fields() {
  static Fields f;
  return f;
}

double fieldBytes() { return 192.0 * Layout::sitesOnNode(); }

void setBandwidth(benchmark::State& state, double bytesPerIteration) {
  state.counters["bytes_per_second"] =
      benchmark::Counter(bytesPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

// a[i] = b[i] + s*c[i] over arrays of one fermion field's size: two
// reads and one write of a field.
void BM_triad_hand(benchmark::State& state) {
  const size_t m = static_cast<size_t>(Layout::sitesOnNode()) * 24;
  std::vector<double> a(m, 0.0), b(m, 1.0), c(m, 2.0);
  const double s = 0.5;
  for (auto _ : state) {
    double* pa = a.data();
    const double* pb = b.data();
    const double* pc = c.data();
    for (size_t i = 0; i < m; ++i) pa[i] = pb[i] + s * pc[i];
    benchmark::ClobberMemory();
  }
  setBandwidth(state, 3.0 * 8.0 * static_cast<double>(m));
}

void BM_axpy(benchmark::State& state) {
  Fields& f = fields();
  for (auto _ : state) {
    f.y += f.a * f.x;  // reads x and y, writes y
    benchmark::ClobberMemory();
  }
  setBandwidth(state, 3.0 * fieldBytes());
}

void BM_axpy3(benchmark::State& state) {
  Fields& f = fields();
  for (auto _ : state) {
    f.z = f.x + f.a * f.y;  // reads x and y, writes z
    benchmark::ClobberMemory();
  }
  setBandwidth(state, 3.0 * fieldBytes());
}

void BM_scale(benchmark::State& state) {
  Fields& f = fields();
  for (auto _ : state) {
    f.z = f.a * f.x;  // reads x, writes z
    benchmark::ClobberMemory();
  }
  setBandwidth(state, 2.0 * fieldBytes());
}

void BM_norm2(benchmark::State& state) {
  Fields& f = fields();
  for (auto _ : state) {
    Real n = norm2(f.x);
    benchmark::DoNotOptimize(n);
  }
  setBandwidth(state, fieldBytes());
}

void BM_innerProduct(benchmark::State& state) {
  Fields& f = fields();
  for (auto _ : state) {
    Complex c = innerProduct(f.x, f.y);
    benchmark::DoNotOptimize(c);
  }
  setBandwidth(state, 2.0 * fieldBytes());
}

BENCHMARK(BM_triad_hand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_axpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_axpy3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_norm2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_innerProduct)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> nrow(4);
  for (int i = 0; i < 4; ++i) nrow[i] = kL;
  Layout::setLattSize(nrow);
  Layout::create();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZAM_finalize();
  return 0;
}
