// The five-dimensional domain-wall operators on a 16^4 lattice with N5 = 8
// slices, in double precision, beside the four-dimensional hopping term of
// the same run:
//  BM_dwf_dslash  the array Wilson hopping term VEKWilsonDslashArray on all
//                 slices and both checkerboards (one kernel call per
//                 checkerboard for all slices);
//  BM_eo_dwf      the even-odd Shamir operator EvenOddPrecDWLinOpArray
//                 (WilsonMass 1.8, m_q 0.05, a periodic state) on the odd
//                 checkerboard of every slice, as a solver applies it: two
//                 hopping applications, the exact diagonal inverse and the
//                 diagonal block;
//  BM_eo_nef      the even-odd NEF operator EvenOddPrecNEFDWLinOpArray
//                 (b5 1.5, c5 0.5, otherwise as BM_eo_dwf) in the same way:
//                 two hopping applications and three passes over the slices
//                 (the fifth-dimension mixing of the first hopping block,
//                 the exact diagonal inverse with the second one's mixing
//                 folded in, the diagonal block); at most 1.3 times
//                 BM_eo_dwf asked;
//  BM_eo_contfrac the even-odd continued-fraction overlap operator
//                 ZAMEvenOddPrecOvlapContFrac5DLinOpArray of an even degree
//                 ls (OverMass 1.8, m_q 0.05, unit weights and couplings):
//                 N5 = ls + 1 slices, the last without a hopping term, so
//                 its two hopping applications cover ls slices as
//                 BM_eo_dwf's do, and two fused passes over the N5 slices
//                 (the exact inverse with the hopping factor folded in, the
//                 diagonal block minus the hopped field); its counters are
//                 per site and slice of its N5 slices, gflops from nFlops;
//  BM_dslash      the four-dimensional hopping term on the whole lattice,
//                 as bench_wilson times it;
//  BM_dwf_over_dslash  the two hopping terms in turn, one application of
//                 each per iteration, so that both see the same state of a
//                 shared machine: counters ratio (the fastest 5D
//                 application per site and slice over the fastest 4D one
//                 per site), us_per_site_5d and us_per_site_4d.
// Each application is timed alone, from a barrier to the end on the
// slowest node. Counters: us_per_site, the fastest application over the
// sites of one node and, for the five-dimensional ones, over the slices
// too (a 4D site of one slice); us_per_site_median the same for the median
// application; gflops the node's rate in the fastest application (1320 a
// site and slice for the hopping terms, the operator's nFlops for
// BM_eo_dwf, for BM_eo_nef two hopping terms and 384 a site and slice of
// one checkerboard for its passes). BM_dwf_dslash's us_per_site against
// BM_dslash's is the cost of the five-dimensional form per site and slice.
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_dwf
// (eight processes take the grid 2 2 2 1 unless -geom names another one);
// --lattice L runs on L^4, --ls N with N slices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/eoprec_nef_linop_array_w.h"
#include "actions/ferm/linop/eoprec_ovlap_contfrac5d_linop_array_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "bench_parallel.h"

using namespace ZAM;

