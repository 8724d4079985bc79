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
    const Fields psi = randomFields(c.n5, 31);
    for (Veltra::PlusMinus isign : {PLUS, MINUS})
      for (int cb = 0; cb < 2; ++cb) {
        const Fields before = randomFields(c.n5, 32);
        Fields x = before, y = before, xx = before, yy = before;
        M->applyDiagInv(x, psi, isign, cb);
        M->applyDiag(xx, x, isign, cb);
        M->applyDiag(y, psi, isign, cb);
        M->applyDiagInv(yy, y, isign, cb);
        const std::string what = "N5 " + std::to_string(c.n5) + " m " + std::to_string(c.m) +
                                 " isign " + std::to_string(isign) + " cb " + std::to_string(cb);
        EXPECT_LE(relDiff(xx, psi, rb[cb]), 1e-13) << what;
        EXPECT_LE(relDiff(yy, psi, rb[cb]), 1e-13) << what;
        EXPECT_TRUE(sameSites(x, before, rb[1 - cb])) << what;
        EXPECT_TRUE(sameSites(y, before, rb[1 - cb])) << what;
        EXPECT_GT(maxDiff(x, psi, rb[cb]), 0.05) << what;
      }
  }
}

// A block B from checkerboard `from` to `to` and B' from `to` to `from`:
// <a_to, B(PLUS) b_from> = conj <b_from, B'(MINUS) a_to>.
typedef void (EODWF::*Block)(Fields&, const Fields&, Veltra::PlusMinus) const;
struct BlockPair {
  const char* name;
  Block plus, minus;
  int to, from;
};

TEST_F(DWFOperators, MinusBlocksAreTheAdjointsOfThePlusBlocks) {
  const std::vector<BlockPair> pairs = {
      {"evenEven", &EODWF::evenEvenLinOp, &EODWF::evenEvenLinOp, 0, 0},
      {"oddOdd", &EODWF::oddOddLinOp, &EODWF::oddOddLinOp, 1, 1},
      {"evenEvenInv", &EODWF::evenEvenInvLinOp, &EODWF::evenEvenInvLinOp, 0, 0},
      {"evenOdd", &EODWF::evenOddLinOp, &EODWF::oddEvenLinOp, 0, 1},
      {"oddEven", &EODWF::oddEvenLinOp, &EODWF::evenOddLinOp, 1, 0}};
  for (double m : {0.0, 0.2})
    for (const Veltra::AnisoParam_t& r : {Veltra::AnisoParam_t(), aniso(3, 2.0, 0.7)}) {
      const std::unique_ptr<EODWF> M(eo(m, kN5, r));
      for (const BlockPair& p : pairs) {
        Fields Bb, Ba;
        ((*M).*p.plus)(Bb, b, PLUS);
        ((*M).*p.minus)(Ba, a, MINUS);
        const Cd lhs = inner(a, Bb, rb[p.to]), rhs = std::conj(inner(b, Ba, rb[p.from]));
        EXPECT_LE(relDist(lhs, rhs), 1e-13) << p.name << " m " << m;
        EXPECT_GT(std::abs(lhs), 1.0) << p.name;
      }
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
  const Creator c = antiperiodicCreator();
  for (const Veltra::AnisoParam_t& r : {Veltra::AnisoParam_t(), aniso(3, 2.0, 0.7)}) {
    auto make = [&](State s) -> DiffArrayOp* {
      return new EODWF(s, real(kOverMass), real(0.15), kN5, r);
    };
    expectArrayForce(
        c, u, make, a, b, "Schur complement",
        [](const DiffArrayOp& M, Fields& out, const Fields& in) { M(out, in, PLUS); },
        [](const DiffArrayOp& M, Veltra::LinkFields& F, const Fields& x, const Fields& y,
           Veltra::PlusMinus isign) { M.deriv(F, x, y, isign); },
        rb[1]);
    expectArrayForce(
        c, u, make, a, b, "full operator",
        [](const DiffArrayOp& M, Fields& out, const Fields& in) {
          dynamic_cast<const EODWF&>(M).unprecLinOp(out, in, PLUS);
        },
        [](const DiffArrayOp& M, Veltra::LinkFields& F, const Fields& x, const Fields& y,
           Veltra::PlusMinus isign) {
          dynamic_cast<const EODWF&>(M).derivUnprecLinOp(F, x, y, isign);
        });
  }
  const std::unique_ptr<EODWF> M(eo(0.15));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Gauge fe, fo;
    M->derivEvenEvenLinOp(fe, a, b, isign);
    M->derivOddOddLinOp(fo, a, b, isign);
    ASSERT_EQ(fe.size(), ZAM::Nd);
    ASSERT_EQ(fo.size(), ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      EXPECT_EQ(gaugetest::toDouble(ZAM::norm2(fe[mu])), 0.0);
      EXPECT_EQ(gaugetest::toDouble(ZAM::norm2(fo[mu])), 0.0);
    }
  }
}

}  // namespace
