// The chiral normal operator, single and double pass, on 1, 2 and 4
// processes: the projected D^dag D on sources of each chirality, the sign
// ignored; ichiral 0 with projected modes throws.
#include <gtest/gtest.h>

#include "overlap_linops_test_util.h"

namespace {

using namespace overlaplinoptest;

// ---- The chiral normal operator ----------------------------------------------------------
TEST_F(Overlap, ChiralBlockIsProjectedNormalOperator) {
  for (double m : {0.0, 0.3})
    for (Veltra::Chirality ch : {CH_PLUS, CH_MINUS}) {
      const LatticeFermion psi = chiralPart(a, ch);
      const OpH D = make(kOverlap, false, m);
      const LatticeFermion Dpsi = apply(*D, psi, PLUS);
      const LatticeFermion expect = chiralPart(apply(*D, Dpsi, MINUS), ch);
      for (bool dbl : {false, true}) {
        const OpH N = make(kChiral, dbl, m, ch);
        const LatticeFermion got = apply(*N, psi, PLUS);
        EXPECT_LE(relNorm(got, expect), 1e-8) << "m " << m << " ch " << ch << " dbl " << dbl;
        // Hermitian: the sign is not looked at.
        EXPECT_TRUE(linoptest::sameSites(got, apply(*N, psi, MINUS), ZAM::all));
      }
    }
}

TEST_F(OverlapLowModes, ChiralityZeroWithModesThrows) {
  for (bool dbl : {false, true}) {
    const OpH N = op(kChiral, dbl, above, 2, 0.1, Veltra::Chirality(0));
    LatticeFermion chi;
    const std::string name = dbl ? "lovddag_double_pass" : "lovddag";
    try {
      (*N)(chi, a, PLUS);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::string& e) {
      EXPECT_EQ(e, "Should not use " + name +
                       " unless the chirality is either CH_PLUS or CH_MINUS\n");
    }
  }
}

}  // namespace
