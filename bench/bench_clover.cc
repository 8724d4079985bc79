// The clover operators on a 16^4 lattice in double precision:
//  BM_clover            the unpreconditioned clover operator UnprecCloverLinOp
//                       on the whole lattice, A psi - D psi / 2, with the
//                       widest site loops the processor runs;
//  BM_eo_clover         the even-odd clover operator EvenOddPrecCloverLinOp
//                       on the odd checkerboard, A_oo psi - D_oe A_ee^-1
//                       D_eo psi / 4, as a solver applies it;
//  BM_clover_path/<p>   BM_clover with each clover site loop (portable,
//                       avx2, avx512), the hopping term on its widest;
//  BM_clover_term/<p>   the clover term alone on both checkerboards with
//                       each site loop.
// Mass 0.1, clovCoeff 1, a periodic state on random SU(3) links. Each
// application is timed alone, from a barrier to the end on the slowest
// node; the time column is their mean. Counters: us_per_site, the fastest
// application divided by the sites of one node (both checkerboards, for
// BM_eo_clover too), us_per_site_median the same for the median one, and
// gflops the node's rate in the fastest application (the operators' nFlops:
// 1920 a site, 3792 an odd site; 552 a site for the term).
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_clover
// (eight processes take the grid 2 2 2 1 unless -geom names another one;
// --lattice L runs on L^4). Every process runs the same fixed iteration
// counts (an application is collective) and the primary node reports.
#include <algorithm>
#include <string>
#include <utility>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/unprec_clover_linop_w.h"
#include "bench_parallel.h"
#include "util/gauge/reunit.h"

using namespace ZAM;

namespace {

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticeFermion psi, chi;
  Veltra::UnprecCloverLinOp* un = nullptr;
  Veltra::EvenOddPrecCloverLinOp* eo = nullptr;
  Veltra::ZAMCloverTerm* term = nullptr;
};

Setup* setup = nullptr;

// The lattice extent; --lattice L (even, 4 to 64) picks another one.
int lattice = 16;

int sites() { return Layout::sitesOnNode(); }

// About two seconds of work at 0.2 us a site.
int iterations() { return std::clamp(10000000 / sites(), 50, 4000); }

void makeSetup() {
  setup = new Setup;
  Setup& s = *setup;
  s.u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    gaussian(s.u[mu]);
    Veltra::reunit(s.u[mu]);
  }
  gaussian(s.psi);
  s.chi = zero;
  Veltra::CloverFermActParams p;
  p.Mass = 0.1;
  p.clovCoeffR = 1.0;
  p.clovCoeffT = 1.0;
  const Veltra::Handle<Veltra::WilsonTypeFermState> state(new Veltra::PeriodicFermState(s.u));
  s.un = new Veltra::UnprecCloverLinOp(state, p);
  s.eo = new Veltra::EvenOddPrecCloverLinOp(state, p);
  s.term = new Veltra::ZAMCloverTerm;
  s.term->create(state, p);
}

void releaseSetup() {
  delete setup->term;
  delete setup->eo;
  delete setup->un;
  delete setup;
  setup = nullptr;
}

void unprecClover() { (*setup->un)(setup->chi, setup->psi, Veltra::PLUS); }
void eoClover() { (*setup->eo)(setup->chi, setup->psi, Veltra::PLUS); }
void cloverTerm() { (*setup->term)(setup->chi, setup->psi, Veltra::PLUS); }

template <class Op>
void timeApplications(benchmark::State& state, Op op, double flops) {
  benchutil::timeOperator(state, op, flops,
                              std::string(wfm_path_name(wfm_get_path())) + "/" +
                                  wfm_path_name(Veltra::cloverGetPath()));
}

void useBestPaths() {
  wfm_set_path(wfm_best_path());
  Veltra::cloverSetPath(Veltra::cloverBestPath());
}

void BM_clover(benchmark::State& state) {
  useBestPaths();
  timeApplications(state, unprecClover, double(setup->un->nFlops()));
}

void BM_eo_clover(benchmark::State& state) {
  useBestPaths();
  timeApplications(state, eoClover, double(setup->eo->nFlops()));
}

void BM_clover_path(benchmark::State& state) {
  useBestPaths();
  Veltra::cloverSetPath(static_cast<int>(state.range(0)));
  timeApplications(state, unprecClover, double(setup->un->nFlops()));
  useBestPaths();
}

void BM_clover_term(benchmark::State& state) {
  useBestPaths();
  Veltra::cloverSetPath(static_cast<int>(state.range(0)));
  timeApplications(state, cloverTerm, 552.0 * sites());
  useBestPaths();
}

void configure(benchmark::internal::Benchmark* b) {
  b->Iterations(iterations())->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_clover", 4, 64, lattice,
                              [] { benchutil::declareTargetGrid("bench_clover"); });
  makeSetup();

  configure(benchmark::RegisterBenchmark("BM_clover", BM_clover));
  configure(benchmark::RegisterBenchmark("BM_eo_clover", BM_eo_clover));
  for (auto bm : {std::make_pair("BM_clover_path", BM_clover_path),
                  std::make_pair("BM_clover_term", BM_clover_term)})
    for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512})
      if (Veltra::cloverPathAvailable(path))
        configure(benchmark::RegisterBenchmark(bm.first, bm.second)->Arg(path));
  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
