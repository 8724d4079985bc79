// The hadron contractions of one propagator pair on an 8^4 lattice (the
// smallest hypercube the start-up takes; --lattice L for L^4), momenta up
// to |p|^2 = 1 (seven momenta):
//  BM_mesons      mesonCorrelators, all sixteen gamma insertions;
//  BM_baryons     barhqlq, the sixteen baryons;
//  BM_baryons_rev the baryons with the time-reversed pass as well;
//  BM_currents    curcor2 with three vector-current kinds.
// Each application is timed alone, from a barrier to the end on the slowest
// node; counters us_per_site (the fastest application over the sites of
// one node) and us_per_site_median.
//
// Run on one process and on several: mpiexec -n 4 build/bench/bench_hadron.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_parallel.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "util/ft/sftmom.h"
#include "util/gauge/reunit.h"
#include "zam.h"

using namespace ZAM;

namespace {

int lattice = 8;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticePropagator q1, q2;
};

Setup* setup = nullptr;
Veltra::SftMom* phases = nullptr;

int sites() { return Layout::sitesOnNode(); }

template <class T>
void fill(OLattice<T>& f, int seed) {
  double* w = reinterpret_cast<double*>(f.getF());
  const long n = static_cast<long>(sites()) * static_cast<long>(sizeof(T) / sizeof(double));
  for (long k = 0; k < n; ++k) w[k] = std::sin(0.3 + 0.77 * static_cast<double>(k) + 1.9 * seed);
}

void makeSetup() {
  setup = new Setup;
  setup->u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    fill(setup->u[mu], 10 + mu);
    Veltra::reunit(setup->u[mu]);
  }
  fill(setup->q1, 1);
  fill(setup->q2, 2);
  phases = new Veltra::SftMom(1, false, 3);
}

template <class Op>
void timeApplications(benchmark::State& state, Op op) {
  const std::vector<double> times = benchutil::timeEachApplication(state, op);
  state.counters["us_per_site"] = 1e6 * times.front() / sites();
  state.counters["us_per_site_median"] = 1e6 * times[times.size() / 2] / sites();
}

void BM_mesons(benchmark::State& state) {
  timeApplications(state, [] { Veltra::mesonCorrelators(setup->q1, setup->q2, *phases); });
}
void BM_baryons(benchmark::State& state) {
  ZAM::multi3d<ZAM::Complex> t;
  timeApplications(state, [&] { Veltra::barhqlq(setup->q1, setup->q2, *phases, t); });
}
void BM_baryons_rev(benchmark::State& state) {
  timeApplications(state, [] {
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "root");
    Veltra::barhqlq(setup->q1, setup->q2, *phases, 0, -1, true, w, "baryons");
  });
}
void BM_currents(benchmark::State& state) {
  timeApplications(state, [] {
    ZAM::XMLBufferWriter w;
    Veltra::curcor2(setup->u, setup->q1, setup->q2, *phases, 0, 3, w, "currents");
  });
}

void add(const char* name, void (*fn)(benchmark::State&), int iterations) {
  benchmark::RegisterBenchmark(name, fn)
      ->Iterations(iterations)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_hadron", 4, 32, lattice, [] {});
  makeSetup();
  add("BM_mesons", BM_mesons, 10);
  add("BM_baryons", BM_baryons, 5);
  add("BM_baryons_rev", BM_baryons_rev, 3);
  add("BM_currents", BM_currents, 10);
  benchutil::runOnEveryProcess(&argc, argv);
  delete phases;
  delete setup;
  ZAM_finalize();
  return 0;
}
