// The even-odd clover operator on 4^3 x 8, on 1, 2 and 4 processes: the
// fused Schur complement equals the generic one from its blocks and leaves
// the even sites alone; the fused solver steps (clover and SLIC);
// unprecLinOp is the unpreconditioned operator, A psi - D psi / 2 with the
// reference hopping term; A_ee^-1 A_ee = 1; the log determinant.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "clover_linop_test_util.h"

namespace {

using namespace cloverlinoptest;

// With each kind of BC: the fused form reaches the BC through its
// components only. The even sites stay as they were (but where the
// Schroedinger-functional BC zeroes its boundary sites on both
// checkerboards).
TEST_F(CloverOps, FusedSchurComplementEqualsTheGenericOne) {
  for (const bool masks : {false, true}) {
    const Creator c = masks ? schroedingerCreator() : antiperiodicCreator();
    const EvenOddPrecCloverLinOp M(State((*c)(u)), p);
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      LatticeFermion fused = randomFermion(33), generic = randomFermion(34);
      const LatticeFermion before = fused;
      M(fused, b, s);
      M.Generic::operator()(generic, b, s);
      EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
      EXPECT_GT(maxAbs(fused, rb[1]), 1.0);
      if (!masks) {
        EXPECT_TRUE(sameSites(fused, before, rb[0]));
      }
    }
  }
}

// The solver steps fused into the last pass are the application followed
// by the step, bit for bit, for the clover and the SLIC kinds, and touch
// no other sites; a boundary condition that sets fermion sites keeps the
// unfused path.
TEST_F(CloverOps, FusedSolverStepsAreTheApplicationAndTheStepBitForBit) {
  typedef Veltra::Handle<const Veltra::EvenOddPrecCloverBaseLinOp> Op;
  const std::vector<std::pair<std::string, Op>> kinds = {
      {"clover", Op(new EvenOddPrecCloverLinOp(antiperiodicState(u), p))},
      {"SLIC", Op(new EvenOddPrecSLICLinOp(State((*creatorOf(slicGroup(1)))(u)), p))}};
  const ZAM::Real step(-0.6875);
  for (const auto& kind : kinds) {
    const Veltra::EvenOddPrecCloverBaseLinOp& M = *kind.second;
    ASSERT_TRUE(M.fusesCGSteps()) << kind.first;
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      LatticeFermion chi = randomFermion(35), fused = chi;
      M(chi, b, s);
      const double want = gaugetest::toDouble(norm2(chi, rb[1]));
      EXPECT_EQ(M.applyNorm2(fused, b, s), want) << kind.first;
      EXPECT_TRUE(sameSites(fused, chi, ZAM::all)) << kind.first;

      LatticeFermion r = randomFermion(36), rFused = r, work;
      const double wantR = gaugetest::toDouble(axpyNorm2(r, step, chi, r, rb[1]));
      EXPECT_EQ(M.applyAxpyNorm2(rFused, step, work, b, s), wantR) << kind.first;
      EXPECT_TRUE(sameSites(rFused, r, ZAM::all)) << kind.first;
      EXPECT_GT(wantR, 1.0);
    }
  }
  const EvenOddPrecCloverLinOp fixed(State((*schroedingerCreator())(u)), p);
  EXPECT_FALSE(fixed.fusesCGSteps());
}

// unprecLinOp is the unpreconditioned operator, which is A psi - D psi / 2
// (the reference hopping term), for each kind of BC.
TEST_F(CloverOps, UnprecLinOpIsTheUnpreconditionedOperator) {
  for (const Creator& c : {antiperiodicCreator(), schroedingerCreator()}) {
    const State s((*c)(u));
    const EvenOddPrecCloverLinOp eo(s, p);
    const UnprecCloverLinOp un(s, p);
    Veltra::ZAMCloverTerm A;
    A.create(s, p);
    ReferenceWilsonDslash D;
    D.create(s, p.anisoParam);
    for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
      LatticeFermion x, y, Ab, Db;
      eo.unprecLinOp(x, b, sign);
      un(y, b, sign);
      A(Ab, b, sign);
      D(Db, b, sign);
      LatticeFermion want = Ab + ZAM::Real(-0.5) * Db;
      s->getBC().modifyF(want);
      EXPECT_LE(maxDiff(x, y), 1e-13);
      EXPECT_LE(maxDiff(y, want), 1e-13);
      EXPECT_GT(maxAbs(y), 1.0);
    }
  }
}

// A_ee^-1 after A_ee returns psi on the even sites; the blocks write only
// their target checkerboard.
TEST_F(CloverOps, BlocksAndTheInverse) {
  const EvenOddPrecCloverLinOp M(periodicState(u), p);
  LatticeFermion x = a, y = a, z = a, w = a;
  M.evenEvenLinOp(x, b, PLUS);
  M.evenEvenInvLinOp(y, x, MINUS);
  EXPECT_LE(maxDiff(y, b, rb[0]), 1e-13);
  EXPECT_TRUE(sameSites(x, a, rb[1]));
  EXPECT_TRUE(sameSites(y, a, rb[1]));
  M.oddOddLinOp(z, b, PLUS);
  M.oddEvenLinOp(w, b, PLUS);
  EXPECT_TRUE(sameSites(z, a, rb[0]));
  EXPECT_TRUE(sameSites(w, a, rb[0]));
  M.evenOddLinOp(w, b, PLUS);
  EXPECT_TRUE(sameSites(z, a, rb[0]) && !sameSites(w, a, rb[0]));
}

// ln det A_ee: the sum over even sites of the site determinants, the same
// on every node and not changed by applications.
TEST_F(CloverOps, LogDeterminant) {
  const State s = periodicState(u);
  const EvenOddPrecCloverLinOp M(s, p);
  Veltra::ZAMCloverTerm A;
  A.create(s, p);
  std::vector<double> ref(1, 0.0);
  long double local = 0;
  for (int i = rb[0].start(); i <= rb[0].end(); ++i) local += logDet(siteMatrix(A.block(i)));
  ref[0] = static_cast<double>(local);
  ZAM::Internal::globalSumArray(ref.data(), 1);
  const double before = gaugetest::toDouble(M.logDetEvenEvenLinOp());
  EXPECT_LE(std::fabs(before - ref[0]), 1e-13 * std::fabs(ref[0]));
  EXPECT_EQ(gaugetest::globalMax(before), -gaugetest::globalMax(-before));
  LatticeFermion x;
  M(x, b, PLUS);
  EXPECT_EQ(gaugetest::toDouble(M.logDetEvenEvenLinOp()), before);
}

}  // namespace
