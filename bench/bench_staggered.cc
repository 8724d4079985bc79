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
// site: it moves fewer numbers per site.
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_staggered
// (eight processes take the grid 2 2 2 1 unless -geom names another one;
// --lattice L runs on L^4).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "actions/ferm/fermacts/asqtad_fermact_s.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "bench_parallel.h"

using namespace ZAM;

namespace {

int lattice = 16;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticeStaggeredFermion spsi, schi;
  LatticeFermion wpsi, wchi;
  Veltra::ZAMStaggeredDslash* stag = nullptr;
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
  s.wilson = new Veltra::VEKWilsonDslash(
      Veltra::Handle<Veltra::WilsonTypeFermState>(new Veltra::PeriodicFermState(s.u)));
}

void releaseSetup() {
  delete setup->stag;
  delete setup->wilson;
  delete setup;
  setup = nullptr;
}

void BM_staggered_dslash(benchmark::State& state) {
  benchutil::timeOperator(
      state, [] { (*setup->stag)(setup->schi, setup->spsi, Veltra::PLUS); }, 1146.0 * sites(),
      setup->stag->usesStencil() ? "site pass" : "shifts");
}

void BM_dslash(benchmark::State& state) {
  benchutil::timeOperator(
      state, [] { (*setup->wilson)(setup->wchi, setup->wpsi, Veltra::PLUS); }, 1320.0 * sites(),
      "kernel");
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
  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
