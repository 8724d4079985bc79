// SU(2) subgroup extraction and embedding on a 4^4 lattice on 1 and 4
// processes: the block coefficients, the embedding in the unit matrix, and
// the subset forms (those of the SU(2) step with them) leaving other sites
// alone.
#include <gtest/gtest.h>

#include "su2_subgroups_test_util.h"
#include "util/gauge/su2_subgroups.h"
#include "util/gauge/su3proj.h"

namespace {

using namespace su2test;

TEST_F(SU2Subgroups, ExtractTakesTwiceTheBlockCoefficients) {
  const LatticeColorMatrix one = 1.0;
  for (int index = 0; index < 3; ++index) {
    multi1d<LatticeReal> r(4);
    Veltra::su2Extract(r, one, index, ZAM::all);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(realAt(r[k], i), k == 0 ? 2.0 : 0.0);

    // A block of SU(2) form inside a random matrix: only the block counts.
    const long double b[4] = {0.3L, -0.7L, 0.25L, 1.5L};
    const LatticeColorMatrix m = fieldFrom(40 + index, [&](std::mt19937_64& g) {
      M3 x = randomMatrix(g);
      setBlock(x, index, b);
      return x;
    });
    Veltra::su2Extract(r, m, index, ZAM::all);
    for (int k = 0; k < 4; ++k)
      EXPECT_LE(maxOverSites([&](int i) { return std::fabs(realAt(r[k], i) - 2 * double(b[k])); }),
                1e-15);
  }
}

TEST_F(SU2Subgroups, FillEmbedsTheBlockInTheUnitMatrix) {
  multi1d<LatticeReal> a(4);
  const double c[4] = {0.5, -0.1, 0.7, 0.2};
  for (int k = 0; k < 4; ++k) a[k] = c[k];
  for (int index = 0; index < 3; ++index) {
    LatticeColorMatrix x = ZAM::zero;
    Veltra::sunFill(x, a, index, ZAM::all);
    M3 want = unitM();
    const long double b[4] = {c[0], c[1], c[2], c[3]};
    setBlock(want, index, b);
    EXPECT_LE(maxOverSites([&](int i) { return double(dist(at(x, i), want)); }), 0.0) << index;

    // Extract after fill gives twice the coefficients back.
    multi1d<LatticeReal> r(4);
    Veltra::su2Extract(r, x, index, ZAM::all);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(maxOverSites([&](int i) { return std::fabs(realAt(r[k], i) - 2 * c[k]); }), 0.0);
  }
  // Index 1 is the pair (1, 2): row and column 0 keep 1 and 0.
  LatticeColorMatrix x = ZAM::zero;
  Veltra::sunFill(x, a, 1, ZAM::all);
  const M3 m = at(x, 0);
  EXPECT_EQ(m(0, 0), Cx(1));
  EXPECT_EQ(m(1, 1), Cx(0.5, 0.2));
  EXPECT_EQ(m(1, 2), Cx(0.7, -0.1));
  EXPECT_EQ(m(2, 1), Cx(-0.7, -0.1));
  EXPECT_EQ(m(2, 2), Cx(0.5, -0.2));
  EXPECT_EQ(m(0, 1), Cx(0));
  EXPECT_EQ(m(2, 0), Cx(0));
}

TEST_F(SU2Subgroups, SubsetFormsLeaveOtherSites) {
  const LatticeColorMatrix m = fieldFrom(44, [](std::mt19937_64& g) { return randomMatrix(g); });
  multi1d<LatticeReal> r(4), a(4);
  for (int k = 0; k < 4; ++k) {
    r[k] = -5.0;
    a[k] = 0.5;
  }
  LatticeColorMatrix x = m, u = m;
  const LatticeColorMatrix w = fieldFrom(45, randomSU3);
  Veltra::su2Extract(r, m, 2, ZAM::mcb[3]);
  Veltra::sunFill(x, a, 2, ZAM::mcb[3]);
  Veltra::su3proj(u, w, 2, ZAM::mcb[3]);
  const ZAM::multi1d<int>& colour = ZAM::mcb.latticeColoring();
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    if (colour[i] == 3) {
      EXPECT_NE(realAt(r[0], i), -5.0);
      EXPECT_FALSE(sameBits(x, m, i));
      EXPECT_FALSE(sameBits(u, m, i));
    } else {
      EXPECT_EQ(realAt(r[0], i), -5.0);
      EXPECT_TRUE(sameBits(x, m, i));
      EXPECT_TRUE(sameBits(u, m, i));
    }
  }
}

}  // namespace
