// The propagator solver of the unpreconditioned continued-fraction overlap
// action on a 4^3 x 4 lattice (random links, the Wilson kernel of mass 0.5
// whose |H| lies in [0.5, 8.5]), on 1, 2 and 4 processes. A continued
// fraction and a partial fraction of one rational function are one
// operator: the solution equals the subtracted propagator (D^-1 - 1) chi /
// (1 - m) of the four-dimensional overlap action
// OVERLAP_PARTIAL_FRACTION_4D with the same Zolotarev approximation, mass
// and kernel (IsChiral false: its chiral shortcut is exact only for a true
// sign function). The reported residual is that of the five-dimensional
// system, small against the source.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "overlap_test_util.h"
#include "unprec_ovlap_contfrac5d_test_util.h"

namespace {

using namespace contfractest;

std::string partFracGroup(int deg, double m, double lo, double hi) {
  return "<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>" + num(m) + "</Mass><RatPolyDeg>" +
         std::to_string(deg) + "</RatPolyDeg><ApproxMin>" + num(lo) + "</ApproxMin><ApproxMax>" +
         num(hi) + "</ApproxMax><InnerSolve><MaxCG>3000</MaxCG><RsdCG>1e-12</RsdCG></InnerSolve>" +
         "<IsChiral>false</IsChiral>" + kAux + kBoundary;
}

// The solution of each solver for the source chi from a zero start.
LatticeFermion solved(const Veltra::WilsonFermionAction& S, const statestest::Gauge& u,
                      const LatticeFermion& chi, double rsd, Veltra::SystemSolverResults_t& res) {
  LatticeFermion psi = ZAM::zero;
  statestest::coutOf([&] {
    const Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> Q(
        S.qprop(stateOf(S, u), invertParam(cgGroup(rsd, 3000))));
    res = (*Q)(psi, chi);
  });
  return psi;
}

TEST_F(DWF, PropagatorEqualsThePartialFractionOverlap) {
  const double lo = 0.5, hi = 8;  // eps = 1/16, exact in single precision
  const LatticeFermion chi = randomFermion(71);
  for (int deg : {5, 6}) {
    for (double m : {0.0, 0.3}) {
      SCOPED_TRACE("degree " + std::to_string(deg) + " mass " + num(m));
      const ContFrac S = contFrac(contFracGroup(deg, m, zolotarevApproximation(lo, hi)));
      Veltra::Handle<Veltra::WilsonFermionAction> P;
      statestest::coutOf([&] { P = action(partFracGroup(deg, m, lo, hi)); });
      Veltra::SystemSolverResults_t rc, rp;
      const LatticeFermion cf = solved(*S, hot, chi, 1e-11, rc);
      const LatticeFermion pf = solved(*P, hot, chi, 1e-11, rp);
      EXPECT_LE(overlaptest::relNorm(cf, pf), 1e-8);
      EXPECT_GT(rc.n_count, 0);
      // The five-dimensional residual against |gamma5 chi| = |chi|.
      EXPECT_LE(toDouble(rc.resid), 1e-8 * linoptest::norm(chi));
    }
  }
}

}  // namespace
