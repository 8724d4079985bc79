// The overlap operator, single and double pass, on 1, 2 and 4 processes:
// Ginsparg-Wilson at m = 0, gamma5-hermiticity and the adjoint,
// D(m) = (1 - m) D(0) + m.
#include <gtest/gtest.h>

#include "overlap_linops_test_util.h"

namespace {

using namespace overlaplinoptest;

// ---- The overlap operator ----------------------------------------------------------------
TEST_F(Overlap, GinspargWilsonAndGamma5Hermiticity) {
  for (bool dbl : {false, true}) {
    const OpH D = make(kOverlap, dbl, 0.0);
    // gamma5 D + D gamma5 = 2 D gamma5 D.
    const LatticeFermion g5a = ZAM::Gamma(15) * a;
    const LatticeFermion Da = apply(*D, a, PLUS), Dg5a = apply(*D, g5a, PLUS);
    const LatticeFermion g5Da = ZAM::Gamma(15) * Da;
    const LatticeFermion lhs = g5Da + Dg5a;
    const LatticeFermion g5Da2 = ZAM::Gamma(15) * Da;
    const LatticeFermion rhs = ZAM::Real(2) * apply(*D, g5Da2, PLUS);
    EXPECT_LE(relNorm(lhs, rhs), 1e-7) << "double pass " << dbl;
    // D^dag = gamma5 D gamma5.
    const LatticeFermion Dd = apply(*D, a, MINUS), g5Dg5 = ZAM::Gamma(15) * Dg5a;
    EXPECT_LE(relNorm(Dd, g5Dg5), 1e-8) << "double pass " << dbl;
  }
}

TEST_F(Overlap, AdjointAndMassDependence) {
  const OpH D0 = make(kOverlap, false, 0.0);
  const LatticeFermion D0a = apply(*D0, a, PLUS);
  for (double m : {0.1, -0.4, 0.7}) {
    const OpH D = make(kOverlap, false, m);
    const LatticeFermion Da = apply(*D, a, PLUS), Ddb = apply(*D, b, MINUS);
    EXPECT_LE(relDist(inner(b, Da), inner(Ddb, a)), 1e-8) << "m " << m;
    const LatticeFermion expect = ZAM::Real(1 - m) * D0a + ZAM::Real(m) * a;
    EXPECT_LE(relNorm(Da, expect), 1e-8) << "m " << m;
  }
}

}  // namespace
