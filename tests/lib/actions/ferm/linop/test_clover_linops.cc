// What the even-odd and unpreconditioned clover operators are checked for
// together, on 4^3 x 8 and on 1, 2 and 4 processes: adjoints and gamma_5
// hermiticity, gauge covariance, flop counts, and the Schur-complement
// force, the unpreconditioned force and the force of ln det A_ee against
// finite differences.
#include <gtest/gtest.h>

#include "clover_linop_test_util.h"

namespace {

using namespace cloverlinoptest;

TEST_F(CloverOps, AdjointsAndGamma5Hermiticity) {
  const State s = antiperiodicState(u);
  const EvenOddPrecCloverLinOp eo(s, p);
  const UnprecCloverLinOp un(s, p);
  expectAdjoint(eo, a, b, "even-odd clover");
  expectAdjoint(un, a, b, "clover");
  expectGamma5Hermitian(eo, b, "even-odd clover");
  expectGamma5Hermitian(un, b, "clover");
}

// M[U^g] (g psi) = g (M[U] psi) for both operators.
TEST_F(CloverOps, GaugeCovariance) {
  const LatticeColorMatrix g = randomTransformation(79);
  const Gauge ug = transformed(u, g);
  const LatticeFermion gb = transformed(g, b);
  LatticeFermion x, y;
  UnprecCloverLinOp(antiperiodicState(u), p)(x, b, PLUS);
  UnprecCloverLinOp(antiperiodicState(ug), p)(y, gb, PLUS);
  EXPECT_LE(maxDiff(y, transformed(g, x)), 1e-13);
  EvenOddPrecCloverLinOp(antiperiodicState(u), p)(x, b, MINUS);
  EvenOddPrecCloverLinOp(antiperiodicState(ug), p)(y, gb, MINUS);
  EXPECT_LE(maxDiff(y, transformed(g, x), rb[1]), 1e-13);
}

TEST_F(CloverOps, FlopCounts) {
  const State s = periodicState(u);
  const unsigned long sites = ZAM::Layout::sitesOnNode();
  EXPECT_EQ(EvenOddPrecCloverLinOp(s, p).nFlops(), sites / 2 * 3792);
  EXPECT_EQ(UnprecCloverLinOp(s, p).nFlops(), sites * 1920);
  Veltra::ZAMCloverTerm A;
  A.create(s, p);
  EXPECT_EQ(A.nFlops(), 552u);
}

TEST_F(CloverOps, ForcesMatchFiniteDifferences) {
  const ForceCheck f;
  const Creator c = antiperiodicCreator();
  const State s0((*c)(u));
  const Gauge& links = s0->getLinks();
  f.expectForce<EvenOddPrecCloverLinOp>(c, u, p, links, a, b, false);
  f.expectLogDetForce<EvenOddPrecCloverLinOp>(c, u, p, links);
  f.expectForce<UnprecCloverLinOp>(c, u, p, links, a, b, false);
}

}  // namespace
