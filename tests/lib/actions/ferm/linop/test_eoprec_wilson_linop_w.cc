// The even-odd Wilson operator over both hopping terms, on 1, 2 and 4
// processes: the fused Schur complement equals the generic one built from
// its blocks and leaves the even sites alone; unprecLinOp equals the
// unpreconditioned operator; the diagonal factors with and without
// anisotropy; the block forces; the fused solver steps.
#include <gtest/gtest.h>

#include "wilson_linops_test_util.h"

namespace {

using namespace wilsonlinoptest;

TYPED_TEST(Operators, FusedSchurComplementEqualsTheGenericOne) {
  typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                            Veltra::LinkFields>
      Generic;
  typename TestFixture::EO M(antiperiodicState(this->u), real(0.1), aniso(3, 2.0, 0.9));
  for (Veltra::PlusMinus s : {PLUS, MINUS}) {
    LatticeFermion fused = randomFermion(13), generic = randomFermion(14);
    const LatticeFermion before = fused, beforeGeneric = generic;
    M(fused, this->b, s);
    M.Generic::operator()(generic, this->b, s);
    EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
    EXPECT_GT(maxAbs(fused, rb[1]), 1.0);
    // Neither writes the even sites (the blocks write only their targets).
    EXPECT_TRUE(sameSites(fused, before, rb[0]));
    EXPECT_TRUE(sameSites(generic, beforeGeneric, rb[0]));
  }
}

// The solver steps fused into the last pass are the application followed
// by the step, bit for bit; a boundary condition that sets fermion sites
// keeps the unfused path.
TYPED_TEST(Operators, FusedSolverStepsAreTheApplicationAndTheStepBitForBit) {
  typename TestFixture::EO M(antiperiodicState(this->u), real(0.1), aniso(3, 2.0, 0.9));
  ASSERT_TRUE(M.fusesCGSteps());
  const ZAM::Real a(-0.6875);
  for (Veltra::PlusMinus s : {PLUS, MINUS}) {
    LatticeFermion chi = randomFermion(15), fused = chi;
    M(chi, this->b, s);
    const double want = Veltra::toDouble(norm2(chi, rb[1]));
    EXPECT_EQ(M.applyNorm2(fused, this->b, s), want);
    EXPECT_TRUE(sameSites(fused, chi, ZAM::all));

    LatticeFermion r = randomFermion(16), rFused = r, work;
    const double wantR = Veltra::toDouble(axpyNorm2(r, a, chi, r, rb[1]));
    EXPECT_EQ(M.applyAxpyNorm2(rFused, a, work, this->b, s), wantR);
    EXPECT_TRUE(sameSites(rFused, r, ZAM::all));
    EXPECT_GT(wantR, 1.0);
  }
  const Creator sf = schroedingerCreator();
  typename TestFixture::EO fixed(State((*sf)(this->u)), real(0.1), AnisoParam_t());
  EXPECT_FALSE(fixed.fusesCGSteps());
}

// unprecLinOp is the unpreconditioned operator for the same state, mass
// and anisotropy, on all sites, with each kind of BC.
TYPED_TEST(Operators, UnprecLinOpIsTheUnpreconditionedOperator) {
  const std::vector<AnisoParam_t> records = {AnisoParam_t(), aniso(3, 2.0, 1.0),
                                             aniso(2, 1.3, 0.8)};
  const std::vector<Creator> creators = {antiperiodicCreator(), schroedingerCreator()};
  for (const Creator& c : creators)
    for (const AnisoParam_t& r : records) {
      const State s((*c)(this->u));
      typename TestFixture::EO eo(s, real(-0.3), r);
      typename TestFixture::UN un(s, real(-0.3), r);
      for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
        LatticeFermion x, y;
        eo.unprecLinOp(x, this->b, sign);
        un(y, this->b, sign);
        EXPECT_LE(maxDiff(x, y), 1e-13);
        EXPECT_GT(maxAbs(y), 1.0);
      }
    }
}

