// The even-odd Shamir domain-wall operator EvenOddPrecDWLinOpArray on a
// 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - the exact diagonal inverse undoes the diagonal block in either order,
//    for both signs, both checkerboards and a table of N5, masses and
//    heights (the periodic fifth dimension m = -1 and the decoupled m = 0
//    among them), and touches only its checkerboard;
//  - every block's MINUS form is the adjoint of its PLUS form, the Schur
//    complement's too;
//  - the hopping blocks are exactly -1/2 the array hopping term;
//  - the Schur-complement force and the force of the full operator match a
//    finite difference of chi^dag M psi; the diagonal block forces are 0;
//  - the solver's steps fused into the last pass give the bits of the
//    application and the step, and the CG solve of the plain operator.
#include <gtest/gtest.h>

#include <vector>

#include "actions/ferm/invert/invcg2.h"
#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

struct DiagCase {
  int n5;
  double m;
  double wm;
};

TEST_F(DWFOperators, DiagonalInverseTimesDiagonalIsOne) {
  const std::vector<DiagCase> cases = {{2, 0.1, 1.8}, {3, 0.0, 1.8}, {4, -1.0, 1.8},
                                       {8, 0.05, 1.8}, {5, 0.7, 1.2}, {6, 0.3, 7.5}};
  for (const DiagCase& c : cases) {
    const std::unique_ptr<EODWF> M(eo(c.m, c.n5, Veltra::AnisoParam_t(), c.wm));
    expectExactDiagonalInverse(*M, c.n5,
                               "N5 " + std::to_string(c.n5) + " m " + std::to_string(c.m));
  }
}

// The solver's steps done in the last pass give the bits of the
// application followed by the step, with one block of sites a node and
// with several (N5 4 and 8); a BC that masks sites declines them.
TEST_F(DWFOperators, FusedSolverStepsGiveTheBitsOfApplicationAndStep) {
  for (int n5 : {kN5, 8}) {
    const std::unique_ptr<EODWF> M(eo(0.1, n5));
    ASSERT_TRUE(M->fusesCGSteps());
    const Fields p = randomFields(n5, 51);
    const ZAM::Real a(-0.37);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields want = randomFields(n5, 52), got = want;
      (*M)(want, p, isign);
      EXPECT_EQ(M->applyNorm2(got, p, isign), gaugetest::toDouble(ZAM::norm2(want, rb[1])));
      EXPECT_TRUE(sameSites(got, want, ZAM::all)) << "N5 " << n5;

      Fields r = randomFields(n5, 53), stepped = r, work = randomFields(n5, 54);
      double v = 0;
      for (int s = 0; s < n5; ++s) v += ZAM::nodeAxpyNorm2(stepped[s], a, want[s], stepped[s], rb[1]);
      ZAM::Internal::globalSumArray(&v, 1);
      EXPECT_EQ(M->applyAxpyNorm2(r, a, work, p, isign), v) << "N5 " << n5;
      EXPECT_TRUE(sameSites(r, stepped, ZAM::all)) << "N5 " << n5;
      EXPECT_TRUE(sameSites(work, want, rb[1])) << "N5 " << n5;
    }
  }
  const EODWF masked(State((*schroedingerCreator())(u)), real(kOverMass), real(0.1), kN5,
                     Veltra::AnisoParam_t());
  EXPECT_FALSE(masked.fusesCGSteps());
}

// CG on the normal equations with the fused steps is the solve of the same
// operator without them: the same iterations, residual and solution bits.
TEST_F(DWFOperators, FusedStepsGiveTheSolveOfThePlainOperator) {
  class Plain : public ArrayOp {
   public:
    explicit Plain(const ArrayOp& m) : M(m) {}
    int size() const override { return M.size(); }
    void operator()(Fields& c, const Fields& p, Veltra::PlusMinus s) const override { M(c, p, s); }
    const ZAM::OrderedSubset& subset() const override { return M.subset(); }

   private:
    const ArrayOp& M;
  };
  const std::unique_ptr<EODWF> M(eo(0.1, 8));
  const Plain plain(*M);
  const Fields source = randomFields(8, 55);
  Fields fused = zeros(8), unfused = zeros(8);
  Veltra::SystemSolverResults_t x, y;
  statestest::coutOf([&] {
    x = Veltra::InvCG2(*M, source, fused, real(1e-9), 500);
    y = Veltra::InvCG2(plain, source, unfused, real(1e-9), 500);
  });
  EXPECT_TRUE(x.converged);
  EXPECT_GT(x.n_count, 10);
  EXPECT_EQ(x.n_count, y.n_count);
  EXPECT_EQ(gaugetest::toDouble(x.resid), gaugetest::toDouble(y.resid));
  EXPECT_TRUE(sameSites(fused, unfused, ZAM::all));
}

TEST_F(DWFOperators, MinusBlocksAreTheAdjointsOfThePlusBlocks) {
  for (double m : {0.0, 0.2})
    for (const Veltra::AnisoParam_t& r : {Veltra::AnisoParam_t(), aniso(3, 2.0, 0.7)}) {
      const std::unique_ptr<EODWF> M(eo(m, kN5, r));
      expectBlockAdjoints(*M, a, b, "m " + std::to_string(m));
      expectAdjoint(*M, a, b, "Schur complement");
    }
}

TEST_F(DWFOperators, HoppingBlocksAreMinusHalfTheHoppingTerm) {
  const std::unique_ptr<EODWF> M(eo(0.1));
  Veltra::VEKWilsonDslashArray D(state, kN5);
  for (int cb = 0; cb < 2; ++cb)
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      const Fields before = randomFields(kN5, 41);
      Fields blk = before, hop = before;
      if (cb == 0)
        M->evenOddLinOp(blk, a, isign);
      else
        M->oddEvenLinOp(blk, a, isign);
      D.apply(hop, a, isign, cb);
      for (int s = 0; s < kN5; ++s) hop[s][rb[cb]] = ZAM::Real(-0.5) * hop[s];
      EXPECT_TRUE(sameSites(blk, hop, ZAM::all)) << "cb " << cb;
    }
}

TEST_F(DWFOperators, EvenOddForcesMatchFiniteDifferences) {
  for (const Veltra::AnisoParam_t& r : {Veltra::AnisoParam_t(), aniso(3, 2.0, 0.7)})
    expectEvenOddForces(
        antiperiodicCreator(), u,
        [&](State s) -> DiffArrayOp* {
          return new EODWF(s, real(kOverMass), real(0.15), kN5, r);
        },
        a, b, r.anisoP ? "anisotropic" : "isotropic");
}

}  // namespace
