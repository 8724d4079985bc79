// The Kalkreuter-Simma driver EigSpecRitzKS, as RITZ_KS_HERM_WILSON runs
// it, for the 8 lowest eigenpairs of M^dag M = H^2 (H = gamma5 M, M the
// unpreconditioned Wilson operator of mass 0.1 on a weak-field gauge field,
// antiperiodic in time) on an 8^4 lattice: 2 extra vectors, relative and
// absolute gradient tolerance 1e-6, from the same gaussian start vectors
// every time.
//
//  BM_ritz_ks  counters, from the fastest of the solves:
//    operator_applications  applications of M^dag M in one solve (the same
//                        on every process count, to within a few);
//    us_per_application  the time the solve spent inside them (on the
//                        slowest node) over their number;
//    us_total            the whole solve;
//    us_outside_over_inside  the solve's time outside the applications
//                        over the time inside them: the vector work of the
//                        minimisations, projections and rotations per
//                        unit of operator work (asked: at most 1).
//
// Run on one process and on four: mpiexec -n 4 build/bench/bench_eig
// (--lattice L runs on L^4). Every process runs the same solves and the
// primary node reports.
#include <benchmark/benchmark.h>

#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "bench_parallel.h"
#include "meas/eig/eig_spec.h"
#include "timed_operator.h"
#include "weak_field_state.h"

using namespace ZAM;

namespace {

typedef Veltra::LinearOperator<LatticeFermion> Op;
typedef Veltra::Handle<const Op> OpHandle;
typedef benchutil::Timed<Op, LatticeFermion> TimedOp;

constexpr int kEig = 8, kDummy = 2;

struct Setup {
  const TimedOp* MdagM = nullptr;
  OpHandle held;
  multi1d<LatticeFermion> start;
};
Setup* setup = nullptr;

void makeSetup() {
  setup = new Setup;
  const Veltra::Handle<Veltra::WilsonTypeFermState> state = benchutil::weakFieldState();
  const OpHandle M(new Veltra::UnprecWilsonLinOp(state, Real(0.1)));
  TimedOp* timed = new TimedOp(OpHandle(new Veltra::MdagMLinOp<LatticeFermion>(M)));
  setup->MdagM = timed;
  setup->held = OpHandle(timed);
  setup->start.resize(kEig + kDummy);
  for (int i = 0; i < kEig + kDummy; ++i) gaussian(setup->start[i]);
}

void BM_ritz_ks(benchmark::State& state) {
  const TimedOp& A = *setup->MdagM;
  const Real rsd(1e-6);
  double best = 1e30, inside = 0;
  long applications = 0;
  for (auto _ : state) {
    multi1d<LatticeFermion> psi = setup->start;
    multi1d<Real> lambda(kEig + kDummy);
    lambda = Real(1.0);
    int n_cg_tot = 0, n_KS = 0, n_jacob = 0;
    XMLBufferWriter xml;
    A.reset();
    const double t0 = benchutil::barrierNow();
    Veltra::EigSpecRitzKS(A, lambda, psi, kEig, kDummy, 10, 1, 50, 200, Real(0.1), 20000, rsd,
                          rsd, Real(1e-12), true, n_cg_tot, n_KS, n_jacob, xml);
    const double dt = benchutil::slowest(KIV_time() - t0);
    state.SetIterationTime(dt);
    if (dt < best) {
      best = dt;
      inside = benchutil::slowest(A.seconds);
      applications = A.calls;
    }
  }
  state.counters["operator_applications"] = static_cast<double>(applications);
  state.counters["us_per_application"] = 1e6 * inside / static_cast<double>(applications);
  state.counters["us_total"] = 1e6 * best;
  state.counters["us_outside_over_inside"] = (best - inside) / inside;
}

}  // namespace

int main(int argc, char** argv) {
  int lattice = 8;
  benchutil::startOnHypercube(&argc, &argv, "bench_eig", 4, 32, lattice, [] {});
  makeSetup();
  benchutil::registerTimed("BM_ritz_ks", BM_ritz_ks, 3);
  // The solver's progress lines would spoil the table.
  benchutil::runDroppingSolverText(&argc, argv);
  delete setup;
  setup = nullptr;
  ZAM_finalize();
  return 0;
}
