// The double shift on a 4^4 lattice on 1 and 4 processes: at level zero it
// is the unit shift.
#include <gtest/gtest.h>

#include "su2_subgroups_test_util.h"
#include "util/gauge/shift2.h"

namespace {

using namespace su2test;

TEST_F(SU2Subgroups, DoubleShiftAtLevelZeroIsTheUnitShift) {
  const LatticeColorMatrix x = fieldFrom(60, [](std::mt19937_64& g) { return randomMatrix(g); });
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 0; d < 4; ++d) {
    const LatticeColorMatrix f = Veltra::shift2(x, +1, d, 0);
    const LatticeColorMatrix s = ZAM::shift(x, ZAM::FORWARD, d);
    const LatticeColorMatrix back = Veltra::shift2(f, -1, d, 0);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      EXPECT_TRUE(sameBits(f, s, i));
      EXPECT_TRUE(sameBits(back, x, i));
    }
    // The value that lands at site n comes from n + e_d (periodic): compare
    // with the generator of the source site.
    const LatticeColorMatrix two = Veltra::shift2(x, -1, d, 1);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      int c[4];
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
      int c1[4] = {c[0], c[1], c[2], c[3]}, c2[4] = {c[0], c[1], c[2], c[3]};
      c1[d] = (c[d] + 1) % L[d];
      c2[d] = (c[d] - 2 + 2 * L[d]) % L[d];
      auto source = [&](const int* q) {
        std::mt19937_64 g(60 * 1000003ULL + q[0] + L[0] * (q[1] + L[1] * (q[2] + L[2] * q[3])));
        return randomMatrix(g);
      };
      EXPECT_LE(double(dist(at(f, i), source(c1))), 1e-15);
      EXPECT_LE(double(dist(at(two, i), source(c2))), 1e-15);  // level 1: two sites
    }
  }
}

}  // namespace
