// The asqtad hopping term beside the Wilson one on a 16^4 lattice in
// double precision, in the same run:
//  BM_staggered_dslash  ZAMStaggeredDslash on the whole lattice (both
//                       checkerboards) of an asqtad state (Mass 0.1, u0 1,
//                       periodic) made from a gaussian gauge field;
//  BM_dslash            the Wilson hopping term VEKWilsonDslash on the
//                       whole lattice of a periodic state of the same field.
// Each application is timed alone, from a barrier to the end on the
// slowest node; the time column is their mean. Counters: us_per_site (the
// fastest application over the sites of one node), us_per_site_median and
// gflops (1146 flops a site for the staggered term, 1320 for the Wilson
// one). The staggered term should take at most the Wilson term's time per
// site.
//  BM_staggered_dslash_path/<p>  the same on each staggered site loop
//                       (portable, avx2, avx512) the processor runs.
//
//  BM_loops_sample     one noise sample of the disconnected loops on the
//                       free field (the gaussian fill, the even-odd solve,
//                       its record and the six loops: calls of ks_local_loops
//                       with 6 and 2 samples, the difference over 4),
//                       counter us_per_sample;
//  BM_loops_solve       the solve of one such sample alone, us_per_solve.
//  BM_loops_over_solve  both in turn within each iteration (calls of 2 and
//                       6 samples, then one solve), so that a loaded or
//                       throttled machine slows them alike: counters ratio
//                       (the best sample over the best solve),
//                       us_per_sample and us_per_solve.
// A sample should cost at most 1.5 solves (run with --lattice 8).
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_staggered
// (eight processes take the grid 2 2 2 1 unless -geom names another one;
// --lattice L runs on L^4).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "actions/ferm/fermacts/asqtad_fermact_s.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "bench_parallel.h"
#include "meas/hadron/ks_local_loops.h"
#include "simd_paths.h"

using namespace ZAM;

namespace {

int lattice = 16;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticeStaggeredFermion spsi, schi;
  LatticeFermion wpsi, wchi;
  Veltra::ZAMStaggeredDslash* stag = nullptr;
  Veltra::StaggeredSolverHandle solver;
  Veltra::Handle<Veltra::FermState<LatticeStaggeredFermion, Veltra::LinkFields, Veltra::LinkFields>>
      free;
  Veltra::VEKWilsonDslash* wilson = nullptr;
};

Setup* setup = nullptr;

int sites() { return Layout::sitesOnNode(); }
int iterations() { return std::clamp(6000000 / sites(), 20, 4000); }

void makeSetup() {
  typedef LatticeStaggeredFermion SF;
  setup = new Setup;
  Setup& s = *setup;
  s.u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) gaussian(s.u[mu]);
  gaussian(s.spsi);
  gaussian(s.wpsi);
  s.schi = zero;
  s.wchi = zero;

  multi1d<int> periodic(Nd);
  for (int mu = 0; mu < Nd; ++mu) periodic[mu] = 1;
  Veltra::Handle<Veltra::FermBC<SF, Veltra::LinkFields, Veltra::LinkFields>> fbc(
      new Veltra::SimpleFermBC<SF>(
          Veltra::Handle<Veltra::GaugeBC<Veltra::LinkFields, Veltra::LinkFields>>(
              new Veltra::PeriodicGaugeBC()),
          periodic));
  Veltra::AsqtadFermActParams p;
  p.Mass = 0.1;
  p.u0 = 1.0;
  Veltra::AsqtadFermAct S(
      Veltra::Handle<Veltra::CreateFermState<SF, Veltra::LinkFields, Veltra::LinkFields>>(
          new Veltra::CreateSimpleFermState<SF>(fbc)),
      p);
  Veltra::Handle<Veltra::FermState<SF, Veltra::LinkFields, Veltra::LinkFields>> state(
      S.createState(s.u));
  s.stag = new Veltra::ZAMStaggeredDslash(state.cast<Veltra::AsqtadConnectStateBase>());
  // The loops solve on the free field (a gaussian field has no useful
  // spectrum for a solve); an application costs the same.
  multi1d<LatticeColorMatrix> unit(Nd);
  for (int mu = 0; mu < Nd; ++mu) unit[mu] = 1.0;
  s.free = decltype(s.free)(S.createState(unit));
  Veltra::GroupXML_t inv;
  inv.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-8</RsdCG><MaxCG>2000</MaxCG>"
            "</InvertParam>";
  inv.id = "CG_INVERTER";
  inv.path = "/InvertParam";
  s.solver = Veltra::StaggeredSolverHandle(S.qprop(s.free, inv));
  s.wilson = new Veltra::VEKWilsonDslash(
      Veltra::Handle<Veltra::WilsonTypeFermState>(new Veltra::PeriodicFermState(s.u)));
}

