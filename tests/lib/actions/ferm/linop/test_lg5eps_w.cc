// The sign function gamma5 eps(H), single and double pass, on 1, 2 and 4
// processes: eps(H)^2 = 1 on random sources to the fraction's accuracy,
// eps(H) hermitian; MINUS on psi is bit for bit PLUS on gamma5 psi.
#include <gtest/gtest.h>

#include "overlap_linops_test_util.h"

namespace {

using namespace overlaplinoptest;

// ---- The sign function -------------------------------------------------------------------
TEST_F(Overlap, SignSquaredIsOneForBothSolves) {
  for (bool dbl : {false, true}) {
    const OpH E = make(kSign, dbl);
    // eps(H)^2 a = eps(H) gamma5 (gamma5 eps(H) a): MINUS after PLUS.
    const LatticeFermion once = apply(*E, a, PLUS), twice = apply(*E, once, MINUS);
    EXPECT_LE(relNorm(twice, a), 1e-7) << "double pass " << dbl;
    // eps(H) commutes with H and is hermitian: <b, eps a> = <eps b, a>.
    const Cd l = inner(b, eps(*E, a)), r = inner(eps(*E, b), a);
    EXPECT_LE(relDist(l, r), 1e-8) << "double pass " << dbl;
  }
}

TEST_F(Overlap, MinusIsPlusOnGamma5Source) {
  const LatticeFermion g5a = ZAM::Gamma(15) * a;
  for (bool dbl : {false, true}) {
    const OpH E = make(kSign, dbl);
    const LatticeFermion minus = apply(*E, a, MINUS), plusG5 = apply(*E, g5a, PLUS);
    const LatticeFermion g5plus = ZAM::Gamma(15) * plusG5;
    // eps(H) gamma5 a = gamma5 (gamma5 eps(H)) (gamma5 a), the same steps.
    EXPECT_TRUE(linoptest::sameSites(minus, g5plus, ZAM::all)) << "double pass " << dbl;
  }
}

}  // namespace
