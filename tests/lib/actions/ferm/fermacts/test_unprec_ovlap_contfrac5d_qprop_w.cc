// The propagator solver of the unpreconditioned continued-fraction overlap
// action on a 4^3 x 4 lattice (random links), on 1, 2 and 4 processes. A
// continued fraction and a partial fraction of one rational function are
// one operator, and the even-odd split does not change the operator it
// solves: for the same Zolotarev approximation, mass and kernel the
// solution equals the subtracted propagator (D^-1 - 1) chi / (1 - m) of
// the four-dimensional overlap action OVERLAP_PARTIAL_FRACTION_4D (IsChiral
// false: its chiral shortcut is exact only for a true sign function) and
// the solution of the even-odd action OVERLAP_CONTINUED_FRACTION_5D. The
// reported residual is that of the five-dimensional system, small against
// the source.
#include <gtest/gtest.h>

#include <cmath>

#include "contfrac_fermacts_test_util.h"
#include "overlap_test_util.h"
#include "unprec_ovlap_contfrac5d_test_util.h"

namespace {

using namespace unpreccftest;
using contfractest::cfGroup;
using contfractest::kOverMass;
using contfractest::partFracGroup;

constexpr double kRsd = 1e-11;

// The solution of the action's solver for the source chi from a zero start.
LatticeFermion solved(const Veltra::WilsonFermionAction& S, const statestest::Gauge& u,
                      const LatticeFermion& chi, Veltra::SystemSolverResults_t& res) {
  LatticeFermion psi = ZAM::zero;
  statestest::coutOf([&] {
    const Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> Q(
        S.qprop(stateOf(S, u), invertParam(cgGroup(kRsd, 5000))));
    res = (*Q)(psi, chi);
  });
  return psi;
}

TEST_F(DWF, PropagatorEqualsThePartialFractionAndTheEvenOddOne) {
  const double lo = 0.5, hi = 8;  // eps = 1/16, exact in single precision
  const LatticeFermion chi = randomFermion(71);
  for (int deg : {5, 6}) {
    for (double m : {0.0, 0.3}) {
      SCOPED_TRACE("degree " + std::to_string(deg) + " mass " + num(m));
      const std::string approximation = zolotarevApproximation(lo, hi);
      const ContFrac S = contFrac(contFracGroup(deg, m, approximation, auxGroup(-kOverMass)));
      Veltra::SystemSolverResults_t res;
      const LatticeFermion psi = solved(*S, hot, chi, res);
      EXPECT_GT(res.n_count, 0);
      // The five-dimensional residual against |gamma5 chi| = |chi|.
      EXPECT_LE(toDouble(res.resid), 1e-8 * linoptest::norm(chi));
      for (const std::string& other :
           {partFracGroup(m, deg, lo, hi), cfGroup(m, deg, approximation)}) {
        Veltra::Handle<Veltra::WilsonFermionAction> P;
        statestest::coutOf([&] { P = action(other); });
        Veltra::SystemSolverResults_t ignored;
        EXPECT_LE(overlaptest::relNorm(psi, solved(*P, hot, chi, ignored)), 1e-8) << other;
      }
    }
  }
}

}  // namespace
