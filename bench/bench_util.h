// What the benchmarks of the operators share, on top of bench_parallel.h:
// the lattice and machine grid they run on, the timing of single
// applications, and the run in which only the primary node reports.
//
//  NullReporter  SilentReporter of bench_parallel.h.
//  declareTargetGrid(program)  on eight processes, unless -geom named a
//      grid, declares the grid 2 2 2 1 of the targets (a refusal ends the
//      job naming the program).
//  startLattice(argc, argv, program)  starts the data-parallel layer, takes
//      "--lattice L" (even, 4 to 64; 16 by default) out of the arguments,
//      declares the target grid and makes the L^4 layout, keeping the
//      layer's lines off the standard output. A bad --lattice ends the job
//      naming the program.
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

#include <string>
#include <vector>

#include "bench_parallel.h"

namespace benchutil {

inline int sites() { return ZAM::Layout::sitesOnNode(); }

// The reporter of every process but the primary, by its other name.
typedef SilentReporter NullReporter;

inline void declareTargetGrid(const std::string& program) {
  if (ZAM::Layout::numNodes() == 8 && !KIV_logical_topology_is_declared()) {
    const int grid[ZAM::Nd] = {2, 2, 2, 1};
    if (KIV_declare_logical_topology(grid, ZAM::Nd) != 0)
      ZAM::fatal(program, ": the machine grid 2 2 2 1 could not be declared");
  }
}

inline int startLattice(int* argc, char*** argv, const std::string& program) {
  int lattice = 16;
  startOnHypercube(argc, argv, program.c_str(), 4, 64, lattice,
                   [&program] { declareTargetGrid(program); });
  return lattice;
}

template <class Op>
void timeApplications(benchmark::State& state, Op op, double flops, const std::string& label) {
  const std::vector<double> times = timeEachApplication(state, op);
  const double best = times.front();
  const double median = times[times.size() / 2];
  state.counters["us_per_site"] = 1e6 * best / sites();
  state.counters["us_per_site_median"] = 1e6 * median / sites();
  state.counters["gflops"] = 1e-9 * flops / best;
  state.SetLabel(label);
}

inline void runBenchmarks(int* argc, char** argv) { runOnEveryProcess(argc, argv); }

}  // namespace benchutil

#endif
