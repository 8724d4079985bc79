// The domain-wall field transform DwfFld on a 4^3 x 8 lattice, on 1, 2 and
// 4 processes: MINUS undoes PLUS (and the reverse) bit for bit for every
// N5, both are the identity for N5 = 1, MINUS is the adjoint of PLUS, and a
// four-dimensional source in slice 0 goes to P- in slice 0 and P+ in slice
// N5-1.
#include <gtest/gtest.h>

#include "actions/ferm/linop/dwffld_w.h"
#include "dwf_linops_test_util.h"

using namespace dwftest;
using Veltra::DwfFld;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

class FieldTransform : public ::testing::Test, public Lattice {};

TEST_F(FieldTransform, MinusUndoesPlusAndTheReverse) {
  for (int n5 : {1, 2, 5}) {
    const Fields psi = randomFields(n5, 71);
    Fields f, back, g, again;
    DwfFld(f, psi, PLUS);
    DwfFld(back, f, MINUS);
    DwfFld(g, psi, MINUS);
    DwfFld(again, g, PLUS);
    EXPECT_TRUE(sameSites(back, psi, ZAM::all)) << n5;
    EXPECT_TRUE(sameSites(again, psi, ZAM::all)) << n5;
    if (n5 == 1) {
      EXPECT_TRUE(sameSites(f, psi, ZAM::all));
      EXPECT_TRUE(sameSites(g, psi, ZAM::all));
    } else {
      EXPECT_GT(maxDiff(f, psi), 0.1);
    }
  }
}

TEST_F(FieldTransform, MinusIsTheAdjointOfPlus) {
  const Fields a = randomFields(4, 72), b = randomFields(4, 73);
  Fields Fb, Fa;
  DwfFld(Fb, b, PLUS);
  DwfFld(Fa, a, MINUS);
  EXPECT_LE(relDist(inner(a, Fb), std::conj(inner(b, Fa))), 1e-14);
}

// P+ psi (spins 0, 1) lands in slice N5-1, P- psi (spins 2, 3) in slice 0.
TEST_F(FieldTransform, FourDimensionalSourceGoesToTheWalls) {
  const int n5 = 4;
  const ZAM::LatticeFermion psi = randomFermion(74);
  const ZAM::LatticeFermion upper = ZAM::chiralProjectPlus(psi),
                            lower = ZAM::chiralProjectMinus(psi);
  for (const ZAM::LatticeFermion* half : {&upper, &lower}) {
    Fields e = zeros(n5), h;
    e[0] = *half;
    DwfFld(h, e, PLUS);
    const int wall = half == &upper ? n5 - 1 : 0;
    for (int s = 0; s < n5; ++s)
      if (s == wall)
        EXPECT_TRUE(linoptest::sameSites(h[s], *half, ZAM::all)) << s;
      else
        EXPECT_EQ(linoptest::maxAbs(h[s]), 0.0) << s;
  }
}

}  // namespace
