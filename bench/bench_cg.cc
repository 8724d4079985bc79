// The conjugate-gradient solve of an even-odd preconditioned system on a
// 16^4 lattice in double precision, as the propagator solves it: the
// LinOpSysSolverCG ("CG_INVERTER", RsdCG 1e-8) over a weak-field gauge
// field, antiperiodic in time, for a point source on an odd site, from a
// zero start, on
//  BM_cg_eo_clover  EvenOddPrecCloverLinOp (Mass 0.05, clovCoeff 1), the
//                   system the targets are set for;
//  BM_cg_eo_wilson  EvenOddPrecWilsonLinOp (Mass 0.05);
//  BM_cg_eo_dwf     the even-odd Shamir domain-wall operator
//                   EvenOddPrecDWLinOpArray (N5 = 8, WilsonMass 1.8, m_q
//                   0.05) through LinOpSysSolverCGArray, for the
//                   domain-wall source of the point (P- on slice 0, P+ on
//                   slice N5-1): a fixed 50 iterations (the solve would
//                   take several hundred), since the figures are per
//                   iteration; no us_per_vectors.
//
// Counters, from the fastest of the solves:
//    iterations          CG iterations of one solve (the same on every
//                        process count, to within one);
//    us_per_iteration    the solve's time divided by its iterations;
//    us_per_operator     one application of the even-odd operator, timed
//                        in the same run: the time the solve spent in its
//                        applications (on the slowest node) over their
//                        number, so that both figures see the same state of
//                        a shared machine;
//    iteration_over_operator  the ratio of the two: an iteration applies the
//                        operator twice, so 2 plus the share of the vector
//                        work (at most 2.3 asked);
//    us_per_vectors      the vector work of one iteration alone (two norms,
//                        the residual update with its norm, the solution
//                        and direction update), timed in blocks of 20 from a
//                        barrier to the slowest node's end;
//    us_per_site_iteration  us_per_iteration over the sites of one node (for
//                        the efficiency per site of process counts).
//  BM_memory_triad       what the machine's memory gives the same process
//                        count: a[i] = b[i] + s c[i] on every node at once,
//                        over arrays of four fermion fields each (150 MB in
//                        all on 16^4, beyond the caches on any count), from
//                        a barrier to the slowest node's end.
//    GBps_per_node       the fastest pass's bytes over its time, per node.
//                        A solve that streams its fields from memory is at
//                        most this much faster per site on one process
//                        count than on another: the ratio of the figures of
//                        8 and 1 processes bounds the per-site efficiency
//                        of 8 processes on this machine.
//
// Run on one process and on eight: mpiexec -n 8 build/bench/bench_cg (eight
// processes take the grid 2 2 2 1 unless -geom names another one; --lattice
// L runs on L^4, --ls N with N slices for BM_cg_eo_dwf). Every process runs
// the same fixed iteration counts and the primary node reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <utility>
#include <vector>

#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/dwffld_w.h"
#include "actions/ferm/linop/eoprec_clover_linop_w.h"
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "bench_parallel.h"
#include "timed_operator.h"
#include "weak_field_state.h"

using namespace ZAM;