void releaseSetup() {
  delete setup->stag;
  delete setup->wilson;
  delete setup;
  setup = nullptr;
}

void timeStaggered(benchmark::State& state) {
  benchutil::timeOperator(
      state, [] { (*setup->stag)(setup->schi, setup->spsi, Veltra::PLUS); }, 1146.0 * sites(),
      setup->stag->usesStencil()
          ? std::string("site pass ") + simd_paths::name(Veltra::staggeredGetPath())
          : std::string("shifts"));
}

void BM_staggered_dslash(benchmark::State& state) { timeStaggered(state); }

void BM_staggered_dslash_path(benchmark::State& state) {
  Veltra::staggeredSetPath(static_cast<int>(state.range(0)));
  timeStaggered(state);
  Veltra::staggeredSetPath(Veltra::staggeredBestPath());
}

void BM_dslash(benchmark::State& state) {
  benchutil::timeOperator(
      state, [] { (*setup->wilson)(setup->wchi, setup->wpsi, Veltra::PLUS); }, 1320.0 * sites(),
      "kernel");
}

// One call of ks_local_loops with n samples.
void loopsCall(int n) {
  Setup& s = *setup;
  LatticeStaggeredFermion eta, psi;
  XMLBufferWriter xml;
  Veltra::ks_local_loops(s.solver, eta, psi, s.free->getLinks(), xml, true, true, false,
                         Layout::lattSize()[3], Real(0.1), n, Real(1e-8), 17,
                         Veltra::VOL_SRC_GAUSSIAN, 1, 3);
}

// The cost of a sample: calls of 2 and 6 samples, the difference over 4
// (the set-up of a call, its accumulators and final blocks, cancels).
void BM_loops_sample(benchmark::State& state) {
  benchutil::NullBuffer null;
  std::streambuf* cout = std::cout.rdbuf(&null);
  loopsCall(2);
  double two = 1e30, six = 1e30;
  for (auto _ : state) {
    const double t2 = benchutil::timedOnce([] { loopsCall(2); });
    const double t6 = benchutil::timedOnce([] { loopsCall(6); });
    two = std::min(two, t2);
    six = std::min(six, t6);
    state.SetIterationTime((t6 - t2) / 4);
  }
  std::cout.rdbuf(cout);
  state.counters["us_per_sample"] = 1e6 * (six - two) / 4;
}

void BM_loops_solve(benchmark::State& state) {
  Setup& s = *setup;
  LatticeStaggeredFermion eta, psi;
  gaussian(eta);
  const std::vector<double> times = benchutil::timeEachApplication(state, [&] {
    psi = zero;
    (*s.solver)(psi, eta);
  });
  state.counters["us_per_solve"] = 1e6 * times.front();
}

void BM_loops_over_solve(benchmark::State& state) {
  Setup& s = *setup;
  LatticeStaggeredFermion eta, psi;
  gaussian(eta);
  benchutil::NullBuffer null;
  std::streambuf* cout = std::cout.rdbuf(&null);
  loopsCall(2);
  double two = 1e30, six = 1e30, solve = 1e30;
  for (auto _ : state) {
    const double t2 = benchutil::timedOnce([] { loopsCall(2); });
    const double t6 = benchutil::timedOnce([] { loopsCall(6); });
    const double ts = benchutil::timedOnce([&] {
      psi = zero;
      (*s.solver)(psi, eta);
    });
    two = std::min(two, t2);
    six = std::min(six, t6);
    solve = std::min(solve, ts);
    state.SetIterationTime((t6 - t2) / 4 + ts);
  }
  std::cout.rdbuf(cout);
  const double sample = (six - two) / 4;
  state.counters["ratio"] = sample / solve;
  state.counters["us_per_sample"] = 1e6 * sample;
  state.counters["us_per_solve"] = 1e6 * solve;
}

void configure(benchmark::internal::Benchmark* b) {
  b->Iterations(iterations())->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_staggered", 4, 64, lattice,
                              [] { benchutil::declareTargetGrid("bench_staggered"); });
  makeSetup();
  configure(benchmark::RegisterBenchmark("BM_staggered_dslash", BM_staggered_dslash));
  configure(benchmark::RegisterBenchmark("BM_dslash", BM_dslash));
  for (int path : {simd_paths::kPortable, simd_paths::kAvx2, simd_paths::kAvx512})
    if (Veltra::staggeredPathAvailable(path))
      configure(
          benchmark::RegisterBenchmark("BM_staggered_dslash_path", BM_staggered_dslash_path)
              ->Arg(path));
  benchutil::registerTimed("BM_loops_sample", BM_loops_sample, 3);
  benchutil::registerTimed("BM_loops_solve", BM_loops_solve, 5);
  benchutil::registerTimed("BM_loops_over_solve", BM_loops_over_solve, 8);
  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
