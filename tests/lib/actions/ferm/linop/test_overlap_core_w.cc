// What the overlap operators share, on 1, 2 and 4 processes: exact low
// modes (the free field made pure gauge, periodic) projected give the same
// operator, and the right one where the fraction alone does not cover
// them; a source made of low modes alone keeps its low-mode part; only the
// first numEig vectors are projected; a zero source gives zero and prints
// nothing; a converged inner solve is silent.
#include <gtest/gtest.h>

#include "overlap_linops_test_util.h"

namespace {

using namespace overlaplinoptest;

TEST_F(OverlapLowModes, ProjectionGivesTheSameOperator) {
  for (bool dbl : {false, true}) {
    const LatticeFermion plain = apply(*op(kOverlap, dbl, all, 0), a, PLUS);
    const LatticeFermion projected = apply(*op(kOverlap, dbl, all, 12), a, PLUS);
    const LatticeFermion needed = apply(*op(kOverlap, dbl, above, 12), a, PLUS);
    EXPECT_LE(relNorm(projected, plain), 1e-6) << "double pass " << dbl;
    EXPECT_LE(relNorm(needed, plain), 1e-6) << "double pass " << dbl;
    // Without the modes the narrow fraction misses them.
    const LatticeFermion missed = apply(*op(kOverlap, dbl, above, 0), a, PLUS);
    EXPECT_GT(relNorm(missed, plain), 1e-3) << "double pass " << dbl;
    // And the sign function squares to one with them.
    const OpH E = op(kSign, dbl, above, 12);
    EXPECT_LE(relNorm(apply(*E, apply(*E, a, PLUS), MINUS), a), 1e-6);
  }
}

TEST_F(OverlapLowModes, LowModeSourceKeepsItsLowModePart) {
  // v of positive chirality, H v = 0.1 v: gamma5 eps(H) v = v; D(m) v =
  // (1 + m)/2 v + (1 - m)/2 v = v; the chiral block (1 - m^2)/4 (mu + 1/mu
  // + 2) v.
  const LatticeFermion v = low.vec[0];
  const double m = 0.2, mu = (1 + m) / (1 - m);
  struct Case {
    Kind k;
    double factor;
  };
  for (const Case& c : {Case{kSign, 1.0}, Case{kOverlap, 1.0},
                        Case{kChiral, (1 - m * m) / 4 * (mu + 1 / mu + 2)}})
    for (bool dbl : {false, true}) {
      const LatticeFermion got = apply(*op(c.k, dbl, above, 12, m), v, PLUS);
      const LatticeFermion expect = ZAM::Real(c.factor) * v;
      EXPECT_LE(relNorm(got, expect), 1e-12) << "kind " << c.k << " dbl " << dbl;
    }
}

TEST_F(OverlapLowModes, OnlyTheFirstNumEigVectorsAreProjected) {
  // Modes 0..5 are the positive chirality ones; with numEig 6 the negative
  // chirality low modes are left to the narrow fraction, which misses them,
  // while a positive-chirality source is treated exactly.
  const OpH E6 = op(kSign, false, above, 6), E12 = op(kSign, false, above, 12);
  const LatticeFermion minus = low.vec[8];
  EXPECT_LE(relNorm(apply(*E6, low.vec[3], PLUS), apply(*E12, low.vec[3], PLUS)), 1e-12);
  EXPECT_GT(relNorm(apply(*E6, minus, PLUS), apply(*E12, minus, PLUS)), 1e-3);
}

// ---- Edges ---------------------------------------------------------------------------------
TEST_F(Overlap, ZeroSourceGivesZeroAndPrintsNothing) {
  const LatticeFermion zero = ZAM::zero;
  for (Kind k : {kSign, kOverlap, kChiral})
    for (bool dbl : {false, true}) {
      const OpH A = make(k, dbl, 0.1);
      LatticeFermion chi = randomFermion(5);
      const std::string out = statestest::coutOf([&] { (*A)(chi, zero, PLUS); });
      EXPECT_EQ(out, "") << "kind " << k;
      EXPECT_EQ(linoptest::maxAbs(chi), 0.0) << "kind " << k;
    }
}

// An inner solve cut at MaxCG ends the job (the probe cases
// linop_ov-inner-unconverged*); a converged one says nothing on the error
// stream.
TEST_F(Overlap, ConvergedInnerSolveIsSilent) {
  // A converged solve says nothing on the error stream.
  const std::string err = solvertest::cerrOf([&] { apply(*make(kSign, false), a, PLUS); });
  EXPECT_EQ(err, "");
}

}  // namespace
