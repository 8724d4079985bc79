// What the overlap operators are checked for together, on 1, 2 and 4
// processes: the pole set of the tests' fraction, single and double pass
// agreeing for every operator, the exact low modes as eigenvectors of H,
// and the lines each operator prints.
#include <gtest/gtest.h>

#include "overlap_linops_test_util.h"

namespace {

using namespace overlaplinoptest;

TEST_F(Overlap, PoleSetIsAccurateAndBasedOnTheSmallestShift) {
  EXPECT_LE(pf.maxError, 1e-9);
  // Stops the test before the loop indexes the poles if the count differs.
  ASSERT_EQ(pf.numPoles, 10);
  for (int s = 0; s < pf.numPoles; ++s) {
    EXPECT_GT(gaugetest::toDouble(pf.rootQ[s]), 0);
    // The last pole must carry the smallest shift. That system is the worst conditioned of the
    // shifted set, so a solve that has converged for it covers the larger shifts too.
    EXPECT_GE(gaugetest::toDouble(pf.rootQ[s]), gaugetest::toDouble(pf.rootQ[pf.numPoles - 1]));
  }
}

TEST_F(Overlap, SingleAndDoublePassAgree) {
  struct Case {
    Kind k;
    double mass;
    Veltra::Chirality ch;
  };
  for (const Case& c : {Case{kSign, 0, CH_PLUS}, Case{kOverlap, 0.2, CH_PLUS},
                        Case{kChiral, 0.2, CH_PLUS}, Case{kChiral, -0.3, CH_MINUS}})
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      // Only the double-pass flag differs between x and y, so a difference above the tolerance
      // comes from the way the pole sum is accumulated.
      const LatticeFermion x = apply(*make(c.k, false, c.mass, c.ch), a, s);
      const LatticeFermion y = apply(*make(c.k, true, c.mass, c.ch), a, s);
      EXPECT_LE(relNorm(x, y), 1e-8) << "kind " << c.k << " sign " << s;
    }
}

TEST_F(OverlapLowModes, ModesAreEigenvectorsOfH) {
  // Constant spinors of the free field give 4 spins times 3 colours = 12 modes. Other tests index
  // this set directly and ask for all 12.
  ASSERT_EQ(low.vec.size(), 12);
  const OpH M(light.linOp(pure));
  for (int i = 0; i < low.vec.size(); ++i) {
    LatticeFermion Mv;
    (*M)(Mv, low.vec[i], PLUS);
    const LatticeFermion Hv = ZAM::Gamma(15) * Mv;
    // H is gamma5 M, so a mode with sign +1 must give 0.1 v and one with sign -1 must give -0.1 v.
    const LatticeFermion lv = ZAM::Real(0.1 * gaugetest::toDouble(low.sign[i])) * low.vec[i];
    EXPECT_LE(linoptest::maxDiff(Hv, lv), 1e-14) << i;
  }
}

TEST_F(Overlap, PrintedLines) {
  struct Case {
    Kind k;
    bool dbl;
    Veltra::Chirality ch;
    std::string line;
  };
  for (const Case& c : {Case{kSign, false, CH_PLUS, "Overlap Inner Solve (lg5eps): "},
                        Case{kSign, true, CH_PLUS, "Overlap Inner Solve (lg5eps_double_pass): "},
                        Case{kOverlap, false, CH_PLUS, "Overlap Inner Solve (lovlapms): "},
                        Case{kOverlap, true, CH_PLUS, "Overlap Inner Solve (lovlap_double_pass): "},
                        Case{kChiral, false, CH_MINUS, "Overlap Inner Solve (lovddag(-1)) = "},
                        Case{kChiral, true, CH_PLUS,
                             "Overlap Inner Solve (lovddag_double_pass(1)) = "}}) {
    const OpH A = make(c.k, c.dbl, 0.1, c.ch);
    LatticeFermion chi;
    const std::string out = statestest::coutOf([&] { (*A)(chi, a, PLUS); });
    // The check for the primary process comes after the solve, because every process has to take
    // part in it.
    if (!statestest::primary()) continue;
    ASSERT_EQ(out.compare(0, c.line.size(), c.line), 0) << out;
    // The chiral operators print no space before the newline, the others do.
    const std::string tail = c.k == kChiral ? " iterations\n" : " iterations \n";
    // The count is what remains between prefix and tail: for "Overlap Inner Solve (lg5eps): 57
    // iterations \n" that is 45 - 30 - 13 = 2 characters, "57". The prefix check above guarantees
    // that the start position lies within the text.
    const std::string count = out.substr(c.line.size(), out.size() - c.line.size() - tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
    EXPECT_GT(std::stoi(count), 10) << out;
  }
}

}  // namespace
