// What the benchmarks on several processes share: silence on the other
// processes, the lattice extent from the command line and the machine grid
// of eight processes.
//
//  NullReporter, NullBuffer  a benchmark reporter and a stream buffer that
//      drop everything (the other processes' reports, the layer's start-up
//      lines).
//  takeLattice(argc, argv, name, lattice)  takes "--lattice L" out of the
//      argument list (L even, 4 to 64; otherwise ends the job naming the
//      program).
//  declareGrid2221(name)  on eight processes without a grid of their own
//      (-geom), declares the grid 2 2 2 1 of the targets.
//  runOnPrimaryReport()  runs the benchmarks; only the primary node
//      reports. Every process runs the same iterations (collective work).
//  addGridContext()  the lattice and machine grid in the report's context.
#ifndef VELTRA_BENCH_MPI_UTIL_H
#define VELTRA_BENCH_MPI_UTIL_H

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <streambuf>
#include <string>
#include <vector>

#include "kiv.h"
#include "zam.h"

namespace benchutil {

class NullReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

inline void takeLattice(int* argc, char** argv, const char* name, int& lattice) {
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::string(argv[i]) == "--lattice" && i + 1 < *argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[i + 1], &end, 10);
      if (*end != '\0' || v < 4 || v > 64 || v % 2 != 0)
        ZAM::fatal(name, ": --lattice ", argv[i + 1], " is not an even extent from 4 to 64");
      lattice = static_cast<int>(v);
      ++i;
    } else {
      argv[out++] = argv[i];
    }
  }
  *argc = out;
}

inline void declareGrid2221(const char* name) {
  if (ZAM::Layout::numNodes() == 8 && !KIV_logical_topology_is_declared()) {
    const int grid[ZAM::Nd] = {2, 2, 2, 1};
    if (KIV_declare_logical_topology(grid, ZAM::Nd) != 0)
      ZAM::fatal(name, ": the machine grid 2 2 2 1 could not be declared");
  }
}

inline void addGridContext() {
  std::string grid, extents;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    grid += (mu ? " " : "") + std::to_string(ZAM::Layout::logicalSize()[mu]);
    extents += (mu ? " " : "") + std::to_string(ZAM::Layout::lattSize()[mu]);
  }
  benchmark::AddCustomContext("lattice", extents);
  benchmark::AddCustomContext("machine_grid", grid);
}

inline void runOnPrimaryReport() {
  if (ZAM::Layout::primaryNode()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    NullReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
  }
}

}  // namespace benchutil

#endif
