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
//    finite difference of chi^dag M psi; the diagonal block forces are 0.
#include <gtest/gtest.h>

#include <vector>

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
