// What the benchmarks that run on several processes share:
//  NullBuffer             a stream buffer that swallows everything (the
//                         start-up and layout lines would spoil the table);
//  SilentReporter         the reporter of every process but the primary;
//  takeIntOption(argc, argv, program, name, lo, hi, even, value)
//                         takes "name V" out of the argument list and sets
//                         value; V must lie in lo..hi (and be even when
//                         even is true), else the job ends naming the
//                         program and the option;
//  takeLatticeOption(argc, argv, program, lo, hi, lattice)
//                         takes "--lattice L" out of the argument list and
//                         sets lattice; L must be even and lie in lo..hi,
//                         else the job ends naming the program;
//  startOnHypercube(argc, argv, program, lo, hi, lattice, before_layout)
//                         starts the data-parallel layer, takes the lattice
//                         option, runs before_layout() and lays out the
//                         lattice^4 lattice, with the lines of the start-up
//                         and the layout swallowed;
//  timeEachApplication(state, op)
//                         three applications to warm up, then one per
//                         iteration, each timed alone from a barrier to the
//                         end on the slowest node (set as the iteration's
//                         manual time); returns the times sorted;
//  timePerSite(state, op)
//                         timeEachApplication, then the counters
//                         us_per_site (the fastest application over the
//                         sites of one node) and us_per_site_median;
//                         returns the times sorted;
//  fillWords(field, seed) every word of the node's sites a smooth function
//                         of its position and the seed (no generator, so
//                         cheap on large lattices);
//  declareTargetGrid(program)
//                         on eight processes, the machine grid 2 2 2 1 of
//                         the operator targets unless -geom declared one
//                         (a hook for startOnHypercube); a refused grid
//                         ends the job naming the program;
//  timeOperator(state, op, flops, label)
//                         timeEachApplication, then the operator counters:
//                         us_per_site (the fastest application over the
//                         sites of one node), us_per_site_median and gflops
//                         (flops of one application in the fastest one),
//                         and the label (the site loops that ran);
//  runOnEveryProcess(argc, argv)
//                         adds the lattice and machine grid to the context,
//                         then runs the registered benchmarks on every
//                         process (an application is collective), the
//                         primary one reporting;
//  registerTimed(name, fn, iterations)
//                         registers fn with a fixed number of iterations,
//                         manual time (the timers above) in milliseconds;
//  runDroppingSolverText(argc, argv)
//                         runOnEveryProcess with ZARIR's streams sent to a
//                         stream that drops them (a solver's lines would
//                         spoil the table), restored afterwards;
//  barrierNow()           a barrier, then the clock;
//  slowest(dt)            the largest dt over the nodes;
//  timedOnce(op)          one application, from a barrier to the end on the
//                         slowest node, in seconds.
#ifndef VELTRA_BENCH_PARALLEL_H
#define VELTRA_BENCH_PARALLEL_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "kiv.h"
#include "zam.h"
#include "zam_stdio.h"

namespace benchutil {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

class SilentReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

inline void takeIntOption(int* argc, char** argv, const char* program, const std::string& name,
                          int lo, int hi, bool even, int& value) {
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::string(argv[i]) == name && i + 1 < *argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[i + 1], &end, 10);
      if (*end != '\0' || v < lo || v > hi || (even && v % 2 != 0))
        ZAM::fatal(program, ": ", name, " ", argv[i + 1], " is not ", even ? "an even" : "an",
                   " extent from ", lo, " to ", hi);
      value = static_cast<int>(v);
      ++i;
    } else {
      argv[out++] = argv[i];
    }
  }
  *argc = out;
}

inline void takeLatticeOption(int* argc, char** argv, const char* program, int lo, int hi,
                              int& lattice) {
  takeIntOption(argc, argv, program, "--lattice", lo, hi, true, lattice);
}

template <class Hook>
void startOnHypercube(int* argc, char*** argv, const char* program, int lo, int hi, int& lattice,
                      Hook before_layout) {
  NullBuffer nothing;
  std::streambuf* const out = std::cout.rdbuf(&nothing);
  ZAM::ZAM_initialize(argc, argv);
  takeLatticeOption(argc, *argv, program, lo, hi, lattice);
  before_layout();
  ZAM::multi1d<int> nrow(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) nrow[mu] = lattice;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
  std::cout.rdbuf(out);
}

inline double barrierNow() {
  KIV_barrier();
  return KIV_time();
}
inline double slowest(double dt) {
  KIV_max_double(&dt);
  return dt;
}

template <class Op>
double timedOnce(Op op) {
  const double t0 = barrierNow();
  op();
  return slowest(KIV_time() - t0);
}

template <class Op>
std::vector<double> timeEachApplication(benchmark::State& state, Op op) {
  for (int i = 0; i < 3; ++i) op();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const double dt = timedOnce(op);
    state.SetIterationTime(dt);
    times.push_back(dt);
  }
  std::sort(times.begin(), times.end());
  return times;
}

template <class Op>
std::vector<double> timePerSite(benchmark::State& state, Op op) {
  const std::vector<double> times = timeEachApplication(state, op);
  const double sites = ZAM::Layout::sitesOnNode();
  state.counters["us_per_site"] = 1e6 * times.front() / sites;
  state.counters["us_per_site_median"] = 1e6 * times[times.size() / 2] / sites;
  return times;
}

template <class T>
void fillWords(ZAM::OLattice<T>& f, int seed) {
  double* w = reinterpret_cast<double*>(f.getF());
  const long n = static_cast<long>(ZAM::Layout::sitesOnNode()) *
                 static_cast<long>(sizeof(T) / sizeof(double));
  for (long k = 0; k < n; ++k) w[k] = std::sin(0.3 + 0.77 * static_cast<double>(k) + 1.9 * seed);
}

inline void declareTargetGrid(const char* program) {
  if (ZAM::Layout::numNodes() == 8 && !KIV_logical_topology_is_declared()) {
    const int grid[ZAM::Nd] = {2, 2, 2, 1};
    if (KIV_declare_logical_topology(grid, ZAM::Nd) != 0)
      ZAM::fatal(program, ": the machine grid 2 2 2 1 could not be declared");
  }
}

template <class Op>
void timeOperator(benchmark::State& state, Op op, double flops, const std::string& label) {
  const std::vector<double> times = timePerSite(state, op);
  state.counters["gflops"] = 1e-9 * flops / times.front();
  state.SetLabel(label);
}

inline void registerTimed(const char* name, void (*fn)(benchmark::State&), int iterations) {
  benchmark::RegisterBenchmark(name, fn)
      ->Iterations(iterations)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

inline void runOnEveryProcess(int* argc, char** argv) {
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
    SilentReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
  }
  benchmark::Shutdown();
}

inline void runDroppingSolverText(int* argc, char** argv) {
  NullBuffer nothing;
  std::ostream dropped(&nothing);
  ZARIR::cout.init(&dropped);
  ZARIR::cerr.init(&dropped);
  runOnEveryProcess(argc, argv);
  ZARIR::cout.init(&std::cout);
  ZARIR::cerr.init(&std::cerr);
}


}  // namespace benchutil

#endif