namespace {

typedef Veltra::LinearOperator<LatticeFermion> Op4;
typedef Veltra::LinearOperatorArray<LatticeFermion> Op5;
typedef multi1d<LatticeFermion> Fields;
typedef benchutil::TimedFusing<LatticeFermion> TimedOp;
class TimedOpArray : public benchutil::TimedFusing<Fields, Op5> {
 public:
  using benchutil::TimedFusing<Fields, Op5>::TimedFusing;
  int size() const override { return M->size(); }
};

typedef Veltra::Handle<const Op4> OpHandle;

// One system: its operator with a clock and its solver.
template <class TimedT, class SolverT>
struct SystemOf {
  const TimedT* timed = nullptr;
  Veltra::Handle<const SolverT> solver;
};
typedef SystemOf<TimedOp, Veltra::SystemSolver<LatticeFermion>> System;
typedef SystemOf<TimedOpArray, Veltra::SystemSolverArray<LatticeFermion>> SystemArray;

// The slices of the domain-wall system and its iterations.
int ls = 8;
constexpr int kDwfIterations = 50;

struct Setup {
  System clover, wilson;
  SystemArray dwf;
  LatticeFermion chi, psi, tmp;
  Fields chi5, psi5;
};
Setup* setup = nullptr;

System systemOf(OpHandle op) {
  Veltra::SysSolverCGParams p;
  p.RsdCG = 1e-8;
  p.MaxCG = 5000;
  System s;
  TimedOp* timed = new TimedOp(op);
  s.timed = timed;
  s.solver = Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>>(
      new Veltra::LinOpSysSolverCG(OpHandle(timed), p));
  return s;
}

SystemArray systemOf(Veltra::Handle<const Op5> op) {
  Veltra::SysSolverCGParams p;
  p.RsdCG = 1e-8;
  p.MaxCG = kDwfIterations;
  SystemArray s;
  TimedOpArray* timed = new TimedOpArray(op);
  s.timed = timed;
  s.solver = Veltra::Handle<const Veltra::SystemSolverArray<LatticeFermion>>(
      new Veltra::LinOpSysSolverCGArray(Veltra::Handle<const Op5>(timed), p));
  return s;
}

void makeSetup() {
  setup = new Setup;
  const Veltra::Handle<Veltra::WilsonTypeFermState> state = benchutil::weakFieldState();
  Veltra::CloverFermActParams cp;
  cp.Mass = 0.05;
  cp.clovCoeffR = 1.0;
  cp.clovCoeffT = 1.0;
  setup->clover = systemOf(OpHandle(new Veltra::EvenOddPrecCloverLinOp(state, cp)));
  setup->wilson = systemOf(OpHandle(new Veltra::EvenOddPrecWilsonLinOp(state, Real(0.05))));
  setup->dwf = systemOf(Veltra::Handle<const Op5>(new Veltra::EvenOddPrecDWLinOpArray(
      state, Real(1.8), Real(0.05), ls, Veltra::AnisoParam_t())));
  // A point source on the odd site (1, 0, 0, 0).
  setup->chi = zero;
  multi1d<int> x(Nd);
  x = 0;
  x[0] = 1;
  if (Layout::nodeNumber(x) == Layout::nodeNumber())
    reinterpret_cast<double*>(setup->chi.getF() + Layout::linearSiteIndex(x))[0] = 1;
  gaussian(setup->tmp);
  Fields e(ls);
  for (int k = 0; k < ls; ++k) e[k] = zero;
  e[0] = setup->chi;
  Veltra::DwfFld(setup->chi5, e, Veltra::PLUS);
  setup->psi5.resize(ls);
}

using benchutil::slowest;
double now() { return benchutil::barrierNow(); }

// The solves; the operator's share of each measured inside it. Sets the
// counters of the fastest solve and returns its time per iteration.
template <class Sys, class F>
void solveCounters(benchmark::State& state, const Sys& sys, F& psi, const F& chi,
                   bool mustConverge) {
  double best = 1e30, op = 0;
  int iterations = 0;
  for (auto _ : state) {
    psi = zero;
    sys.timed->reset();
    const double t0 = now();
    const Veltra::SystemSolverResults_t res = (*sys.solver)(psi, chi);
    const double dt = slowest(KIV_time() - t0);
    state.SetIterationTime(dt);
    if (mustConverge && !res.converged) ZAM::fatal("bench_cg: the solve did not converge");
    iterations = res.n_count;
    if (dt < best) {
      best = dt;
      op = slowest(sys.timed->seconds) / sys.timed->calls;
    }
  }
  const double perIteration = best / iterations;
  state.counters["iterations"] = iterations;
  state.counters["us_per_iteration"] = 1e6 * perIteration;
  state.counters["us_per_operator"] = 1e6 * op;
  state.counters["iteration_over_operator"] = perIteration / op;
  state.counters["us_per_site_iteration"] = 1e6 * perIteration / Layout::sitesOnNode();
}

void solveBench(benchmark::State& state, const System& sys) {
  Setup& s = *setup;
  constexpr int kBlock = 20;
  // The vector work of one iteration alone, on the odd sites: the norm of
  // M p, the residual update with its norm, the norm of M^dag s, the
  // solution and direction update.
  LatticeFermion mp = s.tmp, r = s.tmp, sres = s.tmp, p = s.tmp, x = zero;
  std::vector<double> vec;
  const Real a(1e-3), b(0.5);
  for (int k = 0; k < 5; ++k) {
    const double t0 = now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(norm2(mp, rb[1]));
      benchmark::DoNotOptimize(axpyNorm2(sres, a, mp, sres, rb[1]));
      benchmark::DoNotOptimize(norm2(r, rb[1]));
      cgUpdate(x, p, a, b, r, rb[1]);
    }
    vec.push_back(slowest(KIV_time() - t0) / kBlock);
  }
  solveCounters(state, sys, s.psi, s.chi, true);
  state.counters["us_per_vectors"] = 1e6 * *std::min_element(vec.begin(), vec.end());
}

void BM_memory_triad(benchmark::State& state) {
  const size_t m = static_cast<size_t>(Layout::sitesOnNode()) * 24 * 4;
  std::vector<double> a(m, 0.0), b(m, 1.0), c(m, 2.0);
  const double scale = 0.5;
  double best = 1e30;
  for (auto _ : state) {
    const double t0 = now();
    double* pa = a.data();
    const double* pb = b.data();
    const double* pc = c.data();
    for (size_t i = 0; i < m; ++i) pa[i] = pb[i] + scale * pc[i];
    benchmark::ClobberMemory();
    const double dt = slowest(KIV_time() - t0);
    state.SetIterationTime(dt);
    best = std::min(best, dt);
  }
  state.counters["GBps_per_node"] = 3.0 * sizeof(double) * static_cast<double>(m) / best / 1e9;
}

void BM_cg_eo_clover(benchmark::State& state) { solveBench(state, setup->clover); }
void BM_cg_eo_wilson(benchmark::State& state) { solveBench(state, setup->wilson); }
void BM_cg_eo_dwf(benchmark::State& state) {
  solveCounters(state, setup->dwf, setup->psi5, setup->chi5, false);
}

}  // namespace

int main(int argc, char** argv) {
  int lattice = 16;
  benchutil::startOnHypercube(&argc, &argv, "bench_cg", 4, 64, lattice,
                              [] { benchutil::declareTargetGrid("bench_cg"); });
  benchutil::takeIntOption(&argc, argv, "bench_cg", "--ls", 2, 64, false, ls);
  makeSetup();

  for (auto bm : {std::make_pair("BM_cg_eo_clover", BM_cg_eo_clover),
                  std::make_pair("BM_cg_eo_wilson", BM_cg_eo_wilson),
                  std::make_pair("BM_cg_eo_dwf", BM_cg_eo_dwf)})
    benchmark::RegisterBenchmark(bm.first, bm.second)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_memory_triad", BM_memory_triad)
      ->Iterations(20)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  // The solver's lines (starting, convergence, flop report, and the
  // warning of the domain-wall solve cut at its fixed count) would spoil
  // the table.
  benchutil::runDroppingSolverText(&argc, argv);
  delete setup;
  setup = nullptr;
  ZAM_finalize();
  return 0;
}