// fact = 1 + 3 ff + Mass, seen through the diagonal blocks.
TYPED_TEST(Operators, DiagonalFactors) {
  struct Case {
    AnisoParam_t r;
    double mass, fact;
  };
  const std::vector<Case> cases = {{AnisoParam_t(), 0.25, 4.25},
                                   {aniso(3, 2.0, 1.0), 0.25, 2.75},
                                   {aniso(3, 2.0, 0.5), -0.5, 1.25}};
  for (const Case& k : cases) {
    typename TestFixture::EO M(periodicState(this->u), real(k.mass), k.r);
    LatticeFermion x = randomFermion(15), y = x, z = x;
    const LatticeFermion before = x;
    M.evenEvenLinOp(x, this->b, PLUS);
    M.evenEvenInvLinOp(y, this->b, MINUS);
    M.oddOddLinOp(z, this->b, PLUS);
    const LatticeFermion fb = ZAM::Real(k.fact) * this->b, ib = ZAM::Real(1 / k.fact) * this->b;
    EXPECT_LE(maxDiff(x, fb, rb[0]), 1e-15);
    EXPECT_LE(maxDiff(y, ib, rb[0]), 1e-15);
    EXPECT_LE(maxDiff(z, fb, rb[1]), 1e-15);
    EXPECT_TRUE(sameSites(x, before, rb[1]));
    EXPECT_TRUE(sameSites(y, before, rb[1]));
    EXPECT_TRUE(sameSites(z, before, rb[0]));
  }
  // Mass 0 without anisotropy: fact 4. On unit links a field constant in
  // space-time has D c = 8 c, so M c = (4 - 4) c.
  typename TestFixture::UN M(periodicState(statestest::unitGauge()), real(0.0));
  LatticeFermion k, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int w = 0; w < 24; ++w) words(k, i)[w] = 0.1 * w - 1;
  M(chi, k, PLUS);
  EXPECT_LE(maxAbs(chi), 1e-14);
}

// The block forces: zero diagonal blocks, -1/2 the hopping force per
// checkerboard; their sum is the unpreconditioned operator's force; the
// Schur-complement force vanishes for a zero vector.
TYPED_TEST(Operators, BlockForces) {
  const State s = antiperiodicState(this->u);
  const AnisoParam_t r = aniso(3, 1.4, 1.0);
  typename TestFixture::EO eo(s, real(0.05), r);
  typename TestFixture::UN un(s, real(0.05), r);
  TypeParam D;
  D.create(s, r);
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    Gauge ee, oo, eoF, oeF, h0, h1, whole, full;
    eo.derivEvenEvenLinOp(ee, this->a, this->b, sign);
    eo.derivOddOddLinOp(oo, this->a, this->b, sign);
    eo.derivEvenOddLinOp(eoF, this->a, this->b, sign);
    eo.derivOddEvenLinOp(oeF, this->a, this->b, sign);
    D.deriv(h0, this->a, this->b, sign, 0);
    D.deriv(h1, this->a, this->b, sign, 1);
    eo.derivUnprecLinOp(whole, this->a, this->b, sign);
    un.deriv(full, this->a, this->b, sign);
    ASSERT_EQ(ee.size(), ZAM::Nd);
    ASSERT_EQ(oo.size(), ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const ZAM::LatticeColorMatrix z = ZAM::zero;
      EXPECT_TRUE(statestest::sameBits(ee[mu], z));
      EXPECT_TRUE(statestest::sameBits(oo[mu], z));
      const ZAM::LatticeColorMatrix e0 = ZAM::Real(-0.5) * h0[mu], e1 = ZAM::Real(-0.5) * h1[mu];
      EXPECT_TRUE(statestest::sameBits(eoF[mu], e0));
      EXPECT_TRUE(statestest::sameBits(oeF[mu], e1));
    }
    EXPECT_LE(statestest::maxDiff(whole, full), 1e-14);
    Gauge zeros(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) zeros[mu] = ZAM::zero;
    EXPECT_GT(statestest::maxDiff(full, zeros), 0.1);
  }
  const LatticeFermion zero = ZAM::zero;
  for (int which = 0; which < 2; ++which) {
    Gauge F;
    eo.deriv(F, which ? zero : this->a, which ? this->b : zero, PLUS);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const ZAM::LatticeColorMatrix z = ZAM::zero;
      EXPECT_LE(statestest::maxDiff(F[mu], z), 0.0);
    }
  }
}

}  // namespace
