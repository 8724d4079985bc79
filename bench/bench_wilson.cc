// The Wilson hopping-term kernel on a 16^4 lattice in double precision:
//  BM_dslash           D on the whole lattice (both checkerboards), the
//                      widest site loops the processor runs;
//  BM_dslash_path/<p>  the same on each site loop (portable, avx2, avx512);
//  BM_eo_wilson        the even-odd preconditioned Wilson operator
//                      EvenOddPrecWilsonLinOp (Mass 0.1, a periodic state)
//                      on the odd checkerboard, fact psi - 1/(4 fact) D_oe
//                      D_eo psi: two hopping applications, one fused update
//                      and the boundary condition, as a solver applies it.
// Each application is timed alone, from a barrier to the end on the
// slowest node; the time column is their mean. Counters: us_per_site, the
// fastest application divided by the sites of one node (both
// checkerboards; for BM_eo_wilson too, whose work is one whole-lattice D),
// us_per_site_median the same for the median application, and gflops the
// node's floating-point rate in the fastest application (1320 a site for
// D, 2712 an odd site for the even-odd operator).
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_wilson
// (eight processes take the grid 2 2 2 1 unless -geom names another one;
// --lattice L runs on L^4). For BM_dslash the links are packed and the
// kernel started as the hopping terms do it (VEKDslashEnv). Every process runs the same fixed
// iteration counts (an application is collective) and the primary node
// reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/vek_dslash_env.h"
#include "bench_parallel.h"
#include "kiv.h"

using namespace ZAM;

namespace {

// The lattice extent; --lattice L (even, 4 to 64) picks another one.
int lattice = 16;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  double* links = nullptr;
  LatticeFermion psi, chi;
  WilsonArg arg;
  Veltra::EvenOddPrecWilsonLinOp* eo = nullptr;
};

Setup* setup = nullptr;

int sites() { return Layout::sitesOnNode(); }
int64_t half() { return sites() / 2; }
double* words(LatticeFermion& f) { return reinterpret_cast<double*>(f.getF()); }

// About two seconds of work at 0.15 us a site.
int iterations() { return std::clamp(12000000 / sites(), 50, 4000); }

void makeSetup() {
  setup = new Setup;
  Setup& s = *setup;
  s.u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) gaussian(s.u[mu]);
  const size_t bytes = static_cast<size_t>(sites()) * 576;
  s.links = static_cast<double*>(
      Allocator::theZAMAllocator::Instance().allocate(bytes, Allocator::MemoryPoolHint(1)));
  const double unscaled[Nd] = {1, 1, 1, 1};
  Veltra::VEKDslashEnv::packLinks(s.u, unscaled, s.links);
  gaussian(s.psi);
  s.chi = zero;
  Veltra::VEKDslashEnv::fillArg(s.arg);
  Veltra::VEKDslashEnv::acquire(s.arg);
  s.eo = new Veltra::EvenOddPrecWilsonLinOp(
      Veltra::Handle<Veltra::WilsonTypeFermState>(new Veltra::PeriodicFermState(s.u)),
      Real(0.1));
}

void releaseSetup() {
  delete setup->eo;
  Veltra::VEKDslashEnv::release(setup->arg);
  Allocator::theZAMAllocator::Instance().free(setup->links);
  delete setup;
  setup = nullptr;
}

void dslash() {
  Setup& s = *setup;
  wfm_dslash(words(s.chi), s.links, words(s.psi) + 24 * half(), 1, 0);
  wfm_dslash(words(s.chi) + 24 * half(), s.links, words(s.psi), 0, 0);
}

// The even-odd Wilson operator on the odd sites.
void eoWilson() {
  Setup& s = *setup;
  (*s.eo)(s.chi, s.psi, Veltra::PLUS);
}

// The fastest application (the machine may be shared) and the median one.
template <class Op>
void timeApplications(benchmark::State& state, Op op, double flops) {
  benchutil::timeOperator(state, op, flops, wfm_path_name(wfm_get_path()));
}

void BM_dslash(benchmark::State& state) {
  wfm_set_path(wfm_best_path());
  timeApplications(state, dslash, 1320.0 * sites());
}

void BM_dslash_path(benchmark::State& state) {
  wfm_set_path(static_cast<int>(state.range(0)));
  timeApplications(state, dslash, 1320.0 * sites());
  wfm_set_path(wfm_best_path());
}

void BM_eo_wilson(benchmark::State& state) {
  wfm_set_path(wfm_best_path());
  timeApplications(state, eoWilson, double(setup->eo->nFlops()));
}

void configure(benchmark::internal::Benchmark* b) {
  b->Iterations(iterations())->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_wilson", 4, 64, lattice,
                              [] { benchutil::declareTargetGrid("bench_wilson"); });
  makeSetup();

  configure(benchmark::RegisterBenchmark("BM_dslash", BM_dslash));
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512})
    if (wfm_path_available(path))
      configure(benchmark::RegisterBenchmark("BM_dslash_path", BM_dslash_path)->Arg(path));
  configure(benchmark::RegisterBenchmark("BM_eo_wilson", BM_eo_wilson));

  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
