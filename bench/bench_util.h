// What the benchmarks of the operators share: the lattice and machine grid
// they run on, the timing of single applications, and the run in which only
// the primary node reports.
//
//  startLattice(argc, argv, program)  starts the data-parallel layer, takes
//      "--lattice L" (even, 4 to 64; 16 by default) out of the arguments,
//      declares the grid 2 2 2 1 on eight processes unless -geom named one,
//      and makes the L^4 layout, keeping the layer's lines off the
//      standard output. A bad --lattice ends the job naming the program.
//  timeApplications(state, op, flops, label)  runs op three times, then once
//      per iteration, each application timed alone from a barrier to the
//      end on the slowest node; counters us_per_site (the fastest
//      application over the sites of one node), us_per_site_median and
//      gflops (flops of one application in the fastest one).
//  runBenchmarks(argc, argv)  adds the lattice and the grid to the context
//      and runs the registered benchmarks, every process the same fixed
//      iterations, only the primary node reporting; then stops the
//      benchmark library (not the layer).
#ifndef VELTRA_BENCH_UTIL_H
#define VELTRA_BENCH_UTIL_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "kiv.h"
#include "zam.h"

namespace benchutil {

inline int sites() { return ZAM::Layout::sitesOnNode(); }

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

class NullReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

inline void startLattice(int* argc, char*** argv, const std::string& program) {
  NullBuffer nothing;
  std::streambuf* const out = std::cout.rdbuf(&nothing);
  ZAM::ZAM_initialize(argc, argv);
  int lattice = 16, kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::string((*argv)[i]) == "--lattice" && i + 1 < *argc) {
      char* end = nullptr;
      const long v = std::strtol((*argv)[i + 1], &end, 10);
      if (*end != '\0' || v < 4 || v > 64 || v % 2 != 0)
        ZAM::fatal(program, ": --lattice ", (*argv)[i + 1], " is not an even extent from 4 to 64");
      lattice = static_cast<int>(v);
      ++i;
    } else {
      (*argv)[kept++] = (*argv)[i];
    }
  }
  *argc = kept;
  if (ZAM::Layout::numNodes() == 8 && !KIV_logical_topology_is_declared()) {
    const int grid[ZAM::Nd] = {2, 2, 2, 1};  // the grid of the targets
    if (KIV_declare_logical_topology(grid, ZAM::Nd) != 0)
      ZAM::fatal(program, ": the machine grid 2 2 2 1 could not be declared");
  }
  ZAM::multi1d<int> nrow(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) nrow[mu] = lattice;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
  std::cout.rdbuf(out);
}

template <class Op>
void timeApplications(benchmark::State& state, Op op, double flops, const std::string& label) {
  for (int i = 0; i < 3; ++i) op();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    KIV_barrier();
    const double t0 = KIV_time();
    op();
    double dt = KIV_time() - t0;
    KIV_max_double(&dt);
    state.SetIterationTime(dt);
    times.push_back(dt);
  }
  std::sort(times.begin(), times.end());
  const double best = times.front();
  const double median = times[times.size() / 2];
  state.counters["us_per_site"] = 1e6 * best / sites();
  state.counters["us_per_site_median"] = 1e6 * median / sites();
  state.counters["gflops"] = 1e-9 * flops / best;
  state.SetLabel(label);
}

inline void runBenchmarks(int* argc, char** argv) {
  std::string grid, extents;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    grid += (mu ? " " : "") + std::to_string(ZAM::Layout::logicalSize()[mu]);
    extents += (mu ? " " : "") + std::to_string(ZAM::Layout::lattSize()[mu]);
  }
  benchmark::AddCustomContext("lattice", extents);
  benchmark::AddCustomContext("machine_grid", grid);
  benchmark::Initialize(argc, argv);
  if (ZAM::Layout::primaryNode()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    NullReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
  }
  benchmark::Shutdown();
}

}  // namespace benchutil

#endif