namespace {

int lattice = 16;
int ls = 8;

struct Setup {
  Veltra::Handle<Veltra::WilsonTypeFermState> state;
  Veltra::VEKWilsonDslash* d4 = nullptr;
  Veltra::VEKWilsonDslashArray* d5 = nullptr;
  Veltra::EvenOddPrecDWLinOpArray* eo = nullptr;
  Veltra::EvenOddPrecNEFDWLinOpArray* nef = nullptr;
  Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray* contfrac = nullptr;
  multi1d<LatticeFermion> psiCF, chiCF;  // the continued fraction's N5 = ls + 1 slices
  LatticeFermion psi, chi;
  multi1d<LatticeFermion> psi5, chi5;
};
Setup* setup = nullptr;

double sites() { return Layout::sitesOnNode(); }

// About two seconds of work at 0.15 us a site and slice.
int iterations(int slices) {
  return std::clamp(static_cast<int>(12000000 / (sites() * slices)), 20, 4000);
}

void makeSetup() {
  setup = new Setup;
  Setup& s = *setup;
  multi1d<LatticeColorMatrix> u(Nd);
  for (int mu = 0; mu < Nd; ++mu) gaussian(u[mu]);
  s.state = Veltra::Handle<Veltra::WilsonTypeFermState>(new Veltra::PeriodicFermState(u));
  s.d4 = new Veltra::VEKWilsonDslash(s.state);
  s.d5 = new Veltra::VEKWilsonDslashArray(s.state, ls);
  s.eo = new Veltra::EvenOddPrecDWLinOpArray(s.state, Real(1.8), Real(0.05), ls,
                                             Veltra::AnisoParam_t());
  s.nef = new Veltra::EvenOddPrecNEFDWLinOpArray(s.state, Real(1.8), Real(1.5), Real(0.5),
                                                 Real(0.05), ls);
  multi1d<Real> alpha(ls), beta(ls + 1);
  alpha = Real(1.0);
  beta = Real(1.0);
  beta[ls] = Real(0.0);
  s.contfrac = new Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray(
      s.state, Real(0.05), Real(1.8), ls + 1, Real(1.0), alpha, beta, true);
  s.psiCF.resize(ls + 1);
  s.chiCF.resize(ls + 1);
  for (int k = 0; k <= ls; ++k) {
    benchutil::fillWords(s.psiCF[k], 2 + k);
    s.chiCF[k] = zero;
  }
  benchutil::fillWords(s.psi, 1);
  s.chi = zero;
  s.psi5.resize(ls);
  s.chi5.resize(ls);
  for (int k = 0; k < ls; ++k) {
    benchutil::fillWords(s.psi5[k], 2 + k);
    s.chi5[k] = zero;
  }
}

void releaseSetup() {
  delete setup->contfrac;
  delete setup->nef;
  delete setup->eo;
  delete setup->d5;
  delete setup->d4;
  delete setup;
  setup = nullptr;
}

// timeEachApplication, then the counters per site of the node and slice.
template <class Op>
void timePerSiteAndSlice(benchmark::State& state, Op op, int slices, double flops) {
  const std::vector<double> times = benchutil::timeEachApplication(state, op);
  const double n = sites() * slices;
  state.counters["us_per_site"] = 1e6 * times.front() / n;
  state.counters["us_per_site_median"] = 1e6 * times[times.size() / 2] / n;
  state.counters["gflops"] = 1e-9 * flops / times.front();
  state.SetLabel(wfm_path_name(wfm_get_path()));
}

void BM_dwf_dslash(benchmark::State& state) {
  Setup& s = *setup;
  timePerSiteAndSlice(
      state, [&] { (*s.d5)(s.chi5, s.psi5, Veltra::PLUS); }, ls, 1320.0 * sites() * ls);
}

void BM_eo_dwf(benchmark::State& state) {
  Setup& s = *setup;
  timePerSiteAndSlice(
      state, [&] { (*s.eo)(s.chi5, s.psi5, Veltra::PLUS); }, ls, double(s.eo->nFlops()));
}

void BM_eo_nef(benchmark::State& state) {
  Setup& s = *setup;
  const double half = sites() / 2;
  timePerSiteAndSlice(
      state, [&] { (*s.nef)(s.chi5, s.psi5, Veltra::PLUS); }, ls,
      (2 * 1320.0 + 384.0) * half * ls);
}

void BM_eo_contfrac(benchmark::State& state) {
  Setup& s = *setup;
  timePerSiteAndSlice(
      state, [&] { (*s.contfrac)(s.chiCF, s.psiCF, Veltra::PLUS); }, ls + 1,
      double(s.contfrac->nFlops()));
}

void BM_dslash(benchmark::State& state) {
  Setup& s = *setup;
  timePerSiteAndSlice(
      state, [&] { (*s.d4)(s.chi, s.psi, Veltra::PLUS); }, 1, 1320.0 * sites());
}

void BM_dwf_over_dslash(benchmark::State& state) {
  Setup& s = *setup;
  const auto d5 = [&] { (*s.d5)(s.chi5, s.psi5, Veltra::PLUS); };
  const auto d4 = [&] { (*s.d4)(s.chi, s.psi, Veltra::PLUS); };
  for (int k = 0; k < 3; ++k) {
    d5();
    d4();
  }
  double best5 = 1e30, best4 = 1e30;
  for (auto _ : state) {
    const double t5 = benchutil::timedOnce(d5), t4 = benchutil::timedOnce(d4);
    best5 = std::min(best5, t5);
    best4 = std::min(best4, t4);
    state.SetIterationTime(t5 + t4);
  }
  state.counters["us_per_site_5d"] = 1e6 * best5 / (sites() * ls);
  state.counters["us_per_site_4d"] = 1e6 * best4 / sites();
  state.counters["ratio"] = (best5 / ls) / best4;
  state.SetLabel(wfm_path_name(wfm_get_path()));
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_dwf", 4, 64, lattice,
                              [] { benchutil::declareTargetGrid("bench_dwf"); });
  benchutil::takeIntOption(&argc, argv, "bench_dwf", "--ls", 1, 64, false, ls);
  makeSetup();
  wfm_set_path(wfm_best_path());

  const struct {
    const char* name;
    void (*fn)(benchmark::State&);
    int slices;
  } rows[] = {{"BM_dwf_dslash", BM_dwf_dslash, ls}, {"BM_eo_dwf", BM_eo_dwf, ls},
              {"BM_eo_nef", BM_eo_nef, ls},
              {"BM_eo_contfrac", BM_eo_contfrac, ls + 1}, {"BM_dslash", BM_dslash, 1},
              {"BM_dwf_over_dslash", BM_dwf_over_dslash, ls + 1}};
  for (const auto& r : rows)
    benchmark::RegisterBenchmark(r.name, r.fn)
        ->Iterations(iterations(r.slices))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::AddCustomContext("ls", std::to_string(ls));
  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
